// The control panel's pictures: the status window's strip, its three lamps lit and unlit, and the tray
// icon. The strip is a dark panel with two grooves; each lamp sits in a dark bezel on the same panel colour,
// so that a lamp drawn over the strip joins it without a seam, and a lit lamp has a soft glow around it.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

inline constexpr Rgb kPanelDark{34, 36, 40};
inline constexpr Rgb kLampGreen{48, 224, 72};
inline constexpr Rgb kLampAmber{255, 168, 24};
inline constexpr Rgb kLampBlue{56, 128, 255};

// 107x35: the status window's background.
Image status_strip();
// 32x32: one lamp on the panel colour.
Image status_lamp(Rgb colour, bool lit);
// The tray icon at `size` pixels: a small dark receiver with a lit green lamp.
Image detector_icon(int size);

}  // namespace orvix::art
