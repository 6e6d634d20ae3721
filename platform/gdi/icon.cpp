/*
 * Picks the best image of an icon or cursor file and decodes it into colour, mask and optional
 * alpha. decode_ico reads the directory, ranks its entries against the wanted size and hands their
 * byte ranges to decode_image in that order until one decodes. The bytes are only borrowed; the
 * result owns its pixels.
 */
#include "platform/gdi/icon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/dib.h"

namespace orvix {

namespace {

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr uint16_t kIconType = 1;
constexpr uint16_t kCursorType = 2;

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t u32(const uint8_t* p) {
    // The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
    // overflow an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Entry {
    int width;
    int height;
    int bpp;
    uint32_t size;
    uint32_t offset;
};

std::optional<IconImage> decode_image(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    BITMAPINFOHEADER h;
    // Copied rather than cast, because an image may start at an unaligned offset.
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.biHeight <= 0 || h.biHeight % 2 != 0 || h.biBitCount == 16) return std::nullopt;
    // Must come before dib_format, so that image_size covers the colour rows alone: a stored
    // height of 64 means a 32-pixel icon.
    h.biHeight /= 2;  // the colour picture; the mask follows it
    const auto f = dib_format(h);
    if (!f) return std::nullopt;
    const size_t header = h.biSize;
    const size_t table = static_cast<size_t>(f->table_entries) * sizeof(RGBQUAD);
    // Subtracting after the first test cannot wrap, whereas header + table could.
    if (header > bytes.size() || table > bytes.size() - header) return std::nullopt;
    std::vector<Pixel> colours(static_cast<size_t>(f->table_entries));
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* q = bytes.data() + header + i * sizeof(RGBQUAD);
        colours[i] = make_pixel(q[2], q[1], q[0]);
    }
    const size_t at = header + table;
    if (f->image_size() > bytes.size() - at) return std::nullopt;
    IconImage img;
    img.colour = decode_dib(*f, bytes.data() + at, colours);
    const size_t n = static_cast<size_t>(f->width) * f->height;
    img.mask.assign(n, 0);

    // The AND mask; a 32-bit image may leave it out and rely on alpha alone.
    DibFormat mf = *f;
    mf.bpp = 1;
    mf.stride = dib_stride(f->width, 1);
    const size_t mask_at = at + f->image_size();
    const bool has_mask = mask_at <= bytes.size() && mf.image_size() <= bytes.size() - mask_at;
    if (!has_mask && f->bpp != 32) return std::nullopt;
    if (has_mask) {
        // A two-entry table of 0 and 1 makes the 1-bit decoder deliver the mask bits themselves as
        // pixels.
        const std::vector<Pixel> bw = {0, 1};
        std::vector<Pixel> row(static_cast<size_t>(f->width));
        for (int y = 0; y < f->height; ++y) {
            decode_dib_row(mf, bytes.data() + mask_at, bw, y, row.data());
            for (int x = 0; x < f->width; ++x) img.mask[static_cast<size_t>(y) * f->width + x] = row[x] & 1;
        }
    }
    if (f->bpp == 32) {
        std::vector<uint8_t> alpha(n);
        bool any = false;
        for (int y = 0; y < f->height; ++y) {
            const uint8_t* r = bytes.data() + at + f->row_offset(y);
            for (int x = 0; x < f->width; ++x) {
                alpha[static_cast<size_t>(y) * f->width + x] = r[4 * x + 3];
                any = any || r[4 * x + 3] != 0;
            }
        }
        // Alpha that is zero throughout would make the icon invisible, so it is dropped and the
        // mask decides instead.
        if (any) img.alpha = std::move(alpha);
    }
    return img;
}

}  // namespace

std::optional<IconImage> decode_ico(std::span<const uint8_t> bytes, int want_width, int want_height) {
    if (bytes.size() < kDirHeader || u16(bytes.data()) != 0 ||
        (u16(bytes.data() + 2) != kIconType && u16(bytes.data() + 2) != kCursorType))
        return std::nullopt;
    const size_t count = u16(bytes.data() + 4);
    // Dividing the remaining length avoids a multiplication: 38 bytes leave 32 after the header,
    // room for two entries.
    if (count == 0 || count > (bytes.size() - kDirHeader) / kDirEntry) return std::nullopt;
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes.data() + kDirHeader + i * kDirEntry;
        // A size byte cannot hold 256, so 0 stands for it.
        entries.push_back(
            {e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], u16(e + 6), u32(e + 8), u32(e + 12)});
    }
    // Best first: the nearest size, then the deepest colour.
    auto worse = [&](const Entry& a, const Entry& b) {
        // Distance is the sum of both differences: for a wanted 32 x 32, a 48 x 48 image scores 32
        // and a 16 x 16 one also 32, so depth decides.
        const int da = std::abs(a.width - want_width) + std::abs(a.height - want_height);
        const int db = std::abs(b.width - want_width) + std::abs(b.height - want_height);
        return da != db ? da > db : a.bpp < b.bpp;
    };
    // Swapping the arguments puts the best first, and the stable sort keeps file order among
    // equals.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return worse(b, a); });
    for (const Entry& e : entries) {
        if (e.offset > bytes.size() || e.size > bytes.size() - e.offset) continue;
        if (auto img = decode_image(bytes.subspan(e.offset, e.size))) return img;
    }
    return std::nullopt;
}

}  // namespace orvix
