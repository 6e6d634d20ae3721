#include "data/art/players_art.h"

namespace orvix::art {

namespace {

constexpr Rgb kDiscSilver{192, 192, 200};
constexpr Rgb kDiscEdge{96, 96, 112};
constexpr Rgb kHole{255, 255, 255};
constexpr Rgb kScreen{0, 64, 128};
constexpr Rgb kCase{128, 128, 128};
constexpr Rgb kPlayGreen{0, 128, 0};
constexpr Rgb kStar{224, 176, 0};
constexpr Rgb kFolder{232, 192, 64};
constexpr Rgb kFolderEdge{128, 96, 0};

// A compact disc: a silver ring with a rim and a hole.
void small_disc(Image& image, int cx, int cy, int radius) {
    disc(image, cx, cy, radius, kDiscEdge);
    disc(image, cx, cy, radius - 1, kDiscSilver);
    disc(image, cx, cy, 1, kHole);
}

// A player: a grey box with a screen that shows a play triangle.
void player_box(Image& image) {
    fill_rect(image, 1, 3, 14, 10, kCase);
    fill_rect(image, 2, 4, 12, 8, kScreen);
    for (int x = 0; x < 4; ++x) fill_rect(image, 6 + x, 5 + x / 2, 1, 6 - x, kPlayGreen);
}

}  // namespace

Image player_tree_image(TreeImage which) {
    Image image(16, 16, kWhite);
    switch (which) {
        case TreeImage::DiscKind:
            small_disc(image, 8, 8, 7);
            break;
        case TreeImage::Player:
            player_box(image);
            break;
        case TreeImage::DefaultPlayer:
            player_box(image);
            // A gold mark in the corner: this one plays the discs of its kind.
            fill_rect(image, 11, 0, 5, 5, kStar);
            frame_rect(image, 11, 0, 5, 5, kFolderEdge);
            break;
        case TreeImage::Root:
            // Three discs stacked: every kind of disc.
            small_disc(image, 5, 5, 5);
            small_disc(image, 10, 8, 5);
            small_disc(image, 6, 11, 4);
            break;
    }
    return image;
}

Image browse_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int top = size / 4, height = size - size / 4 - size / 8;
    const int tab = size / 3;
    fill_rect(image, 1, top - size / 8, tab, size / 8, kFolder);
    fill_rect(image, 1, top, size - 2, height, kFolder);
    frame_rect(image, 1, top, size - 2, height, kFolderEdge);
    // The open flap, a shade darker, over the lower half.
    fill_rect(image, 3, top + height / 2, size - 5, height / 2, kFolderEdge);
    return image;
}

}  // namespace orvix::art
