// The combo box: a field showing the chosen item, a button, and a list that drops down.
//
// A CBS_DROPDOWN box has an edit in its field a person types into (told as CBN_EDITUPDATE, CBN_EDITCHANGE);
// a CBS_DROPDOWNLIST box only shows the chosen item.
// The box takes the height of one line; the height it was created with is the room for its list. The field's
// text is the window's text. A click drops the list down (CBN_DROPDOWN) as a pop-up list box under the box;
// a click on an item there chooses it (CBN_SELCHANGE when it changed) and closes the list (CBN_CLOSEUP).
// While closed, the arrow keys step through the items, each step told as CBN_SELCHANGE.
#include <algorithm>
#include <cstring>

#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

// The edit's width, the hit test for clicks and the painting all rely on this width and must
// agree.
constexpr int kButtonWidth = 16;
constexpr int kFieldExtra = 8;       // the field is a line of text and this much more
constexpr uintptr_t kEditId = 1001;  // the id the platform gives a combo box's edit

// The list is a pop-up, which is owned by a top-level window and not by a child, so this climbs
// until WS_CHILD is no longer set.
Hwnd top_level_of(Hwnd hwnd) {
    Windows& w = sys().windows();
    while (style_of(hwnd) & WS_CHILD) hwnd = w.get_parent(hwnd);
    return hwnd;
}

}  // namespace

Rect ComboBoxClass::dropped_rect(Hwnd hwnd, const ComboState& s) const {
    const Rect box = sys().windows().get_window_rect(hwnd);
    // With lines of 16, a box 24 high and 120 asked for at creation, there is room for (120 - 24)
    // / 16 = 6 rows: ten items show 6, three show 3, and none still show 1. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    const int h = all_.list_box.item_height(hwnd);
    const int rows =
        std::clamp(static_cast<int>(s.items.size()), 1, std::max(1, (s.list_height - box.height()) / h));
    // The 2 extra pixels are the top and bottom of the pop-up's border.
    return {box.left, box.bottom, box.right, box.bottom + rows * h + 2};
}

void ComboBoxClass::select(Hwnd hwnd, ComboState& s, int index) {
    Windows& w = sys().windows();
    // An index out of range means no selection and empties the field. Nothing here tells the
    // parent of a new choice; callers acting for a person send CBN_SELCHANGE themselves.
    s.selected = index >= 0 && index < static_cast<int>(s.items.size()) ? index : -1;
    const std::string text = s.selected >= 0 ? s.items[static_cast<size_t>(s.selected)].text : std::string();
    // Goes straight to the default handling, because this class's own WM_SETTEXT would hand the
    // text to the edit instead of storing it.
    w.def_window_proc(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str()));
    if (s.edit) {
        // A program's or a choice's text in the field is not the person's editing.
        s.setting_edit = true;
        w.send_message(s.edit, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str()));
        w.send_message(s.edit, EM_SETSEL, 0, -1);
        s.setting_edit = false;
    }
    w.invalidate_rect(hwnd, nullptr, true);
}

void ComboBoxClass::edit_told(Hwnd hwnd, ComboState& s, uint32_t code) {
    Windows& w = sys().windows();
    switch (code) {
        case EN_UPDATE:
            // The flag is set while select or WM_SETTEXT fills the edit, so the parent hears only
            // of typing.
            if (!s.setting_edit) notify_parent(hwnd, CBN_EDITUPDATE);
            break;
        case EN_CHANGE: {
            // Copied even while setting_edit is set: for a box with an edit, this is how text set
            // through WM_SETTEXT reaches the window's own text.
            const std::string text = w.get_window_text(s.edit);
            w.def_window_proc(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str()));
            if (!s.setting_edit) notify_parent(hwnd, CBN_EDITCHANGE);
            break;
        }
        case EN_SETFOCUS:
        case EN_KILLFOCUS:
            // The focus moving between the field, the box and its list is no change to the parent.
            if (code == EN_KILLFOCUS && (w.get_focus() == s.list || w.get_focus() == hwnd)) break;
            s.focused = code == EN_SETFOCUS;
            // While drop hands the focus back from the list, s.focused is brought up to date but
            // the parent is told nothing.
            if (s.taking_focus_back) break;
            // The list closes first, so CBN_CLOSEUP comes before CBN_KILLFOCUS.
            if (!s.focused) drop(hwnd, s, false);
            notify_parent(hwnd, s.focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
            break;
        default:
            break;
    }
}

