/*
 * Encodes a canvas or a packed RGB buffer as a PNG held in memory. Both public functions build
 * only a table of row pointers and pass it to encode, which drives libpng; append collects the
 * output in a vector. The pixels are not copied first, so they must stay valid during the call.
 */
#include "platform/gdi/png.h"

#include <png.h>

#include <algorithm>
#include <bit>

namespace orvix {

namespace {

// libpng hands back the pointer given to png_set_write_fn, here the output vector.
void append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void no_flush(png_structp) {}

// libpng reports errors by long jump; everything it needs is set up before the jump point.
std::vector<uint8_t> encode(int width, int height, int level, bool xrgb, const uint8_t* const* rows) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below lands here again; the half-written output is dropped and
    // an empty vector returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_compression_level(png, std::clamp(level, 0, 9));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (xrgb) {
        // A canvas pixel is 0x00rrggbb, in memory b, g, r, x on a little-endian host.
        png_set_bgr(png);
        // Tells libpng that each input pixel has a fourth byte to skip, so it must match the
        // four-byte canvas pixels.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rows[y]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<uint8_t> encode_png(const Canvas& canvas, int level) {
    static_assert(std::endian::native == std::endian::little, "canvas bytes are read as b, g, r, x");
    std::vector<const uint8_t*> rows(static_cast<size_t>(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y)
        rows[static_cast<size_t>(y)] = reinterpret_cast<const uint8_t*>(canvas.row(y));
    return encode(canvas.width(), canvas.height(), level, true, rows.data());
}

std::vector<uint8_t> encode_png_rgb(const uint8_t* rgb, int width, int height, size_t stride, int level) {
    if (!rgb) return {};
    // A negative height becomes an empty table instead of a huge size; encode then returns an
    // empty result.
    std::vector<const uint8_t*> rows(static_cast<size_t>(std::max(height, 0)));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = rgb + stride * static_cast<size_t>(y);
    return encode(width, height, level, false, rows.data());
}

}  // namespace orvix
