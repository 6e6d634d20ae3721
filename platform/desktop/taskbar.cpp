// The task bar along the bottom of the screen: the start button, a button for each program window, and the
// notification area with the tray icons and a clock of virtual time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/machine.h"
#include "platform/core/metrics.h"
#include "platform/desktop/desktop.h"
#include "platform/gdi/emulated_gdi.h"
#include "platform/shell/emulated_shell.h"

namespace orvix {

namespace {

constexpr int kButtonHeight = 22;
constexpr int kTaskButtonWidth = 160;
constexpr int kTrayIconStep = 20;
// The clock shows this time of day at boot, then virtual time.
constexpr int kBootMinuteOfDay = 9 * 60;

// A window that gets a task button: a visible top-level window with a caption, not a tool window, unowned.
bool has_task_button(Windows& w, Hwnd h) {
    const uint32_t style = static_cast<uint32_t>(w.get_window_long(h, GWL_STYLE));
    const uint32_t ex_style = static_cast<uint32_t>(w.get_window_long(h, GWL_EXSTYLE));
    if (!w.is_window_visible(h) || (ex_style & WS_EX_TOOLWINDOW)) return false;
    if (ex_style & WS_EX_APPWINDOW) return true;
    return (style & WS_CAPTION) == WS_CAPTION && w.get_owner(h) == 0;
}

// The notification area's box on the screen, for `icon_count` icons.
Rect tray_box(const MachineConfig& config, size_t icon_count) {
    const int top = config.screen_height - kTaskBarHeight + (kTaskBarHeight - kButtonHeight) / 2 + 1;
    const int tray_width = 8 + static_cast<int>(icon_count) * kTrayIconStep + 40;
    return {config.screen_width - 2 - tray_width, top, config.screen_width - 2, top + kButtonHeight};
}

}  // namespace

std::optional<TrayIcon> Desktop::tray_icon_at(Point screen) {
    const auto icons = shell_.icons();
    const Rect tray = tray_box(machine_.config(), icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        const int left = tray.left + 4 + static_cast<int>(i) * kTrayIconStep;
        if (screen.x >= left && screen.x < left + kTrayIconStep && screen.y >= tray.top &&
            screen.y < tray.bottom)
            return icons[i];
    }
    return std::nullopt;
}

void Desktop::draw_task_bar(uintptr_t hdc) {
    Windows& w = machine_.windows();
    const MachineConfig& config = machine_.config();
    const Rect bar{0, config.screen_height - kTaskBarHeight, config.screen_width, config.screen_height};
    gdi_.fill_rect(hdc, bar, gdi_.get_sys_color_brush(COLOR_BTNFACE));
    gdi_.fill_rect(hdc, {bar.left, bar.top, bar.right, bar.top + 1}, gdi_.get_sys_color_brush(COLOR_3DLIGHT));
    gdi_.fill_rect(hdc, {bar.left, bar.top + 1, bar.right, bar.top + 2},
                   gdi_.get_sys_color_brush(COLOR_BTNHIGHLIGHT));
    const int top = bar.top + (kTaskBarHeight - kButtonHeight) / 2 + 1;
    gdi_.set_bk_mode(hdc, TRANSPARENT);

    // The start button.
    Rect start{2, top, 56, top + kButtonHeight};
    Rect edge = start;
    gdi_.draw_edge(hdc, &edge, EDGE_RAISED, BF_RECT);
    const Hgdiobj old_font = gdi_.select_object(hdc, caption_font_);
    gdi_.set_text_color(hdc, get_sys_color(COLOR_BTNTEXT));
    gdi_.draw_text(hdc, "Start", &start, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    gdi_.select_object(hdc, gdi_.get_stock_object(DEFAULT_GUI_FONT));

    // The notification area: icons, then the clock, in a sunken box at the right.
    const auto icons = shell_.icons();
    const uint32_t minutes = kBootMinuteOfDay + machine_.clock().tick_count() / 60000;
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02u:%02u", (minutes / 60) % 24, minutes % 60);
    Rect tray = tray_box(config, icons.size());
    edge = tray;
    gdi_.draw_edge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT);
    int x = tray.left + 4;
    for (const auto& icon : icons) {
        if (icon.icon) gdi_.draw_icon_ex(hdc, x, top + 3, icon.icon, 16, 16, 0, 0, DI_NORMAL);
        x += kTrayIconStep;
    }
    Rect clock_rect{x, tray.top, tray.right - 4, tray.bottom};
    gdi_.draw_text(hdc, clock, &clock_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    // A button for each program window, in the order the windows were started (back of the z-order first).
    std::vector<Hwnd> order = w.enum_windows();
    std::sort(order.begin(), order.end());
    x = start.right + 4;
    for (Hwnd h : order) {
        if (!has_task_button(w, h) || x + 40 > tray.left) continue;
        const bool pressed = w.get_foreground_window() == h && !w.is_iconic(h);
        Rect button{x, top, std::min(x + kTaskButtonWidth, tray.left - 4), top + kButtonHeight};
        edge = button;
        if (pressed) gdi_.fill_rect(hdc, button, gdi_.get_sys_color_brush(COLOR_3DLIGHT));
        gdi_.draw_edge(hdc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        int text_left = button.left + 4;
        Hicon icon = static_cast<Hicon>(w.get_class_long_ptr(h, GCLP_HICONSM));
        if (icon) {
            gdi_.draw_icon_ex(hdc, text_left, top + 3, icon, 16, 16, 0, 0, DI_NORMAL);
            text_left += 19;
        }
        Rect text{text_left, button.top, button.right - 4, button.bottom};
        gdi_.select_object(hdc, pressed ? caption_font_ : gdi_.get_stock_object(DEFAULT_GUI_FONT));
        gdi_.draw_text(hdc, w.get_window_text(h), &text,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        x = button.right + 3;
    }
    gdi_.select_object(hdc, old_font);
}

}  // namespace orvix
