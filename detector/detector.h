// Detector: the suite's control panel (C:\ORVIX\DETECTOR.EXE), the companion that stays in the notification
// area while it runs.
//
// It holds the service's hook, so every remote event reaches it first; it shows three lamps in a small
// always-on-top status window, answers the tray icon's menu, and ends through one shut-down sequence that
// releases the hook, removes the icon and remembers where the status window was. One copy runs at a time:
// a counter in memory shared by every copy refuses a second one. Its texts, icon, menu and bitmaps live in
// the resource library "detres.dll" beside it.
//
// The pure rules (command-line quotes, status-window position) are exposed here for the tests; the rest is
// reached by starting the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/machine.h"

namespace orvix::detector {

inline constexpr const char* kExeName = "DETECTOR.EXE";
inline constexpr const char* kProgramName = "Detector";
inline constexpr const char* kResourceLibrary = "detres.dll";

// A command line without its surrounding quotes: text that does not begin with a quote is kept whole;
// otherwise what lies between the opening quote and the closing one (arguments after it are dropped), or
// everything after an opening quote that is never closed.
std::string remove_quotes(std::string_view command_line);

struct StatusGeometry {
    int32_t x = 0;
    int32_t y = 0;
    int width = 0;
    int height = 0;
};

// Where the status window goes for a stored position: a coordinate beyond the screen (compared as an
// unsigned number, so a negative one counts as beyond) is pulled back to twice the window's own extent
// from the screen's far edge, so the whole window is seen again.
StatusGeometry correct_status_position(StatusGeometry stored, int screen_width, int screen_height);

// The program and its resource library, for the installed suite's table.
Program detector_program();
Library detres_library();

}  // namespace orvix::detector
