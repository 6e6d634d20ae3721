/*
 * Plays and reports on CD audio for programs that send MCI commands. install_cd_audio registers an
 * opener that maps a drive letter to that drive's one CdAudioUnit and makes a CdAudioDevice for
 * each successful open. The device checks flags and converts positions between its own time format
 * and absolute frames, 75 to the second. The unit holds what the devices on a drive share: play
 * state, timeline and open counts. Changes also arrive from below, as the end of play from the
 * timeline and tray or disc changes from the drive, and both put the unit back to stopped.
 */
#include "platform/media/cd_audio.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "platform/core/machine.h"
#include "platform/media/timeline.h"

namespace orvix {

namespace {

constexpr uint32_t kFramesPerSecond = 75;

// Rounds down, so converting there and back can lose time: 20 ms gives frame 1, and frame 1 gives
// 13 ms.
uint32_t frames_from_ms(uint64_t ms) {
    return static_cast<uint32_t>(ms * kFramesPerSecond / 1000);
}
uint64_t ms_from_frames(uint32_t frames) {
    // Widened before the multiplication, which would overflow 32 bits from about 4.3 million
    // frames.
    return uint64_t{frames} * 1000 / kFramesPerSecond;
}

// Splits a frame count into minutes, seconds and frames: 10000 frames are 2 minutes (9000), 13
// seconds (975) and 25 frames.
uint32_t msf(uint32_t frames) {
    return mci_make_msf(frames / (60 * kFramesPerSecond), frames / kFramesPerSecond % 60,
                        frames % kFramesPerSecond);
}

}  // namespace

std::string cd_media_identity(const std::vector<CdAudioDrive::Track>& tracks, uint32_t lead_out) {
    // The start of every track and the end of the disc, folded so that any change to the table of contents
    // changes the number.
    uint64_t id = 1469598103934665603ull;
    auto fold = [&id](uint64_t v) {
        // The multiplication after each xor makes the order count, so the same numbers on
        // different tracks lead to another result.
        id ^= v;
        id *= 1099511628211ull;
    };
    fold(tracks.size());
    for (const auto& t : tracks) {
        fold(t.number);
        fold(t.start);
        fold(t.audio ? 1 : 0);
    }
    fold(lead_out);
    // The remainder keeps the text to at most 11 digits, without leading zeros. The same table of
    // contents gives the same text on every call.
    return std::to_string(id % 100000000000ull);
}

// One drive's audio: shared by every device opened on it.
class CdAudioUnit {
  public:
    // Both callbacks capture this, so a unit must stay at one address; CdAudioSystem holds its
    // units through unique_ptr for that.
    CdAudioUnit(MciSystem& mci, CdAudioDrive& drive)
        : drive_(drive), timeline_(mci, [this] { reach_end(); }) {
        drive_.set_change_listener([this] { on_drive_change(); });
    }

    CdAudioDrive& drive() { return drive_; }
    Timeline& timeline() { return timeline_; }
    // Kept by CdAudioDevice when it is made and closed, and read by the opener in install_cd_audio
    // to refuse conflicting opens.
    int opens = 0;
    bool exclusive = false;

    enum class State { stopped, playing, paused };
    State state() const { return state_; }

    uint32_t mode() const {
        // The drive's condition outranks state_: with the tray open or no disc, the play state is
        // not reported.
        if (drive_.tray_open()) return MCI_MODE_OPEN;
        if (!drive_.disc_present()) return MCI_MODE_NOT_READY;
        switch (state_) {
            case State::playing:
                return MCI_MODE_PLAY;
            case State::paused:
                return MCI_MODE_PAUSE;
            default:
                return MCI_MODE_STOP;
        }
    }

    // from and to are absolute frames and are not checked here; CdAudioDevice::play has compared
    // them with the disc first.
    void play(uint32_t from, uint32_t to, std::optional<Timeline::Notify> notify) {
        timeline_.play(from, to, kFramesPerSecond, notify);
        state_ = State::playing;
        drive_.set_audio_state(CdAudioDrive::AudioState::playing);
    }

    void stop(State next) {
        // Leaves early only when nothing would change. A paused unit asked to stop goes on, so
        // that the drive's audio state turns from paused to idle.
        if (state_ == State::stopped && next == State::stopped) return;
        timeline_.halt();
        state_ = next;
        drive_.set_audio_state(next == State::paused ? CdAudioDrive::AudioState::paused
                                                     : CdAudioDrive::AudioState::idle);
    }

