/*
 * Rasterises simple shapes into a colour array and a parallel opacity array. Rectangles and discs
 * write through Image::set, which drops pixels outside the canvas, and frames, bevels, lamps and
 * digits are built from those two shapes. Nothing blends with what is already there: a later shape
 * replaces an earlier one and makes its pixels opaque, so compound shapes are painted from back to
 * front.
 */
#include "data/art/image.h"

#include <cassert>

namespace orvix::art {

// opaque_ takes its size from pixels_, so pixels_ must stay declared before it in the class.
Image::Image(int width, int height, Rgb background)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background),
      opaque_(pixels_.size(), 1) {
    assert(width > 0 && height > 0);
}

// Rows run from the top: in an image 32 wide, (3, 2) is element 67. at() and opaque() come here
// unclipped, so their callers must stay in range.
std::size_t Image::index(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

void Image::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[index(x, y)] = c;
    opaque_[index(x, y)] = 1;
}

void Image::clear(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[index(x, y)] = kBlack;
    opaque_[index(x, y)] = 0;
}

void Image::make_transparent() {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) clear(x, y);
}

// Integer blend that truncates: 34 towards 255 by 25 percent is 8925 / 100 = 89. Keep the
// percentage within 0 to 100, or the cast to a byte can wrap.
Rgb mix(Rgb a, Rgb b, int percent_of_b) {
    auto m = [&](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>((x * (100 - percent_of_b) + y * percent_of_b) / 100);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void fill(Image& image, Rgb c) {
    fill_rect(image, 0, 0, image.width(), image.height(), c);
}

void fill_rect(Image& image, int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) image.set(i, j, c);
}

void frame_rect(Image& image, int x, int y, int w, int h, Rgb c) {
    fill_rect(image, x, y, w, 1, c);
    fill_rect(image, x, y + h - 1, w, 1, c);
    fill_rect(image, x, y, 1, h, c);
    fill_rect(image, x + w - 1, y, 1, h, c);
}

void bevel(Image& image, int x, int y, int w, int h, int depth, bool raised) {
    // The outer ring is the strongest: white against dark shadow, then light grey against shadow.
    const Rgb light[2] = {kWhite, kFace};
    const Rgb dark[2] = {kDarkShadow, kShadow};
    for (int d = 0; d < depth; ++d) {
        const Rgb top_left = raised ? light[d % 2] : dark[d % 2];
        const Rgb bottom_right = raised ? dark[d % 2] : light[d % 2];
        const int l = x + d, t = y + d, r = x + w - 1 - d, b = y + h - 1 - d;
        // Stops once the rings have met in the middle: in a 5 by 5 box the ring at d = 2 is a
        // single pixel, and at d = 3 l is 3 but r is 1.
        if (l > r || t > b) return;
        fill_rect(image, l, t, r - l + 1, 1, top_left);
        fill_rect(image, l, t, 1, b - t + 1, top_left);
        fill_rect(image, l, b, r - l + 1, 1, bottom_right);
        fill_rect(image, r, t + 1, 1, b - t, bottom_right);
    }
}

void disc(Image& image, int cx, int cy, int radius, Rgb c) {
    // The extra radius / 2 rounds the tips: for radius 3 the limit is 10, so (3, 1) is filled and
    // the edge does not end in a lone pixel.
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius + radius / 2) image.set(cx + x, cy + y, c);
}

void lamp(Image& image, int cx, int cy, int radius, Rgb colour, bool lit) {
    disc(image, cx, cy, radius, kDarkShadow);
    const Rgb body = lit ? colour
                         : Rgb{static_cast<uint8_t>(colour.r / 3), static_cast<uint8_t>(colour.g / 3),
                               static_cast<uint8_t>(colour.b / 3)};
    disc(image, cx, cy, radius - 1, body);
    if (lit && radius >= 3) disc(image, cx - radius / 3, cy - radius / 3, radius / 4, kWhite);
}

namespace {

// Segments a-g as bits 0-6: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g
// middle.
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

}  // namespace

void seven_segment(Image& image, int digit, int x, int y, int w, int h, int t, Rgb on, Rgb off) {
    assert(digit >= 0 && digit <= 9);
    const uint8_t lit = kDigitSegments[digit];
    // With y = 0, h = 13 and t = 2, mid is 5: b fills rows 2 to 4, g rows 5 and 6, c rows 7 to 10.
    const int mid = y + (h - t) / 2;
    struct Bar {
        int x, y, w, h;
    };
    const Bar bars[7] = {
        {x + t, y, w - 2 * t, t},                      // a
        {x + w - t, y + t, t, mid - y - t},            // b
        {x + w - t, mid + t, t, y + h - t - mid - t},  // c
        {x + t, y + h - t, w - 2 * t, t},              // d
        {x, mid + t, t, y + h - t - mid - t},          // e
        {x, y + t, t, mid - y - t},                    // f
        {x + t, mid, w - 2 * t, t},                    // g
    };
    for (int s = 0; s < 7; ++s)
        fill_rect(image, bars[s].x, bars[s].y, bars[s].w, bars[s].h, (lit >> s) & 1 ? on : off);
}

}  // namespace orvix::art
