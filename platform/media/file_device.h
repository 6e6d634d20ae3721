// The MCI commands every file-playing device shares: a file of a fixed length in milliseconds, played on a
// timeline in virtual time.
//
// Play from/to (with notify and wait), pause (mode paused until a play or resume), resume, stop, seek to a
// position, the start or the end, the millisecond time format, and the status items length, position, mode,
// ready, time format and number of tracks (one). A device type adds what is its own by overriding the hooks:
// what starts when a play starts (a sound), and the commands only it knows (its video window).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/mci.h"
#include "platform/media/timeline.h"
#include "platform/media/wave.h"

namespace orvix {

inline constexpr uint32_t MCI_RESUME = 0x0855;

// The file a device is opened on: MCIERR_FILENAME_REQUIRED without an element, MCIERR_FILE_NOT_FOUND when it
// cannot be read.
std::optional<std::vector<uint8_t>> read_element(const std::string& path, const FileReader& reader,
                                                 MciError* error);

class FileMediaDevice : public MciDevice {
  public:
    FileMediaDevice(MciSystem& mci, MciDeviceId id, uint32_t length_ms);

    MciError command(uint32_t command, uint32_t flags, void* params) override;
    void close() override;

  protected:
    // A play from `from` to `to` starts (after its range was checked).
    virtual void on_play(uint32_t from, uint32_t to) {
        (void)from;
        (void)to;
    }
    // The play started, paused, stopped, ended or moved.
    virtual void on_state_changed() {}
    // A command the shared part does not know; MCIERR_UNRECOGNIZED_COMMAND unless the type knows it.
    virtual MciError own_command(uint32_t command, uint32_t flags, void* params);
    // A status item the shared part does not know.
    virtual MciError own_status(MciStatusParms& p, uint32_t flags);
    // A time format the type accepts besides milliseconds.
    virtual bool accepts_time_format(uint32_t format) const { return format == MCI_FORMAT_MILLISECONDS; }

    MciSystem& mci() { return mci_; }
    MciDeviceId id() const { return id_; }
    uint32_t length() const { return length_; }
    uint32_t position() const { return timeline_.position(); }
    bool playing() const { return timeline_.playing(); }

  private:
    MciError play(uint32_t flags, MciPlayParms* p, Hwnd callback);
    MciError seek(uint32_t flags, MciSeekParms* p);
    MciError status(uint32_t flags, MciStatusParms* p);

    MciSystem& mci_;
    MciDeviceId id_;
    uint32_t length_;
    uint32_t time_format_ = MCI_FORMAT_MILLISECONDS;
    uint32_t play_to_ = 0;  // where the last play was to end, for resume
    bool paused_ = false;
    Timeline timeline_;
};

}  // namespace orvix
