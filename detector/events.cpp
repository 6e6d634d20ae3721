/*
 * Turns a remote event code into an action and an answer that says whether the event is handled
 * here or passed on. EventHandler lights the activity lamp for button codes, runs the first row of
 * kEvents whose range holds the code, and lets a visible menu window override the answer. The
 * actions work through the shared detector state, the launcher menu and the lamps; a code without
 * a row is passed on.
 */
#include "detector/events.h"

#include "detector/autoplay.h"
#include "detector/detector_state.h"
#include "detector/launcher.h"
#include "detector/status_window.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr Lresult kHandled = 1;
constexpr Lresult kPassOn = 2;
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr uint16_t kFirstButton = rclk::EV_MENU;
constexpr uint16_t kLastButton = rclk::EV_TAB;
constexpr uint16_t kVoicePrompt = 1088;

void start_web_navigator() {
    auto app_path = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kSuiteKey, "AppPath");
    if (!app_path || app_path->type != REG_SZ) return;
    // Only the first 255 characters of the stored folder are used, which bounds the command line.
    start_program(reg_sz_text(app_path->data).substr(0, 255) + "\\webnav.exe");
}

Lresult on_menu(uint16_t, const rclk::StateRecord*) {
    // The menu sets its own state, after its checks: a refused open leaves the state alone.
    OpenMenu();
    return kPassOn;
}

Lresult on_web(uint16_t, const rclk::StateRecord*) {
    DetectorState& s = state();
    // Any answer but 2 starts nothing, yet the event still counts as handled.
    if (s.service.query_app(rclk::EV_WEB, 0) == 2) {
        s.service.query_app(kVoicePrompt, rclk::EV_WEB);
        start_web_navigator();
    }
    return kHandled;
}

Lresult on_button0(uint16_t, const rclk::StateRecord*) {
    HideMenu();
    return kPassOn;
}

Lresult on_number(uint16_t code, const rclk::StateRecord*) {
    SelectLine(code - rclk::EV_BUTTON0);
    return kPassOn;
}

Lresult on_enter(uint16_t, const rclk::StateRecord*) {
    // Enter is passed on unless the menu had something to act on.
    if (!ActOnSelection()) return kPassOn;
    state().menu_state = MenuState::Closed;
    return kHandled;
}

Lresult on_shift_lock(uint16_t, const rclk::StateRecord* record) {
    // An event may come without a record; the lamp then keeps its state.
    if (record) set_lamp(kLampShiftLock, record->shiftLock != 0);
    return kPassOn;
}

Lresult on_cancel(uint16_t, const rclk::StateRecord*) {
    HideMenu();
    state().menu_state = MenuState::Closed;
    return kPassOn;
}

Lresult on_mouse_lock(uint16_t, const rclk::StateRecord* record) {
    if (record) set_lamp(kLampMouseMode, record->mouseMode != 0);
    return kPassOn;
}

// Puts out the activity lamp that EventHandler lit for a button.
Lresult on_no_event(uint16_t, const rclk::StateRecord*) {
    set_lamp(kLampActivity, false);
    return kHandled;
}

Lresult on_announce_media(uint16_t, const rclk::StateRecord* record) {
    if (record) AutoplayDisc(record->discType, record->drive);
    return kPassOn;
}

Lresult on_restart_needed(uint16_t, const rclk::StateRecord*) {
    // Only OK restarts Windows; any other way of closing the box leaves it running.
    if (show_message(0, state().texts.restart_question, MB_OKCANCEL | MB_ICONWARNING | MB_SYSTEMMODAL) ==
        IDOK)
        sys().processes().exit_windows_reboot();
    return kHandled;
}

struct EventRow {
    uint16_t first;
    uint16_t last;
    Lresult (*action)(uint16_t code, const rclk::StateRecord* record);
};
// Both ends of a range are included, and the search stops at the first match.
const EventRow kEvents[] = {
    {rclk::EV_MENU, rclk::EV_MENU, on_menu},
    {rclk::EV_WEB, rclk::EV_WEB, on_web},
    {rclk::EV_BUTTON0, rclk::EV_BUTTON0, on_button0},
    {rclk::EV_BUTTON0 + 1, rclk::EV_BUTTON9, on_number},
    {rclk::EV_ENTER, rclk::EV_ENTER, on_enter},
    {rclk::EV_SHIFT_LOCK, rclk::EV_SHIFT_LOCK, on_shift_lock},
    {rclk::EV_CANCEL, rclk::EV_CANCEL, on_cancel},
    {rclk::EV_MOUSE_LOCK, rclk::EV_MOUSE_LOCK, on_mouse_lock},
    {rclk::NoEvent, rclk::NoEvent, on_no_event},
    {rclk::AnnounceMedia, rclk::AnnounceMedia, on_announce_media},
    {rclk::RestartNeeded, rclk::RestartNeeded, on_restart_needed},
};

}  // namespace

Lresult EventHandler(uint16_t code, const rclk::StateRecord* record) {
    if (code >= kFirstButton && code <= kLastButton && code != rclk::EV_SHIFT_LOCK &&
        code != rclk::EV_MOUSE_LOCK)
        set_lamp(kLampActivity, true);
    Lresult answer = kPassOn;
    for (const EventRow& row : kEvents) {
        if (code < row.first || code > row.last) continue;
        answer = row.action(code, record);
        break;
    }
    // Asked after the action, so a menu the action has just opened or hidden already counts.
    if (sys().windows().is_window_visible(state().menu)) answer = kHandled;
    return answer;
}

}  // namespace orvix::detector
