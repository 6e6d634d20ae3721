#include "data/art/deck_art.h"

namespace orvix::art {

Image deck_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int c = size / 2;
    const int outer = size / 2 - 1;
    disc(image, c, c, outer, kDarkShadow);
    disc(image, c, c, outer - 1, mix(kFace, kWhite, 40));
    disc(image, c, c, outer / 2, kShadow);
    disc(image, c, c, outer / 5 + 1, kBlack);
    // The play mark: a small right-pointing triangle in the lower right quarter, over the disc's edge.
    const int h = size / 4;
    const int x0 = size - h - 1, y0 = size - h - 1;
    for (int row = 0; row < h; ++row) {
        const int reach = row < h / 2 ? row : h - 1 - row;
        for (int col = 0; col <= reach; ++col) image.set(x0 + col, y0 + row, kDeckCyan);
    }
    return image;
}

}  // namespace orvix::art
