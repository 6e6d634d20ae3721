// The standard controls of the emulated PC: "Button", "Static", "Edit", "ListBox", "ComboBox", "ScrollBar".
//
// install_controls registers them as system window classes, so every process can create them by name, as
// plain child windows of any window or through the dialog manager. Programs talk to them only with messages
// (platform/controls/control_codes.h). Each control's state lives in the Controls object the machine keeps,
// in a map keyed by the control's window, and goes when the window is destroyed.
#pragma once

namespace orvix {

class Machine;

void install_controls(Machine& machine);

}  // namespace orvix
