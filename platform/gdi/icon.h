// Icons: the images of an .ico file, decoded for drawing.
//
// An .ico file is a directory of images; each image is a DIB of twice the icon's height: the colour (XOR)
// picture of 4, 8, 24 or 32 bits a pixel, then a 1-bit AND mask. Drawing keeps the screen where the mask is
// set and XORs the colour in (so a set mask over black is transparent); a 32-bit image with any non-zero
// alpha is blended by its alpha instead. Images stored in another form are skipped. Every offset and size in
// the file is checked against its length. A cursor file (type 2) has the same layout and decodes the same
// way; its directory's planes and bit count are the hot spot, which drawing does not use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/canvas.h"

namespace orvix {

struct IconImage {
    Canvas colour;
    std::vector<uint8_t> mask;   // one byte a pixel, 1 where the screen shows through
    std::vector<uint8_t> alpha;  // one byte a pixel, or empty when the image has no alpha
    int width() const { return colour.width(); }
    int height() const { return colour.height(); }
};

// The image of the size closest to `want_width` x `want_height` (the most colours among equals).
std::optional<IconImage> decode_ico(std::span<const uint8_t> bytes, int want_width, int want_height);

}  // namespace orvix
