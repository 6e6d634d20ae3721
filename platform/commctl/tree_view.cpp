/*
 * Keeps a tree control's items in a map by handle, with sibling order in vectors of handles, and
 * carries out the changes, moves and look-ups on them. Places on screen come from rows(), which
 * walks the open items afresh when called and is indexed from t.top, the first row shown. expand
 * and select ask the parent window before they change state and tell it afterwards. They also call
 * each other: a collapse can move the caret, and showing a new caret can open its ancestors.
 */
#include "platform/commctl/tree_view.h"

#include <strings.h>

#include <algorithm>

#include "platform/commctl/control_support.h"
#include "platform/commctl/image_list.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {}  // namespace

// An item given 1 for children counts before it has kids, so it gets a button and the parent can
// insert them at TVN_ITEMEXPANDING.
bool TreeView::has_children(const Item& item) const {
    return !item.kids.empty() || item.children == 1;
}

std::vector<Htreeitem>& TreeView::siblings(Tree& t, Htreeitem parent) {
    return parent == 0 ? t.roots : t.items.at(parent).kids;
}

Htreeitem TreeView::insert(Tree& t, const TVINSERTSTRUCT& ins) {
    const Htreeitem parent = (ins.hParent == TVI_ROOT) ? 0 : ins.hParent;
    if (parent && !t.items.count(parent)) return 0;
    Item item;
    const TVITEM& in = ins.item;
    if (in.mask & TVIF_TEXT) item.text = text_of(in.pszText);
    if (in.mask & TVIF_IMAGE) item.image = in.iImage;
    item.selected_image = (in.mask & TVIF_SELECTEDIMAGE) ? in.iSelectedImage : item.image;
    if (in.mask & TVIF_PARAM) item.param = in.lParam;
    if (in.mask & TVIF_CHILDREN) item.children = in.cChildren;
    // Keeps the bits covered by stateMask, less the selected bit: select sets that one together
    // with t.caret, and an insertion must not make a second selected item.
    if (in.mask & TVIF_STATE) item.state = in.state & in.stateMask & ~TVIS_SELECTED;
    item.parent = parent;
    auto& list = siblings(t, parent);
    auto at = list.end();
    if (ins.hInsertAfter == TVI_FIRST) {
        at = list.begin();
    } else if (ins.hInsertAfter == TVI_SORT) {
        // Stops at the first sibling whose text is greater, ignoring case, so equal texts keep
        // their order of insertion: "b" put into a, B, c lands between B and c. This relies on the
        // siblings being sorted already.
        at = std::find_if(list.begin(), list.end(), [&](Htreeitem s) {
            return strcasecmp(t.items.at(s).text.c_str(), item.text.c_str()) > 0;
        });
    } else if (ins.hInsertAfter != TVI_LAST) {
        auto after = std::find(list.begin(), list.end(), ins.hInsertAfter);
        if (after != list.end()) at = after + 1;
    }
    const Htreeitem h = t.next++;
    list.insert(at, h);
    t.items.emplace(h, std::move(item));
    return h;
}

// Deletes an item and what lies under it, deepest first. TVN_DELETEITEM goes out while the item's
// param can still be read.
void TreeView::remove(Hwnd hwnd, Tree& t, Htreeitem h) {
    auto it = t.items.find(h);
    if (it == t.items.end()) return;
    // A copy, because the calls below take their handles out of this item's own kids.
    const std::vector<Htreeitem> kids = it->second.kids;
    for (Htreeitem k : kids) remove(hwnd, t, k);
    NMTREEVIEW nm;
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = h;
    nm.itemOld.lParam = t.items.at(h).param;
    send_wm_notify(hwnd, TVN_DELETEITEM, &nm.hdr);
    auto& list = siblings(t, t.items.at(h).parent);
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
    t.items.erase(h);
    if (t.caret == h) t.caret = 0;
}

void TreeView::fill_item(const Tree& t, Htreeitem h, TVITEM* out) const {
    const Item& item = t.items.at(h);
    out->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out->hItem = h;
    out->state = item.state;
    out->stateMask = 0xFFFF;
    out->lParam = item.param;
}

