/*
 * Lets a person pick a number from a range by dragging, clicking or pressing keys. proc() turns
 * input into a position, mostly through move(), which clamps it, requests a repaint and has tell()
 * report it to the parent as a scroll message; the TBM_ setters change state without reporting.
 * channel() places the groove, thumb() maps a position to pixels along it and pos_at() maps pixels
 * back to a position. These work as if the bar lay flat, with turn() swapping the axes for a
 * vertical one.
 */
#include "platform/commctl/trackbar.h"

#include <algorithm>

#include "platform/commctl/control_support.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

constexpr int kMargin = 8;        // from the control's ends to the channel's
constexpr int kThumbWidth = 11;   // along the channel
constexpr int kThumbLength = 20;  // across it
constexpr int kChannelDepth = 4;

bool vertical(Hwnd hwnd) {
    return window_style(hwnd) & TBS_VERT;
}

// Swaps x and y for a vertical bar, so that the layout is worked out once, lying down.
Rect turn(bool vert, Rect r) {
    // Turning twice gives the first rectangle back, so the same call serves on the way in and on
    // the way out: 8, 12, 92, 16 becomes 12, 8, 16, 92 and back.
    return vert ? Rect{r.top, r.left, r.bottom, r.right} : r;
}

}  // namespace

Rect Trackbar::channel(Hwnd hwnd) const {
    const bool vert = vertical(hwnd);
    const Rect c = turn(vert, sys().windows().get_client_rect(hwnd));
    // Centres the channel on the thumb: the thumb covers 4 to 24 across the bar, so the channel
    // runs from 12 to 16.
    const int top = 4 + kThumbLength / 2 - kChannelDepth / 2;
    // A control 100 pixels long gets a channel from 8 to 92. The maximum keeps it at least one
    // pixel long when the control is shorter than its margins.
    return turn(vert, Rect{kMargin, top, std::max(kMargin + 1, c.right - kMargin), top + kChannelDepth});
}

Rect Trackbar::thumb(Hwnd hwnd, const State& s) const {
    const bool vert = vertical(hwnd);
    const Rect ch = turn(vert, channel(hwnd));
    // At least 1, so that an empty range does not divide by zero.
    const int span = std::max(1, s.max - s.min);
    // The width less one puts the maximum on the channel's last pixel. With a channel from 8 to
    // 92, range 0 to 100 and position 50, x is 8 + 83 * 50 / 100 = 49, and the thumb spans 44 to
    // 55.
    const int x = ch.left + (ch.width() - 1) * (s.pos - s.min) / span;
    return turn(vert, Rect{x - kThumbWidth / 2, 4, x - kThumbWidth / 2 + kThumbWidth, 4 + kThumbLength});
}

int Trackbar::pos_at(Hwnd hwnd, const State& s, Point p) const {
    const bool vert = vertical(hwnd);
    const Rect ch = turn(vert, channel(hwnd));
    const int along = vert ? p.y : p.x;
    const int w = std::max(1, ch.width() - 1);
    // A pointer dragged past either end counts as being at that end.
    const int offset = std::clamp(along - ch.left, 0, w);
    // Adding half of w rounds to the nearest position: 42 pixels along a w of 83, with range 0 to
    // 100, is 50.6 and gives 51.
    return s.min + (offset * (s.max - s.min) + w / 2) / w;
}

// Only the two thumb codes carry the position in the high word. For the others it is 0, and the
// parent has to ask with TBM_GETPOS. The control's handle in lParam tells the parent which bar
// spoke.
void Trackbar::tell(Hwnd hwnd, const State& s, uint32_t code) {
    Windows& win = sys().windows();
    const bool with_pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    win.send_message(win.get_parent(hwnd), vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                     static_cast<Wparam>(make_long(static_cast<int>(code), with_pos ? s.pos : 0)),
                     static_cast<Lparam>(hwnd));
}

// Stores the position before reporting, so a parent that asks during the message gets the new
// value. The report goes out even when clamping left the position unchanged, as with a key pressed
// at the end of the range.
void Trackbar::move(Hwnd hwnd, State& s, int pos, uint32_t code) {
    s.pos = std::clamp(pos, s.min, s.max);
    sys().windows().invalidate_rect(hwnd, nullptr, false);
    tell(hwnd, s, code);
}

