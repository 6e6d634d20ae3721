// The keyboard interface of dialogs: tab order, groups, the default and cancel buttons, mnemonics.
#include <cctype>

#include "platform/core/keyboard.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/dialogs/emulated_dialogs.h"

namespace orvix {

namespace {

bool has_style(Windows& win, Hwnd hwnd, uint32_t style) {
    return (static_cast<uint32_t>(win.get_window_long(hwnd, GWL_STYLE)) & style) != 0;
}

// Walks a list from `from` (or from one end when it is not in the list) in one direction, wrapping, and
// answers the first entry `fits` accepts; 0 when none does.
template <typename Fits>
Hwnd walk(const std::vector<Hwnd>& list, size_t begin, size_t end, Hwnd from, bool backwards, Fits fits) {
    const size_t n = end - begin;
    if (n == 0) return 0;
    size_t at = n;  // not in the range
    for (size_t i = begin; i < end; ++i)
        if (list[i] == from) at = i - begin;
    for (size_t step = 1; step <= n; ++step) {
        size_t i = 0;
        if (at == n)
            i = backwards ? n - step : step - 1;
        else
            i = backwards ? (at + n - step % n) % n : (at + step) % n;
        if (fits(list[begin + i])) return list[begin + i];
    }
    return 0;
}

}  // namespace

std::vector<Hwnd> EmulatedDialogs::controls_of(Hwnd dlg) {
    Windows& win = machine_.windows();
    std::vector<Hwnd> out;
    for (Hwnd child : win.enum_child_windows(dlg)) {
        if (win.get_parent(child) != dlg) continue;
        // A dialog inside the dialog (a page) lends its controls to the tab order in its place.
        if (win.get_window_long(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            if (usable(child))
                for (Hwnd inner : controls_of(child)) out.push_back(inner);
            continue;
        }
        out.push_back(child);
    }
    return out;
}

bool EmulatedDialogs::usable(Hwnd ctl) {
    Windows& win = machine_.windows();
    // While the dialog itself is still hidden (during WM_INITDIALOG), the control's own style decides.
    const Hwnd parent = win.get_parent(ctl);
    const bool shown =
        win.is_window_visible(ctl) || (!win.is_window_visible(parent) && has_style(win, ctl, WS_VISIBLE));
    return shown && win.is_window_enabled(ctl);
}

Lresult EmulatedDialogs::dlg_code(Hwnd ctl, const Msg* msg) {
    return machine_.windows().send_message(ctl, WM_GETDLGCODE, msg ? msg->wparam : 0,
                                           reinterpret_cast<Lparam>(msg));
}

Hwnd EmulatedDialogs::get_next_dlg_tab_item(Hwnd dlg, Hwnd ctl, bool previous) {
    Windows& win = machine_.windows();
    const std::vector<Hwnd> list = controls_of(dlg);
    return walk(list, 0, list.size(), ctl, previous,
                [&](Hwnd h) { return has_style(win, h, WS_TABSTOP) && usable(h); });
}

Hwnd EmulatedDialogs::get_next_dlg_group_item(Hwnd dlg, Hwnd ctl, bool previous) {
    Windows& win = machine_.windows();
    const std::vector<Hwnd> list = controls_of(dlg);
    size_t at = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == ctl) at = i;
    if (at == list.size()) return walk(list, 0, list.size(), 0, previous, [&](Hwnd h) { return usable(h); });
    // A group runs from a control with WS_GROUP up to the next one.
    size_t begin = at;
    while (begin > 0 && !has_style(win, list[begin], WS_GROUP)) --begin;
    size_t end = at + 1;
    while (end < list.size() && !has_style(win, list[end], WS_GROUP)) ++end;
    const Hwnd next = walk(list, begin, end, ctl, previous, [&](Hwnd h) { return h != ctl && usable(h); });
    return next ? next : ctl;
}

void EmulatedDialogs::focus_control(Hwnd dlg, Hwnd ctl) {
    Windows& win = machine_.windows();
    if (!ctl || !win.is_child(dlg, ctl)) return;
    win.set_focus(ctl);
    DialogState* s = state(dlg);
    if (s) s->saved_focus = ctl;
    const Lresult code = dlg_code(ctl, nullptr);
    // Text tabbed into is selected whole, ready to be typed over.
    if (code & DLGC_HASSETSEL) win.send_message(ctl, EM_SETSEL, 0, -1);
    // A focused push button is the one Enter presses, and looks it; elsewhere the dialog's default does.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        show_default_button(dlg, ctl);
    else if (s)
        show_default_button(dlg, s->default_id ? get_dlg_item(dlg, s->default_id) : 0);
}

void EmulatedDialogs::command(Hwnd dlg, int id) {
    Windows& win = machine_.windows();
    const Hwnd item = get_dlg_item(dlg, id);
    if (item && !win.is_window_enabled(item)) return;  // a disabled button does nothing
    win.send_message(dlg, WM_COMMAND, static_cast<Wparam>(id & 0xFFFF) | (Wparam{BN_CLICKED} << 16),
                     static_cast<Lparam>(item));
}

void EmulatedDialogs::context_help(Hwnd dlg, Hwnd focus) {
    Windows& win = machine_.windows();
    // The help is about the focused control and goes to the dialog holding it (a page, when the control is
    // on one), which may pass it up.
    const Hwnd item = focus ? focus : dlg;
    const Hwnd holder = focus ? win.get_parent(focus) : dlg;
    HELPINFO info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = focus ? get_dlg_ctrl_id(focus) : 0;
    info.hItemHandle = item;
    if (DialogState* s = state(holder))
        if (auto it = s->help_ids.find(item); it != s->help_ids.end()) info.dwContextId = it->second;
    info.MousePos = win.get_cursor_pos();
    win.send_message(holder, WM_HELP, 0, reinterpret_cast<Lparam>(&info));
}

bool EmulatedDialogs::is_dialog_message(Hwnd dlg, Msg* msg) {
    Windows& win = machine_.windows();
    // The focus is noted as it is used: when the dialog is deactivated it has gone already.
    if (DialogState* s = state(dlg); s && win.is_child(dlg, win.get_focus()))
        s->saved_focus = win.get_focus();
    if (!msg || !win.is_window(dlg) || (msg->hwnd != dlg && !win.is_child(dlg, msg->hwnd))) return false;
    const uint32_t m = msg->message;
    if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_SYSCHAR) {
        const Lresult code = dlg_code(msg->hwnd, msg);
        if (!(code & DLGC_WANTALLKEYS)) {
            if (m == WM_KEYDOWN && press_key(dlg, *msg, code)) return true;
            if (m == WM_SYSCHAR && mnemonic(dlg, static_cast<char>(msg->wparam))) return true;
            if (m == WM_CHAR && !(code & DLGC_WANTCHARS)) {
                const char ch = static_cast<char>(msg->wparam);
                if (ch == '\t' || ch == '\r' || ch == '\x1b') return true;  // taken as keys already
                if (mnemonic(dlg, ch)) return true;
            }
        }
    }
    win.translate_message(*msg);
    win.dispatch_message(*msg);
    return true;
}

