// Device-independent bitmaps: the packed row formats programs and resources hand the GDI.
//
// A DIB is a BITMAPINFOHEADER, a colour table and rows of 1, 4, 8, 16 (5-5-5), 24 or 32 bits a pixel, each
// row padded to four bytes, stored bottom-up (positive height) or top-down (negative height). Only
// uncompressed DIBs are read. Sizes are checked before anything is read or allocated, so a header from
// outside cannot make the decoder read past the bytes it was given or allocate without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

// Bounds on what the GDI decodes or allocates for one bitmap.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;

struct DibFormat {
    int width = 0;
    int height = 0;  // rows, always positive
    bool top_down = false;
    int bpp = 0;
    size_t stride = 0;      // bytes a row
    int table_entries = 0;  // colour-table entries that follow the header
    size_t image_size() const { return stride * static_cast<size_t>(height); }
    // Where the row `y` (counted from the top of the picture) starts in the bits.
    size_t row_offset(int y) const { return stride * static_cast<size_t>(top_down ? y : height - 1 - y); }
};

size_t dib_stride(int width, int bpp);
// The format a header describes, or nothing for what the GDI does not read (compression, odd depths,
// sizes beyond the bounds).
std::optional<DibFormat> dib_format(const BITMAPINFOHEADER& h);

// Row `y` (from the top) of `bits`, converted through `table` (xRGB entries, for up to 8 bits a pixel).
// `bits` must hold format.image_size() bytes.
void decode_dib_row(const DibFormat& f, const uint8_t* bits, const std::vector<Pixel>& table, int y,
                    Pixel* out);
Canvas decode_dib(const DibFormat& f, const uint8_t* bits, const std::vector<Pixel>& table);

// Nearest colour-table entry of a pixel, remembered for the colours seen before.
class NearestIndex {
  public:
    explicit NearestIndex(const std::vector<Pixel>& table) : table_(table) {}
    uint8_t operator()(Pixel p);

  private:
    const std::vector<Pixel>& table_;
    std::unordered_map<Pixel, uint8_t> seen_;
};
// Writes `in` (format.width pixels) as row `y` (from the top) of `bits`.
void encode_dib_row(const DibFormat& f, const Pixel* in, int y, NearestIndex& nearest, uint8_t* bits);

// The colour table of a program's BITMAPINFO with DIB_RGB_COLORS, as xRGB.
std::vector<Pixel> rgb_table(const BITMAPINFO& info, int entries);
// The palette indexes of a BITMAPINFO with DIB_PAL_COLORS.
std::vector<uint16_t> index_table(const BITMAPINFO& info, int entries);

// A packed DIB from outside bytes (a bitmap resource, a clipboard block): header, colour table, bits.
struct PackedDib {
    BITMAPINFO info{};
    DibFormat format;
    std::span<const uint8_t> bits;  // exactly format.image_size() bytes inside the input
};
std::optional<PackedDib> parse_packed_dib(std::span<const uint8_t> bytes);

}  // namespace orvix
