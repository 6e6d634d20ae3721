/*
 * Runs modal and modeless dialogs on the dialog manager and turns their messages into virtual
 * calls. create() makes the window with a procedure that leads to dialog_proc(), which binds the
 * handle, lets handle() find an answer and returns it in the form the dialog manager expects.
 * do_modal() adds a disabled owner and a nested pump_until() that ends once end_dialog() sets
 * ended_ or the window is gone. update_data() runs do_data_exchange() in either direction.
 */
#include "appkit/dialog.h"

#include <algorithm>

#include "appkit/app.h"
#include "appkit/control.h"
#include "appkit/data_exchange.h"
#include "platform/controls/control_codes.h"
#include "platform/dialogs/dialog_codes.h"

namespace orvix::appkit {

namespace {

// Messages whose answer is the dialog procedure's own value rather than DWLP_MSGRESULT.
bool answers_directly(uint32_t message) {
    static constexpr uint32_t kDirect[] = {WM_INITDIALOG,        WM_CTLCOLORMSGBOX, WM_CTLCOLOREDIT,
                                           WM_CTLCOLORLISTBOX,   WM_CTLCOLORBTN,    WM_CTLCOLORDLG,
                                           WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};
    return std::find(std::begin(kDirect), std::end(kDirect), message) != std::end(kDirect);
}

ModuleHandle template_module(ModuleHandle module) {
    if (module) return module;
    const App* app = App::current();
    return app ? app->resources() : sys().modules().get_module_handle("");
}

}  // namespace

Dialog::Dialog(ResourceId name, ModuleHandle module) : name_(std::move(name)), module_(module) {}

Dialog::~Dialog() {
    // The derived object is gone: its handlers must not see the dialog's last messages.
    messages_.clear();
    destroy();
}

intptr_t Dialog::do_modal(Hwnd owner) {
    // Without an owner the App's main window serves, if it exists. A child window is swapped for
    // its top-level window, so that disabling the owner blocks all of it.
    Windows& win = sys().windows();
    if (!owner)
        if (const App* app = App::current(); app && win.is_window(app->main_window()))
            owner = app->main_window();
    while (owner && (win.get_window_long(owner, GWL_STYLE) & WS_CHILD)) owner = win.get_parent(owner);
    ended_ = false;
    result_ = 0;
    modal_ = true;
    // Only an owner that was enabled is disabled and later enabled again; one that an outer dialog
    // had already disabled stays so.
    const bool disable_owner = owner && win.is_window_enabled(owner);
    if (disable_owner) win.enable_window(owner, false);
    if (!create(owner)) {
        if (disable_owner) win.enable_window(owner, true);
        modal_ = false;
        return -1;
    }
    // The handle is copied because WM_DESTROY unbinds the object, after which hwnd() no longer
    // names this window.
    const Hwnd self = hwnd();
    // on_init_dialog() may already have called end_dialog() during create(); the dialog is then
    // never shown or pumped.
    if (!ended_) {
        win.show_window(self, SW_SHOWNORMAL);
        pump_until([&] { return ended_ || !win.is_window(self); });
    }
    // The result is 0 when the window was destroyed, or the pump stopped, without end_dialog().
    const intptr_t result = ended_ ? result_ : 0;
    // The owner is enabled before the dialog is destroyed, because a disabled window cannot take
    // over the activation and another program's window could come to the front.
    if (disable_owner) win.enable_window(owner, true);
    if (win.is_window(self)) win.destroy_window(self);
    unbind();
    if (owner && win.is_window(owner)) win.set_active_window(owner);
    modal_ = false;
    return result;
}

bool Dialog::create(Hwnd owner) {
    destroy();
    ended_ = false;
    // The lambda keeps this, so the window must not outlive the object; the destructor's destroy()
    // sees to that. The handle is bound by dialog_proc() while this call runs, so on_init_dialog()
    // can already use the controls.
    const Hwnd made = sys().dialogs().create_dialog_param(
        template_module(module_), name_, owner,
        [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return dialog_proc(h, m, wp, lp); }, 0);
    return made != 0;
}

void Dialog::end_dialog(intptr_t result) {
    ended_ = true;
    result_ = result;
    // The dialog manager hides a modeless dialog; a modal one goes when its loop sees the flag.
    if (hwnd()) sys().dialogs().end_dialog(hwnd(), result);
}

void Dialog::destroy() {
    if (hwnd() && sys().windows().is_window(hwnd())) sys().windows().destroy_window(hwnd());
    unbind();
}

Hwnd Dialog::item(int id) const {
    return hwnd() ? sys().dialogs().get_dlg_item(hwnd(), id) : 0;
}

std::string Dialog::item_text(int id) const {
    return hwnd() ? sys().dialogs().get_dlg_item_text(hwnd(), id) : "";
}

void Dialog::set_item_text(int id, std::string_view text) {
    if (hwnd()) sys().dialogs().set_dlg_item_text(hwnd(), id, text);
}

bool Dialog::update_data(bool save) {
    if (!hwnd()) return false;
    DataExchange dx(*this, save);
    do_data_exchange(dx);
    return !dx.failed();
}

bool Dialog::pre_translate_message(Msg& msg) {
    // A true answer means the dialog manager has processed the message itself, so the pump must
    // not dispatch it again.
    return hwnd() && sys().dialogs().is_dialog_message(hwnd(), &msg);
}

void Dialog::add_control(Control* control) {
    if (std::find(controls_.begin(), controls_.end(), control) == controls_.end())
        controls_.push_back(control);
}

void Dialog::remove_control(Control* control) {
    std::erase(controls_, control);
}

bool Dialog::on_init_dialog() {
    update_data(false);
    return true;
}

void Dialog::on_ok() {
    // A refused value leaves the dialog open, with the focus on the field at fault.
    if (update_data(true)) end_dialog(IDOK);
}

void Dialog::on_cancel() {
    end_dialog(IDCANCEL);
}

bool Dialog::on_command(int id, int) {
    if (id == IDOK) {
        on_ok();
        return true;
    }
    if (id == IDCANCEL) {
        on_cancel();
        return true;
    }
    return false;
}

Reply Dialog::on_notify(int, Lparam) {
    return std::nullopt;
}

void Dialog::on_timer(uintptr_t) {}

bool Dialog::on_paint() {
    return false;
}

bool Dialog::on_draw_item(int, const DRAWITEMSTRUCT&) {
    return false;
}

void Dialog::on_destroy() {}

void Dialog::do_data_exchange(DataExchange&) {}

Control* Dialog::control_of(Hwnd hwnd) const {
    for (Control* c : controls_)
        if (c->hwnd() == hwnd) return c;
    return nullptr;
}

Control* Dialog::control_by_id(int id) const {
    for (Control* c : controls_)
        if (c->id() == id) return c;
    return nullptr;
}

Reply Dialog::handle(uint32_t message, Wparam wp, Lparam lp) {
    // A reply of 0 is an answer too; only nullopt goes on to the cases below. A WM_COMMAND
    // answered here reaches neither the control nor on_command().
    if (Reply r = messages_.dispatch(message, wp, lp)) return r;
    switch (message) {
        case WM_INITDIALOG:
            return on_init_dialog() ? 1 : 0;
        case WM_COMMAND: {
            // The low word is the id and the high word the notification code: 0x00010005 is code 1
            // from id 5. For menus and accelerators lp is 0, so no control is asked.
            const int id = static_cast<int>(wp & 0xFFFF);
            const int code = static_cast<int>((wp >> 16) & 0xFFFF);
            if (Control* c = lp ? control_of(static_cast<Hwnd>(lp)) : nullptr; c && c->on_notification(code))
                return 0;
            return on_command(id, code) ? Reply(0) : std::nullopt;
        }
        case WM_NOTIFY:
            return on_notify(static_cast<int>(wp), lp);
        case WM_TIMER:
            on_timer(wp);
            return 0;
        case WM_PAINT:
            return on_paint() ? Reply(0) : std::nullopt;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (Control* c = control_by_id(static_cast<int>(item->CtlID))) {
                c->draw_item(*item);
                return 1;
            }
            return on_draw_item(static_cast<int>(item->CtlID), *item) ? Reply(1) : std::nullopt;
        }
        case WM_SETCURSOR:
            if (Control* c = control_of(static_cast<Hwnd>(wp)); c && c->cursor()) {
                sys().windows().set_cursor(c->cursor());
                return 1;
            }
            return std::nullopt;
        case WM_DESTROY: {
            on_destroy();
            // The loop runs over a copy because detach() calls remove_control(), which erases from
            // controls_.
            const std::vector<Control*> controls = controls_;
            for (Control* c : controls) c->detach();
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

intptr_t Dialog::dialog_proc(Hwnd h, uint32_t message, Wparam wp, Lparam lp) {
    if (hwnd() != h) bind(h);  // the first message the dialog manager passes on
    const Reply reply = handle(message, wp, lp);
    // Unbinding waits until handle() is done, so that on_destroy() can still reach the window and
    // its controls.
    if (message == WM_DESTROY) unbind();
    if (!reply) return 0;
    if (answers_directly(message)) return *reply;
    // For other messages the return value only says "handled" and the answer goes into the
    // window's slot: a WM_NOTIFY reply of 5 stores 5 and returns 1. This uses h because hwnd() is
    // already unbound after WM_DESTROY.
    sys().windows().set_window_long(h, DWLP_MSGRESULT, *reply);
    return 1;
}

}  // namespace orvix::appkit
