// The numbers the deck asks its resource library for: the panel's template and controls, its icon, and the
// strings it shows. mdeckres.rc keeps the same numbers.
#pragma once

#include <cstdint>

namespace orvix::deck {

inline constexpr int kPanelTemplate = 102;
inline constexpr int kPanelIcon = 128;

// The panel's buttons that start-up touches.
inline constexpr int kPauseButton = 1005;
inline constexpr int kStopButton = 1009;

// Strings.
enum DeckString : int {
    kStrErrorCaption = 2,
    kStrNoTimer = 3,
    kStrRegisterFailed = 45,
    kStrNoDriveInfo = 46,
    kStrTitle = 47,
    kStrNoDisc = 65,
};

// The panel's main timer: it polls the players.
inline constexpr uintptr_t kMainTimer = 1;
inline constexpr uint32_t kMainTimerMs = 400;

}  // namespace orvix::deck
