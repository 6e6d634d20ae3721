// The launcher menu's two page backgrounds (640 x 480): a dark face with a lit title band, a page number in
// seven segments, and nine backlit row plates where the menu writes its lines. The applications page has a
// grid sign in its band; the drive page a disc sign, shorter plates and a large disc beside them.
//
// The plates are pale so that both the menu's blue lines and its orange selected line read on them from a
// distance. Their places follow the menu's text layout: 40-pixel rows (26-point bold at 96 dpi) from y 57
// (applications) or 75 (drives), the text starting 36 pixels from the left.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

inline constexpr int kLauncherWidth = 640;
inline constexpr int kLauncherHeight = 480;
inline constexpr int kLauncherRowPitch = 40;
inline constexpr int kLauncherAppsTop = 57;
inline constexpr int kLauncherDrivesTop = 75;
inline constexpr Rgb kLauncherPlate{222, 228, 238};

Image launcher_apps_page();
Image launcher_drives_page();

}  // namespace orvix::art
