// The browse demo: a small test program of the emulated PC (tests only). Its dialog takes a command and a
// name; Browse... picks the command with the file-open dialog, as the suite's programs do (title and filter
// from its strings, the filter's last character separating its parts, help context 3 from the Help
// button). On OK a message box tells the command and the name.
#pragma once

namespace orvix {

class Machine;

// Adds BROWSE.EXE (installed in C:\TEST) to the machine's programs.
void add_browse_demo(Machine& machine);

}  // namespace orvix