    void seek(uint32_t frame) {
        // Ends a play or a pause first, so a seek leaves the unit stopped at the new position,
        // from where a play without a start goes on.
        stop(State::stopped);
        timeline_.set_position(frame);
    }

  private:
    void reach_end() {
        state_ = State::stopped;
        drive_.set_audio_state(CdAudioDrive::AudioState::idle);
    }

    // A tray opened by hand or a disc taken out ends any play.
    void on_drive_change() {
        // With the position back at 0, the next play without a start begins at the first track of
        // whatever disc is then in the drive.
        if (drive_.tray_open() || !drive_.disc_present()) {
            timeline_.set_position(0);
            state_ = State::stopped;
        }
    }

    CdAudioDrive& drive_;
    Timeline timeline_;
    State state_ = State::stopped;
};

class CdAudioSystem {
  public:
    CdAudioSystem(MciSystem& mci, std::vector<CdAudioDrive*> drives) {
        for (CdAudioDrive* d : drives) units_.emplace(d->letter(), std::make_unique<CdAudioUnit>(mci, *d));
    }
    CdAudioUnit* unit(char letter) {
        // Clearing bit 0x20 makes a lower-case ASCII letter upper case: 'e' (0x65) becomes 'E'
        // (0x45). A drive is therefore found only if its letter() is upper case.
        auto it = units_.find(static_cast<char>(letter & ~0x20));
        return it == units_.end() ? nullptr : it->second.get();
    }

  private:
    std::map<char, std::unique_ptr<CdAudioUnit>> units_;
};

namespace {

// One program's open of a drive. The time format belongs to the device, while play state and
// position belong to the unit, so a stop sent through one device ends a play started through
// another.
class CdAudioDevice final : public MciDevice {
  public:
    CdAudioDevice(MciSystem& mci, CdAudioUnit& unit, MciDeviceId id, bool shareable)
        : mci_(mci), unit_(unit), id_(id), shareable_(shareable) {
        ++unit_.opens;
        if (!shareable_) unit_.exclusive = true;
    }

    // Gives back the count and the exclusive claim taken by the constructor; left in place, they
    // would make the opener go on refusing. It must run once for each device, or opens goes wrong.
    void close() override {
        unit_.timeline().forget(id_);
        --unit_.opens;
        if (!shareable_) unit_.exclusive = false;
    }

    MciError command(uint32_t command, uint32_t flags, void* params) override {
        // play, set and status read the block without a null test of their own when these flags
        // are given, and depend on this one.
        if (!params && (flags & (MCI_NOTIFY | MCI_FROM | MCI_TO | MCI_STATUS_ITEM | MCI_SET_TIME_FORMAT)))
            return MCIERR_NULL_PARAMETER_BLOCK;
        // MCI parameter blocks begin with the callback window, so any of them can be read through
        // the generic form.
        const Hwnd callback =
            params ? static_cast<Hwnd>(static_cast<MciGenericParms*>(params)->dwCallback) : 0;
        MciError result = dispatch(command, flags, params, callback);
        // These commands are finished when dispatch returns, so success is notified at once. A
        // play hands its notification to the timeline instead, and a failed command sends none.
        if (result == 0 && (flags & MCI_NOTIFY) && command != MCI_PLAY)
            mci_.notify(callback, MCI_NOTIFY_SUCCESSFUL, id_);
        return result;
    }

  private:
    MciError dispatch(uint32_t command, uint32_t flags, void* params, Hwnd callback) {
        switch (command) {
            case MCI_PLAY:
                return play(flags, static_cast<MciPlayParms*>(params), callback);
            case MCI_STOP:
                // Accepted without a ready disc, unlike pause.
                unit_.stop(CdAudioUnit::State::stopped);
                return 0;
            case MCI_PAUSE:
                if (!ready()) return MCIERR_DEVICE_NOT_READY;
                // Pausing a stopped or already paused unit succeeds and changes nothing.
                if (unit_.state() == CdAudioUnit::State::playing) unit_.stop(CdAudioUnit::State::paused);
                return 0;
            case MCI_SEEK:
                return seek(flags, static_cast<MciSeekParms*>(params));
            case MCI_SET:
                return set(flags, static_cast<MciSetParms*>(params));
            case MCI_STATUS:
                return status(flags, static_cast<MciStatusParms*>(params));
            case MCI_INFO:
                return info(flags, static_cast<MciInfoParms*>(params));
            default:
                return MCIERR_UNRECOGNIZED_COMMAND;
        }
    }

