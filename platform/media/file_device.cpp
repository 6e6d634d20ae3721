/*
 * Answers the MCI commands of a device that plays one file, by moving a position along a timeline
 * that covers the file's length. A command either drives the timeline or reads its state, then
 * reports through the virtual hooks so that a derived type can follow along. The mode is not
 * stored: it comes from whether the timeline runs and from the paused flag, so each change of
 * motion has to keep that flag right. Plays and resumes hand their notification to the timeline,
 * while other successful commands post it at once.
 */
#include "platform/media/file_device.h"

namespace orvix {

std::optional<std::vector<uint8_t>> read_element(const std::string& path, const FileReader& reader,
                                                 MciError* error) {
    if (path.empty()) {
        *error = MCIERR_FILENAME_REQUIRED;
        return std::nullopt;
    }
    auto bytes = reader ? reader(path) : std::nullopt;
    // An empty reader counts as a file that cannot be read; on success the error is left
    // untouched.
    if (!bytes) *error = MCIERR_FILE_NOT_FOUND;
    return bytes;
}

FileMediaDevice::FileMediaDevice(MciSystem& mci, MciDeviceId id, uint32_t length_ms)
    : mci_(mci), id_(id), length_(length_ms), timeline_(mci, [this] { on_state_changed(); }) {}

void FileMediaDevice::close() {
    timeline_.forget(id_);
    timeline_.halt();
}

MciError FileMediaDevice::command(uint32_t command, uint32_t flags, void* params) {
    // Play, status and set read the block only under these flags, so one check here covers them
    // all.
    if (!params && (flags & (MCI_NOTIFY | MCI_FROM | MCI_TO | MCI_STATUS_ITEM | MCI_SET_TIME_FORMAT)))
        return MCIERR_NULL_PARAMETER_BLOCK;
    // Every MCI parameter block begins with the callback window, so the generic type fits before
    // the command is known.
    const Hwnd callback = params ? static_cast<Hwnd>(static_cast<MciGenericParms*>(params)->dwCallback) : 0;
    MciError result = 0;
    switch (command) {
        case MCI_PLAY:
            // A play notifies at its end, not now.
            return play(flags, static_cast<MciPlayParms*>(params), callback);
        case MCI_RESUME: {
            // With nothing paused, a resume succeeds without playing, and its notification is
            // posted below at once.
            if (!paused_) break;
            // The rest of the paused play; a notification asked for here comes at its end.
            paused_ = false;
            std::optional<Timeline::Notify> notify;
            if (flags & MCI_NOTIFY) notify = Timeline::Notify{callback, id_};
            // The end stays that of the interrupted play: a play from 0 to 5000 paused at 2000
            // goes on from 2000 to 5000.
            const uint32_t from = timeline_.position();
            timeline_.play(from, play_to_, 1000, notify);
            on_play(from, play_to_);
            on_state_changed();
            return 0;
        }
        case MCI_PAUSE:
            timeline_.halt();
            paused_ = true;
            on_state_changed();
            break;
        case MCI_STOP:
            timeline_.halt();
            paused_ = false;
            on_state_changed();
            break;
        case MCI_SEEK:
            result = seek(flags, static_cast<MciSeekParms*>(params));
            if (result == 0) on_state_changed();
            break;
        case MCI_SET:
            if (flags & MCI_SET_TIME_FORMAT) {
                const uint32_t format = static_cast<MciSetParms*>(params)->dwTimeFormat;
                // A refused format returns here, keeping the old one and posting no notification.
                if (!accepts_time_format(format)) return MCIERR_BAD_TIME_FORMAT;
                time_format_ = format;
            }
            break;
        case MCI_STATUS:
            result = status(flags, static_cast<MciStatusParms*>(params));
            break;
        default:
            result = own_command(command, flags, params);
    }
    // Play and a real resume have already returned, so they are not notified twice; a failed
    // command posts nothing.
    if (result == 0 && (flags & MCI_NOTIFY)) mci_.notify(callback, MCI_NOTIFY_SUCCESSFUL, id_);
    return result;
}

MciError FileMediaDevice::play(uint32_t flags, MciPlayParms* p, Hwnd callback) {
    uint32_t from = (flags & MCI_FROM) ? p->dwFrom : timeline_.position();
    const uint32_t to = (flags & MCI_TO) ? p->dwTo : length_;
    if (!(flags & MCI_FROM) && from >= length_) from = 0;  // a finished file plays again from its start
    // Equal ends pass: in a file of 10000, an explicit start at 10000 gives an empty play, not an
    // error.
    if (from > length_ || to > length_ || from > to) return MCIERR_OUTOFRANGE;
    std::optional<Timeline::Notify> notify;
    if (flags & MCI_NOTIFY) notify = Timeline::Notify{callback, id_};
    paused_ = false;
    play_to_ = to;
    timeline_.play(from, to, 1000, notify);
    on_play(from, to);
    on_state_changed();
    // Waiting comes last, because the hooks must have started the sound or picture before this
    // call blocks.
    if (flags & MCI_WAIT) timeline_.wait_for_end();
    return 0;
}

MciError FileMediaDevice::seek(uint32_t flags, MciSeekParms* p) {
    uint32_t to = 0;
    // The end wins over a given position, which wins over the start; a seek to the start keeps the
    // initial 0.
    if (flags & MCI_SEEK_TO_END)
        to = length_;
    else if ((flags & MCI_TO) && p)
        to = p->dwTo;
    else if (!(flags & MCI_SEEK_TO_START))
        return MCIERR_MISSING_PARAMETER;
    if (to > length_) return MCIERR_OUTOFRANGE;
    timeline_.set_position(to);
    paused_ = false;
    return 0;
}

MciError FileMediaDevice::status(uint32_t flags, MciStatusParms* p) {
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    switch (p->dwItem) {
        case MCI_STATUS_LENGTH:
            p->dwReturn = length_;
            return 0;
        case MCI_STATUS_POSITION:
            p->dwReturn = timeline_.position();
            return 0;
        case MCI_STATUS_MODE:
            // The timeline is asked first, so a play that ran out reads as stopped, since starting
            // it cleared the paused flag.
            p->dwReturn = timeline_.playing() ? MCI_MODE_PLAY : paused_ ? MCI_MODE_PAUSE : MCI_MODE_STOP;
            return 0;
        case MCI_STATUS_READY:
            p->dwReturn = 1;
            return 0;
        case MCI_STATUS_TIME_FORMAT:
            p->dwReturn = time_format_;
            return 0;
        case MCI_STATUS_NUMBER_OF_TRACKS:
        case MCI_STATUS_CURRENT_TRACK:
            p->dwReturn = 1;
            return 0;
        default:
            return own_status(*p, flags);
    }
}

MciError FileMediaDevice::own_command(uint32_t, uint32_t, void*) {
    return MCIERR_UNRECOGNIZED_COMMAND;
}

MciError FileMediaDevice::own_status(MciStatusParms&, uint32_t) {
    return MCIERR_UNSUPPORTED_FUNCTION;
}

}  // namespace orvix
