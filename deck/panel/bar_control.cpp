/*
 * Draws a bar and turns clicks into positions. A click is scaled from pixels to the bar's range,
 * stored and painted, and then sent to the parent; painting scales the stored position back to
 * pixels. Painting on WM_PAINT and after a position change share one routine, which composes the
 * bar in a memory bitmap and copies it over in one go.
 */
#include "deck/panel/bar_control.h"

#include <algorithm>

#include "platform/core/system.h"
#include "platform/gdi/gdi.h"

namespace orvix::deck {

namespace {

constexpr COLORREF kCyan = rgb(0, 255, 255);

void fill(Gdi& gdi, Hdc hdc, const Rect& r, COLORREF colour) {
    const Hbrush brush = gdi.create_solid_brush(colour);
    gdi.fill_rect(hdc, r, brush);
    gdi.delete_object(brush);
}

}  // namespace

// A click 50 pixels along a 200-pixel bar with range 0 to 100 gives 25. Clicks outside are clamped
// to the ends, and a bar without length gives the minimum instead of dividing by zero.
int bar_position_at(int at, int extent, int minimum, int maximum) {
    if (extent <= 0) return minimum;
    const int clamped = std::clamp(at, 0, extent);
    return minimum + (maximum - minimum) * clamped / extent;
}

// The inverse scaling, rounded down: position 25 of 0 to 100 covers 50 of 200 pixels. An empty
// range covers nothing, which also avoids a division by zero.
int bar_fill(int position, int extent, int minimum, int maximum) {
    if (maximum <= minimum) return 0;
    const int p = std::clamp(position, minimum, maximum) - minimum;
    return p * extent / (maximum - minimum);
}

BarControl::~BarControl() {
    // The window may already be gone, since destroying a parent destroys its children, so the
    // handle is checked first.
    if (hwnd() && sys().windows().is_window(hwnd())) sys().windows().destroy_window(hwnd());
}

bool BarControl::create(Hwnd parent, const Setup& setup) {
    // Setup and position are stored before the window is created, because window_proc reads both
    // as soon as messages arrive.
    setup_ = setup;
    position_ = std::clamp(setup.position, minimum_, maximum_);
    CreateWindowArgs args;
    args.class_name = kBarClass;
    args.title = kBarText;
    args.style = WS_CHILD | WS_VISIBLE;
    args.x = setup.rect.left;
    args.y = setup.rect.top;
    args.width = setup.rect.right - setup.rect.left;
    args.height = setup.rect.bottom - setup.rect.top;
    args.parent = parent;
    return create_window(args) != 0;
}

void BarControl::set_position(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    // Before the window exists the position is only remembered.
    if (!hwnd()) return;
    const Hdc hdc = sys().gdi().get_dc(hwnd());
    paint(hdc);
    sys().gdi().release_dc(hwnd(), hdc);
}

void BarControl::paint(Hdc hdc) {
    Gdi& gdi = sys().gdi();
    const Rect client = sys().windows().get_client_rect(hwnd());
    const int w = client.width(), h = client.height();
    if (w <= 0 || h <= 0) return;
    const Hdc memory = gdi.create_compatible_dc(hdc);
    const Hbitmap bitmap = gdi.create_compatible_bitmap(hdc, w, h);
    const Hgdiobj old_bitmap = gdi.select_object(memory, bitmap);
    const int a = bar_fill(position_, setup_.vertical ? h : w, minimum_, maximum_);
    if (!setup_.vertical) {
        fill(gdi, memory, Rect{0, 0, w, h}, bar_colour_);
        fill(gdi, memory, Rect{0, 0, a, h}, fill_colour_);
    } else {
        fill(gdi, memory, Rect{0, 0, w, h}, 0);
        // One-pixel rows every second row from the bottom: grey all the way, cyan from the bottom up to a.
        for (int row = h - 1; row >= 0; row -= 2) fill(gdi, memory, Rect{0, row, w, row + 1}, bar_colour_);
        // With a height of 10 and position 40, a is 4: rows 9, 7 and 5 turn cyan while 3 and 1
        // stay grey. Position 100 leaves no cyan row.
        for (int row = h - 1; row >= a; row -= 2) fill(gdi, memory, Rect{0, row, w, row + 1}, fill_colour_);
    }
    gdi.bit_blt(hdc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    // The bitmap has to be deselected before it can be deleted.
    gdi.select_object(memory, old_bitmap);
    gdi.delete_object(bitmap);
    gdi.delete_dc(memory);
}

void BarControl::click(int x, int y) {
    const Rect client = sys().windows().get_client_rect(hwnd());
    fill_colour_ = kCyan;
    const int position = setup_.vertical ? bar_position_at(y, client.height(), minimum_, maximum_)
                                         : bar_position_at(x, client.width(), minimum_, maximum_);
    set_position(position);
    const Hwnd parent = sys().windows().get_parent(hwnd());
    // Sent after the position is stored and painted, so the parent sees the new value if it asks
    // the bar during the message. A notify of 0 sends nothing.
    if (parent && setup_.notify) sys().windows().send_message(parent, setup_.notify, 0, position_);
}

Lresult BarControl::window_proc(uint32_t message, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    switch (message) {
        case WM_PAINT: {
            PaintStruct ps;
            const Hdc hdc = win.begin_paint(hwnd(), &ps);
            paint(hdc);
            win.end_paint(hwnd(), ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_LBUTTONDOWN:
            // The coordinates are signed 16-bit halves of lParam: 0xFFFF means -1, which is then
            // clamped to 0.
            click(static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF));
            return 0;
        case WM_SETCURSOR:
            if (setup_.cursor) {
                win.set_cursor(setup_.cursor);
                return 1;
            }
            break;
        case kGetPosition:
            return position_;
        default:
            break;
    }
    return appkit::Window::window_proc(message, wp, lp);
}

}  // namespace orvix::deck
