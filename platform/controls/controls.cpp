#include "platform/controls/controls.h"

#include <memory>

#include "platform/controls/control_classes.h"
#include "platform/core/machine.h"

namespace orvix {
namespace {

// Wraps a class's procedure with what every control does alike: fonts, a repaint when enabled or disabled,
// and forgetting its state when the window goes.
template <typename Class>
WndProc control_proc(const std::shared_ptr<Controls>& all, Class Controls::*member) {
    // The class holds the state alive as long as the class itself is registered.
    return [controls = all, member](Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
        Lresult result = 0;
        if (controls->fonts.handle(hwnd, msg, wp, lp, &result)) return result;
        Class& cls = (*controls).*member;
        if (msg == WM_ENABLE) sys().windows().invalidate_rect(hwnd, nullptr, true);
        if (msg == WM_NCDESTROY) {
            result = cls.proc(hwnd, msg, wp, lp);
            cls.forget(hwnd);
            controls->fonts.forget(hwnd);
            return result;
        }
        return cls.proc(hwnd, msg, wp, lp);
    };
}

}  // namespace

void install_controls(Machine& machine) {
    auto all = std::make_shared<Controls>();
    const uintptr_t face = static_cast<uintptr_t>(COLOR_BTNFACE + 1);
    const uintptr_t window = static_cast<uintptr_t>(COLOR_WINDOW + 1);
    const uintptr_t arrow = machine.windows().system_cursor(IDC_ARROW);
    // Every control paints its whole face; the list and combo box classes name a background all the same.
    machine.register_system_class({"Button", control_proc(all, &Controls::button), CS_DBLCLKS, 0, arrow});
    machine.register_system_class({"Static", control_proc(all, &Controls::static_text), 0, 0, arrow});
    machine.register_system_class({"Edit", control_proc(all, &Controls::edit), CS_DBLCLKS, 0,
                                   machine.windows().system_cursor(IDC_IBEAM)});
    machine.register_system_class(
        {"ListBox", control_proc(all, &Controls::list_box), CS_DBLCLKS, window, arrow});
    machine.register_system_class(
        {"ComboBox", control_proc(all, &Controls::combo_box), CS_DBLCLKS, face, arrow});
    machine.register_system_class({"ScrollBar", control_proc(all, &Controls::scroll_bar), 0, 0, arrow});
}

}  // namespace orvix
