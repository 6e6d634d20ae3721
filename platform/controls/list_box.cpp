// The list box: items with texts and data, one or many selected, scrolled by its own bars.
//
// Items are as high as a line of the control's font. A person's click or arrow key changes the selection and,
// with LBS_NOTIFY, tells LBN_SELCHANGE (a program's LB_SETCURSEL tells nothing). The vertical bar shows with
// WS_VSCROLL once the items overflow, the horizontal one with WS_HSCROLL once the horizontal extent is wider
// than the list. A list serving a combo box reports a person's choice to that combo box instead.
#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

constexpr int kBar = 16;  // a scroll bar's thickness
constexpr int kTextInset = 2;

}  // namespace

// Looks the state up without creating one, unlike states_[hwnd] in proc, so a window with no list
// state gives nullptr.
ListState* ListBoxClass::state(Hwnd hwnd) {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : &it->second;
}

// Measured afresh on each call, so a new font takes effect without a stored height to update. The
// result is at least 1 because the callers divide by it.
int ListBoxClass::item_height(Hwnd hwnd) const {
    Gdi& gdi = sys().gdi();
    const Hdc hdc = gdi.get_dc(hwnd);
    const Hgdiobj old = gdi.select_object(hdc, all_.fonts.font(hwnd));
    TEXTMETRIC tm{};
    gdi.get_text_metrics(hdc, &tm);
    gdi.select_object(hdc, old);
    gdi.release_dc(hwnd, hdc);
    return std::max(1, static_cast<int>(tm.tmHeight));
}

// Decides which bars show and splits the client area between them and the items. Painting, hit
// testing and scrolling all ask here, so they agree on where things are.
ListBoxClass::Layout ListBoxClass::layout(Hwnd hwnd, const ListState& s) const {
    const Rect c = sys().windows().get_client_rect(hwnd);
    const uint32_t style = style_of(hwnd);
    const int needed = static_cast<int>(s.items.size()) * item_height(hwnd);
    // The vertical bar is settled first, as if there were no horizontal one.
    bool v = (style & WS_VSCROLL) && (needed > c.height() || (style & LBS_DISABLENOSCROLL));
    const bool h = (style & WS_HSCROLL) && s.extent > c.width() - (v ? kBar : 0);
    // The horizontal bar takes height, which can make items overflow that fitted before. Seven
    // items of 13 need 91 and fit in 100, but not in the 84 left above the bar. A vertical bar
    // added now narrows the list further, so h stays true and no second pass is needed.
    if (h && !v && (style & WS_VSCROLL) && needed > c.height() - kBar) v = true;
    Layout l;
    const int right = c.right - (v ? kBar : 0), bottom = c.bottom - (h ? kBar : 0);
    l.items = {0, 0, right, bottom};
    if (v) l.vbar = {right, 0, c.right, bottom};
    if (h) l.hbar = {0, bottom, right, c.bottom};
    return l;
}

// Counts whole rows: 84 pixels at 13 each give 6. The floor of 1 keeps a page step moving even in
// a list lower than one item.
int ListBoxClass::visible_count(Hwnd hwnd, const ListState& s) const {
    return std::max(1, layout(hwnd, s).items.height() / item_height(hwnd));
}

void ListBoxClass::set_top(Hwnd hwnd, ListState& s, int top) {
    // The last top that still fills the list: 20 items with 6 visible stop at 14. Callers may pass
    // values out of range, as scroll does, and rely on the clamp.
    const int most = std::max(0, static_cast<int>(s.items.size()) - visible_count(hwnd, s));
    top = std::clamp(top, 0, most);
    if (top == s.top) return;
    s.top = top;
    sys().windows().invalidate_rect(hwnd, nullptr, true);
}

int ListBoxClass::insert(Hwnd hwnd, ListState& s, int at, const std::string& text) {
    const int n = static_cast<int>(s.items.size());
    // An index out of range, -1 included, appends. The caller learns the real place from the
    // return value.
    if (at < 0 || at > n) at = n;
    s.items.insert(s.items.begin() + at, ListItem{text, 0, false});
    // The caret and the anchor stay with their items when one is put in at or before them. A value
    // of -1, for none, is below every valid place and stays.
    if (s.caret >= at) ++s.caret;
    if (s.anchor >= at) ++s.anchor;
    sys().windows().invalidate_rect(hwnd, nullptr, true);
    return at;
}

// Moves the caret and scrolls just enough to show it, without touching the selected flags or
// telling the parent. In a single-selection list the caret is itself the selection, so moving it
// selects.
void ListBoxClass::move_caret(Hwnd hwnd, ListState& s, int index) {
    const int n = static_cast<int>(s.items.size());
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    const int visible = visible_count(hwnd, s);
    if (index < s.top) set_top(hwnd, s, index);
    // Puts the item on the last whole row: with the top at 0 and 6 rows visible, item 9 gives a
    // top of 4, showing 4 to 9.
    if (index >= s.top + visible) set_top(hwnd, s, index - visible + 1);
    sys().windows().invalidate_rect(hwnd, nullptr, true);
    s.caret = index;
}

