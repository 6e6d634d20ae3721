#include "data/art/settings_art.h"

namespace orvix::art {

namespace {

constexpr Rgb kSpeakerBody{32, 32, 96};
constexpr Rgb kWave{0, 144, 48};
constexpr Rgb kGreyBody{160, 160, 160};
constexpr Rgb kPlayGreen{0, 128, 0};
constexpr Rgb kStopRed{176, 0, 0};

// A loudspeaker whose box starts at x0: a small magnet block and a cone widening to the right.
void speaker(Image& image, int x0, Rgb c) {
    fill_rect(image, x0 + 2, 6, 3, 4, c);
    for (int i = 0; i < 4; ++i) fill_rect(image, x0 + 5 + i, 5 - i, 1, 6 + 2 * i, c);
}

// Arcs to the right of a speaker: the sound it makes.
void waves(Image& image, int x0) {
    for (int y = 5; y <= 10; ++y) image.set(x0 + 11, y, kWave);
    for (int y = 3; y <= 12; ++y) image.set(x0 + 13 + (y == 3 || y == 12 ? -1 : 0), y, kWave);
}

}  // namespace

Image voice_list_images() {
    Image image(32, 16, kWhite);
    speaker(image, 0, kSpeakerBody);
    waves(image, 0);
    speaker(image, 16, kGreyBody);
    // A short stroke where the waves would be: nothing to hear.
    fill_rect(image, 16 + 11, 7, 3, 2, kGreyBody);
    return image;
}

Image play_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int top = size / 6, height = size - 2 * (size / 6);
    const int left = size / 3, width = size / 2;
    // Each column narrows towards the point on the right.
    for (int x = 0; x <= width; ++x) {
        const int margin = x * height / (2 * width);
        fill_rect(image, left + x, top + margin, 1, height - 2 * margin, kPlayGreen);
    }
    return image;
}

Image stop_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int inset = size / 4;
    fill_rect(image, inset, inset, size - 2 * inset, size - 2 * inset, kStopRed);
    frame_rect(image, inset, inset, size - 2 * inset, size - 2 * inset, kBlack);
    return image;
}

}  // namespace orvix::art
