/*
 * Keeps a number within a range, steps it by one from the mouse or arrow keys, and mirrors it in
 * the text of a buddy window under UDS_SETBUDDYINT. That text is input as well: stepping, setting
 * and getting the position read it back first, so typed digits count. step then asks the parent
 * through UDN_DELTAPOS, applies the range, writes the buddy and sends the parent a scroll message.
 * The state lives per window in controls_.
 */
#include "platform/commctl/up_down.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/commctl/control_support.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

std::string with_thousands(int value) {
    // Widened to 64 bits before negating, because the lowest int has no positive counterpart.
    const std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    std::string out;
    if (value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4, giving 1,234,567. The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// A child's rectangle in its parent's client coordinates.
Rect rect_in_parent(Hwnd hwnd) {
    Windows& win = sys().windows();
    const Rect r = win.get_window_rect(hwnd);
    Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // Maps from 0, the screen, since get_window_rect gives screen coordinates while move_window
    // takes the parent's.
    win.map_window_points(0, win.get_parent(hwnd), corners, 2);
    return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

int UpDown::clamp(const State& s, int pos) const {
    // lower may exceed upper, and std::clamp needs its bounds in order.
    return std::clamp(pos, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

void UpDown::set_buddy(Hwnd hwnd, State& s, Hwnd buddy) {
    Windows& win = sys().windows();
    s.buddy = win.is_window(buddy) ? buddy : 0;
    if (!s.buddy) return;
    const uint32_t style = window_style(hwnd);
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        // The arrows take the buddy's height and stand against its edge, the buddy giving up the room.
        const Rect b = rect_in_parent(s.buddy);
        const int width = win.get_window_rect(hwnd).width();
        // Both moves use b as measured beforehand. A buddy at 10 to 110 with arrows 16 wide ends
        // at 96 and the arrows start at 94, overlapping by 2.
        if (style & UDS_ALIGNRIGHT) {
            win.move_window(s.buddy, b.left, b.top, b.width() - width + 2, b.height(), true);
            win.move_window(hwnd, b.right - width, b.top, width, b.height(), true);
        } else {
            win.move_window(s.buddy, b.left + width - 2, b.top, b.width() - width + 2, b.height(), true);
            win.move_window(hwnd, b.left, b.top, width, b.height(), true);
        }
    }
    if (style & UDS_SETBUDDYINT) show_in_buddy(hwnd, s);
}

void UpDown::show_in_buddy(Hwnd hwnd, const State& s) {
    if (!s.buddy || !(window_style(hwnd) & UDS_SETBUDDYINT)) return;
    const std::string text =
        (window_style(hwnd) & UDS_NOTHOUSANDS) ? std::to_string(s.pos) : with_thousands(s.pos);
    sys().windows().set_window_text(s.buddy, text);
}

// Takes typed text into s.pos. False means the text is not a whole number that fits an int, and
// pos stays as it was; with no buddy text to read it is true. In a range of 0 to 100, "1,250"
// reads as 1250 and becomes 100.
bool UpDown::read_buddy(Hwnd hwnd, State& s) {
    if (!s.buddy || !(window_style(hwnd) & UDS_SETBUDDYINT)) return true;
    std::string text = sys().windows().get_window_text(s.buddy);
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    int value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    s.pos = clamp(s, value);
    return true;
}

void UpDown::step(Hwnd hwnd, State& s, int direction) {
    read_buddy(hwnd, s);
    // In a reversed range, such as lower 10 and upper 0, a step up subtracts, so it still heads
    // for upper.
    const int delta = direction * (s.upper >= s.lower ? 1 : -1);
    NMUPDOWN nm;
    nm.iPos = s.pos;
    nm.iDelta = delta;
    if (send_wm_notify(hwnd, UDN_DELTAPOS, &nm.hdr) != 0) return;
    // Uses iDelta from nm, since the parent may have changed it in its handler.
    int next = s.pos + nm.iDelta;
    const int low = std::min(s.lower, s.upper), high = std::max(s.lower, s.upper);
    if (next < low || next > high) {
        // At 100 in a range of 0 to 100 a step up makes 101: wrapping gives 0, otherwise it is
        // clamped to 100 and no scroll message follows.
        if (window_style(hwnd) & UDS_WRAP)
            next = next < low ? high : low;
        else
            next = clamp(s, next);
    }
    if (next == s.pos) return;
    s.pos = next;
    show_in_buddy(hwnd, s);
    Windows& win = sys().windows();
    const uint32_t scroll = (window_style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // Sent after the buddy is written, so a handler that reads the buddy sees the new value.
    win.send_message(win.get_parent(hwnd), scroll,
                     static_cast<Wparam>(make_long(static_cast<int>(SB_THUMBPOSITION), s.pos)),
                     static_cast<Lparam>(hwnd));
}

Lresult UpDown::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    // State is made by the first message and goes with WM_DESTROY, the last one a window gets.
    auto found = controls_.try_emplace(hwnd).first;
    State& s = found->second;
    switch (msg) {
        case WM_DESTROY:
            controls_.erase(found);
            return win.def_window_proc(hwnd, msg, wp, lp);
        case WM_CREATE:
            // Takes the window just before this one in sibling order, so the buddy has to be
            // created ahead of the arrows.
            if (window_style(hwnd) & UDS_AUTOBUDDY) set_buddy(hwnd, s, win.get_window(hwnd, GW_HWNDPREV));
            return 0;
        case WM_PAINT:
            paint(hwnd, s);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN: {
            const Rect c = win.get_client_rect(hwnd);
            const Point p = point_of(lp);
            const bool horz = window_style(hwnd) & UDS_HORZ;
            // The right or upper half is +1: in a client area 20 high, y 9 gives 1 and y 10 gives
            // -1.
            s.pressed = horz ? (p.x >= c.width() / 2 ? 1 : -1) : (p.y < c.height() / 2 ? 1 : -1);
            win.invalidate_rect(hwnd, nullptr, false);
            step(hwnd, s, s.pressed);
            return 0;
        }
        case WM_LBUTTONUP: {
            if (!s.pressed) return 0;
            s.pressed = 0;
            win.invalidate_rect(hwnd, nullptr, false);
            const uint32_t scroll = (window_style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
            win.send_message(win.get_parent(hwnd), scroll,
                             static_cast<Wparam>(make_long(static_cast<int>(SB_ENDSCROLL), s.pos)),
                             static_cast<Lparam>(hwnd));
            return 0;
        }
        case WM_KEYDOWN:
            if (!(window_style(hwnd) & UDS_ARROWKEYS)) return 0;
            if (wp == VK_UP || wp == VK_RIGHT) step(hwnd, s, 1);
            if (wp == VK_DOWN || wp == VK_LEFT) step(hwnd, s, -1);
            return 0;
        case UDM_SETRANGE:
            // The low word is upper and the high word lower. pos is pulled inside the new range at
            // once.
            s.upper = low_word(static_cast<uintptr_t>(lp));
            s.lower = high_word(static_cast<uintptr_t>(lp));
            s.pos = clamp(s, s.pos);
            return 0;
        case UDM_GETRANGE:
            return make_long(s.upper, s.lower);
        case UDM_SETRANGE32:
            s.lower = static_cast<int>(static_cast<intptr_t>(wp));
            s.upper = static_cast<int>(lp);
            s.pos = clamp(s, s.pos);
            return 0;
        case UDM_GETRANGE32:
            if (wp) *reinterpret_cast<int*>(wp) = s.lower;
            if (lp) *reinterpret_cast<int*>(lp) = s.upper;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            // Typed text is read first, so the answer reflects it: 8 typed over 5 gives back 8 if
            // the range allows it.
            read_buddy(hwnd, s);
            const int old = s.pos;
            s.pos = clamp(s, msg == UDM_SETPOS ? low_word(static_cast<uintptr_t>(lp)) : static_cast<int>(lp));
            show_in_buddy(hwnd, s);
            return old;
        }
        case UDM_GETPOS: {
            const bool ok = read_buddy(hwnd, s);
            // The high word is 1 when the buddy's text could not be read; the low word then comes
            // from the last good position.
            return make_long(s.pos, ok ? 0 : 1);
        }
        case UDM_GETPOS32: {
            const bool ok = read_buddy(hwnd, s);
            if (lp) *reinterpret_cast<int*>(lp) = ok ? 0 : 1;
            return s.pos;
        }
        case UDM_SETBUDDY: {
            const Hwnd old = s.buddy;
            set_buddy(hwnd, s, static_cast<Hwnd>(wp));
            return static_cast<Lresult>(old);
        }
        case UDM_GETBUDDY:
            return static_cast<Lresult>(s.buddy);
        default:
            return win.def_window_proc(hwnd, msg, wp, lp);
    }
}

void UpDown::paint(Hwnd hwnd, const State& s) {
    Painter p(hwnd, 0);
    if (!p.ok() || !can_paint()) return;
    const Rect c = sys().windows().get_client_rect(hwnd);
    const bool horz = window_style(hwnd) & UDS_HORZ;
    // Halves split as in WM_LBUTTONDOWN, so the half drawn sunken is the one hit: 17 wide gives 0
    // to 8 and 8 to 17.
    const Rect first = horz ? Rect{0, 0, c.width() / 2, c.bottom} : Rect{0, 0, c.right, c.height() / 2};
    const Rect second =
        horz ? Rect{c.width() / 2, 0, c.right, c.bottom} : Rect{0, c.height() / 2, c.right, c.bottom};
    // Up (or right) is +1.
    const Rect up = horz ? second : first;
    const Rect down = horz ? first : second;
    for (const auto& [r, dir] : {std::pair{up, 1}, std::pair{down, -1}}) {
        p.fill(r, COLOR_BTNFACE);
        p.edge(r, s.pressed == dir ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const int glyph = horz ? (dir > 0 ? 3 : 2) : (dir > 0 ? 0 : 1);
        const int colour = sys().windows().is_window_enabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
        p.arrow(r, glyph, colour);
    }
}

}  // namespace orvix
