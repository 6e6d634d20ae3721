// One MCI device as a player holds it: the device id and the few commands every player sends, each answering
// the MCI error (0 for done).
//
// Rules it keeps:
// - a channel that is not open sends nothing and answers MCIERR_INVALID_DEVICE_ID;
// - close forgets the device id whatever the device answered, so a channel is never closed twice;
// - notifications go to the window given to play; everything else waits or not as the caller says.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"
#include "platform/media/mci.h"

namespace orvix::deck {

class MciChannel {
  public:
    MciChannel() = default;
    MciChannel(const MciChannel&) = delete;
    MciChannel& operator=(const MciChannel&) = delete;
    ~MciChannel();

    // MCI_OPEN by a type id (type_name empty) or a type name, on an element, with MCI_WAIT.
    MciError open(uint32_t type_id, const std::string& type_name, const std::string& element, bool shareable);
    MciError close(bool wait = false);
    bool is_open() const { return id_ != 0; }
    MciDeviceId id() const { return id_; }

    MciError set_time_format(uint32_t format, bool wait);
    MciError set_door_open();
    // MCI_STATUS of an item (for one track when track is not 0), with MCI_WAIT unless told otherwise.
    MciError status(uint32_t item, uint32_t* value, uint32_t track = 0, bool wait = true);
    // MCI_PLAY with MCI_NOTIFY to `notify` (0: no notification), from and to where given.
    MciError play(Hwnd notify, const uint32_t* from, const uint32_t* to);
    MciError pause();
    MciError stop(bool wait);
    MciError seek_to(uint32_t position);
    MciError seek_to_start();
    // Sends any other command with its parameter block.
    MciError send(uint32_t command, uint32_t flags, void* params);

  private:
    MciDeviceId id_ = 0;
};

}  // namespace orvix::deck
