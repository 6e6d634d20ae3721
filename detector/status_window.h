// The status window: a small always-on-top strip with three lamps (shift lock, mouse mode, activity).
//
// Its place is remembered in the registry ("StatusX", "StatusY" under the Detector key) and pulled back
// onto the screen when stored beyond it; "Statusbar" says whether it shows. A lamp change draws only that
// lamp, at once, without a repaint of the whole window.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace orvix::detector {

// The client size the window is made for, before its frame is added.
inline constexpr int kStatusWidth = 107;
inline constexpr int kStatusHeight = 35;

// Creates the window (kept in state().status; 0 when it cannot be made) and places it.
void create_status_window();
// Shows or hides the status window by the "Statusbar" value: 0 shows, 1 hides, anything else keeps it.
void apply_statusbar();
// Draws the strip and every lamp as the lamps stand.
void paint_status_window(Hwnd hwnd);
// Sets one lamp (kLampMouseMode, kLampShiftLock, kLampActivity) and draws it at once.
void set_lamp(uint8_t lamp, bool on);

}  // namespace orvix::detector
