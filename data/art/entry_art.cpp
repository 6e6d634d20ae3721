#include "data/art/entry_art.h"

namespace orvix::art {

namespace {

constexpr Rgb kTitleBlue{0, 0, 128};
constexpr Rgb kFolder{224, 176, 32};
constexpr Rgb kFolderFront{248, 208, 64};
constexpr Rgb kEdge{96, 64, 0};

}  // namespace

Image launch_entry_image() {
    Image image(16, 16, kWhite);
    fill_rect(image, 1, 2, 14, 12, kWhite);
    frame_rect(image, 1, 2, 14, 12, kBlack);
    fill_rect(image, 2, 3, 12, 3, kTitleBlue);
    // Two lines of the program's content.
    fill_rect(image, 4, 8, 8, 1, kBlack);
    fill_rect(image, 4, 10, 6, 1, kBlack);
    return image;
}

Image browse_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int left = size / 8, top = size / 4, width = size - 2 * (size / 8), height = size / 2 + size / 8;
    // The tab on the back, the back, then the front flap lifted open towards the right.
    fill_rect(image, left, top - size / 8, width / 3, size / 8 + 1, kFolder);
    fill_rect(image, left, top, width, height, kFolder);
    frame_rect(image, left, top, width, height, kEdge);
    const int flap = size / 8;
    for (int y = 0; y < height - flap; ++y)
        fill_rect(image, left + flap + y * flap / height, top + flap + y, width - flap, 1, kFolderFront);
    return image;
}

}  // namespace orvix::art
