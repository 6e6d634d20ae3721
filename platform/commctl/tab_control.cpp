/*
 * Runs tab controls: proc() finds the record kept for the window a message is for, then answers
 * from it or changes it. Clicks, arrow keys and TCM_SETCURFOCUS go through choose(), which lets
 * the parent refuse, while inserting, deleting and TCM_SETCURSEL set the selection directly.
 * tab_rect() is the one source of tab layout, so hit testing, painting and TCM_GETITEMRECT agree.
 * A change only invalidates the window; paint() later draws from the record.
 */
#include "platform/commctl/tab_control.h"

#include <algorithm>

#include "platform/commctl/control_support.h"
#include "platform/commctl/image_list.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

// Both the bottom of the tab row and the top of the page, so tab_rect(), paint() and
// TCM_ADJUSTRECT must all use it.
constexpr int kTabHeight = 20;
// The total for both sides of a label: the text is centred, so about 6 pixels fall on each side.
constexpr int kTabPadding = 12;
constexpr int kPageMargin = 4;

}  // namespace

// Adds up widths from the first tab, because a tab's left edge depends on all those before it.
// With labels 30 and 40 pixels wide and no images, tab 0 spans 2 to 44 and tab 1 spans 44 to 96.
// The index must be below the number of tabs.
Rect TabControl::tab_rect(const Tabs& t, int index) const {
    int x = 2;
    int image_width = 0;
    image_lists().image_size(t.images, &image_width, nullptr);
    for (int i = 0; i <= index; ++i) {
        const Tab& tab = t.tabs[static_cast<size_t>(i)];
        // Room for an image is added only when the tab names one and a list is set, so setting a
        // list can move the tabs that follow.
        const int w =
            measure_text(t.font, tab.text) + kTabPadding + (tab.image >= 0 && t.images ? image_width + 3 : 0);
        if (i == index) return Rect{x, 2, x + w, kTabHeight};
        x += w;
    }
    return Rect{};
}

// Returns the first tab holding the point, or -1 on the bare strip beside the tabs and on the page
// below.
int TabControl::hit_test(const Tabs& t, Point p) const {
    for (int i = 0; i < static_cast<int>(t.tabs.size()); ++i)
        if (rect_contains(tab_rect(t, i), p)) return i;
    return -1;
}

// Asks, changes, then tells. The new index is stored before TCN_SELCHANGE goes out, so a parent
// that sends TCM_GETCURSEL while handling it gets the new tab. Choosing the current tab again
// returns false and notifies nobody.
bool TabControl::choose(Hwnd hwnd, Tabs& t, int index) {
    if (index < 0 || index >= static_cast<int>(t.tabs.size()) || index == t.current) return false;
    if (send_wm_notify(hwnd, TCN_SELCHANGING) != 0) return false;
    t.current = index;
    t.focus = index;
    sys().windows().invalidate_rect(hwnd, nullptr, false);
    send_wm_notify(hwnd, TCN_SELCHANGE);
    return true;
}