Lresult Trackbar::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    // State is made by the first message and goes with WM_DESTROY, the last one a window gets.
    auto found = controls_.try_emplace(hwnd).first;
    State& s = found->second;
    // For the messages that use this, wParam says whether to repaint; the new state is kept either
    // way.
    auto redraw = [&] {
        if (wp) win.invalidate_rect(hwnd, nullptr, false);
    };
    switch (msg) {
        case WM_DESTROY:
            controls_.erase(found);
            return win.def_window_proc(hwnd, msg, wp, lp);
        case WM_GETDLGCODE:
            // Keeps the dialog manager from taking the arrow keys that move the thumb.
            return DLGC_WANTARROWS;
        case WM_PAINT:
            paint(hwnd, s);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // paint() asks who has the focus when it draws, so a change of focus only needs a
            // repaint.
            win.invalidate_rect(hwnd, nullptr, false);
            return 0;
        case WM_LBUTTONDOWN: {
            win.set_focus(hwnd);
            const Point p = point_of(lp);
            const Rect th = thumb(hwnd, s);
            if (rect_contains(th, p)) {
                s.dragging = true;
                // With the capture, moves and the button's release still arrive when the pointer
                // leaves the control during a drag.
                win.set_capture(hwnd);
                return 0;
            }
            const bool vert = vertical(hwnd);
            // A press off the thumb moves one page towards the pointer, not straight to it. On a
            // vertical bar, above the thumb counts as before and lowers the value.
            const bool before = vert ? p.y < th.top : p.x < th.left;
            s.paging = true;
            move(hwnd, s, before ? s.pos - s.page : s.pos + s.page, before ? TB_PAGEUP : TB_PAGEDOWN);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.dragging) {
                const int pos = pos_at(hwnd, s, point_of(lp));
                // Pointer moves that round to the same position are not reported, so the parent
                // hears about steps, not pixels.
                if (pos != s.pos) move(hwnd, s, pos, TB_THUMBTRACK);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.dragging) {
                s.dragging = false;
                win.release_capture();
                // The release point decides the final position, which is then reported with
                // TB_THUMBPOSITION before TB_ENDTRACK closes the drag.
                s.pos = std::clamp(pos_at(hwnd, s, point_of(lp)), s.min, s.max);
                win.invalidate_rect(hwnd, nullptr, false);
                tell(hwnd, s, TB_THUMBPOSITION);
                tell(hwnd, s, TB_ENDTRACK);
            } else if (s.paging) {
                // A page click was already reported on the press, so the release only marks its
                // end.
                s.paging = false;
                tell(hwnd, s, TB_ENDTRACK);
            }
            return 0;
        case WM_KEYDOWN:
            // Both arrow pairs work whichever way the bar lies: left and up lower the value, right
            // and down raise it.
            switch (wp) {
                case VK_LEFT:
                case VK_UP:
                    move(hwnd, s, s.pos - s.line, TB_LINEUP);
                    break;
                case VK_RIGHT:
                case VK_DOWN:
                    move(hwnd, s, s.pos + s.line, TB_LINEDOWN);
                    break;
                case VK_PRIOR:
                    move(hwnd, s, s.pos - s.page, TB_PAGEUP);
                    break;
                case VK_NEXT:
                    move(hwnd, s, s.pos + s.page, TB_PAGEDOWN);
                    break;
                case VK_HOME:
                    move(hwnd, s, s.min, TB_TOP);
                    break;
                case VK_END:
                    move(hwnd, s, s.max, TB_BOTTOM);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_KEYUP:
            // Held keys can repeat WM_KEYDOWN, while TB_ENDTRACK comes once on release, and only
            // for keys that move the thumb.
            if (wp == VK_LEFT || wp == VK_UP || wp == VK_RIGHT || wp == VK_DOWN || wp == VK_PRIOR ||
                wp == VK_NEXT || wp == VK_HOME || wp == VK_END)
                tell(hwnd, s, TB_ENDTRACK);
            return 0;
        case TBM_GETPOS:
            return s.pos;
        case TBM_GETRANGEMIN:
            return s.min;
        case TBM_GETRANGEMAX:
            return s.max;
        case TBM_SETPOS:
            s.pos = std::clamp(static_cast<int>(lp), s.min, s.max);
            redraw();
            return 0;
        case TBM_SETRANGE:
            s.min = low_word(static_cast<uintptr_t>(lp));
            s.max = high_word(static_cast<uintptr_t>(lp));
            s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
            redraw();
            return 0;
        case TBM_SETRANGEMIN:
        case TBM_SETRANGEMAX:
            (msg == TBM_SETRANGEMIN ? s.min : s.max) = static_cast<int>(lp);
            // std::clamp needs its bounds in order, and setting the ends one by one can put the
            // minimum above the maximum for a moment. Going from 0..100 to 200..300, the first
            // message leaves 200 and 100, and the position becomes 200.
            s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
            redraw();
            return 0;
        case TBM_SETTICFREQ:
            // TBM_GETNUMTICS divides by this and paint() steps by it, so zero would fail in the
            // one and loop forever in the other.
            s.tic_freq = std::max(1, static_cast<int>(static_cast<intptr_t>(wp)));
            win.invalidate_rect(hwnd, nullptr, false);
            return 0;
        case TBM_GETNUMTICS:
            if (window_style(hwnd) & TBS_NOTICKS) return 0;
            if (!(window_style(hwnd) & TBS_AUTOTICKS)) return 2;
            // Counts the start, each full step and a final mark if the last step falls short: 0 to
            // 10 by 3 gives 5, at 0, 3, 6, 9 and 10.
            return (s.max - s.min) / s.tic_freq + 1 + ((s.max - s.min) % s.tic_freq ? 1 : 0);
        case TBM_SETPAGESIZE: {
            const int old = s.page;
            s.page = static_cast<int>(lp);
            return old;
        }
        case TBM_GETPAGESIZE:
            return s.page;
        case TBM_SETLINESIZE: {
            const int old = s.line;
            s.line = static_cast<int>(lp);
            return old;
        }
        case TBM_GETLINESIZE:
            return s.line;
        case TBM_GETTHUMBRECT:
            if (lp) *reinterpret_cast<Rect*>(lp) = thumb(hwnd, s);
            return 0;
        case TBM_GETCHANNELRECT:
            if (lp) *reinterpret_cast<Rect*>(lp) = channel(hwnd);
            return 0;
        default:
            return win.def_window_proc(hwnd, msg, wp, lp);
    }
}

