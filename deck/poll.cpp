// The 400 ms poll that keeps the play state and the counter, digit entry, MCI errors, the no-media state and
// the reports to the service.
#include "deck/deck_ids.h"
#include "deck/deck_messages.h"
#include "deck/deck_panel.h"
#include "deck/media_kind.h"
#include "deck/order_text.h"
#include "platform/core/system.h"

namespace orvix::deck {

namespace {

constexpr size_t kMaxDigits = 3;

struct ModeRow {
    uint32_t mode;
    uint16_t state;
};
// A mode missing from this table leaves play_state_ as it was.
constexpr ModeRow kModeStates[] = {
    {MCI_MODE_NOT_READY, kStateNotReady}, {MCI_MODE_PLAY, kStatePlaying}, {MCI_MODE_PAUSE, kStatePaused},
    {MCI_MODE_OPEN, kStateTrayOpen},      {MCI_MODE_STOP, kStateStopped},
};

}  // namespace

// The first player that exists, in this order, answers for the deck.
std::optional<uint32_t> DeckPanel::device_mode() {
    if (avi_) return avi_->mode();
    if (cd_) return cd_->mode();
    if (midi_) return midi_->mode();
    if (mpeg_) return mpeg_->mode();
    if (wave_) return wave_->mode();
    return std::nullopt;
}

void DeckPanel::poll() {
    // Digit entry has run out: the timer is stopped and the counter gets back the track saved at
    // the first digit. With the buffer already empty there is nothing to restore.
    if (digit_timed_out_) {
        if (digit_timer_) sys().windows().kill_timer(hwnd(), kDigitTimer);
        digit_timer_ = 0;
        if (!digit_buffer_.empty()) {
            counter_.track = saved_track_;
            digit_buffer_.clear();
        }
        digit_timed_out_ = false;
    }
    face_.sound().refresh_volume();
    if (has_player()) {
        // A player that cannot tell its mode leaves the last known state standing.
        if (const auto mode = device_mode()) {
            for (const ModeRow& row : kModeStates)
                if (row.mode == *mode) play_state_ = row.state;
            if (*mode == MCI_MODE_OPEN) close_panel();
            // Called for every kind of player, but it acts only on avi_ and mpeg_.
            if (*mode == MCI_MODE_STOP) poll_stopped_film();
        }
    }
    if (play_state_ == kStatePlaying) {
        if (is_cd_kind(media_kind_) && cd_) {
            // A CD's position replaces the whole counter, track included. The file players below
            // give only milliseconds, so the track there comes from entry_number_.
            if (auto at = cd_->position()) counter_ = *at;
        } else if (media_kind_ != kKindVmcdDisc && media_kind_ != kKindNoDisc && media_kind_ != kKindCdPlus) {
            std::optional<uint32_t> at;
            if (avi_)
                at = avi_->position_ms();
            else if (wave_)
                at = wave_->position_ms();
            else if (midi_)
                at = midi_->position_ms();
            else if (mpeg_)
                at = mpeg_->position_ms();
            if (at) {
                counter_.track = entry_number_;
                set_counter_time(counter_, *at);
            }
        }
    }
    // The position bar: how far into the entry the counter's time is.
    const int elapsed = counter_.hours * 3600 + counter_.minutes * 60 + counter_.seconds;
    // A whole percentage, which needs entry_length_ in seconds: at 1:30 of a 200-second entry, 90
    // * 100 / 200 gives 45. An unknown length of 0 gives 0 instead of a division by zero.
    face_.position_bar().set_position(entry_length_ > 0 ? elapsed * 100 / entry_length_ : 0);
    // Has to follow the position updates, which write the playing track into the counter;
    // otherwise the digits being typed would vanish at the next poll.
    if (!digit_buffer_.empty()) counter_.track = static_cast<int>(order_number(digit_buffer_).value_or(0));
    draw_counter();
}

// A film that has stopped by itself: its window's place is kept and the panel shows it stopped.
void DeckPanel::poll_stopped_film() {
    // Shared by both film players. While paused_latch_ is set, Stop and Pause keep their state.
    auto stopped = [this] {
        enable(kPlayButton, true);
        if (!paused_latch_) {
            enable(kStopButton, false);
            enable(kPauseButton, false);
        }
        report_play_state(kStateStopped);
    };
    if (avi_) {
        if (!avi_->placed()) return;
        // The window's rectangle is read before the film is stopped.
        settings_.video_rect = avi_->window_rect();
        avi_->stop();
        stopped();
        draw_counter();
        return;
    }
    if (!mpeg_) return;
    // With no entries left the film is closed, which hands over its rectangle as well. shown() is
    // then asked afresh, so the steps below run only for a film still on show.
    if (play_list_.empty() && mpeg_->shown()) mpeg_->close(&settings_.video_rect);
    if (!mpeg_->shown()) return;
    settings_.video_rect = mpeg_->window_rect();
    mpeg_->stop();
    stopped();
}

// Collects up to three typed digits, which poll() shows as the track. A fourth pushes out the
// oldest: "123" followed by 4 becomes "234". A negative digit empties the buffer.
void DeckPanel::add_digit(int digit) {
    if (!has_player()) return;
    if (digit < 0) {
        digit_buffer_.clear();
        return;
    }
    const char c = static_cast<char>('0' + digit % 10);
    if (digit_buffer_.size() >= kMaxDigits) {
        digit_buffer_.erase(0, 1);
    } else if (digit_buffer_.empty()) {
        // The timer starts with the first digit only, and later digits do not restart it, so one
        // period covers the whole entry.
        digit_timer_ = sys().windows().set_timer(hwnd(), kDigitTimer, kDigitTimerMs);
        // Without a timer nothing would end the entry, so the digit is not taken.
        if (!digit_timer_) {
            show_deck_message(kStrNoTimer, kWarning, hwnd());
            return;
        }
        digit_timed_out_ = false;
        // Saved only at the first digit, because from then on poll() overwrites the counter's
        // track with the typed number.
        saved_track_ = counter_.track;
    }
    digit_buffer_ += c;
}

// Codes that need the deck's own wording or action are handled first; the rest fall through to the
// general error text.
void DeckPanel::report_mci_error(MciError error) {
    switch (error) {
        case 0:
            return;
        case MCIERR_MUST_USE_SHAREABLE:
            show_deck_message(kStrDriveShared, kWarning, hwnd());
            return;
        case MCIERR_INVALID_DEVICE_NAME:
            show_deck_message(kStrNoMciDriver, kWarning, hwnd());
            return;
        case 1:
            // A file player that could not open has said so already: while playing the deck ends, otherwise
            // a second box would only repeat it without saying anything.
            if (play_state_ == kStatePlaying) close_panel();
            return;
        default:
            break;
    }
    show_mci_error_text(error, hwnd());
}

void DeckPanel::show_no_disc() {
    // Relies on the ids from kEditListButton to kNextButton being consecutive, so a control given
    // an id in that range is switched off too. edit_play_list enables its own button again after
    // this call, and that order matters.
    for (int id = kEditListButton; id <= kNextButton; ++id) enable(id, false);
}

void DeckPanel::report_play_state(uint16_t state) {
    service_.report_play_state(state);
}

void DeckPanel::announce(uint16_t code, uint16_t number) {
    service_.announce(code, number);
}

void DeckPanel::say_voice(uint16_t event) {
    service_.say_voice(event);
}

// The track is left alone; edit_play_list sets it just before calling this.
void DeckPanel::clear_counter_time() {
    counter_.hours = counter_.minutes = counter_.seconds = 0;
}

}  // namespace orvix::deck