Lresult TabControl::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    // State is made by the first message and goes with WM_DESTROY, the last one a window gets.
    auto found = controls_.try_emplace(hwnd).first;
    // std::map keeps its entries in place when others are added, so this reference stays valid
    // while other tab controls get their state.
    Tabs& t = found->second;
    const int count = static_cast<int>(t.tabs.size());
    // Read as signed, so that an index of -1 stays negative and fails the range checks below.
    const int index = static_cast<int>(static_cast<intptr_t>(wp));
    switch (msg) {
        case WM_DESTROY:
            // This ends the life of what t refers to, so nothing after it may touch t.
            controls_.erase(found);
            return win.def_window_proc(hwnd, msg, wp, lp);
        case WM_SETFONT:
            t.font = wp;
            return 0;
        case WM_GETFONT:
            return static_cast<Lresult>(t.font);
        case WM_GETDLGCODE:
            // Without this answer the dialog manager would use the arrow keys to move between
            // controls, and WM_KEYDOWN would not get them.
            return DLGC_WANTARROWS;
        case WM_PAINT:
            paint(hwnd, t);
            return 0;
        case WM_ERASEBKGND:
            // Reported as erased because paint() fills the whole client area itself.
            return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            t.focused = msg == WM_SETFOCUS;
            win.invalidate_rect(hwnd, nullptr, false);
            return 0;
        case WM_LBUTTONDOWN: {
            const int hit = hit_test(t, point_of(lp));
            // A press outside the tabs leaves both the focus and the selection alone.
            if (hit >= 0) {
                win.set_focus(hwnd);
                choose(hwnd, t, hit);
            }
            return 0;
        }
        case WM_LBUTTONUP:
            send_wm_notify(hwnd, NM_CLICK);
            return 0;
        case WM_RBUTTONUP:
            send_wm_notify(hwnd, NM_RCLICK);
            return 0;
        case WM_KEYDOWN: {
            // The keys stop at the ends and do not wrap. With nothing selected (-1), left does
            // nothing and right picks tab 0.
            if (wp == VK_LEFT && t.current > 0) choose(hwnd, t, t.current - 1);
            if (wp == VK_RIGHT && t.current + 1 < count) choose(hwnd, t, t.current + 1);
            return 0;
        }
        case TCM_INSERTITEM: {
            const auto* in = reinterpret_cast<const TCITEM*>(lp);
            if (!in || index < 0) return -1;
            // An index past the end appends: 9 in a control of 3 tabs becomes 3.
            const int at = std::min(index, count);
            Tab tab;
            if (in->mask & TCIF_TEXT) tab.text = text_of(in->pszText);
            if (in->mask & TCIF_IMAGE) tab.image = in->iImage;
            if (in->mask & TCIF_PARAM) tab.param = in->lParam;
            t.tabs.insert(t.tabs.begin() + at, tab);
            // Keeps the same tab selected when one goes in at or before it: current 1 becomes 2
            // after an insert at 0. If nothing was selected, tab 0 becomes current, without a
            // notification.
            if (t.current >= at) ++t.current;
            if (t.current < 0) t.current = 0;
            t.focus = t.current;
            win.invalidate_rect(hwnd, nullptr, false);
            return at;
        }
        case TCM_DELETEITEM:
            if (index < 0 || index >= count) return 0;
            t.tabs.erase(t.tabs.begin() + index);
            // Removing the selected tab leaves none selected instead of moving to a neighbour.
            // Removing an earlier one slides the index down: current 2 becomes 1 once tab 0 is
            // gone.
            if (t.current == index)
                t.current = -1;
            else if (t.current > index)
                --t.current;
            t.focus = t.current;
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        case TCM_DELETEALLITEMS:
            t.tabs.clear();
            t.current = t.focus = -1;
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        case TCM_GETITEMCOUNT:
            return count;
        case TCM_GETITEM:
        case TCM_SETITEM: {
            auto* item = reinterpret_cast<TCITEM*>(lp);
            if (!item || index < 0 || index >= count) return 0;
            Tab& tab = t.tabs[static_cast<size_t>(index)];
            if (msg == TCM_GETITEM) {
                if (item->mask & TCIF_TEXT) copy_text(tab.text, item->pszText, item->cchTextMax);
                if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
                if (item->mask & TCIF_PARAM) item->lParam = tab.param;
                if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
                return 1;
            }
            if (item->mask & TCIF_TEXT) tab.text = text_of(item->pszText);
            if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
            if (item->mask & TCIF_PARAM) tab.param = item->lParam;
            // Bits outside dwStateMask keep their value: state 5 with mask 3 and new bits 2
            // becomes 6.
            if (item->mask & TCIF_STATE)
                tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        }
        case TCM_GETCURSEL:
            return t.current;
        case TCM_SETCURSEL: {
            if (index < 0 || index >= count) return -1;
            const int old = t.current;
            t.current = t.focus = index;
            win.invalidate_rect(hwnd, nullptr, false);
            return old;
        }
        case TCM_GETCURFOCUS:
            return t.focus;
        case TCM_SETCURFOCUS:
            if (index < 0 || index >= count) return 0;
            // Unlike TCM_SETCURSEL, this asks the parent, and the caller gets 0 whether or not the
            // tab changed.
            choose(hwnd, t, index);
            return 0;
        case TCM_GETITEMRECT: {
            auto* r = reinterpret_cast<Rect*>(lp);
            if (!r || index < 0 || index >= count) return 0;
            *r = tab_rect(t, index);
            return 1;
        }
        case TCM_HITTEST: {
            auto* info = reinterpret_cast<TCHITTESTINFO*>(lp);
            if (!info) return -1;
            const int hit = hit_test(t, info->pt);
            info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
            return hit;
        }
        case TCM_ADJUSTRECT: {
            // wParam TRUE: from a page's rectangle to the control's; FALSE: the other way round.
            auto* r = reinterpret_cast<Rect*>(lp);
            if (!r) return 0;
            // The sign makes the two directions exact opposites. With wParam 0 the rectangle 0, 0,
            // 200, 100 shrinks to the page 4, 24, 196, 96, and with wParam 1 that page grows back
            // to the first.
            const int sign = wp ? -1 : 1;
            r->left += sign * kPageMargin;
            r->right -= sign * kPageMargin;
            r->top += sign * (kTabHeight + kPageMargin);
            r->bottom -= sign * kPageMargin;
            return 0;
        }
        case TCM_GETIMAGELIST:
            return static_cast<Lresult>(t.images);
        case TCM_SETIMAGELIST: {
            const Himagelist old = t.images;
            t.images = static_cast<Himagelist>(lp);
            win.invalidate_rect(hwnd, nullptr, false);
            return static_cast<Lresult>(old);
        }
        default:
            return win.def_window_proc(hwnd, msg, wp, lp);
    }
}