    bool ready() const { return unit_.mode() != MCI_MODE_OPEN && unit_.mode() != MCI_MODE_NOT_READY; }

    std::vector<CdAudioDrive::Track> tracks() const { return unit_.drive().tracks(); }

    // A position in the current time format, as an absolute frame address.
    std::optional<uint32_t> to_frames(uint32_t value) const {
        const auto list = tracks();
        switch (time_format_) {
            case MCI_FORMAT_MILLISECONDS:
                return frames_from_ms(value);
            case MCI_FORMAT_MSF:
                // Minutes are in the low byte, then seconds, then frames: 0x00190D02 is 2 minutes,
                // 13 seconds and 25 frames, which makes 9000 + 975 + 25 = 10000. The shift binds
                // tighter than the mask.
                return (value & 0xFF) * 60 * kFramesPerSecond + (value >> 8 & 0xFF) * kFramesPerSecond +
                       (value >> 16 & 0xFF);
            default: {
                // Here the low byte is the track and the rest is a time from that track's start.
                // With track 2 starting at frame 10000, track 2 at 2 seconds is frame 10150. The
                // time is not held to the track's length.
                const uint32_t t = value & 0xFF;
                const uint32_t rel = (value >> 8 & 0xFF) * 60 * kFramesPerSecond +
                                     (value >> 16 & 0xFF) * kFramesPerSecond + (value >> 24 & 0xFF);
                if (t >= 1 && t <= list.size()) return list[t - 1].start + rel;
                // The track after the last one, at time zero, names the end of the disc, so a
                // program can play through the last track by giving the next number.
                if (t == list.size() + 1 && rel == 0) return unit_.drive().lead_out();
                return std::nullopt;
            }
        }
    }

    uint32_t from_frames(uint32_t frame) const {
        switch (time_format_) {
            case MCI_FORMAT_MILLISECONDS:
                return static_cast<uint32_t>(ms_from_frames(frame));
            case MCI_FORMAT_MSF:
                return msf(frame);
            default: {
                const auto list = tracks();
                uint32_t t = 1, start = list.empty() ? 0 : list.front().start;
                for (const auto& tr : list) {
                    // The last track that starts at or before the frame wins, which needs the list
                    // in ascending order. Frame 10150 with track 2 at 10000 gives track 2,
                    // 0:02:00.
                    if (tr.start <= frame) {
                        t = tr.number;
                        start = tr.start;
                    }
                }
                // A frame before the first track is reported as that track's start; the unsigned
                // difference would wrap otherwise.
                const uint32_t rel = frame >= start ? frame - start : 0;
                return mci_make_tmsf(t, rel / (60 * kFramesPerSecond), rel / kFramesPerSecond % 60,
                                     rel % kFramesPerSecond);
            }
        }
    }

    uint32_t length_value(uint32_t frames) const {
        // A length belongs to no track, so with the track format set it is given as minutes,
        // seconds and frames.
        return time_format_ == MCI_FORMAT_MILLISECONDS ? static_cast<uint32_t>(ms_from_frames(frames))
                                                       : msf(frames);
    }

    // Without an end, a play stops where the audio stops: at the next data track or the end of the disc.
    uint32_t end_of_audio(uint32_t from) const {
        for (const auto& t : tracks())
            if (t.start > from && !t.audio) return t.start;
        return unit_.drive().lead_out();
    }

    MciError play(uint32_t flags, MciPlayParms* p, Hwnd callback) {
        if (!ready()) return MCIERR_DEVICE_NOT_READY;
        const auto list = tracks();
        if (list.empty()) return MCIERR_DEVICE_NOT_READY;
        uint32_t from = unit_.timeline().position();
        // Raises a resting position before the first track, such as the 0 left by an opened tray,
        // to where the audio can begin. An explicit start is not raised: with the first track at
        // 150, a start at 100 is out of range.
        if (from < list.front().start) from = list.front().start;
        if (flags & MCI_FROM) {
            auto f = to_frames(p->dwFrom);
            if (!f) return MCIERR_OUTOFRANGE;
            from = *f;
        }
        // Worked out once the start is settled, since the next data track depends on it.
        uint32_t to = end_of_audio(from);
        if (flags & MCI_TO) {
            auto t = to_frames(p->dwTo);
            if (!t) return MCIERR_OUTOFRANGE;
            to = *t;
        }
        // The unit has not been touched yet, so a refused range leaves a running play alone. A
        // start equal to the end is refused too, as with a play straight after a seek to the end
        // of the disc.
        if (from >= to || to > unit_.drive().lead_out() || from < list.front().start)
            return MCIERR_OUTOFRANGE;
        std::optional<Timeline::Notify> notify;
        if (flags & MCI_NOTIFY) notify = Timeline::Notify{callback, id_};
        unit_.play(from, to, notify);
        // The wait comes after the unit has been set to playing, and the command returns once the
        // timeline's wait does.
        if (flags & MCI_WAIT) unit_.timeline().wait_for_end();
        return 0;
    }

