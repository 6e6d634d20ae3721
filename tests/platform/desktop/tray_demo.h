// The tray demo: a small test program of the emulated PC (tests only). It puts an icon in the notification
// area, opens the icon's menu on a right click, and paints a bitmap of its resources stretched over its
// window. "Say hello" changes its title; "Exit" removes the icon and ends it. Its menu bar has the same
// commands and a help entry whose help file is missing (a beep).
#pragma once

namespace orvix {

class Machine;

// Adds TRAYDEMO.EXE (installed in C:\TEST) to the machine's programs.
void add_tray_demo(Machine& machine);

}  // namespace orvix
