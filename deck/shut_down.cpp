// The orderly end: the players closed (a CD left playing on when asked), the tray opened after Eject, the
// registration given back and the settings written last; and the deck's help.
#include "appkit/app.h"
#include "deck/deck_ids.h"
#include "deck/deck_messages.h"
#include "deck/deck_panel.h"
#include "platform/core/system.h"
#include "platform/shell/shell.h"
#include "platform/storage/registry.h"

namespace orvix::deck {

namespace {

constexpr const char* kSuiteKey = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";
constexpr const char* kDetectorKey = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector";
constexpr size_t kMaxAppPath = 80;

// "PlayOnExit": one byte, 0 or 1; anything else (or nothing) is 0.
bool play_on_exit() {
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kDetectorKey, "PlayOnExit");
    if (!value || value->type != REG_BINARY || value->data.empty()) return false;
    return value->data[0] == 1;
}

}  // namespace

void DeckPanel::close_players() {
    if (avi_) {
        if (!eject_on_close_) {
            avi_->stop();
            report_mci_error(avi_->close(&settings_.video_rect));
        }
        avi_.reset();
    }
    if (cd_) {
        if (!eject_on_close_ && play_state_ == kStatePlaying && play_on_exit()) {
            // The disc plays on after the deck has gone, from where it is, with no one to tell of its end.
            cd_->play_on();
            report_play_state(kStatePlaying);
        } else if (!eject_on_close_) {
            cd_->stop();
        }
        cd_->close();
        cd_.reset();
    }
    if (wave_) {
        wave_->stop();
        wave_->close();
        wave_.reset();
    }
    if (midi_) {
        midi_->stop();
        midi_->close();
        midi_.reset();
    }
    if (mpeg_) {
        if (!eject_on_close_) mpeg_->close(&settings_.video_rect);
        mpeg_.reset();
    }
}

// Eject's last step: the tray of the deck's drive opens once everything else has let go of it.
void DeckPanel::open_tray() {
    CdAudioPlayer tray;
    if (tray.open(current_drive_) != 0) return;
    if (tray.open_door() == 0) report_play_state(kStateTrayOpen);
    tray.close();
}

void DeckPanel::shut_down() {
    if (shut_down_done_) return;
    shut_down_done_ = true;
    if (!eject_on_close_) report_play_state(kStateStopped);
    close_players();
    Windows& win = sys().windows();
    if (main_timer_) win.kill_timer(hwnd(), kMainTimer);
    if (digit_timer_) win.kill_timer(hwnd(), kDigitTimer);
    main_timer_ = digit_timer_ = 0;
    play_list_.clear();
    titles_.clear();
    if (eject_on_close_) open_tray();
    service_.unregister();
    // Only the corner is kept; the panel's size is fixed.
    const Rect r = win.get_window_rect(hwnd());
    settings_.panel_rect = Rect{r.left, r.top, r.left + kPanelWidth, r.top + kPanelHeight};
    save_settings(sys().registry(), settings_);
}

void DeckPanel::help() {
    help_at(kHelpContext);
}

void DeckPanel::help_at(uint32_t context) {
    std::string file = kHelpFile;
    auto app_path = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kSuiteKey, "AppPath");
    if (app_path && app_path->type == REG_SZ) {
        std::string folder = reg_sz_text(app_path->data);
        if (folder.size() < kMaxAppPath) file = folder + "\\" + kHelpFile;
    }
    if (!sys().shell().win_help(0, file, HELP_CONTEXT, context)) show_deck_message(kStrNoHelp, kWarning);
}

}  // namespace orvix::deck
