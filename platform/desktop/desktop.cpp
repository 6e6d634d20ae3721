/*
 * Joins window management to drawing and builds the picture of the whole screen. install_desktop
 * creates the drawing layer, with resolve to tell it where a window's pixels belong, then a
 * Desktop whose constructor hands the machine its paint callbacks. Programs thus paint into their
 * top-level window's canvas, and compose later copies those canvases onto the screen's. The
 * machine is given both objects to keep, since the callbacks hold plain references to them.
 */
#include "platform/desktop/desktop.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/core/machine.h"
#include "platform/gdi/emulated_gdi.h"
#include "platform/gdi/png.h"
#include "platform/shell/emulated_shell.h"

namespace orvix {

namespace {

// A COLORREF keeps red in its low byte, so the channels are unpacked one by one: 0x0080FF gives
// red 255, green 128, blue 0.
Pixel colorref_pixel(COLORREF c) {
    return make_pixel(get_r_value(c), get_g_value(c), get_b_value(c));
}

bool is_child(const Windows& w, Hwnd hwnd) {
    return (static_cast<uint32_t>(w.get_window_long(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
}

Rect client_on_screen(const Windows& w, Hwnd hwnd) {
    Rect c = w.get_client_rect(hwnd);
    Point origin{0, 0};
    w.client_to_screen(hwnd, &origin);
    return offset(c, origin.x, origin.y);
}

// Where a window's device context draws: its top-level window's canvas, at the window's (or its client
// area's) place there, clipped to every ancestor's client area.
std::optional<WindowDcTarget> resolve(const Machine& machine, Hwnd hwnd, bool client) {
    const MachineConfig& config = machine.config();
    if (hwnd == kDesktopWindow) {
        const Rect screen{0, 0, config.screen_width, config.screen_height};
        return WindowDcTarget{kDesktopWindow, screen.right, screen.bottom, {0, 0}, screen};
    }
    const Windows& w = const_cast<Machine&>(machine).windows();
    if (!w.is_window(hwnd)) return std::nullopt;
    Hwnd top = hwnd;
    while (is_child(w, top)) top = w.get_parent(top);
    const Rect top_rect = w.get_window_rect(top);
    const Rect area = client ? client_on_screen(w, hwnd) : w.get_window_rect(hwnd);
    Rect clip = area;
    // Steps to the parent before intersecting, so a window is cut by its ancestors' client areas;
    // a top-level window skips the loop.
    for (Hwnd a = hwnd; is_child(w, a);) {
        a = w.get_parent(a);
        clip = intersect(clip, client_on_screen(w, a));
    }
    // Place and clip are relative to the canvas, not the screen: a child at (120, 90) in a
    // top-level window at (100, 50) draws from (20, 40).
    return WindowDcTarget{top,
                          top_rect.width(),
                          top_rect.height(),
                          {area.left - top_rect.left, area.top - top_rect.top},
                          offset(clip, -top_rect.left, -top_rect.top)};
}

}  // namespace

Desktop::Desktop(Machine& machine, EmulatedGdi& gdi, EmulatedShell& shell)
    : machine_(machine), gdi_(gdi), shell_(shell) {
    Machine::PaintBackend backend;
    backend.get_dc = [this](Hwnd hwnd, bool client) {
        return client ? gdi_.get_dc(hwnd) : gdi_.get_window_dc(hwnd);
    };
    backend.release_dc = [this](Hwnd hwnd, uintptr_t hdc) { gdi_.release_dc(hwnd, hdc); };
    backend.erase = [this](Hwnd, uintptr_t hdc, uintptr_t background) {
        // Only the clip box is filled, so an erase leaves the pixels outside it alone. A
        // background of 6 selects system colour 5.
        Rect box;
        gdi_.get_clip_box(hdc, &box);
        // A class background below COLOR_ENDCOLORS + 1 is a system colour index plus one.
        const Hbrush brush = background <= kSysColorCount
                                 ? gdi_.get_sys_color_brush(static_cast<int>(background) - 1)
                                 : static_cast<Hbrush>(background);
        gdi_.fill_rect(hdc, box, brush);
    };
    backend.paint_nonclient = [this](Hwnd hwnd) { paint_nonclient(hwnd); };
    backend.forget_window = [this](Hwnd hwnd) { gdi_.forget_window(hwnd); };
    machine_.set_paint_backend(std::move(backend));
    // The foreground window realising its palette changes the system's: every other top-level window hears
    // of it, as on a palette display.
    gdi_.on_palette_realized([this](Hwnd top) {
        Windows& w = machine_.windows();
        // A background window realising its palette is ignored, and the window that caused the
        // change is left out of the round.
        if (top != w.get_foreground_window()) return;
        for (Hwnd h : w.enum_windows())
            if (h != top) w.send_notify_message(h, WM_PALETTECHANGED, top, 0);
    });
    caption_font_ = gdi_.create_font(13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Sans Serif");
}

const Canvas& Desktop::compose() {
    // Skipped while the scheduler has a current thread, because run_ready would then be entered
    // from inside a program. A hook must not call before_compose, which would grow the vector
    // under this loop.
    if (!machine_.scheduler().current() && !before_compose_.empty()) {
        for (const auto& hook : before_compose_) hook();
        machine_.run_ready();
    }
    Windows& w = machine_.windows();
    const Hdc hdc = gdi_.get_dc(kDesktopWindow);
    // The caller gets a reference to this live canvas, so the next compose paints over it.
    Canvas& screen = *gdi_.window_canvas(kDesktopWindow);
    screen.fill(screen.bounds(), colorref_pixel(get_sys_color(COLOR_BACKGROUND)));
    // Back to front: the last window of the z-order first.
    std::vector<Hwnd> order = w.enum_windows();
    std::reverse(order.begin(), order.end());
    for (Hwnd h : order) {
        if (!w.is_window_visible(h) || w.is_iconic(h)) continue;
        const Canvas* picture = gdi_.window_canvas(h);
        const Rect r = w.get_window_rect(h);
        if (picture) screen.copy_from(*picture, picture->bounds(), {r.left, r.top});
    }
    // Drawn last, so it covers windows that reach under it.
    draw_task_bar(hdc);
    gdi_.release_dc(kDesktopWindow, hdc);
    return screen;
}

std::vector<uint8_t> Desktop::snapshot_png() {
    return encode_png(compose());
}

Desktop& install_desktop(Machine& machine, EmulatedShell& shell) {
    const MachineConfig& config = machine.config();
    auto gdi = std::make_shared<EmulatedGdi>(
        [&machine](Hwnd hwnd, bool client) { return resolve(machine, hwnd, client); }, config.screen_width,
        config.screen_height);
    machine.devices().gdi = gdi.get();
    auto desktop = std::make_shared<Desktop>(machine, *gdi, shell);
    machine.keep(gdi);
    machine.keep(desktop);
    return *desktop;
}

}  // namespace orvix
