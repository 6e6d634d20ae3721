#include "detector/launcher.h"

#include <algorithm>

#include "detector/bitmap_drawing.h"
#include "detector/launcher_lines.h"
#include "platform/gdi/gdi.h"

namespace orvix::detector {

namespace {

bool menu_visible() {
    return sys().windows().is_window_visible(state().menu);
}

bool settings_sheet_open() {
    const Hwnd sheet = state().settings_sheet;
    return sheet && sys().windows().is_window(sheet);
}

bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The page's background and lines, clipped to `clip` when given.
void paint_page(uintptr_t hdc, const Rect* clip) {
    DetectorState& s = state();
    if (clip) sys().gdi().intersect_clip_rect(hdc, clip->left, clip->top, clip->right, clip->bottom);
    const int bitmap = s.menu_state == MenuState::DrivesPage ? kDrivesPageBitmap : kAppsPageBitmap;
    draw_resource_bitmap(hdc, bitmap, sys().windows().get_client_rect(s.menu));
    DrawLines(hdc);
}

// Repaints one line at once. The text is antialiased, so the new colour goes over a fresh background:
// drawn over the old text, the old colour would stay in its edges.
void repaint_line(const Rect& line) {
    const Hwnd menu = state().menu;
    const uintptr_t hdc = sys().gdi().get_dc(menu);
    paint_page(hdc, &line);
    sys().gdi().release_dc(menu, hdc);
}

}  // namespace

void clear_launcher_lines() {
    DetectorState& s = state();
    for (MenuEntry* entries : {s.app_entries, s.drive_entries}) {
        for (int i = 0; i < kMenuLines; ++i) entries[i] = MenuEntry{};
        entries[0].selected = 1;
    }
    s.line_count = 0;
}

void OpenMenu() {
    DetectorState& s = state();
    if (!s.ready || settings_sheet_open()) return;
    s.menu_state = MenuState::AppsPage;
    // The current drive is the drive page's selection; a drive the service does not list leaves none.
    const auto caps = drive_caps();
    for (int i = 0; i < kMenuLines; ++i) {
        const bool listed = caps && i < static_cast<int>(caps->letters.size());
        s.drive_entries[i].selected =
            listed && caps->current == std::string{caps->letters[static_cast<size_t>(i)], ':'} ? 1 : 0;
    }
    Windows& win = sys().windows();
    if (menu_visible()) {
        // Shown already, perhaps on the drive page: back to the applications page.
        win.invalidate_rect(s.menu, nullptr, false);
        return;
    }
    const Rect desktop = win.get_desktop_rect();
    const int x = (desktop.width() - s.menu_width) / 2;
    const int y = (desktop.height() - s.menu_height) / 2;
    win.set_window_pos(s.menu, HWND_TOPMOST, x, y, s.menu_width, s.menu_height, SWP_SHOWWINDOW);
    // In front, so that Return and Escape reach it.
    win.set_foreground_window(s.menu);
    win.invalidate_rect(s.menu, nullptr, false);
}

void HideMenu() {
    if (menu_visible()) sys().windows().show_window(state().menu, SW_HIDE);
}

void SelectLine(int n) {
    DetectorState& s = state();
    if (n < 1 || n > s.line_count || !menu_visible()) return;
    MenuEntry* entries = page_entries(s.menu_state);
    MenuEntry& entry = entries[n - 1];
    if (entry.selected) return;
    select_only(entries, n - 1);
    Windows& win = sys().windows();
    win.invalidate_rect(s.menu, nullptr, false);
    Point corner{entry.rect.left, entry.rect.top};
    win.client_to_screen(s.menu, &corner);
    win.set_cursor_pos(corner.x, corner.y);
}

void HoverAt(Point at) {
    DetectorState& s = state();
    if (!s.ready || s.menu_state == MenuState::Closed) return;
    // The coordinates are the message's unsigned 16-bit halves.
    const Point p{at.x & 0xFFFF, at.y & 0xFFFF};
    MenuEntry* entries = page_entries(s.menu_state);
    const int count = std::min(s.line_count, kMenuLines);
    const int selected = first_selected(entries, count);
    if (selected >= 0 && contains(entries[selected].rect, p)) return;
    for (int i = 0; i < count; ++i) {
        if (!contains(entries[i].rect, p)) continue;
        select_only(entries, i);
        if (selected >= 0) repaint_line(entries[selected].rect);
        repaint_line(entries[i].rect);
        return;
    }
}

bool ActOnSelection() {
    DetectorState& s = state();
    if (!menu_visible()) return false;
    Windows& win = sys().windows();
    if (s.menu_state == MenuState::DrivesPage) {
        const auto caps = drive_caps();
        const int count = caps ? std::min(static_cast<int>(caps->letters.size()), kMenuLines) : 0;
        const int i = first_selected(s.drive_entries, count);
        if (i >= 0 && s.service.set_cap) {
            const char letter = caps->letters[static_cast<size_t>(i)];
            s.service.set_cap(s.hook, rclk::CAP_DRIVE, static_cast<uintptr_t>(letter), nullptr);
        }
        s.menu_state = MenuState::AppsPage;
        HideMenu();
        return true;
    }
    const int i = first_selected(s.app_entries, kMenuLines);
    if (i <= 0) {
        s.menu_state = MenuState::DrivesPage;
        win.invalidate_rect(s.menu, nullptr, false);
        win.update_window(s.menu);
        return false;
    }
    // An entry that cannot be read is not acted on: the menu stays as it is.
    const auto command = launch_value(i, "Command line");
    const auto parameters = launch_value(i, "Parameters");
    if (!command || !parameters) return false;
    if (!bring_running_program_to_front(*command)) start_program(*command + " " + *parameters);
    HideMenu();
    return true;
}

void LaunchAtDoubleClick() {
    DetectorState& s = state();
    if (!menu_visible() || s.menu_state != MenuState::AppsPage) return;
    const int i = first_selected(s.app_entries, kMenuLines);
    // A line without a command line (line 1 as installed) has nothing to start.
    const auto command = i < 0 ? std::nullopt : launch_value(i, "Command line");
    if (!command || command->empty()) return;
    start_program(*command);
    HideMenu();
}

void PaintMenu(Hwnd hwnd) {
    DetectorState& s = state();
    Windows& win = sys().windows();
    PaintStruct ps;
    const uintptr_t hdc = win.begin_paint(hwnd, &ps);
    if (s.ready && s.menu_state != MenuState::Closed) paint_page(hdc, nullptr);
    win.end_paint(hwnd, ps);
}

}  // namespace orvix::detector
