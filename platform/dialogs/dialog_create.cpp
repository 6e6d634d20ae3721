// Making dialogs from templates, the modal loop, and the open/close records.
#include <algorithm>

#include "platform/core/transcript.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/dialogs/emulated_dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_metrics.h"
#include "platform/resources/resources.h"

namespace orvix {

namespace {

// The template's predefined control classes, by atom.
struct AtomClass {
    uint16_t atom;
    const char* name;
};
constexpr AtomClass kAtomClasses[] = {
    {kButtonAtom, "Button"},   {kEditAtom, "Edit"},           {kStaticAtom, "Static"},
    {kListBoxAtom, "ListBox"}, {kScrollBarAtom, "ScrollBar"}, {kComboBoxAtom, "ComboBox"},
};

// A class given by text is used as it stands. An atom is looked up in kAtomClasses, so 0x0085
// gives "ComboBox"; one the table does not hold becomes its decimal number, 0x0090 giving "#144".
std::string class_name_of(const ClassName& name) {
    if (const auto* text = std::get_if<std::string>(&name)) return *text;
    const uint16_t atom = std::get<uint16_t>(name);
    for (const auto& entry : kAtomClasses)
        if (entry.atom == atom) return entry.name;
    return "#" + std::to_string(atom);
}

// A static control's icon or bitmap is named by its resource number, as "#n".
std::string control_text_of(const ControlText& text) {
    if (const auto* s = std::get_if<std::string>(&text)) return *s;
    return "#" + std::to_string(std::get<uint16_t>(text));
}

// A modal loop waits this long at a time; the bound keeps a thread being ended from waiting on.
constexpr uint32_t kModalWaitMs = 60000;
// Points to pixels at the emulated screen's 96 dots per inch.
constexpr int kScreenDpi = 96;

}  // namespace

// The class procedure and the exit listener hold only a bare pointer to the manager, so it has to
// outlive both. That is why the shared pointer is handed to the machine at the end instead of
// being dropped here.
EmulatedDialogs& install_dialogs(Machine& machine) {
    auto dialogs = std::make_shared<EmulatedDialogs>(machine);
    EmulatedDialogs* manager = dialogs.get();
    WindowClass wc;
    wc.name = kDialogClassName;
    wc.proc = [manager](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
        return manager->def_dlg_proc(h, m, wp, lp);
    };
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    // A class background given as a colour is the system colour's index plus one, which leaves 0
    // free to mean no background.
    wc.background = static_cast<uintptr_t>(COLOR_BTNFACE + 1);
    wc.wnd_extra = DLGWINDOWEXTRA;
    machine.register_system_class(std::move(wc));
    machine.devices().dialogs = manager;
    // A process that ends takes its windows with it; their states go too.
    machine.add_process_exit_listener([manager](Pid) { manager->forget_gone_dialogs(); });
    machine.keep(dialogs);
    return *manager;
}

// Goes by whether the window still exists, not by which process ended, so states left over from
// any earlier ending are cleared as well.
void EmulatedDialogs::forget_gone_dialogs() {
    std::erase_if(dialogs_, [this](const auto& entry) { return !machine_.windows().is_window(entry.first); });
}

Hwnd EmulatedDialogs::create_dialog_param(ModuleHandle module, const ResourceId& name, Hwnd owner,
                                          DlgProc proc, Lparam param) {
    const DialogTemplate* tmpl = machine_.resources().dialog_template(module, name);
    return tmpl ? create_from_template(*tmpl, owner, std::move(proc), param, false) : 0;
}

Hwnd EmulatedDialogs::create_dialog_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                                   Lparam param) {
    return create_from_template(tmpl, owner, std::move(proc), param, false);
}

// A template that is not found answers -1 here, while the modeless calls answer 0 for it. A modal
// result of 0 already stands for a dialog destroyed without end_dialog.
intptr_t EmulatedDialogs::dialog_box_param(ModuleHandle module, const ResourceId& name, Hwnd owner,
                                           DlgProc proc, Lparam param) {
    const DialogTemplate* tmpl = machine_.resources().dialog_template(module, name);
    return tmpl ? dialog_box_indirect_param(*tmpl, owner, std::move(proc), param) : -1;
}