void ComboBoxClass::drop(Hwnd hwnd, ComboState& s, bool down) {
    Windows& w = sys().windows();
    if (down == s.dropped) return;
    if (!down) {
        // Cleared before the focus moves: the focus messages below can call drop again, and that
        // call then returns at once.
        s.dropped = false;
        if (s.list) {
            // A click on the list made it the active window: the box's window takes the focus back.
            const bool list_had_focus = w.get_focus() == s.list;
            // set_focus sends the box WM_SETFOCUS, or by way of the edit EN_SETFOCUS, before it
            // returns. The flag makes both handlers skip CBN_SETFOCUS, as to the parent the focus
            // never left the box.
            s.taking_focus_back = list_had_focus;
            if (list_had_focus) w.set_focus(hwnd);
            s.taking_focus_back = false;
            w.show_window(s.list, SW_HIDE);
        }
        w.invalidate_rect(hwnd, nullptr, false);
        notify_parent(hwnd, CBN_CLOSEUP);
        return;
    }
    // Told before the list is measured and filled, so a parent that adds items in its CBN_DROPDOWN
    // handler sees them counted and shown in this same drop.
    notify_parent(hwnd, CBN_DROPDOWN);
    const Rect r = dropped_rect(hwnd, s);
    // The list window is made at the first drop, then hidden and used again. The is_window test
    // covers one that has been destroyed in the meantime.
    if (!s.list || !w.is_window(s.list)) {
        CreateWindowArgs args;
        args.class_name = "ListBox";
        args.style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
        args.ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        args.parent = top_level_of(hwnd);
        args.x = r.left;
        args.y = r.top;
        args.width = r.width();
        args.height = r.height();
        s.list = w.create_window(args);
        if (!s.list) return;
    }
    w.send_message(s.list, WM_SETFONT, all_.fonts.font(hwnd), 0);
    ListState* list = all_.list_box.state(s.list);
    if (!list) return;
    // The link back to the box, the items and the caret are written straight into the list's state
    // at each drop, so changes made while it was closed show up.
    list->combo = hwnd;
    list->items = s.items;
    list->caret = s.selected;
    list->top = 0;
    // Placed anew at each drop, since the box may have moved and the number of rows may have
    // changed.
    w.set_window_pos(s.list, HWND_TOPMOST, r.left, r.top, r.width(), r.height(), SWP_NOACTIVATE);
    // Follows the resize because LB_SETCARETINDEX scrolls the item into view, and what is in view
    // depends on the list's height.
    if (s.selected >= 0) w.send_message(s.list, LB_SETCARETINDEX, static_cast<Wparam>(s.selected), 0);
    // SW_SHOWNA does not activate the list, so the focus stays where it is; proc passes the box's
    // key presses on to the list.
    w.show_window(s.list, SW_SHOWNA);
    w.invalidate_rect(s.list, nullptr, true);
    s.dropped = true;
    w.invalidate_rect(hwnd, nullptr, false);
}

void ComboBoxClass::list_chose(Hwnd combo, int index) {
    // Looked up with find, so that a box no longer known is ignored and not given a new entry.
    auto it = states_.find(combo);
    if (it == states_.end()) return;
    ComboState& s = it->second;
    // A negative index means the list was left without a choice. With item 2 selected, choosing 2
    // again sends CBN_SELENDOK and CBN_CLOSEUP but no CBN_SELCHANGE; -1 sends CBN_SELENDCANCEL and
    // CBN_CLOSEUP.
    const bool changed = index >= 0 && index != s.selected;
    if (changed) {
        // Selected before the parent is told, so CB_GETCURSEL in its handler gives the new item.
        select(combo, s, index);
        notify_parent(combo, CBN_SELCHANGE);
    }
    notify_parent(combo, index >= 0 ? CBN_SELENDOK : CBN_SELENDCANCEL);
    drop(combo, s, false);
}

