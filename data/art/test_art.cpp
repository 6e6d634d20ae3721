/*
 * Draws a small panel and a lamp icon from the shared drawing primitives, each on a new image
 * returned by value.
 */
#include "data/art/test_art.h"

namespace orvix::art {

Image test_panel() {
    Image image(64, 32, kFace);
    bevel(image, 0, 0, 64, 32, 2, true);
    fill_rect(image, 6, 6, 34, 20, kBlack);
    // The sunken edge covers 5 to 40 across, one pixel outside the black display's 6 to 39.
    bevel(image, 5, 5, 36, 22, 1, false);
    seven_segment(image, 4, 9, 8, 12, 16, 2, kSegmentOn, kSegmentOff);
    seven_segment(image, 2, 25, 8, 12, 16, 2, kSegmentOn, kSegmentOff);
    lamp(image, 52, 16, 6, kLampRed, true);
    frame_rect(image, 44, 8, 17, 17, kShadow);
    return image;
}

Image test_lamp(int size) {
    Image image(size, size);
    image.make_transparent();
    // At 32 pixels the radius is 15 around 16, so the lamp stays within 1 to 31.
    lamp(image, size / 2, size / 2, size / 2 - 1, kLampRed, true);
    return image;
}

}  // namespace orvix::art
