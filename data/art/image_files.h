// Writes the art generator's images as the platform's picture files: BMP (8 bits with a palette, or 24 bits)
// ICO (one image per size, 4 or 8 bits with a palette and a 1-bit AND mask for the see-through pixels) and
// CUR (one image, with its hot spot).
//
// Rows are stored bottom-up and padded to 4 bytes, as the formats require. An 8-bit file's palette is the
// image's own colours in order of first appearance (at most 256); a 4-bit icon maps each pixel to the nearest
// of the platform's 16 standard colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/art/image.h"

namespace orvix::art {

// The 16 standard colours, in the platform's order.
extern const Rgb kStandardColours[16];

// The image's distinct colours in order of first appearance; nothing when there are more than `limit`.
std::optional<std::vector<Rgb>> palette_of(const Image& image, size_t limit = 256);

std::vector<uint8_t> bmp_8bit(const Image& image);  // asserts at most 256 colours
std::vector<uint8_t> bmp_24bit(const Image& image);

struct IconImage {
    const Image* image;
    int bits;  // 4 or 8
};
std::vector<uint8_t> ico_file(const std::vector<IconImage>& images);
// A cursor file of one 8-bit image with its hot spot at (hot_x, hot_y).
std::vector<uint8_t> cur_file(const Image& image, int hot_x, int hot_y);

// Writes bytes to a host file; false when it cannot.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace orvix::art