void Trackbar::paint(Hwnd hwnd, const State& s) {
    Painter p(hwnd, 0);
    if (!p.ok() || !can_paint()) return;
    Windows& win = sys().windows();
    const Rect c = win.get_client_rect(hwnd);
    // The parent chooses the background, as it does for static text; button face when it leaves it.
    const auto brush = static_cast<Hbrush>(
        win.send_message(win.get_parent(hwnd), WM_CTLCOLORSTATIC, p.hdc(), static_cast<Lparam>(hwnd)));
    if (brush)
        sys().gdi().fill_rect(p.hdc(), c, brush);
    else
        p.fill(c, COLOR_BTNFACE);
    const bool vert = vertical(hwnd);
    const Rect ch = channel(hwnd);
    p.fill(ch, COLOR_WINDOW);
    p.edge(ch, EDGE_SUNKEN, BF_RECT);
    const uint32_t style = window_style(hwnd);
    if (!(style & TBS_NOTICKS)) {
        const Rect lying = turn(vert, ch);
        const int span = std::max(1, s.max - s.min);
        const int tick_top = 4 + kThumbLength + 2;
        auto tick = [&](int value, int length) {
            // The same sum as in thumb(), so a mark lines up with the thumb's centre at that
            // value.
            const int x = lying.left + (lying.width() - 1) * (value - s.min) / span;
            if (vert)
                p.line(tick_top, x, tick_top + length, x, COLOR_BTNTEXT);
            else
                p.line(x, tick_top, x, tick_top + length, COLOR_BTNTEXT);
        };
        if (style & TBS_AUTOTICKS)
            for (int v = s.min; v < s.max; v += s.tic_freq) tick(v, 3);
        // The ends are marked with or without TBS_AUTOTICKS, one pixel longer than the marks
        // between.
        tick(s.min, 4);
        tick(s.max, 4);
    }
    const Rect th = thumb(hwnd, s);
    p.fill(th, COLOR_BTNFACE);
    p.edge(th, EDGE_RAISED, BF_RECT);
    if (sys().windows().get_focus() == hwnd) {
        Rect focus{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
        sys().gdi().draw_focus_rect(p.hdc(), focus);
    }
}

}  // namespace orvix
