/*
 * Serialises images into the bytes of BMP, ICO and CUR files. Both bitmaps and icons get their
 * header, palette and pixel rows from dib; bmp puts a file header in front, while ico_file adds a
 * transparency mask to each picture and a directory before them all. A cursor is a one-picture
 * icon file with three directory fields overwritten. The bodies are built before the headers that
 * describe them, because those headers hold sizes and offsets. Transparent pixels are stored as
 * black throughout.
 */
#include "data/art/image_files.h"

#include <cassert>
#include <fstream>

#include "platform/core/byte_writer.h"

namespace orvix::art {

// The palette of every 4-bit icon. It must not grow past 16 entries, since dib packs each index
// into four bits.
const Rgb kStandardColours[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

namespace {

using Bytes = ByteWriter;

// Rows are padded to whole 32-bit words: 33 pixels at 4 bits are 132 bits, which round up to 5
// words, or 20 bytes.
size_t row_bytes(int width, int bits) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
}

// Least squared RGB distance. The strict comparison keeps the earliest entry on a tie, so black
// entries appended as padding are not chosen over an equal colour before them.
size_t nearest(const std::vector<Rgb>& palette, Rgb c) {
    size_t best = 0;
    int best_distance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_distance) best = i, best_distance = d;
    }
    return best;
}

// BITMAPINFOHEADER, the palette, then the pixel rows bottom-up; `height_factor` 2 for an icon (XOR + AND).
void dib(Bytes& b, const Image& image, int bits, const std::vector<Rgb>& palette, int height_factor) {
    const size_t stride = row_bytes(image.width(), bits);
    b.u32(40);
    b.u32(static_cast<uint32_t>(image.width()));
    b.u32(static_cast<uint32_t>(image.height() * height_factor));
    b.u16(1);
    b.u16(static_cast<uint16_t>(bits));
    b.u32(0);  // no compression
    b.u32(static_cast<uint32_t>(stride * static_cast<size_t>(image.height())));
    b.u32(2835), b.u32(2835);  // 72 dots per inch
    b.u32(bits <= 8 ? static_cast<uint32_t>(palette.size()) : 0);
    b.u32(0);
    for (Rgb c : palette) b.u8(c.b), b.u8(c.g), b.u8(c.r), b.u8(0);
    for (int y = image.height() - 1; y >= 0; --y) {
        // The row's padding is counted from here, not from the start of the buffer, which already
        // holds the header and palette.
        const size_t start = b.out.size();
        uint8_t nibble_pair = 0;
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.opaque(x, y) ? image.at(x, y) : kBlack;
            if (bits == 24) {
                b.u8(c.b), b.u8(c.g), b.u8(c.r);
            } else if (bits == 8) {
                b.u8(static_cast<uint8_t>(nearest(palette, c)));
            } else {
                // The left pixel of a pair goes in the high half: indices 1, 2, 3 in a row 3 wide
                // give 0x12, then 0x30 from the odd-width step below, then two bytes of padding.
                nibble_pair = static_cast<uint8_t>(nibble_pair << 4 | nearest(palette, c));
                if (x % 2 == 1) b.u8(nibble_pair), nibble_pair = 0;
            }
        }
        if (bits == 4 && image.width() % 2) b.u8(static_cast<uint8_t>(nibble_pair << 4));
        while (b.out.size() - start < stride) b.u8(0);
    }
}

}  // namespace

// Colours in order of first appearance, or nullopt as soon as one more than `limit` turns up;
// exactly `limit` is accepted. Transparent pixels count as black, as in dib, so the black written
// for them has an exact palette entry.
std::optional<std::vector<Rgb>> palette_of(const Image& image, size_t limit) {
    std::vector<Rgb> palette;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.opaque(x, y) ? image.at(x, y) : kBlack;
            bool known = false;
            for (Rgb p : palette) known = known || p == c;
            if (known) continue;
            if (palette.size() == limit) return std::nullopt;
            palette.push_back(c);
        }
    }
    return palette;
}