    MciError seek(uint32_t flags, MciSeekParms* p) {
        if (!ready()) return MCIERR_DEVICE_NOT_READY;
        const auto list = tracks();
        if (list.empty()) return MCIERR_DEVICE_NOT_READY;
        uint32_t target = 0;
        // When several targets are flagged, the start wins over the end, and the end over a given
        // position.
        if (flags & MCI_SEEK_TO_START) {
            target = list.front().start;
        } else if (flags & MCI_SEEK_TO_END) {
            target = unit_.drive().lead_out();
        } else if ((flags & MCI_TO) && p) {
            auto t = to_frames(p->dwTo);
            // The end of the disc itself is allowed. The test comes before the unit's seek, so a
            // bad target does not stop a running play.
            if (!t || *t > unit_.drive().lead_out()) return MCIERR_OUTOFRANGE;
            target = *t;
        } else {
            return MCIERR_MISSING_PARAMETER;
        }
        unit_.seek(target);
        return 0;
    }

    MciError set(uint32_t flags, MciSetParms* p) {
        if (flags & MCI_SET_TIME_FORMAT) {
            const uint32_t f = p->dwTimeFormat;
            // A wrong format returns before anything changes: the old format stays and the tray is
            // not moved, even if a door flag came along.
            if (f != MCI_FORMAT_MILLISECONDS && f != MCI_FORMAT_MSF && f != MCI_FORMAT_TMSF)
                return MCIERR_BAD_TIME_FORMAT;
            time_format_ = f;
        }
        if (flags & MCI_SET_DOOR_OPEN) {
            // Stopped before the tray opens so that the drive's audio state becomes idle;
            // on_drive_change resets the position and the play state but leaves that one as it is.
            unit_.stop(CdAudioUnit::State::stopped);
            unit_.drive().open_tray();
        }
        if (flags & MCI_SET_DOOR_CLOSED) unit_.drive().close_tray();
        return 0;
    }

