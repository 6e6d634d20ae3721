/*
 * Brings the deck's panel up, routes its window messages and starts the disc or file the command
 * line asks for. The constructor registers the message handlers; on_init_dialog then places the
 * window, registers with the service and calls start_playing, which sets the start mode and drive
 * before a start routine runs. Any of these start-up steps may end the dialog early, and
 * on_init_dialog then returns without setting the timer. Afterwards on_timer drives the polling,
 * and closing goes through WM_CLOSE.
 */
#include "deck/deck_panel.h"

#include "appkit/app.h"
#include "deck/command_line.h"
#include "deck/deck_ids.h"
#include "deck/deck_messages.h"
#include "deck/device_change.h"
#include "deck/media_kind.h"
#include "platform/core/keyboard.h"
#include "platform/resources/resources.h"

namespace orvix::deck {

namespace {

// Keys that would end a dialog; the panel refuses them. Only key messages are looked at, so a timer or a
// command whose number happens to be 13 or 27 is not lost.
bool is_closing_key(const Msg& msg) {
    // The same wparam means something else in other messages: 13 is VK_RETURN here but could be a
    // timer id in WM_TIMER.
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    return key && (msg.wparam == VK_ESCAPE || msg.wparam == VK_RETURN);
}

}  // namespace

DeckPanel::DeckPanel() : appkit::Dialog(kPanelTemplate) {
    // on_ok and on_cancel do nothing in this class, so a close request has to end the dialog here.
    messages().add(WM_CLOSE, [this](Wparam, Lparam) -> appkit::Reply {
        end_dialog(IDCANCEL);
        return 0;
    });
    // A disc leaving the service's drive ends the deck; the notice itself is always agreed to.
    messages().add(WM_DEVICECHANGE, [this](Wparam event, Lparam record) -> appkit::Reply {
        if (closes_deck(event, record, service_.service_drive())) close_panel();
        return 1;
    });
    // Windows may end the process once the session closes, so the shut-down work is done before
    // agreeing.
    messages().add(WM_QUERYENDSESSION, [this](Wparam, Lparam) -> appkit::Reply {
        shut_down();
        return 1;
    });
    // The deck becomes the service's first application whenever it is used.
    auto first = [this](Wparam, Lparam) -> appkit::Reply {
        service_.set_first();
        return std::nullopt;
    };
    messages().add(WM_SETFOCUS, first);
    messages().add(WM_ACTIVATEAPP, first);
    messages().add(MM_MCINOTIFY, [this](Wparam flag, Lparam) -> appkit::Reply {
        on_mci_notify(flag);
        return 1;
    });
    // F1 anywhere on the panel opens the deck's help, as its Help button does.
    messages().add(WM_HELP, [this](Wparam, Lparam) -> appkit::Reply {
        help();
        return 1;
    });
    face_.add_handlers(messages());
}

DeckPanel::~DeckPanel() = default;

bool DeckPanel::on_init_dialog() {
    appkit::Dialog::on_init_dialog();
    Windows& win = sys().windows();
    const Rect desktop = win.get_desktop_rect();
    // Settings come first because the window's position is read from them; the desktop size is
    // passed as width and height. The panel's own size is fixed.
    load_settings(sys().registry(), desktop.right - desktop.left, desktop.bottom - desktop.top, settings_);
    win.move_window(hwnd(), settings_.panel_rect.left, settings_.panel_rect.top, kPanelWidth, kPanelHeight,
                    false);

    appkit::App* app = appkit::App::current();
    if (app) app->set_main_window(hwnd());
    const ModuleHandle resources = app ? app->resources() : 0;
    if (app) win.set_window_text(hwnd(), app->load_string(kStrTitle));
    win.send_message(hwnd(), WM_SETICON, ICON_BIG,
                     static_cast<Lparam>(sys().resources().load_icon(resources, kPanelIcon, 32)));
    win.send_message(hwnd(), WM_SETICON, ICON_SMALL,
                     static_cast<Lparam>(sys().resources().load_icon(resources, kPanelIcon, 16)));
    create_panel_face();
    // Nothing plays yet, so there is nothing to stop or pause.
    enable(kStopButton, false);
    enable(kPauseButton, false);

    // Registration comes before the drives are read and the disc is started, since both draw on
    // the service.
    if (!service_.register_window(hwnd())) {
        show_deck_message(kStrRegisterFailed, kWarning);
        show_no_disc();
        end_dialog(1);
        return false;
    }
    messages().add(service_.message(), this, &DeckPanel::on_remote_event);
    // Failing to read the drives is not fatal: after the message start-up goes on, and the plan
    // works with whatever drive the service link holds.
    if (service_.read_drives()) {
        service_.set_first();
    } else {
        show_deck_message(kStrNoDriveInfo, kSystemModal);
    }
    if (!start_playing()) return false;
    show_panel_state();

    // Only films can be zoomed.
    enable(kZoomButton, media_kind_ == kKindAviFile || is_video_kind(media_kind_));

    main_timer_ = win.set_timer(hwnd(), kMainTimer, kMainTimerMs);
    if (!main_timer_) {
        // The panel stays, without polling.
        show_deck_message(kStrNoTimer, kWarning, hwnd());
        return false;
    }
    face_.sound().refresh_volume();
    return true;
}

bool DeckPanel::start_playing() {
    const appkit::App* app = appkit::App::current();
    // Without an application the line is empty, which parses as NoSwitch and plays the service's
    // current disc.
    command_line_ = app ? app->command_line() : std::string();
    auto command = parse_command_line(command_line_);
    if (!command) {
        show_deck_message(kMsgUnknownSwitch, kWarning);
        end_dialog(1);
        return false;
    }
    const StartPlan plan = plan_start(*command, service_.service_drive(), service_.drive_letters(),
                                      [this] { return service_.disc_type(); });
    start_mode_ = plan.mode;
    current_drive_ = plan.current_drive;
    // A message in the plan means the service's drive holds another type than the switch asked
    // for, so nothing is started.
    if (plan.message != 0) {
        show_deck_message(plan.message, kSystemModal);
        end_dialog(1);
        return false;
    }
    if (start_mode_ == StartMode::SingleFile) {
        single_file_ = command->file;
        if (open_command_line_file(command->file)) return true;
        end_dialog(1);
        return false;
    }
    // NoSwitch leaves the plan's type at -1, so the service is asked; a switch such as "/play
    // /cda" brings its own 4 and is used as it is.
    const int disc_type = plan.disc_type >= 0 ? plan.disc_type : service_.disc_type();
    if (!start_by_disc_type(disc_type)) {
        end_dialog(1);
        return false;
    }
    return true;
}

void DeckPanel::close_panel() {
    // Posted rather than sent, so a handler such as the one for WM_DEVICECHANGE can return its
    // reply before the dialog ends.
    sys().windows().post_message(hwnd(), WM_CLOSE, 0, 0);
}

void DeckPanel::enable(int id, bool on) {
    sys().windows().enable_window(item(id), on);
}

bool DeckPanel::is_enabled(int id) const {
    return sys().windows().is_window_enabled(item(id));
}

bool DeckPanel::playing() const {
    // Both tests are needed: the state alone may say playing while Stop is disabled, and the
    // button alone says nothing about a pause.
    return play_state_ == kStatePlaying && is_enabled(kStopButton);
}

bool DeckPanel::has_player() const {
    return cd_ || wave_ || midi_ || avi_ || mpeg_;
}

bool DeckPanel::pre_translate_message(Msg& msg) {
    // Returning true swallows the key before the dialog's own handling could turn it into OK or
    // Cancel.
    if (is_closing_key(msg)) return true;
    return appkit::Dialog::pre_translate_message(msg);
}

void DeckPanel::on_timer(uintptr_t id) {
    if (id == kMainTimer) {
        poll();
    } else if (id == kDigitTimer) {
        // Only marks the timeout; the typed digits are not touched here.
        digit_timed_out_ = true;
    }
}

void DeckPanel::on_destroy() {
    appkit::Dialog::on_destroy();
    shut_down();
}

}  // namespace orvix::deck
