// The CD audio player: the CD audio device of one drive, in the track/minute/second time format, playing a
// track at a time.
//
// Rules it keeps:
// - the device is opened shareable (the service's drive is shared with the control panel);
// - a play from a track that is not the last ends at the next track's start, so each play ends with its
//   track and the deck hears of the end;
// - a failed length query counts as 0 seconds, a failed position read leaves the caller's counter alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deck/players/mci_channel.h"
#include "deck/players/track_steps.h"

namespace orvix::deck {

class CdAudioPlayer {
  public:
    // Opens the drive ("E:"); on failure shows message 1 and answers the MCI error.
    MciError open(const std::string& drive);
    MciError close();
    MciError play_from(Hwnd notify, int track, int minutes, int seconds);
    MciError pause() { return device_.pause(); }
    MciError stop() { return device_.stop(true); }
    // The track's length in seconds; with `extra` and a track before the last, less the next track's.
    int track_length(int track, bool extra);
    // The device mode, or nothing when the device does not answer.
    std::optional<uint32_t> mode();
    // The current position as a counter (track, minutes, seconds; hours from the minutes).
    std::optional<Counter> position();
    // MCI_INFO media identity: the disc's number as text, or nothing.
    std::optional<std::string> media_identity(MciError* error);
    MciError open_door() { return device_.set_door_open(); }
    // Plays on from the current position to the disc's end, with no notification: the deck is going.
    MciError play_on();

    bool opened() const { return device_.is_open(); }
    int track_count() const { return track_count_; }

  private:
    MciChannel device_;
    int track_count_ = 0;
};

}  // namespace orvix::deck