// Applies a click or key to the selection according to the list's style. The index must name an
// existing item, since it is used unchecked; the callers test or clamp it first.
void ListBoxClass::select_by_person(Hwnd hwnd, ListState& s, int index, Wparam keys) {
    const uint32_t style = style_of(hwnd);
    const int before = s.caret;
    bool changed = true;
    if (style & LBS_MULTIPLESEL) {
        s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
    } else if (style & LBS_EXTENDEDSEL) {
        // Shift replaces the selection by the range from the anchor, which stays as the pivot.
        // With the anchor at 3, item 6 selects 3 to 6, and item 1 after that selects 1 to 3.
        // Without an anchor yet, the other branches decide.
        if ((keys & MK_SHIFT) && s.anchor >= 0) {
            for (size_t i = 0; i < s.items.size(); ++i)
                s.items[i].selected = static_cast<int>(i) >= std::min(s.anchor, index) &&
                                      static_cast<int>(i) <= std::max(s.anchor, index);
        } else if (keys & MK_CONTROL) {
            s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
            s.anchor = index;
        } else {
            for (auto& item : s.items) item.selected = false;
            s.items[static_cast<size_t>(index)].selected = true;
            s.anchor = index;
        }
    } else {
        // A single-selection list leaves the flags alone, as its selection is the caret. Choosing
        // the item it is already on is therefore no change and sends no notice.
        changed = before != index;
    }
    // The caret moves before the notice, so a parent that asks for the selection while handling it
    // finds the new one.
    move_caret(hwnd, s, index);
    if (changed && (style & LBS_NOTIFY) && !s.combo) notify_parent(hwnd, LBN_SELCHANGE);
}

void ListBoxClass::scroll(Hwnd hwnd, ListState& s, bool vertical, int code, int thumb) {
    if (vertical) {
        const int page = visible_count(hwnd, s);
        // The table follows the order of the SB_ codes: line up, line down, page up, page down,
        // thumb position, thumb track, top, bottom. SB_ENDSCROLL lies past the last entry and is
        // dropped by the range check.
        const int table[] = {s.top - 1,
                             s.top + 1,
                             s.top - page,
                             s.top + page,
                             thumb,
                             thumb,
                             0,
                             static_cast<int>(s.items.size())};
        if (code >= 0 && code <= static_cast<int>(SB_BOTTOM)) set_top(hwnd, s, table[code]);
        return;
    }
    const int width = layout(hwnd, s).items.width();
    const int table[] = {s.left - 8, s.left + 8, s.left - width, s.left + width, thumb, thumb, 0, s.extent};
    if (code < 0 || code > static_cast<int>(SB_BOTTOM)) return;
    // The inner max keeps the upper bound from falling below 0 when the extent is narrower than
    // the list. With an extent of 300 and a width of 100, SB_BOTTOM asks for 300 and gets 200.
    const int left = std::clamp(table[code], 0, std::max(0, s.extent - width));
    if (left != s.left) {
        s.left = left;
        sys().windows().invalidate_rect(hwnd, nullptr, true);
    }
}

// The scroll bars are part of the list's own client area, so they are tried before the items. A
// press on a bar does not change the selection.
void ListBoxClass::mouse_down(Hwnd hwnd, ListState& s, Wparam keys, int x, int y, bool double_click) {
    Windows& w = sys().windows();
    // A list serving a combo box leaves the focus where it is.
    if (!s.combo) w.set_focus(hwnd);
    const Layout l = layout(hwnd, s);
    for (const bool vertical : {true, false}) {
        const Rect& bar = vertical ? l.vbar : l.hbar;
        if (bar.width() <= 0 || !contains(bar, x, y)) continue;
        const ScrollState state = vertical ? ScrollState{0, static_cast<int>(s.items.size()) - 1,
                                                         visible_count(hwnd, s), s.top, s.top}
                                           : ScrollState{0, s.extent - 1, l.items.width(), s.left, s.left};
        const ScrollParts parts = scroll_parts(bar, vertical, state);
        const int code = scroll_hit(parts, x, y);
        // A press on the bar that hits none of its parts ends here, so it does not fall through to
        // the items.
        if (code < 0) return;
        // Remembers the pressed part until the button is released. WM_MOUSEMOVE and WM_LBUTTONUP
        // go by it, and -1 means that nothing is held.
        s.scroll_held = code;
        s.scroll_vertical = vertical;
        // The distance from the thumb's edge to the pointer, so that the thumb does not jump when
        // dragged. Pressed at 36 with its top at 30, it keeps 6, and a move to 50 puts the top at
        // 44.
        s.thumb_grab = vertical ? y - parts.thumb.top : x - parts.thumb.left;
        // The arrows and the areas beside the thumb scroll once, at the press, while the thumb
        // waits for the pointer to move.
        if (code != static_cast<int>(SB_THUMBTRACK)) scroll(hwnd, s, vertical, code, 0);
        w.set_capture(hwnd);
        w.invalidate_rect(hwnd, nullptr, false);
        return;
    }
    if (!contains(l.items, x, y)) return;
    // With the top at 4 and items 13 high, a click at y 30 falls in row 2 and means item 6.
    const int index = s.top + y / item_height(hwnd);
    // A click in the blank space below the last item leaves the selection as it is.
    if (index >= static_cast<int>(s.items.size())) return;
    select_by_person(hwnd, s, index, keys);
    // The second press has already gone through select_by_person as a click, so LBN_DBLCLK comes
    // after the item under the pointer is the caret.
    if (double_click && (style_of(hwnd) & LBS_NOTIFY) && !s.combo) notify_parent(hwnd, LBN_DBLCLK);
}

