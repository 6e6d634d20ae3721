// The CD-audio MCI device, bound to a CD-ROM drive of the emulated PC.
//
// Each drive has one audio unit that every open device on that drive shares (a shareable open sees the play
// that another program started). Playing moves the position with virtual time at 75 frames a second; the
// end of a play posts its notification at the exact virtual time the position reaches the end. The drive is
// told when the unit plays, pauses or stops, so that its own medium state follows; and the unit hears from
// the drive when the tray opens or the disc changes, which stops a play and makes the mode "open".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/mci.h"

namespace orvix {

// What the CD-audio device needs of a drive.
class CdAudioDrive {
  public:
    struct Track {
        uint8_t number = 0;
        bool audio = true;
        uint32_t start = 0;  // absolute frame address (75 frames a second, including the 2-second lead-in)
    };
    enum class AudioState { idle, playing, paused };

    virtual ~CdAudioDrive() = default;
    virtual char letter() const = 0;
    virtual bool tray_open() const = 0;
    virtual bool disc_present() const = 0;  // a disc in a closed tray
    virtual std::vector<Track> tracks() const = 0;
    virtual uint32_t lead_out() const = 0;  // absolute frame address of the end of the disc
    virtual void open_tray() = 0;
    virtual void close_tray() = 0;
    virtual void set_audio_state(AudioState state) = 0;
    // Called by the drive whenever its tray or disc changes.
    virtual void set_change_listener(std::function<void()> listener) = 0;
};

// A decimal number derived from the table of contents: equal for equal discs, different for different ones.
std::string cd_media_identity(const std::vector<CdAudioDrive::Track>& tracks, uint32_t lead_out);

class CdAudioSystem;

// Registers the "cdaudio" device type (type id 516) with the MCI, for the given drives.
std::shared_ptr<CdAudioSystem> install_cd_audio(MciSystem& mci, std::vector<CdAudioDrive*> drives);

}  // namespace orvix
