/*
 * Wraps the MCI command interface for one device. Opening stores the device id, and the later
 * commands build their parameter block and flags and pass through one send routine, which refuses
 * to work without an id. Closing bypasses that routine because it clears the id before sending.
 */
#include "deck/players/mci_channel.h"

#include "platform/core/system.h"

namespace orvix::deck {

MciChannel::~MciChannel() {
    // A player released without its close still gives the device back.
    if (id_ != 0) close();
}

MciError MciChannel::open(uint32_t type_id, const std::string& type_name, const std::string& element,
                          bool shareable) {
    MciOpenParms p;
    uint32_t flags = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT;
    if (shareable) flags |= MCI_OPEN_SHAREABLE;
    if (type_name.empty()) {
        flags |= MCI_OPEN_TYPE_ID;
        // With MCI_OPEN_TYPE_ID the device type field holds the numeric id itself instead of a
        // pointer to a name.
        p.lpstrDeviceType = reinterpret_cast<const char*>(static_cast<uintptr_t>(type_id));
    } else {
        p.lpstrDeviceType = type_name.c_str();
    }
    p.lpstrElementName = element.c_str();
    const MciError error = sys().mci().send_command(0, MCI_OPEN, flags, &p);
    // The id is taken only from a successful open, so after a failure on a fresh channel is_open
    // stays false and later commands are refused.
    if (error == 0) id_ = p.wDeviceID;
    return error;
}

MciError MciChannel::close(bool wait) {
    if (id_ == 0) return MCIERR_INVALID_DEVICE_ID;
    const MciDeviceId id = id_;
    // Cleared before the command goes out, so even a failed close leaves the channel closed and
    // the destructor has nothing more to do.
    id_ = 0;
    return sys().mci().send_command(id, MCI_CLOSE, wait ? MCI_WAIT : 0, nullptr);
}

MciError MciChannel::send(uint32_t command, uint32_t flags, void* params) {
    if (id_ == 0) return MCIERR_INVALID_DEVICE_ID;
    return sys().mci().send_command(id_, command, flags, params);
}

MciError MciChannel::set_time_format(uint32_t format, bool wait) {
    MciSetParms p;
    p.dwTimeFormat = format;
    return send(MCI_SET, MCI_SET_TIME_FORMAT | (wait ? MCI_WAIT : 0), &p);
}

MciError MciChannel::set_door_open() {
    MciSetParms p;
    return send(MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT, &p);
}

MciError MciChannel::status(uint32_t item, uint32_t* value, uint32_t track, bool wait) {
    MciStatusParms p;
    p.dwItem = item;
    p.dwTrack = track;
    uint32_t flags = MCI_STATUS_ITEM;
    // Track 0 means the whole medium: the flag is left out and the device ignores dwTrack.
    if (track != 0) flags |= MCI_TRACK;
    if (wait) flags |= MCI_WAIT;
    const MciError error = send(MCI_STATUS, flags, &p);
    // On an error the caller's value is not touched, so callers have to test the result or start
    // from a usable default.
    if (error == 0 && value) *value = static_cast<uint32_t>(p.dwReturn);
    return error;
}

// Sends no wait flag, so the call returns without waiting for the end of the play. Null from and
// to leave out their flags: playing then starts at the current position and runs to the end of the
// medium.
MciError MciChannel::play(Hwnd notify, const uint32_t* from, const uint32_t* to) {
    MciPlayParms p;
    uint32_t flags = 0;
    if (notify) {
        flags |= MCI_NOTIFY;
        p.dwCallback = static_cast<uintptr_t>(notify);
    }
    if (from) {
        flags |= MCI_FROM;
        p.dwFrom = *from;
    }
    if (to) {
        flags |= MCI_TO;
        p.dwTo = *to;
    }
    return send(MCI_PLAY, flags, &p);
}

MciError MciChannel::pause() {
    return send(MCI_PAUSE, 0, nullptr);
}

MciError MciChannel::stop(bool wait) {
    return send(MCI_STOP, wait ? MCI_WAIT : 0, nullptr);
}

MciError MciChannel::seek_to(uint32_t position) {
    MciSeekParms p;
    p.dwTo = position;
    return send(MCI_SEEK, MCI_TO | MCI_WAIT, &p);
}

MciError MciChannel::seek_to_start() {
    return send(MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, nullptr);
}

}  // namespace orvix::deck
