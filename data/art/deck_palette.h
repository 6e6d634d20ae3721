// The colours of the deck's pictures, shared by the face, the strips and the keys.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

inline constexpr Rgb kDeckFace{34, 37, 44};
inline constexpr Rgb kDeckFaceLight{70, 75, 86};
inline constexpr Rgb kDeckFaceDark{12, 13, 16};
inline constexpr Rgb kDeckKey{62, 66, 76};
inline constexpr Rgb kDeckKeyLight{118, 124, 138};
inline constexpr Rgb kDeckKeyDark{20, 21, 25};
inline constexpr Rgb kDeckKeyPressed{44, 47, 55};
inline constexpr Rgb kDeckInk{214, 218, 226};
inline constexpr Rgb kDeckInkDim{98, 102, 112};
inline constexpr Rgb kDeckDimCyan{0, 128, 128};
inline constexpr Rgb kDeckPrint{150, 156, 168};
inline constexpr Rgb kDeckRed{255, 72, 48};

}  // namespace orvix::art
