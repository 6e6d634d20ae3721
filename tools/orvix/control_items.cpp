/*
 * Reads lists, trees, tabs and position controls by sending them their own window messages,
 * through a sender the caller supplies. A class name picks a row of function pointers from a
 * constant table; a null pointer in a row means the class has no such reading. An item's index is
 * its place in the list the row's `items` function returns, and the matching `reveal` function
 * takes that same index. Nothing is cached between calls, so a change in the control's contents
 * can make an index mean another item.
 */
#include "tools/orvix/control_items.h"

#include <array>
#include <cstring>

#include "platform/commctl/commctl_codes.h"
#include "platform/controls/control_codes.h"
#include "platform/core/text.h"

namespace orvix {

namespace {

// Room for one tab, list view or tree text, terminator included, so a longer text is cut at 511
// characters. List and combo boxes are asked for the length first and do not use this limit.
constexpr size_t kTextMax = 512;
// A tree is read item by item; a bound keeps a broken tree (a cycle of siblings) from hanging the scenario.
constexpr size_t kTreeItemsMax = 10000;

using Buffer = std::array<char, kTextMax>;

// Gives the bare address only. The caller must also hand `p`, or a keeper that holds it, to the
// sender as `keep`, or a late write would land in freed memory.
template <typename T>
Lparam pointer(const std::shared_ptr<T>& p) {
    return reinterpret_cast<Lparam>(p.get());
}

// One keeper for a record and the text buffer it points to.
template <typename A, typename B>
std::shared_ptr<void> both(std::shared_ptr<A> a, std::shared_ptr<B> b) {
    // A message has one `keep` slot, but a record and its text are two allocations, so the pair
    // shares ownership of both.
    return std::make_shared<std::pair<std::shared_ptr<A>, std::shared_ptr<B>>>(std::move(a), std::move(b));
}

std::string text_of(const Buffer& b) {
    // A text that fills the buffer may lack a terminator, so the scan stops at the buffer's size.
    return std::string(b.data(), strnlen(b.data(), b.size()));
}

// --- List box and combo box: texts by index, the selection by index. ---

std::string list_text(const ControlAsk& ask, Hwnd c, uint32_t len_msg, uint32_t text_msg, int i) {
    // The length leaves out the terminator, hence one more byte below: a 5-character text gets 6.
    // A negative answer (LB_ERR and CB_ERR are both -1) gives an empty text.
    const Lresult len = ask(c, len_msg, static_cast<Wparam>(i), 0, nullptr);
    if (len < 0) return {};
    auto text = std::make_shared<std::vector<char>>(static_cast<size_t>(len) + 1, '\0');
    ask(c, text_msg, static_cast<Wparam>(i), reinterpret_cast<Lparam>(text->data()), text);
    return std::string(text->data(), strnlen(text->data(), text->size()));
}

std::vector<ControlItem> list_box_items(const ControlAsk& ask, Hwnd c) {
    std::vector<ControlItem> out;
    const Lresult count = ask(c, LB_GETCOUNT, 0, 0, nullptr);
    // LB_GETSEL answers LB_ERR (-1) on failure, so the test is `> 0`; a plain truth test would
    // count an error as selected.
    for (int i = 0; i < count; ++i)
        out.push_back({list_text(ask, c, LB_GETTEXTLEN, LB_GETTEXT, i),
                       ask(c, LB_GETSEL, static_cast<Wparam>(i), 0, nullptr) > 0});
    return out;
}

std::optional<Rect> list_box_reveal(const ControlAsk& ask, Hwnd c, int index) {
    ask(c, LB_SETTOPINDEX, static_cast<Wparam>(index), 0, nullptr);  // scrolled into view, as a person would
    auto r = std::make_shared<Rect>();
    // Asked after the scroll, because the rectangle's coordinates depend on the scroll position.
    if (ask(c, LB_GETITEMRECT, static_cast<Wparam>(index), pointer(r), r) == LB_ERR) return std::nullopt;
    return *r;
}

std::vector<ControlItem> combo_box_items(const ControlAsk& ask, Hwnd c) {
    std::vector<ControlItem> out;
    const Lresult count = ask(c, CB_GETCOUNT, 0, 0, nullptr);
    // With nothing selected this is -1, which equals no `i`, so no item is marked.
    const Lresult current = ask(c, CB_GETCURSEL, 0, 0, nullptr);
    for (int i = 0; i < count; ++i)
        out.push_back({list_text(ask, c, CB_GETLBTEXTLEN, CB_GETLBTEXT, i), i == current});
    return out;
}

// --- Tab control. ---

std::vector<ControlItem> tab_items(const ControlAsk& ask, Hwnd c) {
    std::vector<ControlItem> out;
    const Lresult count = ask(c, TCM_GETITEMCOUNT, 0, 0, nullptr);
    const Lresult current = ask(c, TCM_GETCURSEL, 0, 0, nullptr);
    for (int i = 0; i < count; ++i) {
        // Fresh buffers for each tab: a late answer for tab 2 must not overwrite the text of tab
        // 3.
        auto text = std::make_shared<Buffer>();
        auto item = std::make_shared<TCITEM>();
        item->mask = TCIF_TEXT;
        item->pszText = text->data();
        item->cchTextMax = static_cast<int>(text->size());
        ask(c, TCM_GETITEM, static_cast<Wparam>(i), pointer(item), both(text, item));
        out.push_back({text_of(*text), i == current});
    }
    return out;
}

std::optional<Rect> tab_reveal(const ControlAsk& ask, Hwnd c, int index) {
    auto r = std::make_shared<Rect>();
    // Failure is zero here, not -1 as with LB_GETITEMRECT.
    if (!ask(c, TCM_GETITEMRECT, static_cast<Wparam>(index), pointer(r), r)) return std::nullopt;
    return *r;
}

// --- List view: the first column's texts, the selected state. ---

std::vector<ControlItem> list_view_items(const ControlAsk& ask, Hwnd c) {
    std::vector<ControlItem> out;
    const Lresult count = ask(c, LVM_GETITEMCOUNT, 0, 0, nullptr);
    for (int i = 0; i < count; ++i) {
        auto text = std::make_shared<Buffer>();
        // Value-initialised, so iSubItem is 0, the first column. LVM_GETITEMTEXT takes the row
        // from wParam and needs no mask, unlike TCM_GETITEM.
        auto item = std::make_shared<LVITEM>();
        item->pszText = text->data();
        item->cchTextMax = static_cast<int>(text->size());
        ask(c, LVM_GETITEMTEXT, static_cast<Wparam>(i), pointer(item), both(text, item));
        out.push_back(
            {text_of(*text), ask(c, LVM_GETITEMSTATE, static_cast<Wparam>(i), LVIS_SELECTED, nullptr) != 0});
    }
    return out;
}

std::optional<Rect> list_view_reveal(const ControlAsk& ask, Hwnd c, int index) {
    // The 0 in lParam asks for the whole item in view, not just a part of it.
    if (!ask(c, LVM_ENSUREVISIBLE, static_cast<Wparam>(index), 0, nullptr)) return std::nullopt;
    auto r = std::make_shared<Rect>();
    // The message reads `left` as the part of the item wanted, here its label, before it writes
    // the rectangle over it.
    r->left = LVIR_LABEL;
    if (!ask(c, LVM_GETITEMRECT, static_cast<Wparam>(index), pointer(r), r)) return std::nullopt;
    return *r;
}

// --- Tree view: every item depth first, whether expanded or not; the caret is the selection. ---

std::vector<Htreeitem> tree_order(const ControlAsk& ask, Hwnd c) {
    std::vector<Htreeitem> order;
    auto next = [&](uint32_t how, Htreeitem from) {
        return static_cast<Htreeitem>(ask(c, TVM_GETNEXTITEM, how, static_cast<Lparam>(from), nullptr));
    };
    // Depth first without recursion: a stack of the siblings still to visit.
    std::vector<Htreeitem> pending;
    if (Htreeitem root = next(TVGN_ROOT, 0)) pending.push_back(root);
    while (!pending.empty() && order.size() < kTreeItemsMax) {
        const Htreeitem h = pending.back();
        pending.pop_back();
        order.push_back(h);
        // The sibling goes on the stack first so that the child comes off first. For A with child
        // A1 and sibling B, A pushes B and then A1, which gives the order A, A1, B.
        if (Htreeitem sibling = next(TVGN_NEXT, h)) pending.push_back(sibling);
        if (Htreeitem child = next(TVGN_CHILD, h)) pending.push_back(child);
    }
    return order;
}

std::vector<ControlItem> tree_view_items(const ControlAsk& ask, Hwnd c) {
    std::vector<ControlItem> out;
    // Without a caret this is 0, which matches no item, since tree_order() collects only non-zero
    // handles.
    const auto caret = static_cast<Htreeitem>(ask(c, TVM_GETNEXTITEM, TVGN_CARET, 0, nullptr));
    for (Htreeitem h : tree_order(ask, c)) {
        auto text = std::make_shared<Buffer>();
        auto item = std::make_shared<TVITEM>();
        item->mask = TVIF_TEXT;
        item->hItem = h;
        item->pszText = text->data();
        item->cchTextMax = static_cast<int>(text->size());
        ask(c, TVM_GETITEM, 0, pointer(item), both(text, item));
        out.push_back({text_of(*text), h == caret});
    }
    return out;
}

std::optional<Rect> tree_view_reveal(const ControlAsk& ask, Hwnd c, int index) {
    // Walks the tree again in the order tree_view_items() uses, which is what ties an index to its
    // handle. Index 3 in a tree of 3 items is already out of range.
    const auto order = tree_order(ask, c);
    if (index < 0 || static_cast<size_t>(index) >= order.size()) return std::nullopt;
    const Htreeitem h = order[static_cast<size_t>(index)];
    // Its parents expanded and the list scrolled, as a person would before clicking it.
    ask(c, TVM_ENSUREVISIBLE, 0, static_cast<Lparam>(h), nullptr);
    auto r = std::make_shared<Rect>();
    std::memcpy(static_cast<void*>(r.get()), &h, sizeof h);  // the item goes in where the rectangle comes out
    // The 1 asks for the rectangle of the text alone, not of the whole row.
    if (!ask(c, TVM_GETITEMRECT, 1, pointer(r), r)) return std::nullopt;
    return *r;
}

// --- Positions. ---

std::optional<int> trackbar_position(const ControlAsk& ask, Hwnd c) {
    return static_cast<int>(ask(c, TBM_GETPOS, 0, 0, nullptr));
}

std::optional<int> scroll_bar_position(const ControlAsk& ask, Hwnd c) {
    return static_cast<int>(ask(c, SBM_GETPOS, 0, 0, nullptr));
}

std::optional<int> up_down_position(const ControlAsk& ask, Hwnd c) {
    // The 32-bit message, because UDM_GETPOS has only 16 bits for the position.
    return static_cast<int>(ask(c, UDM_GETPOS32, 0, 0, nullptr));
}

// A bar a program draws itself answers the progress bar's get-position message.
constexpr uint32_t kOwnerBarGetPosition = 0x0408;
std::optional<int> owner_bar_position(const ControlAsk& ask, Hwnd c) {
    return static_cast<int>(ask(c, kOwnerBarGetPosition, 0, 0, nullptr));
}

// A combo box's items are revealed by opening it; the scenario does that itself.
constexpr std::array kReaders{
    ControlReader{"ListBox", list_box_items, list_box_reveal, nullptr},
    ControlReader{"ComboBox", combo_box_items, nullptr, nullptr},
    ControlReader{"SysTabControl32", tab_items, tab_reveal, nullptr},
    ControlReader{"SysListView32", list_view_items, list_view_reveal, nullptr},
    ControlReader{"SysTreeView32", tree_view_items, tree_view_reveal, nullptr},
    ControlReader{"msctls_trackbar32", nullptr, nullptr, trackbar_position},
    ControlReader{"ScrollBar", nullptr, nullptr, scroll_bar_position},
    ControlReader{"msctls_updown32", nullptr, nullptr, up_down_position},
    ControlReader{"OwnerProgressCtrl", nullptr, nullptr, owner_bar_position},
};

}  // namespace

// Whole names are compared, so a control registered under a program's own class name finds no row.
// The pointer leads into the constant table and must not be freed.
const ControlReader* control_reader(std::string_view class_name) {
    for (const ControlReader& r : kReaders)
        if (iequals(r.class_name, class_name)) return &r;
    return nullptr;
}

std::string readable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the marker and copies the next character as it is: `&File` gives `File`, `A&&B`
        // gives `A&B`. An '&' at the very end marks nothing and is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

std::optional<int> find_item(const std::vector<ControlItem>& items, const std::string& item) {
    int n = 0;
    // Numbers count from zero, so `#0` is the first item. A lone '#' is looked up as text.
    if (item.size() > 1 && item[0] == '#') {
        n = 0;
        bool digits = true;
        for (size_t i = 1; i < item.size(); ++i) {
            // The size test comes before the multiplication, so `n` stays at or below 10000009 and
            // cannot overflow. A larger number is treated as text.
            if (item[i] < '0' || item[i] > '9' || n > 1000000)
                digits = false;
            else
                n = n * 10 + (item[i] - '0');
        }
        // A number out of range ends the search: with 3 items `#3` finds nothing, even if an
        // item's text is `#3`.
        if (digits) return n < static_cast<int>(items.size()) ? std::optional<int>(n) : std::nullopt;
    }
    // The first of several equal texts wins; a later one can be reached by its number. Markers are
    // taken from the items only, so `item` must come without them.
    for (size_t i = 0; i < items.size(); ++i)
        if (iequals(readable(items[i].text), item)) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace orvix