    MciError status(uint32_t flags, MciStatusParms* p) {
        if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
        const bool track_given = (flags & MCI_TRACK) != 0;
        // These items can be answered without a disc; the switch further down is reached only when
        // the drive is ready.
        switch (p->dwItem) {
            case MCI_STATUS_MODE:
                p->dwReturn = unit_.mode();
                return 0;
            case MCI_STATUS_READY:
                p->dwReturn = ready() ? 1 : 0;
                return 0;
            case MCI_STATUS_MEDIA_PRESENT:
                p->dwReturn = ready() ? 1 : 0;
                return 0;
            case MCI_STATUS_TIME_FORMAT:
                p->dwReturn = time_format_;
                return 0;
            default:
                break;
        }
        if (!ready()) return MCIERR_DEVICE_NOT_READY;
        const auto list = tracks();
        const uint32_t lead_out = unit_.drive().lead_out();
        // Tracks are numbered from 1 here, so 0 or a number past the list gives nothing, and the
        // items below answer that with MCIERR_OUTOFRANGE.
        auto track_index = [&](uint32_t t) -> std::optional<size_t> {
            if (t >= 1 && t <= list.size()) return t - 1;
            return std::nullopt;
        };
        switch (p->dwItem) {
            case MCI_STATUS_NUMBER_OF_TRACKS:
                p->dwReturn = list.size();
                return 0;
            case MCI_STATUS_LENGTH: {
                if (list.empty()) return MCIERR_DEVICE_NOT_READY;
                if (!track_given) {
                    // Measured from the first track's start and not from frame 0: a start of 150
                    // and a lead-out of 10150 give 10000 frames, reported as 133333 ms or 2:13:25.
                    p->dwReturn = length_value(lead_out - list.front().start);
                    return 0;
                }
                auto i = track_index(p->dwTrack);
                if (!i) return MCIERR_OUTOFRANGE;
                // A track runs to the start of the next one, and the last track to the lead-out.
                const uint32_t end = *i + 1 < list.size() ? list[*i + 1].start : lead_out;
                p->dwReturn = length_value(end - list[*i].start);
                return 0;
            }
            case MCI_STATUS_POSITION: {
                if (track_given) {
                    auto i = track_index(p->dwTrack);
                    if (!i) return MCIERR_OUTOFRANGE;
                    p->dwReturn = from_frames(list[*i].start);
                } else {
                    p->dwReturn = from_frames(unit_.timeline().position());
                }
                return 0;
            }
            case MCI_STATUS_CURRENT_TRACK: {
                // A position before the first track counts as that track, and a disc without
                // tracks gives 0. The loop keeps the last start not after the position, so it too
                // needs ascending tracks.
                uint32_t current = list.empty() ? 0 : list.front().number;
                for (const auto& t : list)
                    if (t.start <= unit_.timeline().position()) current = t.number;
                p->dwReturn = current;
                return 0;
            }
            case MCI_CDA_STATUS_TYPE_TRACK: {
                auto i = track_index(p->dwTrack);
                if (!track_given || !i) return MCIERR_OUTOFRANGE;
                p->dwReturn = list[*i].audio ? MCI_CDA_TRACK_AUDIO : MCI_CDA_TRACK_OTHER;
                return 0;
            }
            default:
                return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    MciError info(uint32_t flags, MciInfoParms* p) {
        // The info flags are not among those command() tests for a null block, so the test is made
        // here. A size of 0 must be refused, since the size minus 1 below would wrap.
        if (!p || !p->lpstrReturn || p->dwRetSize == 0) return MCIERR_NULL_PARAMETER_BLOCK;
        std::string text;
        if (flags & MCI_INFO_MEDIA_IDENTITY) {
            // The identity needs a disc to read; the product name does not.
            if (!ready()) return MCIERR_DEVICE_NOT_READY;
            text = cd_media_identity(tracks(), unit_.drive().lead_out());
        } else if (flags & MCI_INFO_PRODUCT) {
            text = "CD Audio";
        } else {
            return MCIERR_MISSING_PARAMETER;
        }
        std::strncpy(p->lpstrReturn, text.c_str(), p->dwRetSize - 1);
        // strncpy writes no terminator when it cuts the text, so one is set in the last place: a
        // size of 5 gives "CD A".
        p->lpstrReturn[p->dwRetSize - 1] = '\0';
        return 0;
    }

    MciSystem& mci_;
    CdAudioUnit& unit_;
    MciDeviceId id_;
    bool shareable_;
    // Each open starts in this format, whatever other devices on the drive have set.
    uint32_t time_format_ = MCI_FORMAT_MSF;
};

}  // namespace

std::shared_ptr<CdAudioSystem> install_cd_audio(MciSystem& mci, std::vector<CdAudioDrive*> drives) {
    auto system = std::make_shared<CdAudioSystem>(mci, std::move(drives));
    // The opener keeps this raw pointer, so the caller must hold the returned shared_ptr for as
    // long as devices can be opened or are in use.
    CdAudioSystem* raw = system.get();
    mci.add_device_type(MCI_DEVTYPE_CD_AUDIO, {"cdaudio"},
                        [&mci, raw](const MciOpenRequest& r, MciError* error) -> std::unique_ptr<MciDevice> {
                            // The element names the drive: "E:" (anything after the colon is ignored).
                            CdAudioUnit* unit = r.element.size() >= 2 && r.element[1] == ':'
                                                    ? raw->unit(r.element[0])
                                                    : nullptr;
                            if (!unit) {
                                *error = MCIERR_INVALID_DEVICE_NAME;
                                return nullptr;
                            }
                            // An exclusive device blocks every further open, and an exclusive
                            // request needs a drive with nothing open: after one shareable open,
                            // another shareable one succeeds and an exclusive one fails.
                            if (unit->exclusive || (!r.shareable && unit->opens > 0)) {
                                *error = MCIERR_MUST_USE_SHAREABLE;
                                return nullptr;
                            }
                            return std::make_unique<CdAudioDevice>(mci, *unit, r.id, r.shareable);
                        });
    return system;
}

}  // namespace orvix