Lresult ListBoxClass::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    ListState& s = states_[hwnd];
    switch (msg) {
        case WM_CREATE: {
            // Without LBS_NOINTEGRALHEIGHT the list shrinks to a whole number of items.
            if (style_of(hwnd) & LBS_NOINTEGRALHEIGHT) return 0;
            const int h = item_height(hwnd), client = w.get_client_rect(hwnd).height();
            if (client > h && client % h) {
                const Rect r = w.get_window_rect(hwnd);
                // Takes the remainder off the window's height, which leaves the borders as they
                // are. A client of 100 with items of 13 loses 9 and shows exactly 7. A list no
                // higher than one item is not changed.
                w.set_window_pos(hwnd, 0, 0, 0, r.width(), r.height() - client % h,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            s.focused = msg == WM_SETFOCUS;
            w.invalidate_rect(hwnd, nullptr, false);
            if ((style_of(hwnd) & LBS_NOTIFY) && !s.combo)
                notify_parent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            mouse_down(hwnd, s, wp, x_of(lp), y_of(lp), msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            if (s.scroll_held == static_cast<int>(SB_THUMBTRACK)) {
                const Layout l = layout(hwnd, s);
                const Rect& bar = s.scroll_vertical ? l.vbar : l.hbar;
                const ScrollState state = s.scroll_vertical
                                              ? ScrollState{0, static_cast<int>(s.items.size()) - 1,
                                                            visible_count(hwnd, s), s.top, s.top}
                                              : ScrollState{0, s.extent - 1, l.items.width(), s.left, s.left};
                const int edge = (s.scroll_vertical ? y_of(lp) : x_of(lp)) - s.thumb_grab;
                scroll(hwnd, s, s.scroll_vertical, SB_THUMBTRACK,
                       scroll_pos_at(bar, s.scroll_vertical, state, edge));
            }
            return 0;
        case WM_LBUTTONUP:
            // Letting go of a bar ends here, so in a combo box's list a thumb drag that finishes
            // over an item does not choose it.
            if (s.scroll_held >= 0) {
                s.scroll_held = -1;
                w.release_capture();
                w.invalidate_rect(hwnd, nullptr, false);
                return 0;
            }
            // A list serving a combo box chooses at the release, not at the press. The index means
            // nothing for a point outside the items, hence the contains test beside it.
            if (s.combo) {
                const Layout l = layout(hwnd, s);
                const int index = s.top + y_of(lp) / item_height(hwnd);
                if (contains(l.items, x_of(lp), y_of(lp)) && index < static_cast<int>(s.items.size())) {
                    all_.combo_box.list_chose(s.combo, index);
                }
            }
            return 0;
        case WM_KEYDOWN: {
            if (s.items.empty()) return 0;
            const int page = visible_count(hwnd, s);
            int to = -1;
            switch (wp) {
                case VK_UP:
                    // With no caret yet, at -1, both Up and Down arrive at item 0.
                    to = std::max(0, s.caret - 1);
                    break;
                case VK_DOWN:
                    to = s.caret + 1;
                    break;
                case VK_PRIOR:
                    // Paging moves one less than a page, so one item stays in view for
                    // orientation: with 6 rows and the caret at 10, Page Up goes to 5 and Page
                    // Down to 15.
                    to = std::max(0, s.caret - page + 1);
                    break;
                case VK_NEXT:
                    to = std::max(0, s.caret) + page - 1;
                    break;
                case VK_HOME:
                    to = 0;
                    break;
                case VK_END:
                    to = static_cast<int>(s.items.size()) - 1;
                    break;
                case VK_SPACE:
                    if ((style_of(hwnd) & LBS_MULTIPLESEL) && s.caret >= 0)
                        select_by_person(hwnd, s, s.caret, 0);
                    return 0;
                case VK_RETURN:
                    if (s.combo) all_.combo_box.list_chose(s.combo, s.caret);
                    return 0;
                case VK_ESCAPE:
                    // The -1 tells the combo box that the list was left without a choice.
                    if (s.combo) all_.combo_box.list_chose(s.combo, -1);
                    return 0;
                default:
                    return 0;
            }
            // Down and Page Down may have gone past the end and are brought back here.
            to = std::min(to, static_cast<int>(s.items.size()) - 1);
            // With LBS_MULTIPLESEL the keys move the caret alone, and Space toggles the item under
            // it. In the other lists a move selects as a click would, with Shift extending the
            // range under LBS_EXTENDEDSEL.
            if (style_of(hwnd) & LBS_MULTIPLESEL)
                move_caret(hwnd, s, to);
            else
                select_by_person(hwnd, s, to, w.get_key_state(VK_SHIFT) < 0 ? MK_SHIFT : 0);
            return 0;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
            // The low word is the scroll code and the high word the thumb position, read as signed
            // 16 bits, so a position sent this way cannot exceed 32767.
            scroll(hwnd, s, msg == WM_VSCROLL, static_cast<int>(wp & 0xFFFF), static_cast<int16_t>(wp >> 16));
            return 0;
        default:
            return message(hwnd, s, msg, wp, lp);
    }
}

void ListBoxClass::paint(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    const ListState s = states_[hwnd];
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Layout l = layout(hwnd, s);
    const bool enabled = w.is_window_enabled(hwnd);
    const Hbrush back = control_colours(hwnd, WM_CTLCOLORLISTBOX, hdc, COLOR_WINDOW);
    // Setting a colour returns the one before it, so this pair of calls reads the text colour that
    // control_colours left in the DC and puts it back. Unselected rows are drawn in it.
    const COLORREF ink = gdi.set_text_color(hdc, 0);
    gdi.set_text_color(hdc, ink);
    gdi.fill_rect(hdc, l.items, back);
    const Hgdiobj old_font = gdi.select_object(hdc, all_.fonts.font(hwnd));
    gdi.set_bk_mode(hdc, TRANSPARENT);
    const int h = item_height(hwnd);
    const bool many = multiple_selection(hwnd);
    // Keeps a half-visible last row and long texts from running over the scroll bars.
    gdi.intersect_clip_rect(hdc, l.items.left, l.items.top, l.items.right, l.items.bottom);
    for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
        const Rect r{0, (i - s.top) * h, l.items.right, (i - s.top + 1) * h};
        // A row that is partly in view is still drawn; the loop ends at the first one wholly below
        // the items area.
        if (r.top >= l.items.bottom) break;
        // Multiple selection goes by the flags of the items, single selection by the caret.
        const bool selected = many ? s.items[static_cast<size_t>(i)].selected : i == s.caret;
        if (selected) gdi.fill_rect(hdc, r, gdi.get_sys_color_brush(COLOR_HIGHLIGHT));
        gdi.set_text_color(hdc, selected ? get_sys_color(COLOR_HIGHLIGHTTEXT) : ink);
        // The text alone moves with the horizontal scroll, while the highlight in r spans the full
        // width. The right edge is pushed out by the extent so that scrolled text has room to be
        // drawn.
        Rect text{r.left + kTextInset - s.left, r.top, r.right + s.extent, r.bottom};
        gdi.draw_text(hdc, s.items[static_cast<size_t>(i)].text, &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (s.focused && i == s.caret) gdi.draw_focus_rect(hdc, r);
    }
    // Lifts the clip, as the bars and the corner lie outside the items area.
    gdi.select_clip_rgn(hdc, 0);
    // The held part is passed to the bar that was pressed, and the other bar gets -1.
    const int held = s.scroll_held;
    if (l.vbar.width() > 0)
        draw_scroll_bar(hdc, l.vbar, true,
                        {0, static_cast<int>(s.items.size()) - 1, visible_count(hwnd, s), s.top, s.top},
                        s.scroll_vertical ? held : -1, enabled);
    if (l.hbar.width() > 0)
        draw_scroll_bar(hdc, l.hbar, false, {0, s.extent - 1, l.items.width(), s.left, s.left},
                        s.scroll_vertical ? -1 : held, enabled);
    // Where both bars show, neither covers the square between their ends, so it is filled here.
    if (l.vbar.width() > 0 && l.hbar.width() > 0)
        gdi.fill_rect(hdc, {l.vbar.left, l.hbar.top, l.vbar.right, l.hbar.bottom},
                      gdi.get_sys_color_brush(COLOR_BTNFACE));
    // The old font goes back into the DC before end_paint gives the DC up.
    gdi.select_object(hdc, old_font);
    w.end_paint(hwnd, ps);
}

}  // namespace orvix
