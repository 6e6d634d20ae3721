// Canvas: a software picture of 32-bit xRGB pixels (0x00rrggbb), rows top-down, `stride` pixels apart.
//
// It is what every drawing surface of the emulated PC is: a top-level window's picture, a bitmap's pixels,
// the composed desktop. The helpers clip to the canvas, so callers may pass rectangles partly or wholly
// outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace orvix {

using Pixel = uint32_t;  // 0x00rrggbb

constexpr Pixel make_pixel(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Pixel>(r) << 16 | static_cast<Pixel>(g) << 8 | b;
}

Rect intersect(const Rect& a, const Rect& b);
bool is_empty(const Rect& r);
Rect offset(const Rect& r, int dx, int dy);

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Pixel fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    Pixel* row(int y) { return pixels_.data() + static_cast<size_t>(y) * stride(); }
    const Pixel* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * stride(); }
    const std::vector<Pixel>& pixels() const { return pixels_; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Out-of-canvas reads give black, writes are dropped.
    Pixel pixel(int x, int y) const { return contains(x, y) ? row(y)[x] : 0; }
    void set_pixel(int x, int y, Pixel p) {
        if (contains(x, y)) row(y)[x] = p;
    }

    // Changes the size, keeping the part of the picture that still fits; new area gets `fill`.
    void resize(int width, int height, Pixel fill = 0);
    void fill(const Rect& r, Pixel p);
    // XORs the rectangle with `mask` (0x00FFFFFF inverts).
    void invert(const Rect& r, Pixel mask = 0x00FFFFFF);
    // Copies `from` of `src` to `to` here, clipped to both canvases.
    void copy_from(const Canvas& src, const Rect& from, Point to);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace orvix
