/*
 * Drives an audio CD through one MCI channel, with positions packed as track, minute, second and
 * frame. Opening sets that time format and reads the track count, which later decides where a play
 * ends and whether a following track exists. Playing, reading the position and resuming all rely
 * on the format set at opening.
 */
#include "deck/players/cd_audio_player.h"

#include "deck/deck_ids.h"
#include "deck/deck_messages.h"

namespace orvix::deck {

MciError CdAudioPlayer::open(const std::string& drive) {
    const MciError error = device_.open(MCI_DEVTYPE_CD_AUDIO, "", drive, true);
    if (error != 0) {
        show_deck_message(kStrNoAudioPlayer, kWarning);
        return error;
    }
    device_.set_time_format(MCI_FORMAT_TMSF, false);
    uint32_t tracks = 0;
    // A failed count does not fail the open. The count is then 0, so no track passes as one before
    // the last and a play gets no end position.
    track_count_ = device_.status(MCI_STATUS_NUMBER_OF_TRACKS, &tracks) == 0 ? static_cast<int>(tracks) : 0;
    return 0;
}

MciError CdAudioPlayer::close() {
    return device_.close();
}

MciError CdAudioPlayer::play_from(Hwnd notify, int track, int minutes, int seconds) {
    const uint32_t from = mci_make_tmsf(static_cast<uint32_t>(track), static_cast<uint32_t>(minutes),
                                        static_cast<uint32_t>(seconds), 0);
    // The track sits in the low byte of a packed position, so a bare track number means its very
    // start: for track 3 the end is 4, track 4 at 0:00.
    const uint32_t to = static_cast<uint32_t>(track) + 1;
    const bool before_last = static_cast<int>(static_cast<uint32_t>(track) & 0xFF) < track_count_;
    return device_.play(notify, &from, before_last ? &to : nullptr);
}

int CdAudioPlayer::track_length(int track, bool extra) {
    auto length_of = [this](int t) {
        uint32_t msf = 0;
        // Track 0 must not reach the device, because the channel leaves out the track flag for 0
        // and would ask for the length of the whole disc.
        if (t < 1 || device_.status(MCI_STATUS_LENGTH, &msf, static_cast<uint32_t>(t)) != 0) return 0;
        return msf_seconds(msf);
    };
    int length = length_of(track);
    if (extra && track < track_count_) length -= length_of(track + 1);
    return length;
}

std::optional<uint32_t> CdAudioPlayer::mode() {
    uint32_t mode = 0;
    if (device_.status(MCI_STATUS_MODE, &mode) != 0) return std::nullopt;
    return mode;
}

std::optional<Counter> CdAudioPlayer::position() {
    uint32_t tmsf = 0;
    if (device_.status(MCI_STATUS_POSITION, &tmsf) != 0) return std::nullopt;
    Counter c;
    c.track = static_cast<int>(tmsf & 0xFF);
    c.minutes = static_cast<int>(tmsf >> 8 & 0xFF);
    c.hours = c.minutes / 60;
    c.seconds = static_cast<int>(tmsf >> 16 & 0xFF);
    return c;
}

MciError CdAudioPlayer::play_on() {
    uint32_t position = 0;
    // The position goes back to the device in the packed form it came in, so no conversion can
    // lose frames.
    if (const MciError error = device_.status(MCI_STATUS_POSITION, &position); error != 0) return error;
    return device_.play(0, &position, nullptr);
}

std::optional<std::string> CdAudioPlayer::media_identity(MciError* error) {
    char text[16] = {};
    MciInfoParms p;
    p.lpstrReturn = text;
    p.dwRetSize = sizeof text;
    *error = device_.send(MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT, &p);
    if (*error != 0) return std::nullopt;
    // Ends the text within the buffer even if the device filled all 16 bytes.
    text[sizeof text - 1] = '\0';
    return std::string(text);
}

}  // namespace orvix::deck
