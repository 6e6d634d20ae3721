// The media deck's pictures. So far only its icon: a silver disc with a dark label ring and a centre hole,
// lit by a cyan play mark, so it reads as "plays discs" at 16 pixels as well as at 32.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

inline constexpr Rgb kDeckCyan{0, 255, 255};

// The deck's icon at `size` pixels (transparent outside the disc).
Image deck_icon(int size);

}  // namespace orvix::art
