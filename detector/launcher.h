// The launcher menu's side of the menu window: the remote's Menu button opens a 640 x 480 always-on-top
// surface centred on the desktop; Button0, Cancel and Escape close it. Its numbered lines, their selection
// and their actions are not built yet: selecting and acting do nothing, and acting reports that it did not.
#pragma once

#include "platform/core/types.h"

namespace orvix::detector {

void clear_launcher_lines();
// Shows the menu window as the launcher (when the program is ready).
void open_launcher_menu();
// Hides it; the menu state is the caller's business.
void hide_launcher_menu();
void launcher_select_line(int line);
// Acts on the selected line; true when it did something (the menu then counts as closed).
bool launcher_select_action();
void launcher_hover(Point at);
void launcher_double_click(Point at);
void paint_launcher_menu(Hwnd hwnd);

}  // namespace orvix::detector
