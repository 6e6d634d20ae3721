#include "detector/launcher.h"

#include "detector/detector_state.h"
#include "platform/gdi/gdi.h"

namespace orvix::detector {

void clear_launcher_lines() {}

void open_launcher_menu() {
    DetectorState& s = state();
    if (!s.ready) return;
    Windows& win = sys().windows();
    const Rect desktop = win.get_desktop_rect();
    const int x = (desktop.right - desktop.left - s.menu_width) / 2;
    const int y = (desktop.bottom - desktop.top - s.menu_height) / 2;
    win.set_window_pos(s.menu, HWND_TOPMOST, x, y, s.menu_width, s.menu_height, SWP_SHOWWINDOW);
    win.set_foreground_window(s.menu);
    win.invalidate_rect(s.menu, nullptr, false);
}

void hide_launcher_menu() {
    sys().windows().show_window(state().menu, SW_HIDE);
}

void launcher_select_line(int) {}

bool launcher_select_action() {
    return false;
}

void launcher_hover(Point) {}

void launcher_double_click(Point) {}

void paint_launcher_menu(Hwnd hwnd) {
    Windows& win = sys().windows();
    PaintStruct ps;
    const uintptr_t hdc = win.begin_paint(hwnd, &ps);
    if (state().ready)
        sys().gdi().fill_rect(hdc, win.get_client_rect(hwnd), sys().gdi().get_stock_object(LTGRAY_BRUSH));
    win.end_paint(hwnd, ps);
}

}  // namespace orvix::detector
