// The launcher menu: the menu window shown as a 640 x 480 always-on-top surface on the desktop's centre,
// for a remote across the room.
//
// Two pages. The applications page lists "Description" of Detector\Launch\App0, App1, ... (up to nine, ending
// at the first missing one) as "1.text", "2.text"; line 1 opens the drive page, every other line starts its
// "Command line" with its "Parameters", or brings the program forward when it runs already (same full path,
// case ignored). The drive page lists the service's CD drive letters; acting there makes the service use the
// selected one. Exactly one application line is selected and at most one drive line; selections last while
// the program runs. Number buttons, hover and Enter (or Return, or a double click) pick and act; Button0,
// Cancel and Escape close it. Nothing opens while the settings sheet is up.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace orvix::detector {

// Both pages' lines cleared, line 1 of each selected (start-up).
void clear_launcher_lines();

// Opens the menu on the applications page with the service's current drive selected on the drive page. A
// menu already shown goes back to its applications page.
void OpenMenu();
// Hides the menu window; the menu state is the caller's business.
void HideMenu();
// Selects line n (1 to 9) of the shown page and moves the pointer onto it; a line not drawn is ignored.
void SelectLine(int n);
// Acts on the selection; true when it started or fronted a program or switched the drive (the window is
// then hidden), false when it only opened the drive page or could not act (the menu stays).
bool ActOnSelection();
// The pointer at (x, y) of the client area: the drawn line under it becomes the selected one.
void HoverAt(Point at);
// Starts the selected application line's command line alone (no parameters, no running-program check).
void LaunchAtDoubleClick();
// WM_PAINT of the menu window.
void PaintMenu(Hwnd hwnd);

// Brings the first top-level window of a running program whose executable is `path` (case ignored) to the
// front; false when no process runs from that path. A path with arguments never matches.
bool bring_running_program_to_front(const std::string& path);

}  // namespace orvix::detector
