/*
 * Encodes canvases and raw RGB rows as PNG in memory and reads them back through libpng, so the
 * encoder is checked by an independent decoder. Pixels are compared as packed RGB bytes.
 */
#include <png.h>

#include <gtest/gtest.h>

#include "platform/gdi/png.h"

namespace orvix {
namespace {

// Decodes with libpng's simplified reader to 8-bit RGB.
std::vector<uint8_t> decode(const std::vector<uint8_t>& file, int* w, int* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure the result is empty and the caller's width and height stay untouched, so they
    // should start at 0.
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // The format must be set after the header is read, which fills in the file's own, and before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return out;
}

TEST(Png, ACanvasRoundTripsThroughLibpng) {
    Canvas c(5, 3, make_pixel(0, 128, 128));
    c.set_pixel(4, 2, make_pixel(255, 1, 2));
    c.set_pixel(0, 0, make_pixel(10, 20, 30));
    int w = 0, h = 0;
    const auto rgb = decode(encode_png(c), &w, &h);
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 3);
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6),
              (std::vector<uint8_t>{10, 20, 30, 0, 128, 128}));
    EXPECT_EQ(std::vector<uint8_t>(rgb.end() - 3, rgb.end()), (std::vector<uint8_t>{255, 1, 2}));
}

TEST(Png, RgbRowsWithPaddingRoundTrip) {
    // The stride exceeds the 6 bytes of pixels, so a 0xEE in the result would mean padding was
    // encoded.
    const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE};  // 2 x 2, stride 7
    int w = 0, h = 0;
    EXPECT_EQ(decode(encode_png_rgb(rows.data(), 2, 2, 7), &w, &h),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(encode_png(Canvas()).empty());
}

}  // namespace
}  // namespace orvix
