#include "data/art/launcher_art.h"

#include <algorithm>

#include "data/art/detector_art.h"

namespace orvix::art {

namespace {

constexpr Rgb kFaceTop{36, 40, 48};
constexpr Rgb kFaceBottom{12, 13, 16};
constexpr Rgb kBandTop{22, 46, 80};
constexpr Rgb kBandBottom{8, 20, 40};
constexpr Rgb kGlow{80, 176, 255};
constexpr Rgb kPlateLight{246, 248, 252};
constexpr Rgb kPlateShade{170, 180, 198};
constexpr Rgb kSilver{176, 184, 196};

constexpr int W = kLauncherWidth, H = kLauncherHeight;

// A vertical gradient in `steps` flat bands, so the 8-bit picture keeps few colours.
void gradient(Image& image, int x, int y, int w, int h, Rgb top, Rgb bottom, int steps) {
    for (int row = 0; row < h; ++row)
        fill_rect(image, x, y + row, w, 1, mix(top, bottom, (row * steps / h) * 100 / (steps - 1)));
}

// A soft halo of `glow` a few pixels around the rectangle, fading outwards into what lies beneath.
void halo(Image& image, int x, int y, int w, int h, Rgb glow, int rings) {
    auto blend = [&](int px, int py, int percent) {
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return;
        image.set(px, py, mix(image.at(px, py), glow, percent));
    };
    for (int r = 1; r <= rings; ++r) {
        const int percent = 36 / r;
        for (int px = x - r; px < x + w + r; ++px) {
            blend(px, y - r, percent);
            blend(px, y + h + r - 1, percent);
        }
        for (int py = y - r + 1; py < y + h + r - 1; ++py) {
            blend(x - r, py, percent);
            blend(x + w + r - 1, py, percent);
        }
    }
}

void face(Image& image) {
    gradient(image, 0, 0, W, H, kFaceTop, kFaceBottom, 12);
    frame_rect(image, 0, 0, W, H, kBlack);
    // A raised rim: light along the top and left, shade along the bottom and right.
    fill_rect(image, 1, 1, W - 2, 1, mix(kFaceTop, kWhite, 22));
    fill_rect(image, 1, 1, 1, H - 2, mix(kFaceTop, kWhite, 14));
    fill_rect(image, 1, H - 2, W - 2, 1, kBlack);
    fill_rect(image, W - 2, 1, 1, H - 2, mix(kFaceBottom, kBlack, 50));
}

void grid_sign(Image& image, int x, int y) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) fill_rect(image, x + c * 9, y + r * 9, 7, 7, kGlow);
}

void disc_sign(Image& image, int cx, int cy, int radius) {
    disc(image, cx, cy, radius, kSilver);
    disc(image, cx, cy, radius * 2 / 3, mix(kSilver, kGlow, 40));
    disc(image, cx, cy, radius / 3, kBandBottom);
    disc(image, cx, cy, radius / 6, kBlack);
}

// The title band with its glowing lower edge, a sign at the left and the page number at the right.
void title_band(Image& image, bool drives, int page) {
    fill_rect(image, 8, 7, W - 16, 1, kBlack);
    gradient(image, 8, 8, W - 16, 38, kBandTop, kBandBottom, 8);
    fill_rect(image, 8, 46, W - 16, 2, kGlow);
    halo(image, 8, 46, W - 16, 2, kGlow, 3);
    if (drives)
        disc_sign(image, 35, 27, 13);
    else
        grid_sign(image, 22, 14);
    // The page number, as on a receiver's display.
    fill_rect(image, 560, 12, 44, 30, kBlack);
    seven_segment(image, 0, 564, 15, 16, 24, 3, kGlow, mix(kBlack, kGlow, 8));
    seven_segment(image, page, 584, 15, 16, 24, 3, kGlow, mix(kBlack, kGlow, 8));
    lamp(image, 618, 27, 5, kLampGreen, true);
}

// Nine backlit plates in dark slots, one per line, each with its number button's digit in the margin.
void row_plates(Image& image, int top, int right) {
    for (int k = 0; k < 9; ++k) {
        const int y = top + k * kLauncherRowPitch + 2;
        const int h = kLauncherRowPitch - 4;
        halo(image, 29, y - 1, right - 28, h + 2, kGlow, 2);
        frame_rect(image, 29, y - 1, right - 28, h + 2, kBlack);
        fill_rect(image, 30, y, right - 30, h, kLauncherPlate);
        fill_rect(image, 30, y, right - 30, 1, kPlateLight);
        fill_rect(image, 30, y + h - 1, right - 30, 1, kPlateShade);
        fill_rect(image, 9, y + 6, 16, h - 12, kBlack);
        seven_segment(image, k + 1, 12, y + 9, 10, h - 18, 2, mix(kBlack, kGlow, 70), mix(kBlack, kGlow, 8));
    }
}

void footer(Image& image, int y) {
    fill_rect(image, 12, y, W - 24, 1, kBlack);
    fill_rect(image, 12, y + 1, W - 24, 1, mix(kFaceBottom, kWhite, 12));
    // A speaker grille's slots at the left.
    for (int i = 0; i < 12; ++i) fill_rect(image, 20 + i * 10, y + 12, 6, 14, kBlack);
}

}  // namespace

Image launcher_apps_page() {
    Image image(W, H);
    face(image);
    title_band(image, false, 1);
    row_plates(image, kLauncherAppsTop, 612);
    footer(image, 432);
    return image;
}

Image launcher_drives_page() {
    Image image(W, H);
    face(image);
    title_band(image, true, 2);
    row_plates(image, kLauncherDrivesTop, 340);
    // A large disc beside the drive lines, lit by the same glow as the band.
    const int cx = 492, cy = 255;
    disc(image, cx, cy, 118, mix(kFaceBottom, kGlow, 18));
    disc(image, cx, cy, 114, kBlack);
    for (int r = 112; r > 40; r -= 8)
        disc(image, cx, cy, r, (r / 8) % 2 ? kSilver : mix(kSilver, kWhite, 30));
    disc(image, cx, cy, 40, mix(kSilver, kGlow, 35));
    disc(image, cx, cy, 26, kFaceTop);
    disc(image, cx, cy, 12, kBlack);
    footer(image, 448);
    return image;
}

}  // namespace orvix::art
