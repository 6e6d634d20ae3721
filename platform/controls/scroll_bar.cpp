// The scroll bar control: a range and a position that the parent moves.
//
// A press on an arrow or the track tells the parent (WM_HSCROLL or WM_VSCROLL, lParam = the control) what a
// person asks for; the parent decides the new position and sets it. Dragging the thumb tells SB_THUMBTRACK
// with each move and SB_THUMBPOSITION where it is let go; every press ends with SB_ENDSCROLL.
#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

bool vertical(Hwnd hwnd) {
    return style_of(hwnd) & SBS_VERT;
}

// Keys and the scroll code each asks for.
struct KeyScroll {
    Wparam vk;
    uint32_t code;
};
// The bar's direction is not consulted: up and left both ask for a line back, so either pair of
// arrow keys works on either kind of bar.
constexpr KeyScroll kKeys[] = {
    {VK_UP, SB_LINEUP},    {VK_LEFT, SB_LINEUP},   {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
    {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
};

}  // namespace

// The code travels in the low half of wParam and the position in the high half, so the parent sees
// only 16 bits of the position here. SBM_GETSCROLLINFO gives it in full.
void ScrollBarClass::tell_parent(Hwnd hwnd, int code, int pos) {
    Windows& w = sys().windows();
    const Hwnd parent = w.get_parent(hwnd);
    if (!parent) return;
    w.send_message(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                   make_wparam(static_cast<uint32_t>(code), static_cast<uint32_t>(pos)),
                   static_cast<Lparam>(hwnd));
}

Lresult ScrollBarClass::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    ScrollBarState& s = states_[hwnd];
    const Rect client = w.get_client_rect(hwnd);
    switch (msg) {
        case WM_GETDLGCODE:
            // Makes the dialog manager leave the arrow keys to this control; otherwise they would
            // move the focus and never reach WM_KEYDOWN below.
            return DLGC_WANTARROWS;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PaintStruct ps;
            const Hdc hdc = w.begin_paint(hwnd, &ps);
            // Asked for like the platform asks, though the look stays the classic one.
            control_colours(hwnd, WM_CTLCOLORSCROLLBAR, hdc, COLOR_3DLIGHT);
            draw_scroll_bar(hdc, client, vertical(hwnd), s.bar, s.held, w.is_window_enabled(hwnd));
            w.end_paint(hwnd, ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const ScrollParts parts = scroll_parts(client, vertical(hwnd), s.bar);
            const int code = scroll_hit(parts, x_of(lp), y_of(lp));
            if (code < 0) return 0;
            // The held part drives the rest of the press: WM_MOUSEMOVE and WM_LBUTTONUP act on it,
            // and painting shows it pressed.
            s.held = code;
            // The distance from the thumb's leading edge to the pointer, kept so that the thumb
            // does not jump under the mouse. A thumb at 40 pressed at 45 gives 5; moving to 60
            // then puts the edge at 55.
            s.thumb_grab = vertical(hwnd) ? y_of(lp) - parts.thumb.top : x_of(lp) - parts.thumb.left;
            // Starting from the current position means that letting go without a move reports that
            // same position.
            s.bar.track_pos = s.bar.pos;
            // Capture brings moves and the release here even when the pointer has left the bar.
            w.set_capture(hwnd);
            w.invalidate_rect(hwnd, nullptr, false);
            // A press on the thumb asks for nothing yet; the parent hears of it once a move
            // changes the position.
            if (code != static_cast<int>(SB_THUMBTRACK)) tell_parent(hwnd, code, 0);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.held == static_cast<int>(SB_THUMBTRACK)) {
                const int edge = (vertical(hwnd) ? y_of(lp) : x_of(lp)) - s.thumb_grab;
                const int pos = scroll_pos_at(client, vertical(hwnd), s.bar, edge);
                // Several pixels can stand for one position, so the parent is told only when the
                // position changes. `pos` itself is left alone: the thumb follows only if the
                // parent sets it.
                if (pos != s.bar.track_pos) {
                    s.bar.track_pos = pos;
                    tell_parent(hwnd, SB_THUMBTRACK, pos);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.held < 0) return 0;
            w.release_capture();
            // `held` is cleared only after this message, so a parent that asks for SIF_TRACKPOS
            // while handling it still gets the dragged position. SB_ENDSCROLL follows with nothing
            // held.
            if (s.held == static_cast<int>(SB_THUMBTRACK))
                tell_parent(hwnd, SB_THUMBPOSITION, s.bar.track_pos);
            s.held = -1;
            tell_parent(hwnd, SB_ENDSCROLL, 0);
            w.invalidate_rect(hwnd, nullptr, false);
            return 0;
        case WM_KEYDOWN:
            for (const KeyScroll& k : kKeys)
                if (k.vk == wp) {
                    tell_parent(hwnd, static_cast<int>(k.code), 0);
                    tell_parent(hwnd, SB_ENDSCROLL, 0);
                }
            return 0;
        case SBM_SETPOS: {
            const int old = s.bar.pos;
            s.bar.pos = clamp_scroll(s.bar, static_cast<int>(static_cast<intptr_t>(wp)));
            if (lp) w.invalidate_rect(hwnd, nullptr, false);
            return old;
        }
        case SBM_GETPOS:
            return s.bar.pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            // Both range messages answer with the position from before the change, since the new
            // range may force it to move.
            const int old = s.bar.pos;
            s.bar.min = static_cast<int>(static_cast<intptr_t>(wp));
            s.bar.max = static_cast<int>(lp);
            s.bar.pos = clamp_scroll(s.bar, s.bar.pos);
            if (msg == SBM_SETRANGEREDRAW) w.invalidate_rect(hwnd, nullptr, false);
            return old;
        }
        case SBM_GETRANGE:
            if (wp) *reinterpret_cast<int*>(wp) = s.bar.min;
            if (lp) *reinterpret_cast<int*>(lp) = s.bar.max;
            return 0;
        case SBM_SETSCROLLINFO: {
            const auto* info = reinterpret_cast<const SCROLLINFO*>(lp);
            if (!info) return s.bar.pos;
            if (info->fMask & SIF_RANGE) {
                s.bar.min = info->nMin;
                s.bar.max = info->nMax;
            }
            // The range is stored first, so a call that sets both measures the page against the
            // new range. For 0 to 9 a page of 50 becomes 10, the whole range.
            if (info->fMask & SIF_PAGE)
                s.bar.page = std::min(static_cast<int>(info->nPage), s.bar.max - s.bar.min + 1);
            if (info->fMask & SIF_POS) s.bar.pos = info->nPos;
            // Runs whichever fields were set, because a new range or page can also push the
            // position out of bounds. With 0 to 99 and page 10, a position of 95 becomes 90.
            s.bar.pos = clamp_scroll(s.bar, s.bar.pos);
            if (wp) w.invalidate_rect(hwnd, nullptr, false);
            return s.bar.pos;
        }
        case SBM_GETSCROLLINFO: {
            auto* info = reinterpret_cast<SCROLLINFO*>(lp);
            if (!info) return 0;
            if (info->fMask & SIF_RANGE) {
                info->nMin = s.bar.min;
                info->nMax = s.bar.max;
            }
            if (info->fMask & SIF_PAGE) info->nPage = static_cast<uint32_t>(s.bar.page);
            if (info->fMask & SIF_POS) info->nPos = s.bar.pos;
            // Outside a thumb drag `track_pos` may be left over from an earlier press, so the real
            // position is given.
            if (info->fMask & SIF_TRACKPOS)
                info->nTrackPos = s.held == static_cast<int>(SB_THUMBTRACK) ? s.bar.track_pos : s.bar.pos;
            return 1;
        }
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

}  // namespace orvix
