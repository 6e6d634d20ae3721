#include "data/art/detector_art.h"

namespace orvix::art {

namespace {

// A groove between two lamp cells: a dark line with a light one beside it.
void groove(Image& image, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        image.set(x, y, kBlack);
        image.set(x + 1, y, mix(kPanelDark, kWhite, 12));
    }
}

}  // namespace

Image status_strip() {
    Image image(107, 35, kPanelDark);
    // A faint top light and bottom shade make the strip read as a raised piece of kit.
    fill_rect(image, 0, 0, 107, 1, mix(kPanelDark, kWhite, 25));
    fill_rect(image, 0, 34, 107, 1, kBlack);
    groove(image, 37, 4, 31);
    groove(image, 71, 4, 31);
    return image;
}

Image status_lamp(Rgb colour, bool lit) {
    Image image(32, 32, kPanelDark);
    const int c = 16;
    if (lit) {
        disc(image, c, c, 15, mix(kPanelDark, colour, 18));
        disc(image, c, c, 13, mix(kPanelDark, colour, 35));
    }
    disc(image, c, c, 11, kBlack);                       // the bezel's hole
    disc(image, c, c, 10, mix(kPanelDark, kWhite, 20));  // its metal ring
    lamp(image, c, c, 8, colour, lit);
    return image;
}

Image detector_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int inset = size / 8;
    fill_rect(image, inset, inset * 2, size - 2 * inset, size - 4 * inset, kPanelDark);
    frame_rect(image, inset, inset * 2, size - 2 * inset, size - 4 * inset, kBlack);
    lamp(image, size / 2, size / 2, size / 4, kLampGreen, true);
    return image;
}

}  // namespace orvix::art
