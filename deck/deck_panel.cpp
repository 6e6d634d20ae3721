#include "deck/deck_panel.h"

#include "appkit/app.h"
#include "deck/command_line.h"
#include "deck/deck_ids.h"
#include "deck/device_change.h"
#include "platform/controls/control_codes.h"
#include "platform/core/keyboard.h"
#include "platform/resources/resources.h"

namespace orvix::deck {

namespace {

constexpr uint32_t kWarning = MB_OK | MB_ICONWARNING;
constexpr uint32_t kSystemModal = MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL;
constexpr int kNoDiscType = 15;
constexpr int kKindNoDisc = 8;
constexpr uint16_t kStateStopped = 8;

// Keys that would end a dialog; the panel refuses them. Only key messages are looked at, so a timer or a
// command whose number happens to be 13 or 27 is not lost.
bool is_closing_key(const Msg& msg) {
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    return key && (msg.wparam == VK_ESCAPE || msg.wparam == VK_RETURN);
}

}  // namespace

DeckPanel::DeckPanel() : appkit::Dialog(kPanelTemplate) {
    messages().add(WM_CLOSE, [this](Wparam, Lparam) -> appkit::Reply {
        end_dialog(IDCANCEL);
        return 0;
    });
    // A disc leaving the service's drive ends the deck; the notice itself is always agreed to.
    messages().add(WM_DEVICECHANGE, [this](Wparam event, Lparam record) -> appkit::Reply {
        if (closes_deck(event, record, service_.service_drive()))
            sys().windows().post_message(hwnd(), WM_CLOSE, 0, 0);
        return 1;
    });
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
    face_.add_handlers(messages());
    messages().add(WM_COMMAND, [this](Wparam wp, Lparam) -> appkit::Reply {
        const bool clicked = ((wp >> 16) & 0xFFFF) == BN_CLICKED;
        return clicked && run_panel_command(static_cast<int>(wp & 0xFFFF)) ? appkit::Reply(0) : std::nullopt;
    });
}

bool DeckPanel::on_init_dialog() {
    appkit::Dialog::on_init_dialog();
    Windows& win = sys().windows();
    const Rect desktop = win.get_desktop_rect();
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
    win.enable_window(item(kStopButton), false);
    win.enable_window(item(kPauseButton), false);

    if (!service_.register_window(hwnd())) {
        show_message(kStrRegisterFailed, kWarning);
        end_dialog(1);
        return false;
    }
    messages().add(service_.message(), this, &DeckPanel::on_remote_event);
    if (service_.read_drives()) {
        service_.set_first();
    } else {
        show_message(kStrNoDriveInfo, kSystemModal);
    }
    if (!start_playing()) return false;
    show_panel_state();

    main_timer_ = win.set_timer(hwnd(), kMainTimer, kMainTimerMs);
    if (!main_timer_) {
        // The panel stays, without polling.
        show_message(kStrNoTimer, kWarning);
        return false;
    }
    face_.sound().refresh_volume();
    return true;
}

bool DeckPanel::start_playing() {
    const appkit::App* app = appkit::App::current();
    const std::string line = app ? app->command_line() : std::string();
    auto command = parse_command_line(line);
    if (!command) {
        show_message(kMsgUnknownSwitch, kWarning);
        end_dialog(1);
        return false;
    }
    const StartPlan plan = plan_start(*command, service_.service_drive(), service_.drive_letters(),
                                      [this] { return service_.disc_type(); });
    start_mode_ = plan.mode;
    current_drive_ = plan.current_drive;
    if (plan.message != 0) {
        show_message(plan.message, kSystemModal);
        end_dialog(1);
        return false;
    }
    // A single file is opened by the start routines, which come with the players.
    if (start_mode_ == StartMode::SingleFile) return true;
    const int disc_type = plan.disc_type >= 0 ? plan.disc_type : service_.disc_type();
    if (disc_type == kNoDiscType) {
        media_kind_ = kKindNoDisc;
        show_message(kStrNoDisc, kSystemModal);
        end_dialog(1);
        return false;
    }
    return true;
}

void DeckPanel::show_message(int id, uint32_t style) {
    if (const appkit::App* app = appkit::App::current()) app->message_box(app->load_string(id), style);
}

void DeckPanel::on_timer(uintptr_t) {
    // Polling the players arrives with the players.
}

bool DeckPanel::pre_translate_message(Msg& msg) {
    if (is_closing_key(msg)) return true;
    return appkit::Dialog::pre_translate_message(msg);
}

appkit::Reply DeckPanel::on_remote_event(Wparam, Lparam) {
    // The deck acts on no event yet: the service passes each on and finally acts globally.
    return rclk::kPassOn;
}

void DeckPanel::on_destroy() {
    appkit::Dialog::on_destroy();
    shut_down();
}

void DeckPanel::shut_down() {
    if (shut_down_done_) return;
    shut_down_done_ = true;
    if (!eject_on_close_) service_.report_play_state(kStateStopped);
    Windows& win = sys().windows();
    if (main_timer_) win.kill_timer(hwnd(), kMainTimer);
    main_timer_ = 0;
    service_.unregister();
    // Only the corner is kept; the panel's size is fixed.
    const Rect r = win.get_window_rect(hwnd());
    settings_.panel_rect = Rect{r.left, r.top, r.left + kPanelWidth, r.top + kPanelHeight};
    save_settings(sys().registry(), settings_);
}

}  // namespace orvix::deck
