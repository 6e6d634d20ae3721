// PNG encoding of pictures, with libpng.
//
// Snapshots are written often and read rarely, so the encoder favours speed: a low zlib level and the "sub"
// row filter, which suit flat-coloured desktop pictures well. Output is 8-bit RGB without an alpha channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"

namespace orvix {

inline constexpr int kPngFastLevel = 2;

// An empty result means libpng failed (or the picture is empty).
std::vector<uint8_t> encode_png(const Canvas& canvas, int level = kPngFastLevel);
// Rows of `width` pixels of three bytes (r, g, b), `stride` bytes apart.
std::vector<uint8_t> encode_png_rgb(const uint8_t* rgb, int width, int height, size_t stride,
                                    int level = kPngFastLevel);

}  // namespace orvix