// True means the item is now in the wanted state, or was already. False means an unknown handle,
// no children, another code or a refusal by the parent.
bool TreeView::expand(Hwnd hwnd, Tree& t, Htreeitem h, uint32_t code, uint32_t action) {
    auto it = t.items.find(h);
    if (it == t.items.end() || !has_children(it->second)) return false;
    const bool open = it->second.state & TVIS_EXPANDED;
    const bool want = code == TVE_TOGGLE ? !open : code == TVE_EXPAND;
    if (code != TVE_TOGGLE && code != TVE_EXPAND && code != TVE_COLLAPSE) return false;
    if (want == open) return true;
    NMTREEVIEW nm;
    nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
    fill_item(t, h, &nm.itemNew);
    if (send_wm_notify(hwnd, TVN_ITEMEXPANDING, &nm.hdr) != 0) return false;
    // The handler may have deleted the item or inserted kids under it, so it is fetched afresh
    // from here on.
    if (!t.items.count(h)) return false;
    Item& item = t.items.at(h);
    item.state = want ? (item.state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (item.state & ~TVIS_EXPANDED);
    // A collapsed caret moves to the item that hid it.
    for (Htreeitem c = t.caret; !want && c; c = t.items.at(c).parent) {
        if (t.items.at(c).parent == h) {
            // select opens the closed ancestors of h but not h itself, so it does not undo this
            // collapse.
            select(hwnd, t, h, action);
            break;
        }
    }
    fill_item(t, h, &nm.itemNew);
    send_wm_notify(hwnd, TVN_ITEMEXPANDED, &nm.hdr);
    // Passing the same top clamps it to the new number of rows, which a collapse may have cut
    // below it.
    scroll_to(hwnd, t, t.top);
    sys().windows().invalidate_rect(hwnd, nullptr, false);
    return true;
}

// Moves the caret to h, or to nothing when h is 0. Choosing the current caret again succeeds
// without a notification.
bool TreeView::select(Hwnd hwnd, Tree& t, Htreeitem h, uint32_t action) {
    if (h && !t.items.count(h)) return false;
    if (h == t.caret) return true;
    NMTREEVIEW nm;
    nm.action = action;
    if (t.caret) fill_item(t, t.caret, &nm.itemOld);
    if (h) fill_item(t, h, &nm.itemNew);
    if (send_wm_notify(hwnd, TVN_SELCHANGING, &nm.hdr) != 0) return false;
    if (t.caret && t.items.count(t.caret)) t.items.at(t.caret).state &= ~TVIS_SELECTED;
    t.caret = h;
    if (h) {
        t.items.at(h).state |= TVIS_SELECTED;
        fill_item(t, h, &nm.itemNew);
    }
    send_wm_notify(hwnd, TVN_SELCHANGED, &nm.hdr);
    if (h) ensure_visible(hwnd, t, h);
    sys().windows().invalidate_rect(hwnd, nullptr, false);
    return true;
}

// Lists the shown items top to bottom, with a stack in place of recursion. Siblings go on in
// reverse so that the first comes off first: with A open over A1 and A2, and B after it, the stack
// holds B, A, then B, A2, A1, giving A, A1, A2, B at levels 0, 1, 1, 0.
std::vector<TreeView::Row> TreeView::rows(const Tree& t) const {
    std::vector<Row> out;
    std::vector<Row> stack;
    for (auto it = t.roots.rbegin(); it != t.roots.rend(); ++it) stack.push_back({*it, 0});
    while (!stack.empty()) {
        const Row r = stack.back();
        stack.pop_back();
        out.push_back(r);
        const Item& item = t.items.at(r.item);
        if (item.state & TVIS_EXPANDED)
            for (auto it = item.kids.rbegin(); it != item.kids.rend(); ++it)
                stack.push_back({*it, r.level + 1});
    }
    return out;
}

int TreeView::row_height(const Tree& t) const {
    int cy = 0;
    image_lists().image_size(t.images, nullptr, &cy);
    return std::max(16, cy + 1);
}

// Whole rows that fit, at least 1 so that paging still moves in a tiny window: 100 pixels at 16 a
// row give 6.
int TreeView::page(Hwnd hwnd, const Tree& t) const {
    return std::max(1, sys().windows().get_client_rect(hwnd).height() / row_height(t));
}

bool TreeView::overflows(Hwnd hwnd, const Tree& t) const {
    return static_cast<int>(rows(t).size()) > page(hwnd, t);
}

// Keeps the last page full: with 20 rows and a page of 6, top stays within 0 to 14. With fewer
// rows than a page it is 0.
void TreeView::scroll_to(Hwnd hwnd, Tree& t, int top) {
    const int total = static_cast<int>(rows(t).size());
    t.top = std::clamp(top, 0, std::max(0, total - page(hwnd, t)));
    sys().windows().invalidate_rect(hwnd, nullptr, false);
}

// Opens closed ancestors from the nearest upwards, then scrolls as little as possible. The parent
// can refuse an expansion; h then has no row and nothing scrolls.
void TreeView::ensure_visible(Hwnd hwnd, Tree& t, Htreeitem h) {
    for (Htreeitem p = t.items.at(h).parent; p; p = t.items.at(p).parent)
        if (!(t.items.at(p).state & TVIS_EXPANDED)) expand(hwnd, t, p, TVE_EXPAND, TVC_UNKNOWN);
    const auto all = rows(t);
    const auto it = std::find_if(all.begin(), all.end(), [&](const Row& r) { return r.item == h; });
    if (it == all.end()) return;
    const int index = static_cast<int>(it - all.begin());
    // A row above the top becomes the top row, and one below becomes the last whole row: index 8
    // with a page of 6 gives top 3.
    if (index < t.top)
        scroll_to(hwnd, t, index);
    else if (index >= t.top + page(hwnd, t))
        scroll_to(hwnd, t, index - page(hwnd, t) + 1);
}

// Level 0 starts at 19 with TVS_LINESATROOT and at 0 without, which puts a root's button column
// left of the window, out of reach.
int TreeView::indent_of(Hwnd hwnd, int level) const {
    const bool root_lines = window_style(hwnd) & (TVS_LINESATROOT);
    return (level + (root_lines ? 1 : 0)) * kIndent;
}

bool TreeView::layout(Hwnd hwnd, const Tree& t, Htreeitem h, Layout* out) const {
    const auto all = rows(t);
    const auto it = std::find_if(all.begin(), all.end(), [&](const Row& r) { return r.item == h; });
    if (it == all.end()) return false;
    const int index = static_cast<int>(it - all.begin()) - t.top;
    const int rh = row_height(t);
    const Rect client = sys().windows().get_client_rect(hwnd);
    const int right = client.right - (overflows(hwnd, t) ? kScrollBarWidth : 0);
    const int y = index * rh;
    const int x = indent_of(hwnd, it->level);
    out->line = Rect{0, y, right, y + rh};
    // At level 1 with root lines x is 38: the button spans 19 to 38, and images 16 wide put the
    // icon at 38 to 56 and the label from 56.
    out->button = Rect{x - kIndent, y, x, y + rh};
    int cx = 0;
    const bool images = image_lists().image_size(t.images, &cx, nullptr);
    out->icon = Rect{x, y, x + (images ? cx + 2 : 0), y + rh};
    const int w = measure_text(t.font, t.items.at(h).text) + 4;
    out->label = Rect{out->icon.right, y, out->icon.right + w, y + rh};
    return true;
}

uint32_t TreeView::hit_test(Hwnd hwnd, const Tree& t, Point p, Htreeitem* item) const {
    *item = 0;
    const auto all = rows(t);
    // Division rounds towards zero, so without the test a y of -5 would count as the top row.
    const int index = p.y < 0 ? -1 : t.top + p.y / row_height(t);
    // One row past the page is let through, because part of it may show at the bottom edge.
    if (index < 0 || index >= static_cast<int>(all.size()) || index >= t.top + page(hwnd, t) + 1)
        return TVHT_NOWHERE;
    const Htreeitem h = all[static_cast<size_t>(index)].item;
    Layout l;
    layout(hwnd, t, h, &l);
    if (!rect_contains(l.line, p)) return TVHT_NOWHERE;
    *item = h;
    if (rect_contains(l.label, p)) return TVHT_ONITEMLABEL;
    if (rect_contains(l.icon, p)) return TVHT_ONITEMICON;
    if (rect_contains(l.button, p) && has_children(t.items.at(h))) return TVHT_ONITEMBUTTON;
    if (p.x >= l.label.right) return TVHT_ONITEMRIGHT;
    return TVHT_ONITEMINDENT;
}

Htreeitem TreeView::next_item(const Tree& t, Htreeitem h, uint32_t relation) const {
    if (relation == TVGN_ROOT) return t.roots.empty() ? 0 : t.roots.front();
    if (relation == TVGN_CARET) return t.caret;
    if (relation == TVGN_FIRSTVISIBLE) {
        const auto all = rows(t);
        return t.top < static_cast<int>(all.size()) ? all[static_cast<size_t>(t.top)].item : 0;
    }
    if (relation == TVGN_CHILD && (h == 0 || h == TVI_ROOT)) return t.roots.empty() ? 0 : t.roots.front();
    auto it = t.items.find(h);
    if (it == t.items.end()) return 0;
    const Item& item = it->second;
    const std::vector<Htreeitem>& list = item.parent ? t.items.at(item.parent).kids : t.roots;
    const auto pos = std::find(list.begin(), list.end(), h);
    switch (relation) {
        case TVGN_NEXT:
            return pos + 1 < list.end() ? *(pos + 1) : 0;
        case TVGN_PREVIOUS:
            return pos > list.begin() ? *(pos - 1) : 0;
        case TVGN_PARENT:
            return item.parent;
        case TVGN_CHILD:
            return item.kids.empty() ? 0 : item.kids.front();
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            // Visible here means not hidden by a collapsed ancestor; scrolling plays no part.
            const auto all = rows(t);
            const auto r =
                std::find_if(all.begin(), all.end(), [&](const Row& row) { return row.item == h; });
            if (r == all.end()) return 0;
            if (relation == TVGN_NEXTVISIBLE) return r + 1 < all.end() ? (r + 1)->item : 0;
            return r > all.begin() ? (r - 1)->item : 0;
        }
        default:
            return 0;
    }
}

