// The art the tests' resource script uses: a small deck panel (8-bit bitmap) and a lamp icon (32x32 8-bit and
// 16x16 4-bit). They exercise every primitive, so a look at them shows the primitives at work.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

// 64x32: a raised grey panel, a sunken display showing "42" in seven segments, a red lamp lit at the right.
Image test_panel();
// A lit red lamp on a see-through square of `size` pixels.
Image test_lamp(int size);

}  // namespace orvix::art
