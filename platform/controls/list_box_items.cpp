// The list box's items and selection: the LB_ messages a program sends, and finding and sorting items.
//
// Texts compare without regard to case. A program's change of the selection tells the parent nothing.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/controls/control_classes.h"

namespace orvix {
namespace {

// Compares byte by byte after lowering, so a text that is a prefix of another sorts first. The
// casts to unsigned char matter: std::tolower has undefined behaviour for negative values, which a
// plain char above 127 can give.
bool iless(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The length test comes first so that the loop cannot read past the end of `text`. With `whole`
// false an empty prefix matches any text; with `whole` true it matches only an empty one.
bool iprefix(const std::string& text, std::string_view prefix, bool whole) {
    if (text.size() < prefix.size() || (whole && text.size() != prefix.size())) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

bool multiple_selection(Hwnd hwnd) {
    return style_of(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

// Finds an item from the one after `start` round to `start` itself: by prefix, or the whole text.
Lresult copy_item_text(const ListItem& item, Lparam buffer) {
    // The terminating zero is copied too, but the result leaves it out: "abc" writes 4 bytes and
    // returns 3. The caller's buffer must have room for the extra byte, because its size is not
    // known here.
    std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
    return static_cast<Lresult>(item.text.size());
}

// With 5 items and `start` 3 the order is 4, 0, 1, 2, 3, so repeated calls step through the
// matches and come back to a single match. A `start` outside the list, such as -1, searches from
// item 0.
Lresult find_item(const std::vector<ListItem>& items, int start, std::string_view text, bool whole) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return LB_ERR;
    // When `start` is the last item this gives n, which the modulo below turns into 0.
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (iprefix(items[static_cast<size_t>(i)].text, text, whole)) return i;
    }
    return LB_ERR;
}

// A binary search, so the items must already be in iless order. upper_bound puts a new text after
// those equal to it, so duplicates keep the order in which they were added.
int sorted_position(const std::vector<ListItem>& items, const std::string& text) {
    return static_cast<int>(
        std::upper_bound(items.begin(), items.end(), text,
                         [](const std::string& a, const ListItem& b) { return iless(a, b.text); }) -
        items.begin());
}

// The LB_ messages.
Lresult ListBoxClass::message(Hwnd hwnd, ListState& s, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    // Counted before the message acts. After a deletion the new count is therefore n - 1 and the
    // last index n - 2.
    const int n = static_cast<int>(s.items.size());
    // Read as signed so that a -1 passed in the unsigned wParam stays -1. Some messages use this
    // value as something other than an item: a search start, or the room in an output array.
    const auto index = static_cast<int>(static_cast<intptr_t>(wp));
    const bool valid = index >= 0 && index < n;
    const char* text = reinterpret_cast<const char*>(lp);
    switch (msg) {
        case LB_ADDSTRING: {
            const std::string item = text ? text : "";
            const int at = (style_of(hwnd) & LBS_SORT) ? sorted_position(s.items, item) : n;
            return insert(hwnd, s, at, item);
        }
        case LB_INSERTSTRING:
            // Both ends are let through: n places the item after the last one, and -1 is handed to
            // insert as it is.
            if (index > n || index < -1) return LB_ERR;
            return insert(hwnd, s, index, text ? text : "");
        case LB_DELETESTRING:
            if (!valid) return LB_ERR;
            s.items.erase(s.items.begin() + index);
            // In a multiple-selection box the caret stays at the same index, on the item that
            // moved up, or falls back to the new last one: deleting item 2 of 3 gives min(2, 1) =
            // 1, and deleting the only item gives -1. In a single-selection box the caret is the
            // selection, so it is cleared.
            if (s.caret == index)
                s.caret = multiple_selection(hwnd) ? std::min(index, n - 2) : -1;
            else if (s.caret > index)
                --s.caret;
            // Pulls an anchor beyond the shortened list back to its last item, or to -1 when the
            // list is now empty.
            if (s.anchor >= n - 1) s.anchor = n - 2;
            set_top(hwnd, s, s.top);
            w.invalidate_rect(hwnd, nullptr, true);
            return n - 1;
        case LB_RESETCONTENT:
            s.items.clear();
            // Both are indexes into the items, so they cannot outlive them.
            s.caret = s.anchor = -1;
            s.top = 0;
            w.invalidate_rect(hwnd, nullptr, true);
            return 0;
        case LB_GETCOUNT:
            return n;
        case LB_GETTEXT:
            // Here lParam is the buffer to write to, not a text to read, so null is refused
            // instead of being taken as an empty string.
            if (!valid || !text) return LB_ERR;
            return copy_item_text(s.items[static_cast<size_t>(index)], lp);
        case LB_GETTEXTLEN:
            return valid ? static_cast<Lresult>(s.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            return find_item(s.items, index, text ? text : "", msg == LB_FINDSTRINGEXACT);
        case LB_SELECTSTRING: {
            const Lresult found = find_item(s.items, index, text ? text : "", false);
            // Selecting goes through LB_SETCURSEL so that the caret and the repaint are handled in
            // one place. A multiple-selection box only gets the index back, as LB_SETCURSEL
            // refuses it.
            if (found != LB_ERR && !multiple_selection(hwnd))
                message(hwnd, s, LB_SETCURSEL, static_cast<Wparam>(found), 0);
            return found;
        }
        case LB_SETCURSEL:
            if (multiple_selection(hwnd)) return LB_ERR;
            // In a single-selection box the caret doubles as the selection. An index outside the
            // list, usually -1, clears it, and the answer is LB_ERR even though the clearing was
            // done.
            s.caret = valid ? index : -1;
            if (valid) move_caret(hwnd, s, index);
            w.invalidate_rect(hwnd, nullptr, true);
            return valid ? index : LB_ERR;
        case LB_GETCURSEL:
            return s.caret;
        case LB_SETSEL: {
            if (!multiple_selection(hwnd)) return LB_ERR;
            // The parameters swap roles here: lParam is the item and wParam the new state. An item
            // of -1 sets the whole list and leaves caret and anchor where they are.
            const auto at = static_cast<int>(lp);
            if (at < -1 || at >= n) return LB_ERR;
            for (int i = 0; i < n; ++i)
                if (at == -1 || i == at) s.items[static_cast<size_t>(i)].selected = wp != 0;
            if (at >= 0) s.caret = s.anchor = at;
            w.invalidate_rect(hwnd, nullptr, true);
            return LB_OKAY;
        }
        case LB_GETSEL:
            if (!valid) return LB_ERR;
            return multiple_selection(hwnd) ? (s.items[static_cast<size_t>(index)].selected ? 1 : 0)
                                            : (s.caret == index ? 1 : 0);
        case LB_GETSELCOUNT:
            if (!multiple_selection(hwnd)) return LB_ERR;
            return std::count_if(s.items.begin(), s.items.end(),
                                 [](const ListItem& i) { return i.selected; });
        case LB_GETSELITEMS: {
            if (!multiple_selection(hwnd)) return LB_ERR;
            int* out = reinterpret_cast<int*>(lp);
            int count = 0;
            // `index` is the room in the caller's array, so writing stops when it is full. With
            // items 1, 4 and 6 selected and room for 2, the array gets 1 and 4 and the answer is
            // 2.
            for (int i = 0; i < n && count < index; ++i)
                if (s.items[static_cast<size_t>(i)].selected) out[count++] = i;
            return count;
        }
        case LB_SELITEMRANGE: {
            if (!multiple_selection(hwnd)) return LB_ERR;
            // The two ends are packed as 16-bit halves and may come in either order; the loop
            // clips them to the list. An lParam of 0x00020005 means items 2 to 5, or 2 to 3 when
            // there are only 4 items.
            const int first = static_cast<int>(lp & 0xFFFF), last = static_cast<int>((lp >> 16) & 0xFFFF);
            for (int i = std::max(0, std::min(first, last)); i <= std::min(n - 1, std::max(first, last)); ++i)
                s.items[static_cast<size_t>(i)].selected = wp != 0;
            w.invalidate_rect(hwnd, nullptr, true);
            return LB_OKAY;
        }
        case LB_SETITEMDATA:
            if (!valid) return LB_ERR;
            s.items[static_cast<size_t>(index)].data = static_cast<uintptr_t>(lp);
            return LB_OKAY;
        case LB_GETITEMDATA:
            return valid ? static_cast<Lresult>(s.items[static_cast<size_t>(index)].data) : LB_ERR;
        case LB_SETTOPINDEX:
            // Index 0 is accepted for an empty list, where no index is valid.
            if (!valid && !(index == 0 && n == 0)) return LB_ERR;
            set_top(hwnd, s, index);
            return LB_OKAY;
        case LB_GETTOPINDEX:
            return s.top;
        case LB_GETITEMRECT: {
            if (!valid || !lp) return LB_ERR;
            const int h = item_height(hwnd);
            // Rows are measured from the top visible item. With height 16 and top 2, item 3 spans
            // 16 to 32, and item 1, scrolled out above, spans -16 to 0.
            const Rect items = layout(hwnd, s).items;
            *reinterpret_cast<Rect*>(lp) = {0, (index - s.top) * h, items.right, (index - s.top + 1) * h};
            return LB_OKAY;
        }
        case LB_GETITEMHEIGHT:
            return item_height(hwnd);
        case LB_SETHORIZONTALEXTENT:
            s.extent = static_cast<int>(wp);
            scroll(hwnd, s, false, SB_THUMBPOSITION, s.left);
            w.invalidate_rect(hwnd, nullptr, true);
            return 0;
        case LB_GETHORIZONTALEXTENT:
            return s.extent;
        case LB_SETCARETINDEX:
            if (!valid) return LB_ERR;
            move_caret(hwnd, s, index);
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return s.caret;
        case LB_SETANCHORINDEX:
            if (!valid) return LB_ERR;
            s.anchor = index;
            return LB_OKAY;
        case LB_GETANCHORINDEX:
            return s.anchor;
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

}  // namespace orvix