bool EmulatedDialogs::press_key(Hwnd dlg, const Msg& msg, Lresult code) {
    Windows& win = machine_.windows();
    const Hwnd focus = msg.hwnd == dlg ? 0 : msg.hwnd;
    switch (msg.wparam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            const bool back = win.get_key_state(VK_SHIFT) < 0;
            focus_control(dlg, get_next_dlg_tab_item(dlg, focus, back));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return false;
            const bool back = msg.wparam == VK_LEFT || msg.wparam == VK_UP;
            const Hwnd next = get_next_dlg_group_item(dlg, focus, back);
            if (!next || next == focus) return true;
            focus_control(dlg, next);
            // An automatic radio button is chosen by moving onto it.
            const bool auto_radio = (static_cast<uint32_t>(win.get_window_long(next, GWL_STYLE)) &
                                     BS_TYPEMASK) == BS_AUTORADIOBUTTON;
            if ((dlg_code(next, nullptr) & DLGC_RADIOBUTTON) && auto_radio &&
                win.send_message(next, BM_GETCHECK, 0, 0) == BST_UNCHECKED)
                win.send_message(next, BM_CLICK, 0, 0);
            return true;
        }
        case VK_RETURN: {
            // The focused push button, else the default one, else OK.
            int id = IDOK;
            if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                id = get_dlg_ctrl_id(focus);
            } else if (const Lresult def = win.send_message(dlg, DM_GETDEFID, 0, 0);
                       ((def >> 16) & 0xFFFF) == DC_HASDEFID) {
                id = static_cast<int>(def & 0xFFFF);
            }
            command(dlg, id);
            return true;
        }
        case VK_ESCAPE:
            command(dlg, IDCANCEL);
            return true;
        case VK_F1:
            context_help(dlg, focus);
            return true;
        default:
            return false;
    }
}

bool EmulatedDialogs::mnemonic(Hwnd dlg, char ch) {
    Windows& win = machine_.windows();
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::vector<Hwnd> list = controls_of(dlg);
    // Searching on from the focus lets one letter shared by several controls step through them.
    const Hwnd found = walk(list, 0, list.size(), win.get_focus(), false, [&](Hwnd h) {
        if (!usable(h)) return false;
        const Lresult code = dlg_code(h, nullptr);
        if ((code & DLGC_STATIC) && has_style(win, h, SS_NOPREFIX)) return false;
        const auto mark = mnemonic_of(win.get_window_text(h));
        return mark && *mark == wanted;
    });
    if (!found) return false;
    const Lresult code = dlg_code(found, nullptr);
    const uint32_t type = static_cast<uint32_t>(win.get_window_long(found, GWL_STYLE)) & BS_TYPEMASK;
    if ((code & DLGC_STATIC) || ((code & DLGC_BUTTON) && type == BS_GROUPBOX)) {
        // A label names the control after it.
        focus_control(dlg, get_next_dlg_tab_item(dlg, found, false));
    } else if (code & DLGC_BUTTON) {
        focus_control(dlg, found);
        win.send_message(found, BM_CLICK, 0, 0);
    } else {
        focus_control(dlg, found);
    }
    return true;
}

}  // namespace orvix
