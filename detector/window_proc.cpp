// The window procedure of the class "RclkDetectorClass": the menu window (launcher surface, tray callback,
// service events, commands) and the status window (lamps, dragged by any point) share it.
#include "detector/detector_state.h"
#include "detector/events.h"
#include "detector/launcher.h"
#include "detector/shutdown.h"
#include "detector/status_window.h"
#include "detector/tray.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"

namespace orvix::detector {

namespace {

// Realises the palette of the last bitmap drawn in `hwnd`'s context; whether any colour changed.
bool realise_palette(Hwnd hwnd) {
    DetectorState& s = state();
    // Without a palette the answer is false, so callers that act on it skip the repaint.
    if (!s.palette) return false;
    Gdi& gdi = sys().gdi();
    const uintptr_t hdc = gdi.get_dc(hwnd);
    // A palette must be selected into the context before it can be realised; the old one is put
    // back before the context is released.
    const Hpalette old = gdi.select_palette(hdc, s.palette, false);
    const bool changed = gdi.realize_palette(hdc) > 0;
    gdi.select_palette(hdc, old, false);
    gdi.release_dc(hwnd, hdc);
    return changed;
}

// Both windows draw with the one palette in the state, so a change seen by the menu makes both
// stale. The status handle may be zero, hence its check.
void invalidate_both() {
    DetectorState& s = state();
    sys().windows().invalidate_rect(s.menu, nullptr, true);
    if (s.status) sys().windows().invalidate_rect(s.status, nullptr, true);
}

// Each half is a signed 16-bit coordinate: a low word of 0xFFFF is x = -1, a point left of the
// window, not 65535.
Point mouse_point(Lparam lparam) {
    return {static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
}

Lresult menu_procedure(Hwnd hwnd, uint32_t message, Wparam wparam, Lparam lparam) {
    DetectorState& s = state();
    Windows& win = sys().windows();
    // The service's message number is known only at run time, so it cannot be a case label. Zero
    // means none is set; without that test WM_NULL, which is 0, would match and its lparam be read
    // as a record.
    if (s.service_message != 0 && message == s.service_message)
        return EventHandler(static_cast<uint16_t>(wparam & 0xFFFF),
                            reinterpret_cast<const rclk::StateRecord*>(lparam));
    switch (message) {
        case WM_DESTROY:
            if (s.palette) sys().gdi().delete_object(s.palette);
            // Cleared so that a later palette message finds none instead of the deleted handle.
            s.palette = 0;
            win.post_quit_message(0);
            return 0;
        case WM_PAINT:
            PaintMenu(hwnd);
            return 0;
        case WM_QUERYENDSESSION:
            shut_down_and_close();
            return 1;  // the session may end
        case WM_ERASEBKGND:
            // Claims the background as erased, so the system does not fill it before PaintMenu
            // draws, even though invalidate_both asks for erasing.
            return 1;
        case WM_KEYUP:
            // Escape on a hidden menu does nothing, and leaves menu_state as it was.
            if (wparam == VK_ESCAPE && win.is_window_visible(hwnd)) {
                HideMenu();
                s.menu_state = MenuState::Closed;
            } else if (wparam == VK_RETURN && ActOnSelection()) {
                // Acted and hidden, as Enter on the remote: the menu counts as closed.
                s.menu_state = MenuState::Closed;
            }
            return 0;
        case WM_COMMAND:
            // The low word is the command's identifier; the high word tells only where it came
            // from.
            on_tray_command(static_cast<uint32_t>(wparam & 0xFFFF));
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits itself, so 0xF063 still counts as SC_CLOSE
            // (0xF060). Swallowing it keeps Alt+F4 from destroying the window, which would end the
            // message loop through WM_DESTROY.
            if ((wparam & 0xFFF0) == SC_CLOSE) return 0;
            return win.def_window_proc(hwnd, message, wparam, lparam);
        case WM_MOUSEMOVE:
            HoverAt(mouse_point(lparam));
            return 0;
        case WM_LBUTTONDBLCLK:
            LaunchAtDoubleClick();
            return 0;
        case WM_QUERYNEWPALETTE:
            if (s.palette && realise_palette(hwnd)) invalidate_both();
            return 1;
        case WM_PALETTECHANGED:
            // wparam is the window that caused the change. Answering its own change would realise
            // the palette again and could send this message round without end.
            if (static_cast<Hwnd>(wparam) != hwnd && realise_palette(hwnd)) invalidate_both();
            return 0;
        case WM_USER:
            on_tray_callback(lparam);
            return 0;
        default:
            return win.def_window_proc(hwnd, message, wparam, lparam);
    }
}

Lresult status_procedure(Hwnd hwnd, uint32_t message, Wparam wparam, Lparam lparam) {
    Windows& win = sys().windows();
    switch (message) {
        case WM_PAINT:
            paint_status_window(hwnd);
            return 0;
        case WM_NCHITTEST:
            // Every point is reported as title bar, so the system itself moves the window when it
            // is dragged.
            return HTCAPTION;
        case WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == SC_CLOSE) return 0;
            return win.def_window_proc(hwnd, message, wparam, lparam);
        case WM_QUERYNEWPALETTE:
            if (realise_palette(hwnd)) win.invalidate_rect(hwnd, nullptr, true);
            return 1;
        case WM_PALETTECHANGED:
            if (static_cast<Hwnd>(wparam) != hwnd && realise_palette(hwnd))
                win.invalidate_rect(hwnd, nullptr, true);
            return 0;
        default:
            return win.def_window_proc(hwnd, message, wparam, lparam);
    }
}

}  // namespace

// Until a window's handle is stored in the state, its messages, such as those sent during
// creation, get the default handling.
Lresult window_procedure(Hwnd hwnd, uint32_t message, Wparam wparam, Lparam lparam) {
    DetectorState& s = state();
    if (s.menu && hwnd == s.menu) return menu_procedure(hwnd, message, wparam, lparam);
    if (s.status && hwnd == s.status) return status_procedure(hwnd, message, wparam, lparam);
    return sys().windows().def_window_proc(hwnd, message, wparam, lparam);
}

}  // namespace orvix::detector