namespace {

std::vector<uint8_t> bmp(const Image& image, int bits) {
    std::vector<Rgb> palette;
    if (bits == 8) {
        auto own = palette_of(image);
        assert(own && "an 8-bit bitmap has at most 256 colours");
        palette = std::move(*own);
    }
    Bytes body;
    dib(body, image, bits, palette, 1);
    Bytes b;
    // Where the pixels start, after the file header, the info header and four bytes per colour: 54
    // with no palette, 1078 with 256 colours.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(4 * palette.size());
    b.u8('B'), b.u8('M');
    b.u32(static_cast<uint32_t>(14 + body.out.size()));
    b.u16(0), b.u16(0);
    b.u32(offset);
    b.out.insert(b.out.end(), body.out.begin(), body.out.end());
    return std::move(b.out);
}

}  // namespace

std::vector<uint8_t> bmp_8bit(const Image& image) {
    return bmp(image, 8);
}

std::vector<uint8_t> bmp_24bit(const Image& image) {
    return bmp(image, 24);
}

std::vector<uint8_t> ico_file(const std::vector<IconImage>& images) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& [image, bits] : images) {
        assert((bits == 4 || bits == 8) && image->width() <= 256 && image->height() <= 256);
        std::vector<Rgb> palette(std::begin(kStandardColours), std::end(kStandardColours));
        if (bits == 8) {
            auto own = palette_of(*image);
            assert(own && "an 8-bit icon has at most 256 colours");
            palette = std::move(*own);
            palette.resize(256);  // an 8-bit icon carries a full palette
        }
        Bytes b;
        // The factor 2 doubles only the height in the header, which for an icon covers the colour
        // rows and the mask rows appended below.
        dib(b, *image, bits, palette, 2);
        // The AND mask: 1 where the screen shows through.
        const size_t stride = row_bytes(image->width(), 1);
        // Mask rows run bottom-up like the colour rows, with the leftmost pixel in the top bit: x
        // = 10 sets 0x20 in byte 1. Black under a set bit leaves the screen unchanged.
        for (int y = image->height() - 1; y >= 0; --y) {
            std::vector<uint8_t> row(stride, 0);
            for (int x = 0; x < image->width(); ++x)
                if (!image->opaque(x, y))
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            b.out.insert(b.out.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(b.out));
    }
    Bytes d;
    d.u16(0), d.u16(1), d.u16(static_cast<uint16_t>(images.size()));
    // The first picture follows the 6-byte header and one 16-byte entry per picture, so with two
    // pictures it starts at 38. Bodies must be appended in the same order as the entries.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& image = *images[i].image;
        // The size field is one byte, and the format writes 256 as 0.
        d.u8(static_cast<uint8_t>(image.width() == 256 ? 0 : image.width()));
        d.u8(static_cast<uint8_t>(image.height() == 256 ? 0 : image.height()));
        d.u8(images[i].bits == 4 ? 16 : 0);
        d.u8(0);
        d.u16(1);
        d.u16(static_cast<uint16_t>(images[i].bits));
        d.u32(static_cast<uint32_t>(bodies[i].size()));
        d.u32(offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) d.out.insert(d.out.end(), body.begin(), body.end());
    return std::move(d.out);
}

std::vector<uint8_t> cur_file(const Image& image, int hot_x, int hot_y) {
    // The icon file's layout with type 2, the directory's planes and bit count holding the hot spot.
    std::vector<uint8_t> bytes = ico_file({{&image, 8}});
    auto put16 = [&](size_t at, int value) {
        bytes[at] = static_cast<uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    };
    // Byte 2 is the file type. The only entry starts at byte 6, and its planes and bit count, 4
    // and 6 bytes in, become the hot spot, counted from the top left.
    put16(2, 2);
    put16(6 + 4, hot_x);
    put16(6 + 6, hot_y);
    return bytes;
}

// Replaces an existing file. If the open fails, the write does nothing and the stream's failed
// state makes the result false.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace orvix::art