intptr_t EmulatedDialogs::dialog_box_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                                    Lparam param) {
    Windows& win = machine_.windows();
    // A modal dialog belongs to its owner's top-level window, which it disables while it is open.
    while (owner && (win.get_window_long(owner, GWL_STYLE) & WS_CHILD)) owner = win.get_parent(owner);
    const Hwnd dlg = create_from_template(tmpl, owner, std::move(proc), param, true);
    if (!dlg) return -1;
    return run_modal_dialog(dlg, {});
}

// Takes a dialog that has already been created, runs it to its end and destroys it. The filter,
// when there is one, sees each message before the dialog's keyboard handling does. Answers -1 when
// the handle has no dialog state or no window.
intptr_t EmulatedDialogs::run_modal_dialog(Hwnd dlg, std::function<bool(Msg*)> filter) {
    Windows& win = machine_.windows();
    DialogState* made = state(dlg);
    if (!made || !win.is_window(dlg)) return -1;
    made->modal = true;
    const Hwnd owner = win.get_owner(dlg);
    // Only an owner that was enabled is disabled, and only then is it enabled again below. An
    // owner already disabled, for instance by another modal dialog, stays so.
    const bool disabled_owner = owner && win.is_window_enabled(owner);
    if (disabled_owner) win.enable_window(owner, false);
    // The state is looked up afresh because disabling the owner can run window procedures that end
    // or destroy the dialog. A dialog that called end_dialog during WM_INITDIALOG is never shown
    // and goes straight to its result.
    if (DialogState* s = state(dlg); s && !s->ended) {
        win.show_window(dlg, SW_SHOWNORMAL);
        announce(dlg);
        run_modal_loop(dlg, filter);
    }
    // A dialog destroyed without end_dialog answers 0.
    const DialogState* s = state(dlg);
    // The result is copied out before destroy_window, since the state may go with the window.
    const intptr_t result = s && s->ended ? s->result : 0;
    // The owner has to be enabled before the dialog is destroyed. Otherwise the activation would
    // find it disabled and pass to some other window.
    if (disabled_owner) win.enable_window(owner, true);
    win.destroy_window(dlg);
    if (owner && win.is_window(owner)) win.set_active_window(owner);
    return result;
}

// Only notes the result; the window is not destroyed here. For a modal dialog run_modal_loop sees
// the ended flag on its next pass and run_modal_dialog picks the result up. Until then a second
// call replaces the first result.
bool EmulatedDialogs::end_dialog(Hwnd dlg, intptr_t result) {
    DialogState* s = state(dlg);
    if (!s) return false;
    s->ended = true;
    s->result = result;
    // A modeless dialog is only hidden; its program destroys it. A modal one goes when its loop ends: the
    // loop is woken in case it waits.
    if (s->modal)
        machine_.windows().post_message(dlg, WM_NULL, 0, 0);
    else
        machine_.windows().show_window(dlg, SW_HIDE);
    return true;
}

