/*
 * Ties a window object to one dialog control: attach() binds the handle and registers with the
 * dialog, and detach() undoes both.
 */
#include "appkit/control.h"

#include "appkit/dialog.h"

namespace orvix::appkit {

Control::~Control() {
    detach();
}

bool Control::attach(Dialog& dialog, int id) {
    const Hwnd item = dialog.item(id);
    // This test comes before detach(), so a refused attach() leaves the object tied to the control
    // it had.
    if (!item || Window::from_handle(item)) return false;
    detach();
    bind(item);
    dialog_ = &dialog;
    id_ = id;
    dialog.add_control(this);
    return true;
}

void Control::detach() {
    if (dialog_) dialog_->remove_control(this);
    dialog_ = nullptr;
    id_ = 0;
    unbind();
}

void Control::draw_item(const DRAWITEMSTRUCT&) {}

bool Control::on_notification(int) {
    return false;
}

void Control::enable(bool enabled) {
    if (hwnd()) sys().windows().enable_window(hwnd(), enabled);
}

bool Control::is_enabled() const {
    return hwnd() && sys().windows().is_window_enabled(hwnd());
}

void Control::redraw() {
    if (!hwnd()) return;
    sys().windows().invalidate_rect(hwnd(), nullptr, true);
    sys().windows().update_window(hwnd());
}

}  // namespace orvix::appkit
