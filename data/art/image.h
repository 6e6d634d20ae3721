// The art generator's canvas: an RGB image with a per-pixel opacity, and the few drawing primitives the
// suite's bitmaps and icons are made of (fill, rectangle, bevelled 3-D edge, lamp, seven-segment digit).
//
// Everything is drawn by code, so the pictures are ours and the same on every build. Coordinates are pixels,
// (0, 0) at the top left; drawing outside the image is clipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::art {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Colours the pictures share (the platform's 3-D face colours among them).
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kFace{192, 192, 192};
inline constexpr Rgb kShadow{128, 128, 128};
inline constexpr Rgb kDarkShadow{64, 64, 64};
inline constexpr Rgb kLampRed{224, 32, 32};
inline constexpr Rgb kSegmentOn{64, 255, 64};
inline constexpr Rgb kSegmentOff{0, 64, 0};

class Image {
  public:
    Image(int width, int height, Rgb background = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
    bool opaque(int x, int y) const { return opaque_[index(x, y)] != 0; }
    void set(int x, int y, Rgb c);  // clipped; makes the pixel opaque
    void clear(int x, int y);       // clipped; makes the pixel transparent (icons)
    void make_transparent();        // every pixel, before drawing a shape with see-through corners

  private:
    std::size_t index(int x, int y) const;
    int width_, height_;
    std::vector<Rgb> pixels_;
    std::vector<uint8_t> opaque_;
};

// `a` blended towards `b` by `percent_of_b` percent.
Rgb mix(Rgb a, Rgb b, int percent_of_b);

void fill(Image& image, Rgb c);
void fill_rect(Image& image, int x, int y, int w, int h, Rgb c);
void frame_rect(Image& image, int x, int y, int w, int h, Rgb c);
// A 3-D edge `depth` pixels deep: light top and left, dark bottom and right when raised; the other way
// round when sunken.
void bevel(Image& image, int x, int y, int w, int h, int depth, bool raised);
// A filled disc centred on (cx, cy).
void disc(Image& image, int cx, int cy, int radius, Rgb c);
// A lamp: a dark rim, the lit (or unlit) body, and a small highlight up and to the left when lit.
void lamp(Image& image, int cx, int cy, int radius, Rgb colour, bool lit);
// A seven-segment digit 0-9 in the box (x, y, w, h) with segments `thickness` thick; unlit segments are drawn
// in `off` so a display looks like one.
void seven_segment(Image& image, int digit, int x, int y, int w, int h, int thickness, Rgb on, Rgb off);

}  // namespace orvix::art