// The order matters: the window, then its font, the controls, the default button, WM_INITDIALOG
// and last the showing, so that the dialog procedure finds all the controls in place when it is
// initialised. Program code can run at several of these steps and destroy the dialog, hence the
// repeated is_window checks and lookups of the state. Answers 0 on any failure.
Hwnd EmulatedDialogs::create_from_template(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc, Lparam param,
                                           bool modal) {
    Windows& win = machine_.windows();
    uint32_t style = tmpl.style;
    uint32_t ex_style = tmpl.ex_style;
    if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        // A dialog inside another (a property-sheet page) has no frame of its own and is tabbed into.
        style &= ~(WS_CAPTION | WS_SYSMENU);
        ex_style |= WS_EX_CONTROLPARENT;
    }
    // Read before WS_VISIBLE is taken out of the style for the creation.
    const bool show = (style & WS_VISIBLE) != 0;
    const Rect rect = place_dialog(tmpl, style, ex_style, owner);

    CreateWindowArgs args;
    args.ex_style = ex_style;
    // Only a class given by text replaces the standard dialog class; an atom here falls back to
    // it.
    const auto* own_class = tmpl.window_class ? std::get_if<std::string>(&*tmpl.window_class) : nullptr;
    args.class_name = own_class ? *own_class : kDialogClassName;
    args.title = tmpl.caption;
    args.style = style & ~WS_VISIBLE;  // shown once its controls are made and it is initialised
    args.x = rect.left;
    args.y = rect.top;
    args.width = rect.width();
    args.height = rect.height();
    args.parent = owner;
    // The handle is known only when create_window returns, yet the window gets messages before
    // that. The state therefore waits in creating_, and if it is still there afterwards it is
    // filed under the handle.
    creating_ = DialogState{};
    creating_->proc = std::move(proc);
    creating_->modal = modal;
    const Hwnd dlg = win.create_window(args);
    // A dialog class of a program's own may not have passed a message on yet.
    if (dlg && creating_) dialogs_[dlg] = std::move(*creating_);
    // Cleared on failure too, so that a later dialog cannot pick up this one's procedure.
    creating_.reset();
    if (!dlg) return 0;

    uintptr_t font = 0;
    if ((tmpl.style & DS_SETFONT) && machine_.devices().gdi) {
        Gdi& gdi = machine_.gdi();
        // A negative height asks for the height of the characters without the internal leading. A
        // 9 point font gives -(9 * 96 / 72) = -12.
        const int height = -mul_div(tmpl.font_size, kScreenDpi, 72);
        font = gdi.create_font(height, 0, 0, 0, tmpl.font_weight ? tmpl.font_weight : FW_NORMAL,
                               tmpl.font_italic ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, tmpl.font_face);
        if (DialogState* s = state(dlg)) s->font = font;
        win.send_message(dlg, WM_SETFONT, font, 0);
        if (!win.is_window(dlg)) return 0;
    }
    // One control that cannot be made fails the whole dialog, and destroying it takes the controls
    // already made along.
    if (!create_controls(dlg, tmpl, font)) {
        win.destroy_window(dlg);
        return 0;
    }
    // The default button is the push button the template made the default.
    for (Hwnd ctl : controls_of(dlg))
        if (DialogState* s = state(dlg); s && !s->default_id && (dlg_code(ctl, nullptr) & DLGC_DEFPUSHBUTTON))
            s->default_id = get_dlg_ctrl_id(ctl);
    // Passing 0 as the current control starts the search at the head of the tab order. The dialog
    // is still hidden, so usable() goes by each control's own WS_VISIBLE.
    const Hwnd first = get_next_dlg_tab_item(dlg, 0, false);
    // A nonzero answer asks for the focus to be put on the first control; zero means the procedure
    // has placed it itself.
    if (win.send_message(dlg, WM_INITDIALOG, first, param) && first && win.is_window(first))
        focus_control(dlg, first);
    if (!win.is_window(dlg)) return 0;
    if (DialogState* s = state(dlg); s && !s->saved_focus) s->saved_focus = win.get_focus();
    // A modal dialog is shown by run_modal_dialog instead. A child page is shown without being
    // activated, so the dialog around it stays the active one.
    if (show && !modal) {
        win.show_window(dlg, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
        announce(dlg);
    }
    return dlg;
}

