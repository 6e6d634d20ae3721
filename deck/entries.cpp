// Moving along the play list: previous and next entry, a typed entry, the end of an entry, and the file
// players changing with the files of a multimedia disc.
#include <algorithm>

#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "deck/media_kind.h"

namespace orvix::deck {

namespace {

// Codes for announce(): kSayPlay is passed with the entry's number, the others with 0.
enum Announcement : uint16_t {
    kSayPlay = 2,
    kSayPreviousTrack = 8,
    kSayNextTrack = 9,
    kSayPreviousFile = 10,
    kSayNextFile = 11,
};

}  // namespace

// An empty list gives 0 instead of reading a missing front entry.
int DeckPanel::first_entry_number() const {
    return play_list_.empty() ? 0 : play_list_.front().number;
}

// Gives 0 for an empty list as well as for a single entry, so a caller must test for an empty list
// before using the result as an index.
int DeckPanel::last_index() const {
    return play_list_.empty() ? 0 : static_cast<int>(play_list_.size()) - 1;
}

// The entry at entry_index_ becomes the current one: its player is made ready and, when the deck was playing,
// it plays, announced by its number; otherwise the step itself is announced (file_code or track_code).
void DeckPanel::step_to_entry(uint16_t file_code, uint16_t track_code) {
    // There is no bounds check here: the list must hold entries and entry_index_ must lie inside
    // it. The entry is copied, so its text stays usable whatever later calls do to the list.
    const PlayListEntry entry = play_list_[static_cast<size_t>(entry_index_)];
    entry_number_ = entry.number;
    if (is_file_kind(media_kind_)) media_kind_ = open_media_file(entry.text);
    const bool was_playing = play_state_ == kStatePlaying;
    // Video kinds are not announced here: a Video CD speaks further down, once its player has
    // closed the previous entry.
    if (!is_video_kind(media_kind_)) {
        if (was_playing) {
            announce(kSayPlay, static_cast<uint16_t>(entry_number_));
        } else {
            announce(is_file_kind(media_kind_) ? file_code : track_code, 0);
        }
    }
    counter_.track = entry_number_;
    clear_counter_time();
    if (is_cd_kind(media_kind_) && cd_) {
        entry_length_ = cd_->track_length(counter_.track, media_kind_ == kKindCdExtra);
        if (was_playing) report_mci_error(cd_->play_from(hwnd(), counter_.track, 0, 0));
    } else if (avi_) {
        if (was_playing) report_mci_error(avi_->play(hwnd(), settings_.video_rect, false));
    } else if (wave_ || midi_) {
        // open_media_file has reopened the player on the entry's file.
        SoundFilePlayer& p = wave_ ? static_cast<SoundFilePlayer&>(*wave_) : *midi_;
        if (was_playing) report_mci_error(p.play(hwnd()));
    } else if (mpeg_ && media_kind_ == kKindVideoCd) {
        // A nonzero result ends the step before the repaint, the announcement, the opening of the
        // new entry and the final draw_counter.
        if (mpeg_->close(&settings_.video_rect) != 0) return;
        repaint_panel();
        if (was_playing)
            announce(kSayPlay, static_cast<uint16_t>(entry_number_));
        else
            announce(track_code, 0);
        report_mci_error(mpeg_->open(entry.text, kKindVideoCd, video_driver_, &entry_length_));
        if (was_playing) mpeg_->play(hwnd(), settings_.video_rect, false);
    }
    draw_counter();
}

void DeckPanel::previous_entry() {
    if (!has_player() || play_list_.empty()) return;
    // The Video CD has to stop before the index moves; a nonzero result leaves the selection as it
    // was.
    if (media_kind_ == kKindVideoCd && mpeg_ && mpeg_->stop_now() != 0) return;
    // Brings an index beyond the list back inside it first: with three entries, an index of 5
    // becomes 2 and the step then goes to 1.
    entry_index_ = std::min(entry_index_, last_index());
    if (entry_index_ > 0) {
        entry_index_ -= 1;
    } else {
        // From the first entry, continuous play wraps round to the last one; otherwise the first
        // entry is started over.
        entry_index_ = settings_.continuous_play == 1 ? last_index() : 0;
    }
    step_to_entry(kSayPreviousFile, kSayPreviousTrack);
}

// Without a player the media is restarted first, and the step goes ahead only if that produced a
// player. At the end of the list the deck either wraps round or stops at the first entry,
// depending on continuous_play.
void DeckPanel::next_entry() {
    if (!has_player()) {
        if (!restart_media()) {
            show_no_disc();
            return;
        }
        if (!has_player()) return;
    }
    if (media_kind_ == kKindVideoCd && mpeg_ && mpeg_->stop_now() != 0) return;
    // last_index() is 0 for an empty list, so an empty list also comes through here. Both branches
    // below test for it before an entry is read.
    if (entry_index_ >= last_index()) {
        if (settings_.continuous_play == 0) {
            // Without continuous play the end of the list does not go through step_to_entry: the
            // stop is reported, the first entry is selected and, for a file kind, its file is
            // opened, but nothing here starts it.
            report_play_state(kStateStopped);
            entry_index_ = 0;
            entry_number_ = first_entry_number();
            uint16_t code = kSayNextTrack;
            if (is_file_kind(media_kind_)) {
                if (!play_list_.empty()) media_kind_ = open_media_file(play_list_.front().text);
                code = kSayNextFile;
            }
            announce(code, 0);
            rewind_to_first();
            return;
        }
        entry_index_ = 0;
        if (play_list_.empty()) {
            report_play_state(kStateStopped);
            stop();
            return;
        }
    } else {
        entry_index_ += 1;
    }
    step_to_entry(kSayNextFile, kSayNextTrack);
}

// The number is matched against the entries' own numbers, not their positions: with entries
// numbered 4, 7, 2, the number 2 selects index 2. If a number occurs twice, the first occurrence
// is taken.
void DeckPanel::go_to_entry(int number) {
    suppress_announce_ = false;
    digit_timed_out_ = true;
    if (!has_player() || play_list_.empty()) return;
    auto it = std::find_if(play_list_.begin(), play_list_.end(),
                           [number](const PlayListEntry& e) { return e.number == number; });
    if (it == play_list_.end()) {
        // No entry has this number, so the counter goes back to the saved track and the current
        // entry stays selected.
        counter_.track = saved_track_;
        return;
    }
    // If the Video CD does not stop, entry_index_ is left alone, the saved track returns to the
    // counter and the deck is reported as still playing.
    if (media_kind_ == kKindVideoCd && mpeg_ && mpeg_->stop_now() != 0) {
        counter_.track = saved_track_;
        report_play_state(kStatePlaying);
        return;
    }
    entry_index_ = static_cast<int>(it - play_list_.begin());
    const PlayListEntry entry = *it;
    // A Video CD takes its number and counter later, after mpeg_->close has returned 0.
    if (media_kind_ != kKindVideoCd) {
        entry_number_ = counter_.track = number;
        clear_counter_time();
    }
    if (is_file_kind(media_kind_)) {
        media_kind_ = open_media_file(entry.text);
        play();
    } else if (is_cd_kind(media_kind_) && cd_) {
        entry_length_ = cd_->track_length(number, media_kind_ == kKindCdExtra);
        play();
    } else if (media_kind_ == kKindVideoCd && mpeg_) {
        if (mpeg_->close(&settings_.video_rect) != 0) return;
        entry_number_ = counter_.track = number;
        clear_counter_time();
        suppress_announce_ = true;
        repaint_panel();
        announce(kSayPlay, static_cast<uint16_t>(entry_number_));
        report_mci_error(mpeg_->open(entry.text, kKindVideoCd, video_driver_, &entry_length_));
        play();
    }
}

// Runs when a player reports the end of what it played: picks the next entry, makes its player
// ready and starts it if play is to go on. At the end of the list the first entry is still made
// ready, but it plays only in continuous mode.
void DeckPanel::on_mci_notify(Wparam flag) {
    // MCI also notifies for aborted, superseded and failed commands; reacting to those would move
    // to another entry although the current one had not finished.
    if (flag != MCI_NOTIFY_SUCCESSFUL) return;
    // A deck started for a single file closes when that file ends, except when the kind is CD
    // audio.
    if (start_mode_ == StartMode::SingleFile && media_kind_ != kKindCdAudio) {
        close_panel();
        return;
    }
    // Stays set while the next entry is prepared; both exits below have to clear it again.
    notify_busy_ = true;
    const bool continuous = settings_.continuous_play == 1;
    bool advanced = false;
    // True on the last entry and also for an empty list, which is dealt with before anything is
    // indexed.
    if (entry_index_ >= last_index()) {
        entry_index_ = 0;
        if (play_list_.empty()) {
            counter_ = Counter{};
            entry_number_ = 0;
            draw_counter();
            show_no_disc();
            report_play_state(kStateStopped);
            notify_busy_ = false;
            return;
        }
        if (!continuous) {
            // The list has ended: the first entry is selected and nothing more plays.
            enable(kPlayButton, true);
            enable(kPauseButton, false);
            enable(kStopButton, false);
            counter_.track = play_list_.front().number;
            clear_counter_time();
            draw_counter();
            report_play_state(kStateStopped);
        }
    } else {
        advanced = true;
        entry_index_ += 1;
    }
    const PlayListEntry entry = play_list_[static_cast<size_t>(entry_index_)];
    entry_number_ = entry.number;
    if (is_file_kind(media_kind_)) media_kind_ = open_media_file(entry.text);
    // With three entries and no continuous play, the end of index 0 leads to index 1 with advanced
    // set, so it plays. The end of index 2 leads to index 0 with advanced unset, so that entry is
    // only prepared.
    const bool go_on = continuous || advanced;
    const auto number = static_cast<uint16_t>(entry_number_);
    if (is_cd_kind(media_kind_) && cd_) {
        counter_.track = entry_number_;
        clear_counter_time();
        if (go_on) {
            // Track 1 of a mixed-mode disc is not announced, though the play command is still
            // given for it.
            if (!(media_kind_ == kKindMixedMode && counter_.track == 1)) announce(kSayPlay, number);
            report_mci_error(cd_->play_from(hwnd(), counter_.track, 0, 0));
        }
        entry_length_ = cd_->track_length(counter_.track, media_kind_ == kKindCdExtra);
    } else if (avi_) {
        enable(kZoomButton, true);
        if (go_on) {
            announce(kSayPlay, number);
            report_mci_error(avi_->play(hwnd(), settings_.video_rect, false));
        }
    } else if (wave_ || midi_) {
        SoundFilePlayer& p = wave_ ? static_cast<SoundFilePlayer&>(*wave_) : *midi_;
        if (go_on) {
            announce(kSayPlay, number);
            report_mci_error(p.play(hwnd()));
        }
    } else if (mpeg_) {
        if (media_kind_ == kKindCdi) mpeg_->stop();
        mpeg_->close(&settings_.video_rect);
        if (go_on) announce(kSayPlay, number);
        // A CD-i plays from the service's drive.
        const std::string element = media_kind_ == kKindCdi ? service_.service_drive() : entry.text;
        report_mci_error(mpeg_->open(element, media_kind_, video_driver_, &entry_length_));
        if (go_on) mpeg_->play(hwnd(), settings_.video_rect, false);
    }
    notify_busy_ = false;
}

// Closes and drops the player belonging to `kind`. Nothing happens for a kind without a file
// player or when that player does not exist; MIDI and RMI files share one player.
void DeckPanel::release_file_player(int kind) {
    if (kind == kKindAviFile && avi_) {
        avi_->close(&settings_.video_rect);
        avi_.reset();
    } else if ((kind == kKindMidiFile || kind == kKindRmiFile) && midi_) {
        midi_->close();
        midi_.reset();
    } else if (kind == kKindWaveFile && wave_) {
        wave_->close();
        wave_.reset();
    }
}

// Readies a player for `path` and returns the kind for the caller to store. media_kind_ still
// holds the previous kind throughout, which is how the code decides between reusing the player and
// replacing it. A path with an unknown extension leaves the player alone and returns the current
// kind.
int DeckPanel::open_media_file(const std::string& path) {
    const auto kind = kind_of_extension(path);
    if (!kind) return media_kind_;
    switch (*kind) {
        case kKindWaveFile:
            // Going from one WAV to another keeps the WavePlayer and only reopens it; coming from
            // another kind, the old player is released before the new one is created.
            if (media_kind_ == kKindWaveFile && wave_) {
                wave_->close();
                wave_->open(path, *kind, &entry_length_);
                return *kind;
            }
            enable(kZoomButton, false);
            release_file_player(media_kind_);
            wave_ = std::make_unique<WavePlayer>();
            wave_->open(path, *kind, &entry_length_);
            return *kind;
        case kKindAviFile:
            if (media_kind_ == kKindAviFile && avi_) {
                avi_->close(&settings_.video_rect);
                avi_->open(path, &entry_length_);
                return *kind;
            }
            enable(kZoomButton, true);
            release_file_player(media_kind_);
            avi_ = std::make_unique<AviPlayer>();
            avi_->open(path, &entry_length_);
            return *kind;
        // kind_of_extension yields just four kinds, so only MIDI and RMI files arrive here.
        default:
            // A .MID after a .RMI (or the other way) keeps the player but takes the file's own kind.
            if ((media_kind_ == kKindMidiFile || media_kind_ == kKindRmiFile) && midi_) {
                midi_->close();
                midi_->open(path, *kind, &entry_length_);
                return *kind;
            }
            enable(kZoomButton, false);
            release_file_player(media_kind_);
            midi_ = std::make_unique<MidiPlayer>();
            midi_->open(path, *kind, &entry_length_);
            return *kind;
    }
}

}  // namespace orvix::deck
