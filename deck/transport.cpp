// The transport: play, pause and resume, stop, the ten-second steps, the position bar, zoom and eject.
#include <algorithm>

#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "deck/media_kind.h"
#include "platform/core/system.h"

namespace orvix::deck {

namespace {

// What the service says when a single file starts, by kind.
struct VoiceRow {
    // Compared with media_kind_ when play() walks the table.
    int kind;
    uint16_t voice;
};
// Video CD and CD-i share voice 1096. A kind without a row here is started without a voice from
// this table, since play() speaks on a match and has no fallback.
constexpr VoiceRow kSingleFileVoices[] = {
    {kKindAviFile, 1094}, {kKindMidiFile, 1095}, {kKindVideoCd, 1096},
    {kKindCdi, 1096},     {kKindWaveFile, 1097}, {kKindRmiFile, 1101},
};

// Codes for announce(). In the calls below kSayPlay goes with the entry number and the other codes
// go with 0.
enum Announcement : uint16_t {
    kSayPlay = 2,
    kSayStop = 3,
    kSayPause = 4,
    kSayResume = 5,
    kSaySkipBack = 6,
    kSaySkipForward = 7,
};

}  // namespace

// Starts the current entry, or resumes it when paused_latch_ is set, since toggle_pause() owns the
// whole resume path. A CD starts at the track and time held in counter_, so the steps and the
// position bar can choose the starting point while the disc is stopped.
void DeckPanel::play() {
    if (!has_player()) return;
    if (paused_latch_) {
        toggle_pause();
        return;
    }
    const bool single = start_mode_ == StartMode::SingleFile;
    // In list mode the entry is announced before its player starts. Track 1 of a mixed-mode disc
    // stays silent, and so does a start for which suppress_announce_ was set.
    if (!single && !suppress_announce_ && !(counter_.track == 1 && media_kind_ == kKindMixedMode))
        announce(kSayPlay, static_cast<uint16_t>(entry_number_));
    if (single) {
        for (const VoiceRow& row : kSingleFileVoices)
            if (row.kind == media_kind_) say_voice(row.voice);
    }
    // Stays 0 when no branch below matches or when the film player is used, so the common report
    // further down covers every case.
    MciError error = 0;
    // Each branch tests the kind and the player pointer together, so a kind whose player was not
    // created falls through without a null access.
    if (is_cd_kind(media_kind_) && cd_) {
        if (single) announce(kSayPlay, static_cast<uint16_t>(entry_number_));
        error = cd_->play_from(hwnd(), counter_.track, counter_.minutes, counter_.seconds);
    } else if (media_kind_ == kKindAviFile && avi_) {
        error = avi_->play(hwnd(), settings_.video_rect, false);
    } else if (is_video_kind(media_kind_) && mpeg_) {
        // The film player answers only whether it started; a refusal is no MCI error to report.
        mpeg_->play(hwnd(), settings_.video_rect, false);
    } else if (media_kind_ == kKindWaveFile && wave_) {
        error = wave_->play(hwnd());
    } else if ((media_kind_ == kKindMidiFile || media_kind_ == kKindRmiFile) && midi_) {
        error = midi_->play(hwnd());
    }
    report_mci_error(error);
    // The suppression holds for one start. The resume path returns earlier and so leaves the flag
    // as it was.
    suppress_announce_ = false;
    enable(kStopButton, true);
    enable(kPlayButton, false);
    enable(kPauseButton, true);
    report_play_state(kStatePlaying);
}

// One entry point for both directions: a set paused_latch_ means resume, a clear one means pause.
// play() also comes here when the latch is set.
void DeckPanel::toggle_pause() {
    if (!has_player()) return;
    if (paused_latch_) {
        paused_latch_ = false;
        enable(kPlayButton, false);
        announce(kSayResume, 0);
        MciError error = 0;
        if (media_kind_ == kKindAviFile && avi_) {
            // Takes the rectangle from the window itself first, so that play() receives its
            // present place and not an older stored one.
            settings_.video_rect = avi_->window_rect();
            error = avi_->play(hwnd(), settings_.video_rect, true);
        } else if (is_cd_kind(media_kind_) && cd_) {
            // Valid tracks run from 1 to track_count(). On a disc of 12 tracks, 0 or 13 makes the
            // counter take the drive's own position, while 12 is kept. If the drive gives no
            // position, the counter goes on unchanged.
            if (counter_.track == 0 || counter_.track > cd_->track_count()) {
                if (auto at = cd_->position()) counter_ = *at;
            }
            error = cd_->play_from(hwnd(), counter_.track, counter_.minutes, counter_.seconds);
        } else if (media_kind_ == kKindWaveFile && wave_) {
            error = wave_->play(hwnd());
        } else if (midi_) {
            error = midi_->play(hwnd());
        } else if (mpeg_) {
            if (mpeg_->shown()) settings_.video_rect = mpeg_->window_rect();
            mpeg_->play(hwnd(), settings_.video_rect, false);
        }
        report_mci_error(error);
        report_play_state(kStatePlaying);
        return;
    }
    // Pausing counts only from the playing state. Were the latch set while stopped, the next
    // play() would take the resume path instead of a fresh start.
    if (play_state_ != kStatePlaying) return;
    paused_latch_ = true;
    // The state already reads paused while the voice and the players' pause calls run;
    // report_play_state() follows after them.
    play_state_ = kStatePaused;
    announce(kSayPause, 0);
    // Goes by which players exist and not by the media kind, so no kind has to be matched here.
    if (cd_) cd_->pause();
    if (wave_) wave_->pause();
    if (midi_) midi_->pause();
    if (avi_) avi_->pause();
    if (mpeg_) mpeg_->pause();
    enable(kPlayButton, true);
    report_play_state(kStatePaused);
}

// Stops playback and puts the panel back to its ready state. In list mode, and for any CD, this
// also returns to the first entry. Nothing happens while notify_busy_ is set or without a player.
void DeckPanel::stop() {
    if (notify_busy_ || !has_player()) return;
    const bool single = start_mode_ == StartMode::SingleFile;
    // In list mode a visible Video CD film is asked to stop first. A nonzero answer keeps the
    // playing state and returns before the latch, entry or counter is touched.
    if (!single && media_kind_ == kKindVideoCd && mpeg_ && mpeg_->shown() && mpeg_->stop_now() != 0) {
        report_play_state(kStatePlaying);
        return;
    }
    paused_latch_ = false;
    // A single file that is not a CD has no list to go back to, so its entry and number stay.
    if (!single || is_cd_kind(media_kind_)) {
        entry_index_ = 0;
        counter_.track = entry_number_ = first_entry_number();
    }
    // Stays empty for an empty play list, which the file branch below reads as nothing to reopen.
    const std::string first = play_list_.empty() ? std::string() : play_list_.front().text;
    if (is_cd_kind(media_kind_)) {
        if (cd_) report_mci_error(cd_->stop());
    } else if (is_file_kind(media_kind_)) {
        if (single) {
            if (avi_) {
                avi_->stop();
                report_mci_error(avi_->seek_to_start());
            }
            // Wave wins over MIDI, and the result is null when neither exists. The cast gives both
            // arms of the conditional the common base type, as two sibling pointer types would not
            // convert to each other.
            SoundFilePlayer* sound = wave_ ? static_cast<SoundFilePlayer*>(wave_.get()) : midi_.get();
            if (sound) {
                sound->stop();
                report_mci_error(sound->seek_to_start());
            }
        } else if (!first.empty()) {
            // List mode reopens the first file instead of rewinding the current one. That file may
            // be of another kind, so media_kind_ takes the result, and the is_video_kind() test
            // further down sees the new kind.
            media_kind_ = open_media_file(first);
        }
    } else if (media_kind_ == kKindVideoCd && mpeg_) {
        play_state_ = kStateStopped;
        if (single && mpeg_->shown()) {
            announce(kSayStop, 0);
            mpeg_->stop_now();
            report_mci_error(mpeg_->seek_to_start());
        } else {
            // A nonzero result from close() ends the stop here: nothing is announced or reopened,
            // and the counter time and buttons stay as they are.
            if (mpeg_->close(&settings_.video_rect) != 0) return;
            announce(kSayStop, 0);
            repaint_panel();
            const std::string element = single ? single_file_ : first;
            report_mci_error(mpeg_->open(element, kKindVideoCd, video_driver_, &entry_length_));
        }
    } else if (media_kind_ == kKindCdi && mpeg_) {
        if (mpeg_->close(&settings_.video_rect) != 0) return;
        play_state_ = kStateStopped;
        announce(kSayStop, 0);
        repaint_panel();
        // CD-i is opened by the service's drive, where a Video CD is opened by a play-list entry
        // or the single file.
        report_mci_error(mpeg_->open(service_.service_drive(), kKindCdi, video_driver_, &entry_length_));
    }
    // The Video CD and CD-i branches have already spoken, before reopening the disc, so a second
    // announcement is avoided for video kinds.
    if (!is_video_kind(media_kind_)) announce(kSayStop, 0);
    report_play_state(kStateStopped);
    clear_counter_time();
    draw_counter();
    enable(kPlayButton, true);
    enable(kStopButton, false);
    enable(kPauseButton, false);
    // Stop has just been disabled, and a disabled window receives no keyboard input, so the focus
    // is moved to the power button.
    sys().windows().set_focus(item(kPowerButton));
}

// A silent return to the first entry, used when a forward step runs off the end of the list. It
// neither announces nor changes play_state_; skip_forward() does the latter after the call.
void DeckPanel::rewind_to_first() {
    paused_latch_ = false;
    entry_index_ = 0;
    if (cd_) cd_->stop();
    if (wave_) wave_->stop();
    if (midi_) midi_->stop();
    if (avi_) avi_->stop();
    if (mpeg_ && media_kind_ == kKindVideoCd && !play_list_.empty()) {
        mpeg_->close(&settings_.video_rect);
        report_mci_error(mpeg_->open(play_list_.front().text, kKindVideoCd, video_driver_, &entry_length_));
    } else if (mpeg_ && media_kind_ == kKindCdi) {
        mpeg_->seek_to_start();
    }
    counter_.track = entry_number_ = first_entry_number();
    clear_counter_time();
    enable(kPlayButton, true);
    enable(kStopButton, false);
    enable(kPauseButton, false);
    draw_counter();
}

// Steps forward from the position the counter shows, not from one asked of the player. Files and
// films pass that position through seek_forward() and then write it back to the counter. A CD
// works on counter_ directly and may cross into the next entry. Playback is restarted only if it
// was running.
void DeckPanel::skip_forward() {
    if (!has_player()) return;
    if (play_state_ != kStatePlaying) announce(kSaySkipForward, 0);
    uint32_t position = counter_position_ms(counter_);
    if (is_cd_kind(media_kind_) && cd_) {
        if (play_list_.empty()) return;
        // Wraps at the end: in a list of 5 entries, index 4 is followed by 0. The list position is
        // kept apart from n, the track number stored there, because the list need not follow disc
        // order.
        const int next = entry_index_ + 1 >= static_cast<int>(play_list_.size()) ? 0 : entry_index_ + 1;
        const int n = play_list_[static_cast<size_t>(next)].number;
        const bool extra = service_.disc_type() == 6;
        // True means the step crossed into the next entry, so number, index and length must change
        // together. Otherwise the step stayed within the track.
        if (cd_step_forward(counter_, cd_->track_length(counter_.track, extra), n)) {
            entry_number_ = counter_.track = n;
            entry_index_ = next;
            entry_length_ = cd_->track_length(n, media_kind_ == kKindCdExtra);
            // Reaching index 0 means the list has wrapped. Without continuous play that is the
            // end, so the stopped state is set before playing() is asked below.
            if (next == 0 && settings_.continuous_play == 0) {
                rewind_to_first();
                report_play_state(kStateStopped);
                play_state_ = kStateStopped;
            }
        }
        counter_.hours = counter_.minutes / 60;
        if (playing())
            report_mci_error(cd_->play_from(hwnd(), counter_.track, counter_.minutes, counter_.seconds));
    } else if (avi_) {
        report_mci_error(avi_->seek_forward(position, true));
        set_counter_time(counter_, position);
        if (play_state_ == kStatePlaying) report_mci_error(avi_->play(hwnd(), settings_.video_rect, true));
    } else if (wave_ || midi_) {
        SoundFilePlayer& p = wave_ ? static_cast<SoundFilePlayer&>(*wave_) : *midi_;
        report_mci_error(p.seek_forward(position, true));
        set_counter_time(counter_, position);
        if (playing()) report_mci_error(p.play(hwnd()));
    } else if (mpeg_) {
        report_mci_error(mpeg_->seek_forward(position, true));
        set_counter_time(counter_, position);
        if (play_state_ == kStatePlaying) mpeg_->play(hwnd(), settings_.video_rect, true);
    }
    draw_counter();
}

// The mirror of skip_forward(), with the same split between the CD, which moves counter_ itself,
// and the players that seek.
void DeckPanel::skip_backward() {
    if (!has_player()) return;
    if (play_state_ != kStatePlaying) announce(kSaySkipBack, 0);
    uint32_t position = counter_position_ms(counter_);
    if (is_cd_kind(media_kind_) && cd_) {
        if (play_list_.empty()) return;
        // The play list may have shrunk under the entry (the play-list editor): never index past its end.
        entry_index_ = std::min(entry_index_, last_index());
        // From the first entry, back means the last one; whether that wrap is allowed is decided
        // after the step.
        const int previous = entry_index_ == 0 ? last_index() : entry_index_ - 1;
        const int n = play_list_[static_cast<size_t>(previous)].number;
        const bool extra = service_.disc_type() == 6;
        // Receives a function instead of one length, so that the step can ask for the length of
        // whichever track it needs.
        if (cd_step_backward(counter_, n, [&](int t) { return cd_->track_length(t, extra); })) {
            entry_number_ = counter_.track = n;
            entry_length_ = cd_->track_length(n, media_kind_ == kKindCdExtra);
            // The number and length just written are provisional: at index 0 without continuous
            // play the other branch replaces them with those of the first entry.
            if (entry_index_ != 0 || settings_.continuous_play == 1) {
                entry_index_ = previous;
            } else {
                // The first entry without continuous play stays at its start.
                entry_number_ = counter_.track = first_entry_number();
                clear_counter_time();
                entry_length_ = cd_->track_length(counter_.track, media_kind_ == kKindCdExtra);
            }
        }
        counter_.hours = counter_.minutes / 60;
        if (playing())
            report_mci_error(cd_->play_from(hwnd(), counter_.track, counter_.minutes, counter_.seconds));
    } else if (avi_) {
        report_mci_error(avi_->seek_backward(position));
        set_counter_time(counter_, position);
        if (play_state_ == kStatePlaying) report_mci_error(avi_->play(hwnd(), settings_.video_rect, true));
    } else if (wave_ || midi_) {
        SoundFilePlayer& p = wave_ ? static_cast<SoundFilePlayer&>(*wave_) : *midi_;
        report_mci_error(p.seek_backward(position));
        set_counter_time(counter_, position);
        if (playing()) report_mci_error(p.play(hwnd()));
    } else if (mpeg_) {
        report_mci_error(mpeg_->seek_backward(position));
        set_counter_time(counter_, position);
        if (play_state_ == kStatePlaying) mpeg_->play(hwnd(), settings_.video_rect, true);
    }
    draw_counter();
}

void DeckPanel::seek_to_percent(int percent) {
    if (!has_player()) return;
    percent = std::clamp(percent, 0, 100);
    // Hundredths of a second, as entry_length_ is in seconds: 6000 make a minute and 360000 an
    // hour. For 50 percent of 300 seconds a is 15000, the target 150000 ms, and the counter shows
    // 0 hours, 2 minutes, 30 seconds. Integer division drops any part of a second.
    const int a = percent * entry_length_;
    uint32_t target = static_cast<uint32_t>(a / 100) * 1000;
    counter_.hours = a / 360000;
    counter_.minutes = a / 6000 - (a / 360000) * 60;
    counter_.seconds = a / 100 - (a / 6000) * 60;
    draw_counter();
    if (is_cd_kind(media_kind_) && cd_) {
        // A stopped disc is not moved: the counter holds where Play starts.
        if (playing())
            report_mci_error(cd_->play_from(hwnd(), counter_.track, counter_.minutes, counter_.seconds));
    } else if (avi_) {
        // Passes false where skip_forward() passes true, because target is already the destination
        // and not a position to step from.
        report_mci_error(avi_->seek_forward(target, false));
        if (play_state_ == kStatePlaying) report_mci_error(avi_->play(hwnd(), settings_.video_rect, true));
    } else if (wave_ || midi_) {
        SoundFilePlayer& p = wave_ ? static_cast<SoundFilePlayer&>(*wave_) : *midi_;
        report_mci_error(p.seek_forward(target, false));
        if (play_state_ == kStatePlaying) report_mci_error(p.play(hwnd()));
    } else if (mpeg_) {
        report_mci_error(mpeg_->seek_forward(target, false));
        if (play_state_ == kStatePlaying) mpeg_->play(hwnd(), settings_.video_rect, true);
    }
}

// Levels run 1, 2, 3 and back to 1. The new rectangle is stored even when nothing plays, so a
// later play() starts with it; a running film is played again at once to take it up.
void DeckPanel::cycle_zoom() {
    FilmPlayer* film = mpeg_ ? static_cast<FilmPlayer*>(mpeg_.get()) : avi_.get();
    if (!film) return;
    zoom_level_ = zoom_level_ >= 3 ? 1 : zoom_level_ + 1;
    settings_.video_rect = film->zoom_rect(zoom_level_);
    if (play_state_ != kStatePlaying) return;
    if (mpeg_) {
        mpeg_->play(hwnd(), settings_.video_rect, true);
    } else {
        // avi_ cannot be null here: film was not null and mpeg_ is.
        report_mci_error(avi_->play(hwnd(), settings_.video_rect, true));
    }
}

// Stops the players, closes the film windows and then closes the panel.
void DeckPanel::eject() {
    paused_latch_ = false;
    if (avi_) {
        avi_->stop();
        if (avi_->placed()) avi_->close(&settings_.video_rect);
    }
    if (is_cd_kind(media_kind_)) {
        if (cd_) {
            cd_->stop();
        } else {
            media_kind_ = kKindNoDisc;
        }
    }
    if (wave_) wave_->stop();
    if (midi_) midi_->stop();
    if (mpeg_) {
        mpeg_->stop();
        mpeg_->close(&settings_.video_rect);
    }
    if (start_mode_ == StartMode::SingleFile) service_.read_drives();
    // Must be set before close_panel(), so that the closing code can see it.
    eject_on_close_ = true;
    close_panel();
}

}  // namespace orvix::deck