void TabControl::paint(Hwnd hwnd, Tabs& t) {
    Painter p(hwnd, t.font);
    if (!p.ok() || !can_paint()) return;
    const Rect c = sys().windows().get_client_rect(hwnd);
    p.fill(c, COLOR_BTNFACE);
    const Rect page{0, kTabHeight, c.right, c.bottom};
    // The page is drawn before the tabs, so that the selected tab can cover part of its top edge.
    p.edge(page, EDGE_RAISED, BF_RECT);
    const bool enabled = sys().windows().is_window_enabled(hwnd);
    int image_width = 0, image_height = 0;
    image_lists().image_size(t.images, &image_width, &image_height);
    for (int i = 0; i < static_cast<int>(t.tabs.size()); ++i) {
        Rect r = tab_rect(t, i);
        const bool selected = i == t.current;
        // The selected tab grows by 2 pixels each way, so its bottom reaches 22 while the page
        // starts at 20. Filling it wipes out that stretch of the page's edge, and with no
        // BF_BOTTOM below, the two look joined.
        if (selected) r = Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
        p.fill(r, COLOR_BTNFACE);
        p.edge(r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        Rect text = r;
        const Tab& tab = t.tabs[static_cast<size_t>(i)];
        if (tab.image >= 0 && t.images) {
            image_lists().draw(t.images, tab.image, p.hdc(), r.left + 6,
                               (r.top + r.bottom - image_height) / 2, ILD_TRANSPARENT);
            // Centres the label in the space beside the image, using the same allowance that
            // tab_rect() added to the width.
            text.left += image_width + 3;
        }
        p.text(tab.text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
               enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        if (selected && t.focused) {
            Rect focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 2};
            sys().gdi().draw_focus_rect(p.hdc(), focus);
        }
    }
}

}  // namespace orvix