Lresult ComboBoxClass::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    ComboState& s = states_[hwnd];
    switch (msg) {
        case WM_CREATE: {
            // The height asked for is the list's room; the box itself is one line high.
            const Rect r = w.get_window_rect(hwnd);
            // Must be read before the resize below, which loses the height asked for; dropped_rect
            // works out the rows from it.
            s.list_height = r.height();
            const int height = all_.list_box.item_height(hwnd) + kFieldExtra;
            w.set_window_pos(hwnd, 0, 0, 0, r.width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The low two bits are a number, not flags: CBS_DROPDOWNLIST is 3 and contains the bit
            // of CBS_DROPDOWN, 2, so both bits are compared.
            if ((style_of(hwnd) & 0x3) == CBS_DROPDOWN) {
                // A box a person may type into: an edit over the field, inside the sunken edge.
                CreateWindowArgs args;
                args.class_name = "Edit";
                args.title = w.get_window_text(hwnd);
                args.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
                args.parent = hwnd;
                args.id = kEditId;
                args.x = 3;
                args.y = 3;
                // In a box 100 wide the edit covers 3 to 81, and the button begins at 82 inside
                // the 2 pixel edge.
                args.width = r.width() - 6 - kButtonWidth;
                args.height = height - 6;
                s.edit = w.create_window(args);
            }
            return 0;
        }
        case WM_COMMAND:
            // The edit reports with its handle in lp and the code in the high word of wp. Until
            // create_window has returned, s.edit is 0 and reports are ignored.
            if (s.edit && static_cast<Hwnd>(lp) == s.edit)
                edit_told(hwnd, s, static_cast<uint32_t>(wp >> 16));
            return 0;
        case WM_SETTEXT:
            if (!s.edit) return w.def_window_proc(hwnd, msg, wp, lp);
            s.setting_edit = true;
            // The window's own text is not set here; it follows when the edit reports EN_CHANGE to
            // edit_told.
            w.send_message(s.edit, WM_SETTEXT, 0, lp);
            s.setting_edit = false;
            return 1;
        case WM_NCDESTROY:
            // The list belongs to the top-level window, so it would outlive the box; the edit is a
            // child and goes with it.
            if (s.list && w.is_window(s.list)) w.destroy_window(s.list);
            return w.def_window_proc(hwnd, msg, wp, lp);
        case WM_GETDLGCODE:
            // Asking for the arrows keeps a dialog from using them to move between controls, so
            // they reach WM_KEYDOWN below.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFOCUS:
            if (s.edit) {
                // With an edit, the box passes the focus on and the parent is told through
                // EN_SETFOCUS; the box's own loss of it is ignored below for the same reason.
                w.set_focus(s.edit);
                return 0;
            }
            [[fallthrough]];
        case WM_KILLFOCUS: {
            if (s.edit) return 0;
            // The focus passing to the box's own list and back is no change to the parent.
            const bool own_list = (s.list && static_cast<Hwnd>(wp) == s.list) || s.taking_focus_back;
            s.focused = msg == WM_SETFOCUS;
            w.invalidate_rect(hwnd, nullptr, false);
            if (own_list) return 0;
            if (!s.focused) drop(hwnd, s, false);
            notify_parent(hwnd, s.focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!s.focused) w.set_focus(hwnd);
            // Left of the button a click is meant for the field and does not drop the list; the 2
            // is the sunken edge.
            if (s.edit && x_of(lp) < w.get_client_rect(hwnd).right - kButtonWidth - 2) return 0;
            drop(hwnd, s, !s.dropped);
            return 0;
        case WM_KEYDOWN: {
            if (wp == VK_F4) {
                drop(hwnd, s, !s.dropped);
                return 0;
            }
            if (s.dropped && s.list) {
                // While dropped, the keys move within the list and the box's own selection waits
                // for list_chose.
                w.send_message(s.list, WM_KEYDOWN, wp, lp);
                return 0;
            }
            const int n = static_cast<int>(s.items.size());
            // Other keys leave `to` at the current item, so nothing happens. With nothing selected
            // (-1), Down and Up both give 0. In an empty box End gives -1 and Home 0, and the test
            // on n below keeps either from being selected.
            int to = s.selected;
            if (wp == VK_UP || wp == VK_LEFT) to = std::max(0, s.selected - 1);
            if (wp == VK_DOWN || wp == VK_RIGHT) to = std::min(n - 1, s.selected + 1);
            if (wp == VK_HOME) to = 0;
            if (wp == VK_END) to = n - 1;
            if (n > 0 && to != s.selected) {
                select(hwnd, s, to);
                notify_parent(hwnd, CBN_SELCHANGE);
            }
            return 0;
        }
        default:
            return message(hwnd, s, msg, wp, lp);
    }
}

// The CB_ messages.
Lresult ComboBoxClass::message(Hwnd hwnd, ComboState& s, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    const int n = static_cast<int>(s.items.size());
    // The cast through a signed type turns a wp of -1 back into -1, which CB_INSERTSTRING takes as
    // the end and CB_SETCURSEL as no selection.
    const auto index = static_cast<int>(static_cast<intptr_t>(wp));
    const bool valid = index >= 0 && index < n;
    const char* text = reinterpret_cast<const char*>(lp);
    switch (msg) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            const std::string item = text ? text : "";
            int at = msg == CB_INSERTSTRING ? index : n;
            if (msg == CB_INSERTSTRING && (at < -1 || at > n)) return CB_ERR;
            if (at < 0) at = n;
            // CBS_SORT applies to CB_ADDSTRING alone; CB_INSERTSTRING puts the item where it was
            // told to.
            if (msg == CB_ADDSTRING && (style_of(hwnd) & CBS_SORT)) at = sorted_position(s.items, item);
            s.items.insert(s.items.begin() + at, ListItem{item, 0, false});
            // Keeps the selection on the same item: with item 1 selected, inserting at 1 makes it
            // 2. A selection of -1 is below any position and stays.
            if (s.selected >= at) ++s.selected;
            return at;
        }
        case CB_DELETESTRING:
            if (!valid) return CB_ERR;
            s.items.erase(s.items.begin() + index);
            // Deleting the selected item also clears the field's text; deleting one before it just
            // moves the index down, and the text stays.
            if (s.selected == index)
                select(hwnd, s, -1);
            else if (s.selected > index)
                --s.selected;
            return n - 1;
        case CB_RESETCONTENT:
            s.items.clear();
            select(hwnd, s, -1);
            return CB_OKAY;
        case CB_GETCOUNT:
            return n;
        case CB_GETLBTEXT:
            if (!valid || !text) return CB_ERR;
            // No buffer size comes with this message. The caller must have room for the length
            // CB_GETLBTEXTLEN gives, which leaves out the closing null.
            return copy_item_text(s.items[static_cast<size_t>(index)], lp);
        case CB_GETLBTEXTLEN:
            return valid ? static_cast<Lresult>(s.items[static_cast<size_t>(index)].text.size()) : CB_ERR;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
            return find_item(s.items, index, text ? text : "", msg == CB_FINDSTRINGEXACT);
        case CB_SELECTSTRING: {
            const Lresult found = find_item(s.items, index, text ? text : "", false);
            // A search that finds nothing leaves the selection and the text as they were.
            if (found != CB_ERR) select(hwnd, s, static_cast<int>(found));
            return found;
        }
        case CB_SETCURSEL:
            select(hwnd, s, index);
            // The selection has been cleared by now if the index was out of range, so CB_ERR is
            // also the answer to a deliberate -1.
            return valid ? index : CB_ERR;
        case CB_GETCURSEL:
            return s.selected;
        case CB_SETITEMDATA:
            if (!valid) return CB_ERR;
            s.items[static_cast<size_t>(index)].data = static_cast<uintptr_t>(lp);
            return CB_OKAY;
        case CB_GETITEMDATA:
            return valid ? static_cast<Lresult>(s.items[static_cast<size_t>(index)].data) : CB_ERR;
        case CB_SHOWDROPDOWN:
            // Takes the same way as a click, so the parent gets CBN_DROPDOWN and CBN_CLOSEUP here
            // too.
            drop(hwnd, s, wp != 0);
            return 1;
        case CB_GETDROPPEDSTATE:
            return s.dropped ? 1 : 0;
        case CB_GETDROPPEDCONTROLRECT:
            if (!lp) return CB_ERR;
            *reinterpret_cast<Rect*>(lp) = dropped_rect(hwnd, s);
            return 1;
        case CB_GETITEMHEIGHT:
            return all_.list_box.item_height(hwnd);
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

void ComboBoxClass::paint(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    const ComboState s = states_[hwnd];
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Rect client = w.get_client_rect(hwnd);
    const bool enabled = w.is_window_enabled(hwnd);
    // A sunken field, unless the window manager already draws a client edge round it.
    Rect inside = client;
    if (!(ex_style_of(hwnd) & WS_EX_CLIENTEDGE))
        gdi.draw_edge(hdc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const Rect button{inside.right - kButtonWidth, inside.top, inside.right, inside.bottom};
    Rect field{inside.left, inside.top, button.left, inside.bottom};
    const Hbrush back = control_colours(hwnd, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, hdc,
                                        enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    gdi.fill_rect(hdc, field, back);
    draw_arrow_button(hdc, button, Arrow::down, s.dropped, enabled);
    const Hgdiobj old_font = gdi.select_object(hdc, all_.fonts.font(hwnd));
    gdi.set_bk_mode(hdc, TRANSPARENT);
    const Rect mark{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    // The highlight marks the focus on a closed box without an edit; once dropped, the list shows
    // the current item instead.
    const bool highlight = s.focused && !s.dropped && !s.edit;
    if (highlight) {
        gdi.fill_rect(hdc, mark, gdi.get_sys_color_brush(COLOR_HIGHLIGHT));
        // Comes after control_colours, so that the highlight's text colour replaces one chosen
        // there.
        gdi.set_text_color(hdc, get_sys_color(COLOR_HIGHLIGHTTEXT));
    }
    Rect text{mark.left + 2, mark.top, mark.right, mark.bottom};
    // An edit draws its own text. DT_NOPREFIX shows an ampersand in an item as it is and does not
    // underline the next letter.
    if (!s.edit)
        gdi.draw_text(hdc, w.get_window_text(hwnd), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (highlight) gdi.draw_focus_rect(hdc, mark);
    gdi.select_object(hdc, old_font);
    w.end_paint(hwnd, ps);
}

}  // namespace orvix
