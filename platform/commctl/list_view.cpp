/*
 * Runs list view windows: one proc serves them all through a map from window to state. Geometry is
 * worked out afresh from the client size, style, columns and image list, so hit testing and
 * LVM_GETITEMRECT use the same rectangles. Mouse, keyboard and program requests to select or focus
 * an item meet in set_state, which asks the parent before a change and tells it afterwards.
 * Deletions go through remove, which notifies the parent while the item still exists. A parent may
 * send messages back during a notification, so list contents can change across any send.
 */
#include "platform/commctl/list_view.h"

#include <algorithm>

#include "platform/commctl/control_support.h"
#include "platform/commctl/image_list.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

constexpr int kHeaderHeight = 18;
// The row width outside report view, and there also the answer to LVM_GETCOLUMNWIDTH.
constexpr int kListColumnWidth = 120;

}  // namespace

bool ListView::report(Hwnd hwnd) const {
    // The view type is a multi-bit value inside the style, so it is masked out and compared whole
    // rather than tested as a flag.
    return (window_style(hwnd) & LVS_TYPEMASK) == LVS_REPORT;
}

// Rows, paging and the scroll bar all start below this height, so it must be 0 whenever no header
// is shown.
int ListView::header_height(Hwnd hwnd) const {
    return report(hwnd) && !(window_style(hwnd) & LVS_NOCOLUMNHEADER) ? kHeaderHeight : 0;
}

int ListView::row_height(const List& l) const {
    // Stays 0 when there is no image list, which gives the minimum row of 16. Images 16 high make
    // rows of 17, leaving a pixel between them.
    int cy = 0;
    image_lists().image_size(l.small, nullptr, &cy);
    return std::max(16, cy + 1);
}

int ListView::page(Hwnd hwnd, const List& l) const {
    const Rect c = sys().windows().get_client_rect(hwnd);
    // Counts whole rows only: 218 pixels with a header of 18 and rows of 16 give 200 / 16 = 12. At
    // least 1, so that paging still moves in a tiny window.
    return std::max(1, (c.height() - header_height(hwnd)) / row_height(l));
}

bool ListView::overflows(Hwnd hwnd, const List& l) const {
    return static_cast<int>(l.items.size()) > page(hwnd, l);
}

Rect ListView::item_rect(Hwnd hwnd, const List& l, int index, int part) const {
    const Rect c = sys().windows().get_client_rect(hwnd);
    // Rows are placed relative to the top one: with top 5, a header of 18 and rows of 17, item 7
    // starts at 18 + 2 * 17 = 52. Items above the top get a smaller y than the header's end, which
    // is valid but out of view.
    const int y = header_height(hwnd) + (index - l.top) * row_height(l);
    int width = kListColumnWidth;
    if (report(hwnd)) {
        width = 0;
        for (const auto& col : l.columns) width += col.width;
    } else {
        // Outside report view the row gives way to the scroll bar, so that the two don't overlap
        // in a narrow window.
        width = std::min(kListColumnWidth, c.width() - (overflows(hwnd, l) ? kScrollBarWidth : 0));
    }
    int cx = 0;
    const bool images = image_lists().image_size(l.small, &cx, nullptr);
    const Rect bounds{0, y, width, y + row_height(l)};
    const Rect icon{2, y, 2 + (images ? cx : 0), bounds.bottom};
    if (part == LVIR_ICON) return icon;
    // In report view the icon and label share the first column, so the label ends where that
    // column does.
    const int first = report(hwnd) && !l.columns.empty() ? l.columns.front().width : width;
    // An icon 16 wide covers 2 to 18 and the label starts at 20. Without images the icon is empty
    // and the label starts at 4.
    const Rect label{icon.right + 2, y, first, bounds.bottom};
    if (part == LVIR_LABEL) return label;
    if (part == LVIR_SELECTBOUNDS) return Rect{icon.left, y, label.right, bounds.bottom};
    return bounds;
}

