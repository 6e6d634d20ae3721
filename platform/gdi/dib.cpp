/*
 * Converts between Windows device-independent bitmaps and xRGB pixels. dib_format checks a header
 * and derives the DibFormat that the row functions rely on for width, depth and stride, so it has
 * to come first. Decoding looks palette indexes up in a colour table, and encoding goes the other
 * way through NearestIndex. parse_packed_dib splits one block of bytes into header, colour table
 * and pixel bits, using the same header check.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvix {

namespace {

constexpr std::array<int, 6> kDepths = {1, 4, 8, 16, 24, 32};

Pixel quad_pixel(const RGBQUAD& q) {
    return make_pixel(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Squared distance in RGB space. Its maximum is 3 * 255 * 255 = 195075, well inside an int.
int distance(Pixel a, Pixel b) {
    const int dr = static_cast<int>(a >> 16 & 0xFF) - static_cast<int>(b >> 16 & 0xFF);
    const int dg = static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

// Rows are padded to a multiple of 4 bytes. Five pixels at 24 bits are 120 bits, which round up to
// four 32-bit words, or 16 bytes.
size_t dib_stride(int width, int bpp) {
    return ((static_cast<size_t>(std::max(width, 0)) * bpp + 31) / 32) * 4;
}

std::optional<DibFormat> dib_format(const BITMAPINFOHEADER& h) {
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return std::nullopt;
    if (std::find(kDepths.begin(), kDepths.end(), h.biBitCount) == kDepths.end()) return std::nullopt;
    // Widened before negating, because the most negative 32-bit height has no positive 32-bit
    // counterpart.
    const int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    // The sides are limited before the area, and the product is taken in 64 bits so it cannot
    // wrap.
    if (h.biWidth <= 0 || height <= 0 || h.biWidth > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<int64_t>(h.biWidth) * height > kMaxBitmapPixels)
        return std::nullopt;
    DibFormat f;
    f.width = h.biWidth;
    f.height = static_cast<int>(height);
    f.top_down = h.biHeight < 0;
    f.bpp = h.biBitCount;
    f.stride = dib_stride(f.width, f.bpp);
    if (f.bpp <= 8) {
        const int full = 1 << f.bpp;
        // A count of 0 means a full table, and a larger count is cut to what the depth can index:
        // at 4 bits, 0 gives 16, 10 stays 10 and 300 gives 16.
        f.table_entries = h.biClrUsed == 0 ? full : static_cast<int>(std::min<uint32_t>(h.biClrUsed, full));
    }
    return f;
}

void decode_dib_row(const DibFormat& f, const uint8_t* bits, const std::vector<Pixel>& table, int y,
                    Pixel* out) {
    const uint8_t* row = bits + f.row_offset(y);
    // Indexes past a short table read black, as outside bytes may name them.
    auto entry = [&](unsigned i) { return i < table.size() ? table[i] : Pixel{0}; };
    switch (f.bpp) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            for (int x = 0; x < f.width; ++x) out[x] = entry(row[x >> 3] >> (7 - (x & 7)) & 1);
            break;
        case 4:
            for (int x = 0; x < f.width; ++x) out[x] = entry((x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4);
            break;
        case 8: {
            Pixel lut[256];
            // Resolving all 256 indexes once spares the table-size check for each pixel.
            for (unsigned i = 0; i < 256; ++i) lut[i] = entry(i);
            for (int x = 0; x < f.width; ++x) out[x] = lut[row[x]];
            break;
        }
        case 16:
            for (int x = 0; x < f.width; ++x) {
                const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
                // Repeating the top bits in the low ones spreads 0..31 over the full 0..255: 31
                // becomes 248 + 7 = 255, and 16 becomes 128 + 4 = 132.
                auto widen = [](unsigned c) { return static_cast<uint8_t>(c << 3 | c >> 2); };
                out[x] = make_pixel(widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31));
            }
            break;
        case 24:
            for (int x = 0; x < f.width; ++x) out[x] = make_pixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        default:
            for (int x = 0; x < f.width; ++x) out[x] = make_pixel(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
            break;
    }
}

Canvas decode_dib(const DibFormat& f, const uint8_t* bits, const std::vector<Pixel>& table) {
    Canvas c(f.width, f.height);
    for (int y = 0; y < f.height; ++y) decode_dib_row(f, bits, table, y, c.row(y));
    return c;
}

// Finds the table colour closest to a pixel and remembers the answer. The top byte is masked off
// first so that it cannot split equal colours into separate cache entries. A remembered colour is
// answered without looking at the table again.
uint8_t NearestIndex::operator()(Pixel p) {
    p &= 0x00FFFFFF;
    if (auto it = seen_.find(p); it != seen_.end()) return it->second;
    uint8_t best = 0;
    int best_d = 1 << 30;
    for (size_t i = 0; i < table_.size() && i < 256; ++i) {
        const int d = distance(p, table_[i]);
        // The strict comparison gives ties to the lowest index. An empty table leaves the answer
        // at 0.
        if (d < best_d) {
            best_d = d;
            best = static_cast<uint8_t>(i);
        }
    }
    // The cap bounds the memory used for pictures with many colours; further colours are searched
    // for each time.
    if (seen_.size() < 4096) seen_.emplace(p, best);
    return best;
}

void encode_dib_row(const DibFormat& f, const Pixel* in, int y, NearestIndex& nearest, uint8_t* bits) {
    uint8_t* row = bits + f.row_offset(y);
    switch (f.bpp) {
        case 1:
        case 4:
        case 8: {
            const int per_byte = 8 / f.bpp;
            // The loop ORs pixels into shared bytes, so old bits have to be cleared first. This
            // also zeroes the padding.
            std::memset(row, 0, f.stride);
            for (int x = 0; x < f.width; ++x) {
                // At 4 bits, x = 0 shifts by 4 and x = 1 by 0, putting the left pixel in the high
                // half. The index must fit in the depth, or it would spill into a neighbouring
                // pixel.
                const int shift = 8 - f.bpp * (x % per_byte + 1);
                row[x / per_byte] |= static_cast<uint8_t>(nearest(in[x]) << shift);
            }
            break;
        }
        case 16:
            for (int x = 0; x < f.width; ++x) {
                const Pixel p = in[x];
                // Keeps the top five bits of each channel, so encoding and then decoding can
                // change a colour slightly.
                const unsigned v = (p >> 19 & 31) << 10 | (p >> 11 & 31) << 5 | (p >> 3 & 31);
                row[2 * x] = static_cast<uint8_t>(v);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
            }
            break;
        case 24:
            for (int x = 0; x < f.width; ++x) {
                row[3 * x] = static_cast<uint8_t>(in[x]);
                row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
            }
            break;
        default:
            for (int x = 0; x < f.width; ++x) {
                row[4 * x] = static_cast<uint8_t>(in[x]);
                row[4 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
                row[4 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
                row[4 * x + 3] = 0;
            }
            break;
    }
}

std::vector<Pixel> rgb_table(const BITMAPINFO& info, int entries) {
    std::vector<Pixel> t(static_cast<size_t>(std::clamp(entries, 0, 256)));
    for (size_t i = 0; i < t.size(); ++i) t[i] = quad_pixel(info.bmiColors[i]);
    return t;
}

// Reads the area after the header as 16-bit indexes instead of the colours rgb_table takes from
// it. At most 256 are copied, whatever `entries` says.
std::vector<uint16_t> index_table(const BITMAPINFO& info, int entries) {
    std::vector<uint16_t> t(static_cast<size_t>(std::clamp(entries, 0, 256)));
    if (!t.empty()) std::memcpy(t.data(), info.bmiColors, t.size() * sizeof(uint16_t));
    return t;
}

// The result's bits are a view into `bytes`, so the caller must keep that buffer alive as long as
// they are used.
std::optional<PackedDib> parse_packed_dib(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    PackedDib dib;
    std::memcpy(&dib.info.bmiHeader, bytes.data(), sizeof(BITMAPINFOHEADER));
    const auto format = dib_format(dib.info.bmiHeader);
    if (!format) return std::nullopt;
    dib.format = *format;
    // Later header versions are longer; the colour table follows whatever size the header says it has.
    const size_t header = dib.info.bmiHeader.biSize;
    const size_t table = static_cast<size_t>(format->table_entries) * sizeof(RGBQUAD);
    // The header size is tested first, so the subtraction cannot wrap below zero; the test on the
    // image size relies on the same order.
    if (header > bytes.size() || table > bytes.size() - header) return std::nullopt;
    std::memcpy(dib.info.bmiColors, bytes.data() + header, table);
    // The colours now directly follow a plain header in the copy, so the size has to say so even
    // if the source header was longer.
    dib.info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a 40-byte header and two colours of 4 bytes each, the pixels start at byte 48.
    const size_t at = header + table;
    if (format->image_size() > bytes.size() - at) return std::nullopt;
    dib.bits = bytes.subspan(at, format->image_size());
    return dib;
}

}  // namespace orvix
