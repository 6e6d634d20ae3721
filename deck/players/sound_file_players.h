// The wave and MIDI players: one sound file each, on the waveform-audio or the sequencer device, positions
// in milliseconds.
//
// Rules it keeps:
// - an open failure beeps, shows the player's message (8 for wave, 61 for a .RMI file, else 9) and answers 1;
// - a ten-second step only happens while its target stays inside the file (track_steps.h);
// - the device is not shareable: a file belongs to one player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deck/players/mci_channel.h"

namespace orvix::deck {

class SoundFilePlayer {
  public:
    virtual ~SoundFilePlayer() = default;
    // Opens the file; 0 or the time-format result on success (the length in seconds into *entry_length),
    // 1 after the failure message.
    MciError open(const std::string& path, int kind, int* entry_length);
    MciError close() { return device_.close(); }
    MciError play(Hwnd notify) { return device_.play(notify, nullptr, nullptr); }
    MciError pause() { return device_.pause(); }
    MciError stop() { return device_.stop(false); }
    MciError seek_to_start() { return device_.seek_to_start(); }
    // Steps ten seconds on (or to `position` itself without `add`), moving `position` when it did.
    MciError seek_forward(uint32_t& position, bool add);
    MciError seek_backward(uint32_t& position);
    std::optional<uint32_t> mode();
    std::optional<uint32_t> position_ms();

    bool opened() const { return device_.is_open(); }
    uint32_t length_ms() const { return length_ms_; }

  protected:
    virtual uint32_t device_type() const = 0;
    virtual int failure_message(int kind) const = 0;

  private:
    MciChannel device_;
    uint32_t length_ms_ = 0;
};

class WavePlayer final : public SoundFilePlayer {
  protected:
    uint32_t device_type() const override;
    int failure_message(int kind) const override;
};

class MidiPlayer final : public SoundFilePlayer {
  protected:
    uint32_t device_type() const override;
    int failure_message(int kind) const override;
};

}  // namespace orvix::deck
