// The settings sheet's pictures: the voice list's two 16-pixel images side by side (a speaker that has a
// wave file, a grey one that has none) and the test player's play and stop icons.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

// 32x16: image 0 a speaker with sound waves, image 1 the same speaker grey and silent. The background is
// the window colour, since the list draws its images on it.
Image voice_list_images();
// The play (a triangle) and stop (a square) icons at `size` pixels, see-through around the shape.
Image play_icon(int size);
Image stop_icon(int size);

}  // namespace orvix::art