int ListView::hit_test(Hwnd hwnd, const List& l, Point p, uint32_t* flags) const {
    *flags = LVHT_NOWHERE;
    // Checked first because the division below rounds towards zero and would turn a point just
    // above the rows into the top row.
    if (p.y < header_height(hwnd)) return -1;
    // With top 5, a header of 18 and rows of 17, y = 60 gives 5 + 42 / 17 = 7.
    const int index = l.top + (p.y - header_height(hwnd)) / row_height(l);
    if (index < 0 || index >= static_cast<int>(l.items.size())) return -1;
    // Without full-row select, a click beyond the first column in report view hits nothing,
    // although it is level with an item.
    const bool full_row = l.ex_style & LVS_EX_FULLROWSELECT;
    if (rect_contains(item_rect(hwnd, l, index, LVIR_ICON), p))
        *flags = LVHT_ONITEMICON;
    else if (rect_contains(item_rect(hwnd, l, index, LVIR_LABEL), p))
        *flags = LVHT_ONITEMLABEL;
    else if (full_row && rect_contains(item_rect(hwnd, l, index, LVIR_BOUNDS), p))
        *flags = LVHT_ONITEMLABEL;
    return *flags == LVHT_NOWHERE ? -1 : index;
}

bool ListView::set_state(Hwnd hwnd, List& l, int index, uint32_t state, uint32_t mask) {
    if (index < 0 || index >= static_cast<int>(l.items.size())) return false;
    Item& item = l.items[static_cast<size_t>(index)];
    // Only bits in the mask change: state 3 with mask 2 and new state 0 becomes 1.
    const uint32_t next = (item.state & ~mask) | (state & mask);
    // Nothing to change counts as success and sends no notification, so repeating a request is
    // silent.
    if (next == item.state) return true;
    NMLISTVIEW nm;
    nm.iItem = index;
    nm.uOldState = item.state;
    nm.uNewState = next;
    nm.uChanged = LVIF_STATE;
    nm.lParam = item.param;
    // Any answer but 0 refuses the change, and the item keeps its state.
    if (send_wm_notify(hwnd, LVN_ITEMCHANGING, &nm.hdr) != 0) return false;
    // The parent may have deleted items while it handled the message. For the same reason the code
    // from here on indexes the item afresh instead of using the earlier reference.
    if (index >= static_cast<int>(l.items.size())) return false;
    // One item has the focus.
    if (next & LVIS_FOCUSED)
        for (size_t i = 0; i < l.items.size(); ++i)
            if (static_cast<int>(i) != index && (l.items[i].state & LVIS_FOCUSED))
                set_state(hwnd, l, static_cast<int>(i), 0, LVIS_FOCUSED);
    // A single-selection list drops the other selections first, each with its own notifications.
    // Those calls only clear a bit, so they don't recurse any further.
    if ((next & LVIS_SELECTED) && (window_style(hwnd) & LVS_SINGLESEL))
        for (size_t i = 0; i < l.items.size(); ++i)
            if (static_cast<int>(i) != index && (l.items[i].state & LVIS_SELECTED))
                set_state(hwnd, l, static_cast<int>(i), 0, LVIS_SELECTED);
    // Stored before LVN_ITEMCHANGED goes out, so a parent that asks for the state in its handler
    // gets the new one.
    l.items[static_cast<size_t>(index)].state = next;
    send_wm_notify(hwnd, LVN_ITEMCHANGED, &nm.hdr);
    sys().windows().invalidate_rect(hwnd, nullptr, false);
    return true;
}

