/*
 * Makes, places and draws the status strip, with its lamps held as bits in state().StatusLamps.
 * set_lamp changes a bit and draws that lamp directly, while paint_status_window draws the whole
 * strip from the same bits, so either path shows the same picture. create_status_window moves the
 * window to its stored place before apply_statusbar may show it, and the registry values it reads
 * are optional.
 */
#include "detector/status_window.h"

#include <cstring>

#include "detector/bitmap_drawing.h"
#include "detector/detector.h"
#include "detector/detector_state.h"
#include "platform/core/metrics.h"
#include "platform/gdi/gdi.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr int kStripBitmap = 232;

struct Lamp {
    uint8_t bit;
    int lit_bitmap;
    int unlit_bitmap;
    Rect place;
};
// The places are 32 by 32 squares with gaps of 2 between them: 5 to 37, 39 to 71 and 73 to 105,
// inside the width of 107.
const Lamp kLamps[] = {
    {kLampShiftLock, 235, 236, {5, 3, 37, 35}},
    {kLampMouseMode, 233, 234, {39, 3, 71, 35}},
    {kLampActivity, 237, 238, {73, 3, 105, 35}},
};

void draw_lamp(uintptr_t hdc, const Lamp& lamp) {
    const bool lit = (state().StatusLamps & lamp.bit) != 0;
    draw_resource_bitmap(hdc, lit ? lamp.lit_bitmap : lamp.unlit_bitmap, lamp.place);
}

// A 4-byte value of the Detector key; nothing when the value is missing or of another length.
std::optional<uint32_t> read_double_word(HKEY key, const char* name) {
    // size goes in as the room and comes back as the stored length, so a shorter value is caught
    // by the size test.
    uint32_t value = 0, type = 0, size = sizeof value;
    if (sys().registry().query_value(key, name, &type, &value, &size) != ERROR_SUCCESS ||
        size != sizeof value)
        return std::nullopt;
    return value;
}

}  // namespace

// The unsigned comparison catches both sides: x = -20 turns into a huge number and counts as
// beyond the screen, just as 700 does on a width of 640. Either becomes the screen width minus two
// window widths; for a window 111 wide that is 640 - 222 = 418.
StatusGeometry correct_status_position(StatusGeometry g, int screen_width, int screen_height) {
    if (static_cast<uint32_t>(screen_width) < static_cast<uint32_t>(g.x)) g.x = screen_width - 2 * g.width;
    if (static_cast<uint32_t>(screen_height) < static_cast<uint32_t>(g.y)) g.y = screen_height - 2 * g.height;
    return g;
}

void create_status_window() {
    DetectorState& s = state();
    Windows& win = sys().windows();
    StatusGeometry g{0, 0, kStatusWidth, kStatusHeight};
    CreateWindowArgs args;
    args.ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    args.class_name = kClassName;
    args.title = kStatusTitle;
    args.style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
    args.x = g.x;
    args.y = g.y;
    args.width = g.width;
    args.height = g.height;
    s.status = win.create_window(args);
    if (!s.status) return;
    g.width += win.get_system_metrics(SM_CXFRAME);
    g.height += win.get_system_metrics(SM_CYFRAME);

    HKEY key = 0;
    // Without the key the window keeps the place and size it was created with, and apply_statusbar
    // is not reached.
    if (sys().registry().open_key(HKEY_CURRENT_USER, kDetectorKey, KEY_READ, &key) != ERROR_SUCCESS) return;
    if (auto x = read_double_word(key, "StatusX")) g.x = static_cast<int32_t>(*x);
    if (auto y = read_double_word(key, "StatusY")) g.y = static_cast<int32_t>(*y);
    sys().registry().close_key(key);

    g = correct_status_position(g, win.get_system_metrics(SM_CXSCREEN), win.get_system_metrics(SM_CYSCREEN));
    win.set_window_pos(s.status, 0, g.x, g.y, g.width, g.height,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    apply_statusbar();
    win.update_window(s.status);
}

void apply_statusbar() {
    DetectorState& s = state();
    if (!s.status) return;
    HKEY key = 0;
    if (sys().registry().open_key(HKEY_CURRENT_USER, kDetectorKey, KEY_READ, &key) != ERROR_SUCCESS) return;
    const auto value = read_double_word(key, "Statusbar");
    sys().registry().close_key(key);
    if (value == 0u) sys().windows().show_window(s.status, SW_SHOWNOACTIVATE);
    if (value == 1u) sys().windows().show_window(s.status, SW_HIDE);
}

void paint_status_window(Hwnd hwnd) {
    Windows& win = sys().windows();
    PaintStruct ps;
    const uintptr_t hdc = win.begin_paint(hwnd, &ps);
    // The strip goes first, since it covers the client area the lamps are drawn on.
    draw_resource_bitmap(hdc, kStripBitmap, win.get_client_rect(hwnd));
    for (const Lamp& lamp : kLamps) draw_lamp(hdc, lamp);
    win.end_paint(hwnd, ps);
}

void set_lamp(uint8_t bit, bool on) {
    DetectorState& s = state();
    s.StatusLamps =
        on ? static_cast<uint8_t>(s.StatusLamps | bit) : static_cast<uint8_t>(s.StatusLamps & ~bit);
    // The bit is kept even without a window; only the drawing is left out.
    if (!s.status) return;
    for (const Lamp& lamp : kLamps) {
        if (lamp.bit != bit) continue;
        const uintptr_t hdc = sys().gdi().get_dc(s.status);
        draw_lamp(hdc, lamp);
        sys().gdi().release_dc(s.status, hdc);
    }
}

}  // namespace orvix::detector
