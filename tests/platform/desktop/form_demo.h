// The form demo: a small test program of the emulated PC (tests only). It shows a modal dialog with an edit,
// a check box, a radio group, a list box and a drop-down list; on OK it tells in a message box what was
// chosen.
#pragma once

namespace orvix {

class Machine;

// Adds FORMDEMO.EXE (installed in C:\TEST) to the machine's programs.
void add_form_demo(Machine& machine);

}  // namespace orvix
