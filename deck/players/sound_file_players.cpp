/*
 * Plays one sound file through an MCI channel, with the wave and MIDI classes supplying only the
 * device type and the failure message. Opening switches the device to milliseconds and keeps the
 * length, which later bounds the forward steps.
 */
#include "deck/players/sound_file_players.h"

#include "deck/deck_ids.h"
#include "deck/deck_messages.h"
#include "deck/media_kind.h"
#include "deck/players/track_steps.h"

namespace orvix::deck {

MciError SoundFilePlayer::open(const std::string& path, int kind, int* entry_length) {
    if (device_.open(device_type(), "", path, false) != 0) {
        warning_beep();
        show_deck_message(failure_message(kind), kWarning);
        return 1;
    }
    const MciError set = device_.set_time_format(MCI_FORMAT_MILLISECONDS, false);
    uint32_t length = 0;
    // Read after the format is set, because the device reports lengths in its current time format.
    // If the query fails the length is 0, and every forward step is then refused.
    length_ms_ = device_.status(MCI_STATUS_LENGTH, &length) == 0 ? length : 0;
    // Whole seconds, rounded down: 125500 ms gives 125.
    if (entry_length) *entry_length = static_cast<int>(length_ms_ / 1000);
    return set;
}

MciError SoundFilePlayer::seek_forward(uint32_t& position, bool add) {
    const auto target = file_step_forward(position, add, length_ms_);
    // A refused step also answers 0, so with add the caller learns of it only from the unchanged
    // position.
    if (!target) return 0;
    const MciError error = device_.seek_to(*target);
    // The position takes the target whatever the seek answered; the error is passed on separately.
    position = *target;
    return error;
}

MciError SoundFilePlayer::seek_backward(uint32_t& position) {
    const auto target = file_step_backward(position);
    if (!target) return 0;
    const MciError error = device_.seek_to(*target);
    position = *target;
    return error;
}

std::optional<uint32_t> SoundFilePlayer::mode() {
    uint32_t mode = 0;
    if (device_.status(MCI_STATUS_MODE, &mode) != 0) return std::nullopt;
    return mode;
}

std::optional<uint32_t> SoundFilePlayer::position_ms() {
    uint32_t p = 0;
    if (device_.status(MCI_STATUS_POSITION, &p) != 0) return std::nullopt;
    return p;
}

uint32_t WavePlayer::device_type() const {
    return MCI_DEVTYPE_WAVEFORM_AUDIO;
}

int WavePlayer::failure_message(int) const {
    return kStrNoWavePlayer;
}

uint32_t MidiPlayer::device_type() const {
    return MCI_DEVTYPE_SEQUENCER;
}

int MidiPlayer::failure_message(int kind) const {
    return kind == kKindRmiFile ? kStrNoRmiPlayer : kStrNoMidiPlayer;
}

}  // namespace orvix::deck