void ListView::select_only(Hwnd hwnd, List& l, int index) {
    for (size_t i = 0; i < l.items.size(); ++i)
        if (static_cast<int>(i) != index && (l.items[i].state & LVIS_SELECTED))
            set_state(hwnd, l, static_cast<int>(i), 0, LVIS_SELECTED);
    // The focus needs no clearing beforehand, as set_state takes it from its former holder.
    set_state(hwnd, l, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ensure_visible(hwnd, l, index);
}

void ListView::ensure_visible(Hwnd hwnd, List& l, int index) {
    if (index < 0 || index >= static_cast<int>(l.items.size())) return;
    // Scrolls no further than needed: with a page of 10 and top 0, item 12 moves the top to 3,
    // which makes it the last whole row.
    if (index < l.top)
        l.top = index;
    else if (index >= l.top + page(hwnd, l))
        l.top = index - page(hwnd, l) + 1;
    sys().windows().invalidate_rect(hwnd, nullptr, false);
}

// The index must be valid; callers check it.
void ListView::remove(Hwnd hwnd, List& l, int index) {
    NMLISTVIEW nm;
    nm.iItem = index;
    nm.lParam = l.items[static_cast<size_t>(index)].param;
    // Sent before the erase, while the item can still be queried, and with its lParam so the
    // parent can release what belongs to it.
    send_wm_notify(hwnd, LVN_DELETEITEM, &nm.hdr);
    l.items.erase(l.items.begin() + index);
    // Fewer items may leave the top too far down: 20 items with a page of 10 allow a top of 10,
    // but 19 allow only 9.
    l.top = std::clamp(l.top, 0, std::max(0, static_cast<int>(l.items.size()) - page(hwnd, l)));
    sys().windows().invalidate_rect(hwnd, nullptr, false);
}

void ListView::key_down(Hwnd hwnd, List& l, uint8_t vk) {
    NMLVKEYDOWN nm;
    nm.wVKey = vk;
    // The parent hears of each key, even in an empty list or when the key moves nothing.
    send_wm_notify(hwnd, LVN_KEYDOWN, &nm.hdr);
    if (l.items.empty()) return;
    // With no focused item this stays -1, so the down arrow lands on item 0.
    int focus = -1;
    for (size_t i = 0; i < l.items.size(); ++i)
        if (l.items[i].state & LVIS_FOCUSED) focus = static_cast<int>(i);
    const int last = static_cast<int>(l.items.size()) - 1;
    int to = focus;
    switch (vk) {
        case VK_UP:
            to = focus - 1;
            break;
        case VK_DOWN:
            to = focus + 1;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = last;
            break;
        case VK_PRIOR:
            to = focus - page(hwnd, l);
            break;
        case VK_NEXT:
            to = focus + page(hwnd, l);
            break;
        // Other keys must not reach select_only, which would reduce a multiple selection to one
        // item.
        default:
            return;
    }
    // Steps past either end stop there: page up from item 3 with a page of 10 gives -7, which
    // becomes 0.
    select_only(hwnd, l, std::clamp(to, 0, last));
}

Lresult ListView::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    // State is made by the first message and goes with WM_DESTROY, the last one a window gets.
    auto found = lists_.try_emplace(hwnd).first;
    List& l = found->second;
    // Taken before the message acts, so it doesn't include an item inserted or removed below.
    const int count = static_cast<int>(l.items.size());
    switch (msg) {
        case WM_DESTROY:
            while (!l.items.empty()) remove(hwnd, l, static_cast<int>(l.items.size()) - 1);
            // This ends the life of l, so nothing may use it afterwards.
            lists_.erase(hwnd);
            return 0;
        case WM_SETFONT:
            l.font = wp;
            return 0;
        case WM_GETFONT:
            return static_cast<Lresult>(l.font);
        case WM_GETDLGCODE:
            // Asks a dialog to hand over the arrow keys instead of moving the focus between
            // controls with them.
            return DLGC_WANTARROWS;
        case WM_PAINT:
            paint(hwnd, l);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, so the default fill doesn't run before WM_PAINT.
            return 1;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            l.focused = msg == WM_SETFOCUS;
            win.invalidate_rect(hwnd, nullptr, false);
            send_wm_notify(hwnd, l.focused ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            win.set_focus(hwnd);
            const Point p = point_of(lp);
            const Rect c = win.get_client_rect(hwnd);
            const Rect bar{c.right - kScrollBarWidth, header_height(hwnd), c.right, c.bottom};
            if (overflows(hwnd, l) && rect_contains(bar, p)) {
                // The upper limit is positive because the list overflows. With 30 items, a page of
                // 10 and top 15, a click low in the trough asks for 25 and gets 20.
                l.top = std::clamp(l.top + vscroll_delta(bar, p, page(hwnd, l)), 0, count - page(hwnd, l));
                win.invalidate_rect(hwnd, nullptr, false);
                return 0;
            }
            uint32_t flags = 0;
            const int index = hit_test(hwnd, l, p, &flags);
            // A click on no item clears the selection but leaves the focus. The exception is a
            // right click in a single-selection list, which keeps both.
            if (index >= 0)
                select_only(hwnd, l, index);
            else if (!(window_style(hwnd) & LVS_SINGLESEL) || msg == WM_LBUTTONDOWN)
                for (int i = 0; i < count; ++i) set_state(hwnd, l, i, 0, LVIS_SELECTED);
            // Sent after the selection has moved, so a parent opening a context menu finds the
            // clicked item selected.
            if (msg == WM_RBUTTONDOWN) send_wm_notify(hwnd, NM_RCLICK);
            return 0;
        }
        case WM_LBUTTONUP:
            send_wm_notify(hwnd, NM_CLICK);
            return 0;
        case WM_LBUTTONDBLCLK:
            send_wm_notify(hwnd, NM_DBLCLK);
            return 0;
        case WM_KEYDOWN:
            key_down(hwnd, l, static_cast<uint8_t>(wp));
            return 0;
        case LVM_INSERTCOLUMN: {
            const auto* col = reinterpret_cast<const LVCOLUMN*>(lp);
            if (!col) return -1;
            // A position past the end appends, and the position really used is returned.
            const int at = std::clamp(static_cast<int>(wp), 0, static_cast<int>(l.columns.size()));
            Column c;
            if (col->mask & LVCF_TEXT) c.text = text_of(col->pszText);
            if (col->mask & LVCF_WIDTH) c.width = col->cx;
            if (col->mask & LVCF_FMT) c.fmt = col->fmt;
            l.columns.insert(l.columns.begin() + at, c);
            win.invalidate_rect(hwnd, nullptr, false);
            return at;
        }
        case LVM_SETCOLUMN:
        case LVM_GETCOLUMN: {
            auto* col = reinterpret_cast<LVCOLUMN*>(lp);
            // wp is unsigned, so a negative index turns into a huge one and fails the same test.
            if (!col || wp >= l.columns.size()) return 0;
            Column& c = l.columns[wp];
            if (msg == LVM_GETCOLUMN) {
                if (col->mask & LVCF_TEXT) copy_text(c.text, col->pszText, col->cchTextMax);
                if (col->mask & LVCF_WIDTH) col->cx = c.width;
                if (col->mask & LVCF_FMT) col->fmt = c.fmt;
                if (col->mask & LVCF_SUBITEM) col->iSubItem = static_cast<int>(wp);
                return 1;
            }
            if (col->mask & LVCF_TEXT) c.text = text_of(col->pszText);
            if (col->mask & LVCF_WIDTH) c.width = col->cx;
            if (col->mask & LVCF_FMT) c.fmt = col->fmt;
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        }
        case LVM_GETCOLUMNWIDTH:
            if (!report(hwnd)) return kListColumnWidth;
            return wp < l.columns.size() ? l.columns[wp].width : 0;
        case LVM_SETCOLUMNWIDTH:
            if (wp >= l.columns.size()) return 0;
            l.columns[wp].width = low_word(static_cast<uintptr_t>(lp));
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        case LVM_DELETECOLUMN:
            if (wp >= l.columns.size()) return 0;
            l.columns.erase(l.columns.begin() + static_cast<long>(wp));
            // Texts are indexed by column: deleting column 2 drops texts[2] and moves texts[3]
            // into its place. Items with fewer texts have nothing to drop, and texts[0], the
            // item's label, is kept.
            for (auto& item : l.items)
                if (wp > 0 && wp < item.texts.size())
                    item.texts.erase(item.texts.begin() + static_cast<long>(wp));
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        case LVM_INSERTITEM: {
            const auto* in = reinterpret_cast<const LVITEM*>(lp);
            if (!in || in->iSubItem != 0) return -1;
            // An index beyond the end appends: 1000 in a list of 5 becomes 5, and that is the
            // value returned.
            const int at = std::clamp(in->iItem, 0, count);
            Item item;
            item.texts.push_back((in->mask & LVIF_TEXT) ? text_of(in->pszText) : std::string());
            if (in->mask & LVIF_IMAGE) item.image = in->iImage;
            if (in->mask & LVIF_PARAM) item.param = in->lParam;
            l.items.insert(l.items.begin() + at, item);
            // Applied after the insertion and through set_state, so the parent is notified and a
            // focus passes over from its former holder.
            if (in->mask & LVIF_STATE) set_state(hwnd, l, at, in->state, in->stateMask);
            win.invalidate_rect(hwnd, nullptr, false);
            return at;
        }
        case LVM_SETITEM:
        case LVM_SETITEMTEXT: {
            const auto* in = reinterpret_cast<const LVITEM*>(lp);
            const int index = msg == LVM_SETITEM ? (in ? in->iItem : -1) : static_cast<int>(wp);
            if (!in || index < 0 || index >= count || in->iSubItem < 0) return 0;
            Item& item = l.items[static_cast<size_t>(index)];
            // LVM_SETITEMTEXT means the text by itself, so its mask isn't looked at.
            if (msg == LVM_SETITEMTEXT || (in->mask & LVIF_TEXT)) {
                // Texts grow on demand: setting subitem 3 of an item with one text makes four,
                // with 1 and 2 empty.
                if (item.texts.size() <= static_cast<size_t>(in->iSubItem))
                    item.texts.resize(static_cast<size_t>(in->iSubItem) + 1);
                item.texts[static_cast<size_t>(in->iSubItem)] = text_of(in->pszText);
            }
            // Image, lParam and state belong to the item as a whole, so a request for a subitem
            // leaves them alone.
            if (msg == LVM_SETITEM && in->iSubItem == 0) {
                if (in->mask & LVIF_IMAGE) item.image = in->iImage;
                if (in->mask & LVIF_PARAM) item.param = in->lParam;
                if (in->mask & LVIF_STATE) set_state(hwnd, l, index, in->state, in->stateMask);
            }
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        }
        case LVM_GETITEM:
        case LVM_GETITEMTEXT: {
            auto* out = reinterpret_cast<LVITEM*>(lp);
            const int index = msg == LVM_GETITEM ? (out ? out->iItem : -1) : static_cast<int>(wp);
            if (!out || index < 0 || index >= count || out->iSubItem < 0) return 0;
            const Item& item = l.items[static_cast<size_t>(index)];
            const size_t sub = static_cast<size_t>(out->iSubItem);
            // A subitem that was never set reads as empty text, not as a failure.
            const std::string text = sub < item.texts.size() ? item.texts[sub] : std::string();
            // This message answers with the number of characters copied, while LVM_GETITEM answers
            // 1.
            if (msg == LVM_GETITEMTEXT) return copy_text(text, out->pszText, out->cchTextMax);
            if (out->mask & LVIF_TEXT) copy_text(text, out->pszText, out->cchTextMax);
            if (out->mask & LVIF_IMAGE) out->iImage = item.image;
            if (out->mask & LVIF_PARAM) out->lParam = item.param;
            if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
            return 1;
        }
        case LVM_DELETEITEM:
            if (static_cast<int>(wp) < 0 || static_cast<int>(wp) >= count) return 0;
            remove(hwnd, l, static_cast<int>(wp));
            return 1;
        case LVM_DELETEALLITEMS:
            while (!l.items.empty()) remove(hwnd, l, static_cast<int>(l.items.size()) - 1);
            l.top = 0;
            return 1;
        case LVM_GETITEMCOUNT:
            return count;
        case LVM_SETITEMSTATE: {
            const auto* in = reinterpret_cast<const LVITEM*>(lp);
            if (!in) return 0;
            // An index of -1 addresses all items. The answer is then 1 even if the parent refused
            // some of the changes.
            if (static_cast<int>(wp) == -1) {
                for (int i = 0; i < count; ++i) set_state(hwnd, l, i, in->state, in->stateMask);
                return 1;
            }
            return set_state(hwnd, l, static_cast<int>(wp), in->state, in->stateMask);
        }
        case LVM_GETITEMSTATE:
            if (static_cast<int>(wp) < 0 || static_cast<int>(wp) >= count) return 0;
            return static_cast<Lresult>(l.items[wp].state & static_cast<uint32_t>(lp));
        case LVM_GETNEXTITEM: {
            // Only the selected and focused bits count. With neither asked for, each item matches
            // and the answer is simply the next index.
            const uint32_t want = static_cast<uint32_t>(lp) & (LVNI_SELECTED | LVNI_FOCUSED);
            // The search starts after wp, so -1 begins at item 0 and passing each answer back in
            // walks through all matches. An item must have all the wanted bits.
            for (int i = static_cast<int>(static_cast<intptr_t>(wp)) + 1; i < count; ++i)
                if ((l.items[static_cast<size_t>(i)].state & want) == want) return i;
            return -1;
        }
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(l.items.begin(), l.items.end(),
                                 [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
        case LVM_GETTOPINDEX:
            return l.top;
        case LVM_ENSUREVISIBLE:
            if (static_cast<int>(wp) < 0 || static_cast<int>(wp) >= count) return 0;
            ensure_visible(hwnd, l, static_cast<int>(wp));
            return 1;
        case LVM_SETIMAGELIST: {
            if (wp != static_cast<Wparam>(LVSIL_SMALL)) return 0;
            // The previous handle goes back to the caller; the control doesn't destroy it.
            const Himagelist old = l.small;
            l.small = static_cast<Himagelist>(lp);
            win.invalidate_rect(hwnd, nullptr, false);
            return static_cast<Lresult>(old);
        }
        case LVM_GETITEMRECT: {
            auto* r = reinterpret_cast<Rect*>(lp);
            // The caller names the wanted part in r->left, which is read before the rectangle
            // overwrites it.
            if (!r || static_cast<int>(wp) < 0 || static_cast<int>(wp) >= count) return 0;
            *r = item_rect(hwnd, l, static_cast<int>(wp), r->left);
            return 1;
        }
        case LVM_HITTEST: {
            auto* info = reinterpret_cast<LVHITTESTINFO*>(lp);
            if (!info) return -1;
            info->iItem = hit_test(hwnd, l, info->pt, &info->flags);
            info->iSubItem = 0;
            return info->iItem;
        }
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const uint32_t old = l.ex_style;
            // A mask of 0 replaces the whole style. Any other mask limits the change to its bits,
            // so LVS_EX_FULLROWSELECT as mask with a value of 0 clears just that one.
            const uint32_t mask = wp ? static_cast<uint32_t>(wp) : 0xFFFFFFFF;
            l.ex_style = (l.ex_style & ~mask) | (static_cast<uint32_t>(lp) & mask);
            win.invalidate_rect(hwnd, nullptr, false);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return l.ex_style;
        default:
            return win.def_window_proc(hwnd, msg, wp, lp);
    }
}

}  // namespace orvix