void TreeView::key_down(Hwnd hwnd, Tree& t, uint8_t vk) {
    NMTVKEYDOWN nm;
    nm.wVKey = vk;
    send_wm_notify(hwnd, TVN_KEYDOWN, &nm.hdr);
    const auto all = rows(t);
    if (all.empty()) return;
    auto pos = std::find_if(all.begin(), all.end(), [&](const Row& r) { return r.item == t.caret; });
    // With no caret the index is -1, so Down goes to row 0 and Up is clamped to row 0 as well.
    const int index = pos == all.end() ? -1 : static_cast<int>(pos - all.begin());
    const int last = static_cast<int>(all.size()) - 1;
    auto go = [&](int i) {
        select(hwnd, t, all[static_cast<size_t>(std::clamp(i, 0, last))].item, TVC_BYKEYBOARD);
    };
    switch (vk) {
        case VK_UP:
            go(index - 1);
            break;
        case VK_DOWN:
            go(index + 1);
            break;
        case VK_HOME:
            go(0);
            break;
        case VK_END:
            go(last);
            break;
        case VK_PRIOR:
            go(index - page(hwnd, t));
            break;
        case VK_NEXT:
            go(index + page(hwnd, t));
            break;
        case VK_LEFT:
            if (!t.caret) break;
            // Left closes an open item first, and on a closed one goes up to its parent.
            if (t.items.at(t.caret).state & TVIS_EXPANDED)
                expand(hwnd, t, t.caret, TVE_COLLAPSE, TVC_BYKEYBOARD);
            else if (t.items.at(t.caret).parent)
                select(hwnd, t, t.items.at(t.caret).parent, TVC_BYKEYBOARD);
            break;
        case VK_RIGHT:
            if (!t.caret || !has_children(t.items.at(t.caret))) break;
            if (!(t.items.at(t.caret).state & TVIS_EXPANDED))
                expand(hwnd, t, t.caret, TVE_EXPAND, TVC_BYKEYBOARD);
            else if (!t.items.at(t.caret).kids.empty())
                select(hwnd, t, t.items.at(t.caret).kids.front(), TVC_BYKEYBOARD);
            break;
        default:
            break;
    }
}

void TreeView::click(Hwnd hwnd, Tree& t, Point p) {
    const Rect client = sys().windows().get_client_rect(hwnd);
    if (overflows(hwnd, t)) {
        const Rect bar{client.right - kScrollBarWidth, 0, client.right, client.bottom};
        if (rect_contains(bar, p)) {
            scroll_to(hwnd, t, t.top + vscroll_delta(bar, p, page(hwnd, t)));
            return;
        }
    }
    Htreeitem h = 0;
    const uint32_t where = hit_test(hwnd, t, p, &h);
    // A press on the button toggles without selecting the item, though a collapse may bring the
    // caret to it.
    if (where == TVHT_ONITEMBUTTON)
        expand(hwnd, t, h, TVE_TOGGLE, TVC_BYMOUSE);
    else if (where & (TVHT_ONITEMLABEL | TVHT_ONITEMICON))
        select(hwnd, t, h, TVC_BYMOUSE);
}

}  // namespace orvix