// Answers the outer rectangle of the window, while the template's size is that of the client area.
Rect EmulatedDialogs::place_dialog(const DialogTemplate& tmpl, uint32_t style, uint32_t ex_style,
                                   Hwnd owner) {
    Windows& win = machine_.windows();
    const Rect px =
        template_rect_to_pixels(tmpl.x, tmpl.y, tmpl.cx, tmpl.cy, kDialogBaseUnitX, kDialogBaseUnitY);
    // The frame is kept relative to the client area's corner, so its left and top are usually
    // negative. A 200 by 100 client area might grow to {-3, -22, 203, 103}; with the origin at
    // (50, 40) the window is then {47, 18, 253, 143}.
    Rect frame{0, 0, px.width(), px.height()};
    win.adjust_window_rect_ex(&frame, style, false, ex_style);
    const bool child = (style & WS_CHILD) != 0;
    Point origin{px.left, px.top};
    if (style & DS_CENTER) {
        const Rect area = child && owner ? win.get_client_rect(owner) : win.get_work_area();
        // Taking off frame.left and frame.top cancels their being added below, so it is the outer
        // window that is centred. With an area 800 wide and a frame from -3 to 203, the origin is
        // 297 + 3 = 300 and the window's left edge 297.
        origin = {area.left + (area.width() - frame.width()) / 2 - frame.left,
                  area.top + (area.height() - frame.height()) / 2 - frame.top};
    } else if (!child && owner) {
        win.client_to_screen(owner, &origin);  // the template places it in its owner's client area
    }
    Rect rect{origin.x + frame.left, origin.y + frame.top, origin.x + frame.right, origin.y + frame.bottom};
    if (!child) {
        // A top-level dialog stays on the screen, its caption first.
        const Rect area = win.get_work_area();
        // The right edge is pulled in first, but never so far that the left edge leaves the area.
        // In an area from 0 to 800, a dialog at 700..900 moves by -100; one at 100..1000 is too
        // wide and moves only by -100, to 0..900.
        const int dx = std::max(area.left - rect.left, std::min(0, area.right - rect.right));
        const int dy = std::max(area.top - rect.top, std::min(0, area.bottom - rect.bottom));
        rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
    return rect;
}

// Stops at the first control that fails and leaves those already made to the caller, which
// destroys the dialog.
bool EmulatedDialogs::create_controls(Hwnd dlg, const DialogTemplate& tmpl, uintptr_t font) {
    Windows& win = machine_.windows();
    for (const DialogControl& c : tmpl.controls) {
        const Rect r = template_rect_to_pixels(c.x, c.y, c.cx, c.cy, kDialogBaseUnitX, kDialogBaseUnitY);
        CreateWindowArgs args;
        // Keeps the dialog from getting a WM_PARENTNOTIFY for each control made or destroyed.
        args.ex_style = c.ex_style | WS_EX_NOPARENTNOTIFY;
        args.class_name = class_name_of(c.class_name);
        args.title = control_text_of(c.text);
        args.style = c.style | WS_CHILD;
        args.x = r.left;
        args.y = r.top;
        args.width = r.width();
        args.height = r.height();
        args.parent = dlg;
        args.id = c.id;
        const Hwnd ctl = win.create_window(args);
        if (!ctl) return false;
        if (font) win.send_message(ctl, WM_SETFONT, font, 0);
        // Only nonzero help ids are kept; context_help leaves 0 for a control it does not find
        // here.
        if (DialogState* s = state(dlg); s && c.help_id) s->help_ids[ctl] = c.help_id;
    }
    return true;
}

void EmulatedDialogs::run_modal_loop(Hwnd dlg, const std::function<bool(Msg*)>& filter) {
    Windows& win = machine_.windows();
    bool idle_told = false;
    for (;;) {
        // Looked up on every pass, because the message just handled may have ended or destroyed
        // the dialog.
        DialogState* s = state(dlg);
        if (!s || s->ended || !win.is_window(dlg)) return;
        Msg msg;
        // No window is named, so messages for the thread's other windows are taken too and go on
        // being served while the dialog is open.
        if (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) {
            idle_told = false;
            if (msg.message == WM_QUIT) {
                win.post_quit_message(static_cast<int>(msg.wparam));  // for the loop outside
                return;
            }
            if (filter && filter(&msg)) continue;
            if (!is_dialog_message(dlg, &msg)) {
                win.translate_message(msg);
                win.dispatch_message(msg);
            }
            continue;
        }
        // The owner is told once each time the queue runs empty. The loop then looks at the queue
        // again before waiting, as the owner's handler may have posted something.
        if (!idle_told) {
            idle_told = true;
            if (const Hwnd owner = win.get_owner(dlg))
                win.send_message(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, static_cast<Lparam>(dlg));
            continue;
        }
        // A false answer after the full time is a plain timeout: a wait begun at 1000 that gives
        // up at 61000 goes round again, while a false at 5000 leaves the loop.
        const uint64_t before = machine_.clock().now();
        // False before the bound only while the thread is being ended.
        if (!win.wait_message(kModalWaitMs) && machine_.clock().now() < before + kModalWaitMs) return;
    }
}

// Records a dialog at most once, and only when it is visible; a hidden one is left unmarked, so a
// later call can still record it.
void EmulatedDialogs::announce(Hwnd dlg) {
    DialogState* s = state(dlg);
    Windows& win = machine_.windows();
    if (!s || s->announced || !win.is_window_visible(dlg)) return;
    if (win.get_window_long(dlg, GWL_STYLE) & WS_CHILD) return;  // a page inside another dialog
    s->announced = true;
    machine_.record("dialog", program_of(dlg) + " open " + Transcript::quote(win.get_window_text(dlg)));
}

// Answers "system" when no process in the snapshot has the window's process id.
std::string EmulatedDialogs::program_of(Hwnd hwnd) const {
    Pid pid = 0;
    machine_.windows().get_window_thread_process_id(hwnd, &pid);
    for (const auto& p : machine_.processes().snapshot())
        if (p.pid == pid) return p.name;
    return "system";
}

}  // namespace orvix
