// The dialog class's procedure: the dialog procedure first, then the defaults of a dialog window.
#include "platform/core/transcript.h"
#include "platform/dialogs/emulated_dialogs.h"
#include "platform/gdi/gdi.h"

namespace orvix {

namespace {

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
constexpr uint32_t WM_VKEYTOITEM = 0x002E;
constexpr uint32_t WM_CHARTOITEM = 0x002F;
constexpr uint32_t WM_QUERYDRAGICON = 0x0037;
constexpr uint32_t WM_COMPAREITEM = 0x0039;
constexpr uint32_t kDirectAnswers[] = {WM_INITDIALOG,    WM_VKEYTOITEM,        WM_CHARTOITEM,
                                       WM_QUERYDRAGICON, WM_COMPAREITEM,       WM_CTLCOLORMSGBOX,
                                       WM_CTLCOLOREDIT,  WM_CTLCOLORLISTBOX,   WM_CTLCOLORBTN,
                                       WM_CTLCOLORDLG,   WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};

bool answers_directly(uint32_t msg) {
    for (uint32_t m : kDirectAnswers)
        if (m == msg) return true;
    return false;
}

// Controls that show text to edit or choose from sit on the window colour; the rest on the dialog's face.
struct CtlColour {
    uint32_t msg;
    int background;
};
constexpr CtlColour kCtlColours[] = {
    {WM_CTLCOLORMSGBOX, COLOR_BTNFACE}, {WM_CTLCOLOREDIT, COLOR_WINDOW},
    {WM_CTLCOLORLISTBOX, COLOR_WINDOW}, {WM_CTLCOLORBTN, COLOR_BTNFACE},
    {WM_CTLCOLORDLG, COLOR_BTNFACE},    {WM_CTLCOLORSCROLLBAR, COLOR_BTNFACE},
    {WM_CTLCOLORSTATIC, COLOR_BTNFACE},
};

}  // namespace

EmulatedDialogs::DialogState* EmulatedDialogs::state(Hwnd dlg) {
    auto it = dialogs_.find(dlg);
    return it == dialogs_.end() ? nullptr : &it->second;
}

Lresult EmulatedDialogs::def_dlg_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = machine_.windows();
    if (!dialogs_.count(hwnd) && creating_) {
        // The window being made: its first message brings it its dialog procedure.
        dialogs_[hwnd] = std::move(*creating_);
        creating_.reset();
    }
    if (DialogState* s = state(hwnd); s && s->proc) {
        const DlgProc proc = s->proc;  // the procedure may end the dialog and its state
        const intptr_t handled = proc(hwnd, msg, wp, lp);
        if (handled) return answers_directly(msg) ? handled : win.get_window_long(hwnd, DWLP_MSGRESULT);
    }
    return default_message(hwnd, msg, wp, lp);
}

Lresult EmulatedDialogs::default_message(Hwnd dlg, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = machine_.windows();
    switch (msg) {
        case WM_CLOSE: {
            // Closing is cancelling, unless the Cancel button is there and disabled.
            const Hwnd cancel = get_dlg_item(dlg, IDCANCEL);
            if (!cancel || win.is_window_enabled(cancel))
                win.send_message(dlg, WM_COMMAND, IDCANCEL, static_cast<Lparam>(cancel));
            return 0;
        }
        case DM_GETDEFID:
            return get_default_id(dlg);
        case DM_SETDEFID:
            set_default_id(dlg, static_cast<int>(wp));
            return 1;
        case WM_NEXTDLGCTL: {
            const Hwnd to = lp ? static_cast<Hwnd>(wp) : get_next_dlg_tab_item(dlg, win.get_focus(), wp != 0);
            if (to) focus_control(dlg, to);
            return 0;
        }
        case WM_ACTIVATE:
            if ((wp & 0xFFFF) == WA_INACTIVE) {
                // Keep the focus for when the dialog is active again (if it has not moved on already; else
                // is_dialog_message noted it).
                const Hwnd focus = win.get_focus();
                if (DialogState* s = state(dlg); s && focus && win.is_child(dlg, focus))
                    s->saved_focus = focus;
            } else {
                restore_focus(dlg);
            }
            return 0;
        case WM_SETFOCUS:
            restore_focus(dlg);
            return 0;
        case WM_HELP:
            // Unanswered help goes up to the dialog around a page.
            if ((win.get_window_long(dlg, GWL_STYLE) & WS_CHILD) && win.get_parent(dlg))
                return win.send_message(win.get_parent(dlg), WM_HELP, wp, lp);
            return 0;
        case WM_SHOWWINDOW:
            if (wp) announce(dlg);
            return win.def_window_proc(dlg, msg, wp, lp);
        case WM_DESTROY:
        case WM_NCDESTROY:
            // The window manager may send only the first of the two; the state goes with whichever comes.
            if (DialogState* s = state(dlg)) {
                if (s->announced)
                    machine_.record(
                        "dialog", program_of(dlg) + " close " + Transcript::quote(win.get_window_text(dlg)));
                if (s->font && machine_.devices().gdi) machine_.gdi().delete_object(s->font);
                dialogs_.erase(dlg);
            }
            return 0;
        default:
            break;
    }
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return control_colour(msg, wp);
    return win.def_window_proc(dlg, msg, wp, lp);
}

Lresult EmulatedDialogs::control_colour(uint32_t msg, Wparam hdc) {
    if (!machine_.devices().gdi) return 0;
    Gdi& gdi = machine_.gdi();
    for (const CtlColour& c : kCtlColours) {
        if (c.msg != msg) continue;
        gdi.set_bk_color(hdc, get_sys_color(c.background));
        gdi.set_text_color(hdc, get_sys_color(COLOR_WINDOWTEXT));
        return static_cast<Lresult>(gdi.get_sys_color_brush(c.background));
    }
    return 0;
}

Lresult EmulatedDialogs::get_default_id(Hwnd dlg) {
    const DialogState* s = state(dlg);
    const int id = s ? s->default_id : 0;
    return id ? static_cast<Lresult>((DC_HASDEFID << 16) | (id & 0xFFFF)) : 0;
}

void EmulatedDialogs::set_default_id(Hwnd dlg, int id) {
    DialogState* s = state(dlg);
    if (!s) return;
    s->default_id = id;
    show_default_button(dlg, get_dlg_item(dlg, id));
}

void EmulatedDialogs::show_default_button(Hwnd dlg, Hwnd button) {
    Windows& win = machine_.windows();
    // Only the one push button looks like the default: the others are told to look ordinary.
    for (Hwnd ctl : controls_of(dlg)) {
        const Lresult code = dlg_code(ctl, nullptr);
        if ((code & DLGC_DEFPUSHBUTTON) && ctl != button)
            win.send_message(ctl, BM_SETSTYLE, BS_PUSHBUTTON, 1);
        if ((code & DLGC_UNDEFPUSHBUTTON) && ctl == button)
            win.send_message(ctl, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    }
}

void EmulatedDialogs::restore_focus(Hwnd dlg) {
    Windows& win = machine_.windows();
    const DialogState* s = state(dlg);
    Hwnd to = s ? s->saved_focus : 0;
    if (!to || !win.is_window(to) || !win.is_child(dlg, to) || !usable(to))
        to = get_next_dlg_tab_item(dlg, 0, false);
    if (to) win.set_focus(to);
}

}  // namespace orvix
