// Raster transfers: blits and stretches between DCs, pattern fills, DIBs to and from bitmaps and devices,
// and icons.
#include <algorithm>
#include <cstring>

#include "platform/gdi/emulated_gdi.h"
#include "platform/gdi/raster_ops.h"

namespace orvix {

namespace {

// Which source column (or row) each destination one reads, and how many it covers when shrinking.
struct Span {
    // Counted from the source rectangle's left or top edge, so readers add the rectangle's own
    // origin before touching the canvas.
    int first;
    int count;
};

// Builds one Span for each destination column or row of an axis. With combine set, shrinking 5
// source pixels to 2 gives {0, 2} and {2, 3}. Without it, or when enlarging, each destination
// pixel takes a single source pixel: 2 source pixels over 4 give 0, 0, 1, 1. The size dst must not
// be negative, since it becomes the vector's length.
std::vector<Span> sample_map(int dst, int src, bool combine, bool flip) {
    std::vector<Span> map(static_cast<size_t>(dst));
    for (int i = 0; i < dst; ++i) {
        Span sp;
        if (src == dst) {
            sp = {i, 1};
        } else if (combine && src > dst) {
            // The end of one span is the start of the next, the first starts at 0 and the last
            // ends at src, so no source pixel is skipped or counted twice.
            const long a = static_cast<long>(i) * src / dst, b = static_cast<long>(i + 1) * src / dst;
            sp = {static_cast<int>(a), static_cast<int>(std::max(b - a, 1L))};
        } else {
            // The source pixel under the destination pixel's centre.
            sp = {static_cast<int>((2L * i + 1) * src / (2L * dst)), 1};
        }
        // Mirrors the position but not the order inside the span, which still runs upwards from
        // first. With src 5, the span {0, 2} becomes {3, 2}, covering pixels 3 and 4.
        if (flip) sp.first = src - sp.first - sp.count;
        map[static_cast<size_t>(i)] = sp;
    }
    return map;
}

// A negative extent runs back from the origin pixel: (2, -3) covers pixels 2, 1, 0.
Rect normalise(int x, int y, int w, int h, bool* flip_x, bool* flip_y) {
    *flip_x = w < 0;
    *flip_y = h < 0;
    // The right and bottom edges are exclusive. For (2, -3) this gives left 0 and right 3. A zero
    // extent gives equal edges, hence an empty rectangle.
    return {w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, w < 0 ? x + 1 : x + w, h < 0 ? y + 1 : y + h};
}

// The colour table get_di_bits gives a bitmap of up to 8 bits a pixel that has none of its own.
std::vector<Pixel> standard_table(int bpp) {
    std::vector<Pixel> t;
    if (bpp == 1) return {0, 0xFFFFFF};
    if (bpp == 4) {
        // Bits 0, 1 and 2 of the index switch on red, green and blue, and bit 3 raises the level
        // from 128 to 255: index 1 is (128, 0, 0) and index 9 is (255, 0, 0). Entries 7 and 8 are
        // set apart because the rule would make 7 the darker grey and 8 a second black.
        for (int i = 0; i < 16; ++i) {
            const uint8_t hi = (i & 8) ? 255 : 128;
            t.push_back(i == 7   ? make_pixel(192, 192, 192)
                        : i == 8 ? make_pixel(128, 128, 128)
                                 : make_pixel((i & 1) ? hi : 0, (i & 2) ? hi : 0, (i & 4) ? hi : 0));
        }
        return t;
    }
    // A 6 x 6 x 6 colour cube fills the first 216 entries, with blue changing fastest, so a colour
    // sits at r * 36 + g * 6 + b.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(make_pixel(static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                       static_cast<uint8_t>(b * 51)));
    // The 40 entries left over become greys from 8 to 242 in steps of 6, which brings the table to
    // exactly 256.
    for (int i = 0; t.size() < 256; ++i) t.push_back(make_pixel(i * 6 + 8, i * 6 + 8, i * 6 + 8));
    return t;
}

}  // namespace

// Gives the brush's colour at a canvas position, or nullopt where it paints nothing. The position
// is first made relative to origin, so tiles and hatches line up with the DC and not with the
// rectangle being filled.
std::optional<Pixel> EmulatedGdi::BrushPaint::at(int x, int y) const {
    if (null) return std::nullopt;
    if (solid) return colour;
    const int px = x - origin.x, py = y - origin.y;
    if (pattern) {
        const int w = pattern->width(), h = pattern->height();
        if (w == 0 || h == 0) return std::nullopt;
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again. Left of the origin, px = -1 with a width of 8 gives -1, then 7,
        // the last column of the tile.
        const Pixel p = pattern->row(((py % h) + h) % h)[((px % w) + w) % w];
        // A monochrome pattern carries no colours of its own: set pixels take the DC's background
        // colour and clear ones its text colour.
        if (mono_pattern) return p ? back : fore;
        return p;
    }
    // Hatches on an 8 x 8 cell.
    const int cx = px & 7, cy = py & 7;
    // Masking with 7 also folds negative positions into the cell, as -1 & 7 is 7, so cx and cy lie
    // in 0 to 7 on both sides of the origin.
    bool on = false;
    switch (hatch) {
        case HS_HORIZONTAL:
            on = cy == 7;
            break;
        case HS_VERTICAL:
            on = cx == 7;
            break;
        case HS_FDIAGONAL:
            on = cx == cy;
            break;
        case HS_BDIAGONAL:
            on = cx == 7 - cy;
            break;
        case HS_CROSS:
            on = cx == 7 || cy == 7;
            break;
        default:
            on = cx == cy || cx == 7 - cy;
            break;
    }
    // The lines use the brush's own colour. The gaps use the DC's background colour, or stay
    // unpainted in transparent mode.
    if (on) return colour;
    if (transparent) return std::nullopt;
    return back;
}

// Resolves a brush handle against one DC, so that at() needs no further lookups per pixel. A
// handle that is not a brush gives the same result as the null brush. The pattern is held by
// pointer into the brush object, so the result must not outlive that brush.
EmulatedGdi::BrushPaint EmulatedGdi::brush_paint(const Dc& d, const Surface& s, Hbrush brush) {
    BrushPaint bp;
    const auto* b = object<BrushObj>(brush);
    if (!b || b->style == BrushObj::Style::Null) return bp;
    bp.null = false;
    bp.origin = s.dc_origin;
    // Resolved through the DC's palette, so one brush with a palette-index colour can paint
    // differently in two DCs.
    bp.colour = colour(d, b->colour);
    bp.fore = colour(d, d.state.text_colour);
    bp.back = colour(d, d.state.bk_colour);
    switch (b->style) {
        case BrushObj::Style::Solid:
            bp.solid = true;
            break;
        case BrushObj::Style::Pattern:
            bp.pattern = &b->pattern;
            bp.mono_pattern = b->mono_pattern;
            break;
        default:
            bp.hatch = b->hatch;
            bp.transparent = d.state.bk_mode == TRANSPARENT;
            break;
    }
    return bp;
}

// Shared core of the blits. Both rectangles must already be in canvas coordinates with their edges
// in order, and mirroring comes in the source's flip flags. A destination with no canvas or no
// area counts as success, and this is tested before the source, so a bad source fails the call
// just when there is something to draw.
bool EmulatedGdi::blit(Dc& d, Surface& s, const Rect& dst, const Source* src, uint32_t rop) {
    const uint8_t code = rop_code(rop);
    if (!s.canvas || is_empty(dst)) return true;
    const bool need_src = rop_uses_source(code);
    if (need_src && (!src || !src->canvas || is_empty(src->rect))) return false;
    const BrushPaint brush = rop_uses_pattern(code) ? brush_paint(d, s, d.state.brush) : BrushPaint{};
    const Pixel fore = colour(d, d.state.text_colour), back = colour(d, d.state.bk_colour);

    // A copy within one canvas reads from a snapshot of the source.
    Canvas copy;
    const Canvas* from = nullptr;
    Rect sr;
    if (need_src) {
        from = src->canvas;
        sr = src->rect;
        // Without the snapshot, an overlapping copy would read pixels it had already overwritten.
        // The copy is declared outside this block because from points at it until the end, and sr
        // moves to (0, 0) so that later offsets address the snapshot.
        if (from == s.canvas) {
            copy = Canvas(sr.width(), sr.height());
            copy.copy_from(*from, sr, {0, 0});
            from = &copy;
            sr = {0, 0, sr.width(), sr.height()};
        }
    }
    const int mode = d.state.stretch_mode;
    // COLORONCOLOR drops the surplus pixels when shrinking; the other modes merge them in
    // sample().
    const bool combine = mode != COLORONCOLOR;
    // The maps cover the whole destination rectangle, not just its visible part, so clipping does
    // not change which source pixel a given destination pixel reads.
    const auto xs =
        need_src ? sample_map(dst.width(), sr.width(), combine, src->flip_x) : std::vector<Span>{};
    const auto ys =
        need_src ? sample_map(dst.height(), sr.height(), combine, src->flip_y) : std::vector<Span>{};
    // Reads one source pixel and converts between monochrome and colour. Going to colour, set
    // pixels take the destination DC's background colour and clear ones its text colour. Going to
    // monochrome, pixels equal to the source DC's background turn white and the rest black.
    auto fetch = [&](int x, int y) -> Pixel {
        const Pixel p = from->pixel(sr.left + x, sr.top + y);
        if (src->mono && !s.mono) return p ? back : fore;
        if (!src->mono && s.mono) return p == src->mono_bk ? 0xFFFFFF : 0;
        return p;
    };
    // Merges the block of source pixels behind one destination pixel. BLACKONWHITE ANDs them, so
    // dark detail survives; WHITEONBLACK ORs them, so light detail does; HALFTONE averages each
    // channel, rounding down.
    auto sample = [&](const Span& sx, const Span& sy) -> Pixel {
        if (sx.count == 1 && sy.count == 1) return fetch(sx.first, sy.first);
        unsigned r = 0, g = 0, b = 0;
        // AND has to start from all ones and OR from zero, or the starting value would swallow the
        // pixels.
        Pixel acc = mode == BLACKONWHITE ? 0xFFFFFF : 0;
        for (int y = sy.first; y < sy.first + sy.count; ++y)
            for (int x = sx.first; x < sx.first + sx.count; ++x) {
                const Pixel p = fetch(x, y);
                if (mode == BLACKONWHITE) acc &= p;
                if (mode == WHITEONBLACK) acc |= p;
                r += p >> 16 & 0xFF;
                g += p >> 8 & 0xFF;
                b += p & 0xFF;
            }
        if (mode != HALFTONE) return acc;
        const unsigned n = static_cast<unsigned>(sx.count * sy.count);
        return make_pixel(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                          static_cast<uint8_t>(b / n));
    };
    // Raster code 0xCC copies the source unchanged. With neither side monochrome no pixel needs
    // converting, so the rows can be copied directly.
    const bool plain_copy = need_src && code == 0xCC && !src->mono && !s.mono;
    // Called for a run of row y, from x0 up to but not including x1. A return inside the lambda
    // ends that run and not the whole blit.
    s.spans(dst, [&](int y, int x0, int x1) {
        Pixel* out = s.canvas->row(y);
        const Span* sy = need_src ? &ys[static_cast<size_t>(y - dst.top)] : nullptr;
        if (need_src && plain_copy && sy->count == 1) {
            // The common case: a straight (possibly stretched) copy from inside the source.
            const int row = sr.top + sy->first;
            // The direct path uses raw row pointers, so the row and each column of the run are
            // checked before the first write. If one lies outside the source, the run goes through
            // the general loop below, which reads with pixel().
            if (row >= 0 && row < from->height()) {
                const Pixel* in = from->row(row) + sr.left;
                bool inside = true;
                for (int x = x0; x < x1 && inside; ++x) {
                    const Span& sx = xs[static_cast<size_t>(x - dst.left)];
                    if (sx.count != 1 || sr.left + sx.first < 0 || sr.left + sx.first >= from->width())
                        inside = false;
                }
                if (inside) {
                    for (int x = x0; x < x1; ++x) out[x] = in[xs[static_cast<size_t>(x - dst.left)].first];
                    return;
                }
            }
        }
        for (int x = x0; x < x1; ++x) {
            // The pointer sy is null when the operation takes no source, so it must be
            // dereferenced behind need_src alone.
            const Pixel sp = need_src ? sample(xs[static_cast<size_t>(x - dst.left)], *sy) : 0;
            Pixel pp = 0;
            if (!brush.null) {
                const auto p = brush.at(x, y);
                // For a plain pattern fill, code 0xF0, the gap leaves the destination as it was.
                // In other operations the gap enters the formula as 0.
                if (!p && !need_src && code == 0xF0) continue;  // a hatch's transparent gap
                pp = p.value_or(0);
            }
            const Pixel r = apply_rop(code, pp, sp, out[x]);
            // Keeps a monochrome canvas two-valued even when the operation mixes in colours.
            out[x] = s.mono ? to_mono(r) : r;
        }
    });
    return true;
}

// Equal extents on both sides make the sample maps one to one, and a negative width or height is
// negative for both sides, so the mirroring cancels out.
bool EmulatedGdi::bit_blt(Hdc dst, int x, int y, int width, int height, Hdc src, int x_src, int y_src,
                          uint32_t rop) {
    return stretch_blt(dst, x, y, width, height, src, x_src, y_src, width, height, rop);
}

// Turns DC coordinates into canvas rectangles and flip flags for blit(). The source handle is
// looked up just when the raster operation uses a source, so otherwise any value will do for src.
bool EmulatedGdi::stretch_blt(Hdc dst, int x, int y, int width, int height, Hdc src, int x_src, int y_src,
                              int src_width, int src_height, uint32_t rop) {
    Dc* d = dc(dst);
    if (!d) return false;
    const bool need_src = rop_uses_source(rop_code(rop));
    Dc* sd = need_src ? dc(src) : nullptr;
    if (need_src && !sd) return false;
    Surface s;
    open_surface(*d, s);
    bool fx, fy, sfx, sfy;
    const Rect r = offset(normalise(x, y, width, height, &fx, &fy), s.org.x, s.org.y);
    if (!need_src) return blit(*d, s, r, nullptr, rop);
    Surface ss;
    // Within one DC the surface already opened serves both sides. The two canvas pointers are then
    // equal, which is what makes blit() take its snapshot.
    if (sd == d) {
        ss.canvas = s.canvas;
        ss.mono = s.mono;
        ss.org = s.org;
    } else {
        open_surface(*sd, ss);
    }
    if (!ss.canvas) return false;
    Source source;
    source.canvas = ss.canvas;
    source.rect = offset(normalise(x_src, y_src, src_width, src_height, &sfx, &sfy), ss.org.x, ss.org.y);
    // Mirroring depends on the signs differing. Widths of -10 and 10 mirror the picture; -10 and
    // -10 copy it the same way round.
    source.flip_x = fx != sfx;
    source.flip_y = fy != sfy;
    source.mono = ss.mono;
    // Taken from the source DC, unlike the colours blit() uses to turn monochrome into colour,
    // which come from the destination DC.
    source.mono_bk = colour(*sd, sd->state.bk_colour);
    return blit(*d, s, r, &source, rop);
}

// Refuses operations that need a source. The flip flags are dropped because there is no picture to
// mirror, and a pattern is anchored to the DC's origin.
bool EmulatedGdi::pat_blt(Hdc hdc, int x, int y, int width, int height, uint32_t rop) {
    Dc* d = dc(hdc);
    if (!d || rop_uses_source(rop_code(rop))) return false;
    Surface s;
    open_surface(*d, s);
    bool fx, fy;
    return blit(*d, s, offset(normalise(x, y, width, height, &fx, &fy), s.org.x, s.org.y), nullptr, rop);
}

// Decodes the whole picture into a temporary canvas and blits from that. The result is the number
// of source scans asked for, or 0 on failure.
int EmulatedGdi::stretch_di_bits(Hdc hdc, int x, int y, int width, int height, int x_src, int y_src,
                                 int src_width, int src_height, const void* bits, const BITMAPINFO* info,
                                 uint32_t usage, uint32_t rop) {
    Dc* d = dc(hdc);
    if (!d || !bits || !info) return 0;
    const auto f = dib_format(info->bmiHeader);
    if (!f) return 0;
    const Canvas pic =
        decode_dib(*f, static_cast<const uint8_t*>(bits), dib_table(*d, *info, usage, f->table_entries));
    Surface s;
    open_surface(*d, s);
    bool fx, fy, sfx, sfy;
    const Rect r = offset(normalise(x, y, width, height, &fx, &fy), s.org.x, s.org.y);
    Rect sr = normalise(x_src, y_src, src_width, src_height, &sfx, &sfy);
    // A bottom-up picture counts y_src from its lowest row, while decoded rows count from the top.
    // With a height of 10, y_src 0 and src_height 3, rows 0 to 3 become 7 to 10.
    if (!f->top_down) sr = {sr.left, f->height - sr.bottom, sr.right, f->height - sr.top};  // from the bottom
    Source source;
    source.canvas = &pic;
    source.rect = sr;
    source.flip_x = fx != sfx;
    source.flip_y = fy != sfy;
    if (!blit(*d, s, r, &source, rop)) return 0;
    return std::abs(src_height);
}

// Draws a picture that may arrive in bands: bits begins at scan start and holds the given number
// of lines. The result counts the scans accepted, even if none of them falls inside the requested
// rectangle.
int EmulatedGdi::set_di_bits_to_device(Hdc hdc, int x, int y, int width, int height, int x_src, int y_src,
                                       uint32_t start, uint32_t lines, const void* bits,
                                       const BITMAPINFO* info, uint32_t usage) {
    Dc* d = dc(hdc);
    if (!d || !bits || !info || width <= 0 || height <= 0) return 0;
    auto f = dib_format(info->bmiHeader);
    if (!f || start >= static_cast<uint32_t>(f->height) || lines == 0) return 0;
    // The earlier test that start is below the height keeps this subtraction from wrapping. With a
    // height of 10, start 8 and 5 lines, n is 2.
    const int n = static_cast<int>(std::min<uint32_t>(lines, static_cast<uint32_t>(f->height) - start));
    const int full = f->height;
    // The band of scans the bits hold, as rows of the whole picture counted from the top.
    DibFormat band = *f;
    band.height = n;
    const Canvas pic =
        decode_dib(band, static_cast<const uint8_t*>(bits), dib_table(*d, *info, usage, f->table_entries));
    // For a bottom-up picture 10 high, start 2 and n 3 put the band at rows 5 to 8, end excluded.
    // A request for y_src 0 and height 4 covers rows 6 to 10. They meet in rows 6 to 8, which are
    // rows 1 to 3 of the band and land at y to y + 2.
    const int band_top = f->top_down ? static_cast<int>(start) : full - static_cast<int>(start) - n;
    const int src_top = f->top_down ? y_src : full - y_src - height;
    const int from = std::max(src_top, band_top), to = std::min(src_top + height, band_top + n);
    if (from >= to) return n;
    Surface s;
    open_surface(*d, s);
    Source source;
    source.canvas = &pic;
    source.rect = {x_src, from - band_top, x_src + width, to - band_top};
    const Rect r = offset({x, y + (from - src_top), x + width, y + (to - src_top)}, s.org.x, s.org.y);
    blit(*d, s, r, &source, SRCCOPY);
    return n;
}

// Works in three steps chosen by its arguments. No bits and a zero biBitCount fills in the header;
// no bits with a depth set also fills in the colour table and image size; with bits it writes the
// rows. The caller's info must have room for the table behind the header.
int EmulatedGdi::get_di_bits(Hdc hdc, Hbitmap bitmap, uint32_t start, uint32_t lines, void* bits,
                             BITMAPINFO* info, uint32_t usage) {
    Dc* d = dc(hdc);
    auto* bm = object<BitmapObj>(bitmap);
    if (!d || !bm || !info) return 0;
    // The program can write to a section's bits directly, so the pixels are decoded afresh before
    // being read.
    if (bm->section) load_section(*bm);
    BITMAPINFOHEADER& h = info->bmiHeader;
    const int height = bm->pixels.height();
    if (!bits && h.biBitCount == 0) {
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = bm->pixels.width();
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<uint16_t>(bm->section ? bm->format.bpp : bm->bpp);
        h.biCompression = BI_RGB;
        h.biSizeImage =
            static_cast<uint32_t>(dib_stride(h.biWidth, h.biBitCount) * static_cast<size_t>(height));
        return height;
    }
    // The caller's size is replaced by the bitmap's. Just a height of exactly -height survives, as
    // the request for top-down rows; any other value becomes bottom-up.
    h.biWidth = bm->pixels.width();
    if (h.biHeight != -height) h.biHeight = height;
    auto f = dib_format(h);
    if (!f) return 0;
    // The same table goes to the caller and to the nearest-colour search below, so the indices
    // written match the colours returned.
    const std::vector<Pixel> table = f->bpp > 8                                ? std::vector<Pixel>{}
                                     : bm->section && bm->format.bpp == f->bpp ? bm->table
                                     : bm->mono() && f->bpp == 1 ? std::vector<Pixel>{0, 0xFFFFFF}
                                                                 : standard_table(f->bpp);
    for (size_t i = 0; i < table.size() && i < 256; ++i) {
        if (usage == DIB_PAL_COLORS) {
            // Palette usage packs 16-bit indices two bytes apart in place of four-byte colours, so
            // index 3 lands at byte 6.
            const uint16_t idx = static_cast<uint16_t>(i);
            std::memcpy(reinterpret_cast<uint8_t*>(info->bmiColors) + 2 * i, &idx, sizeof idx);
        } else {
            info->bmiColors[i] = {static_cast<uint8_t>(table[i]), static_cast<uint8_t>(table[i] >> 8),
                                  static_cast<uint8_t>(table[i] >> 16), 0};
        }
    }
    h.biSizeImage = static_cast<uint32_t>(f->image_size());
    if (!bits) return height;
    if (start >= static_cast<uint32_t>(height)) return 0;
    const int n = static_cast<int>(std::min<uint32_t>(lines, static_cast<uint32_t>(height) - start));
    DibFormat out = *f;
    out.height = n;
    out.top_down = true;  // rows written in memory order below
    NearestIndex nearest(table);
    for (int j = 0; j < n; ++j) {
        // With a height of 10 and start 2, a bottom-up request writes row 7 first, then 6, 5 and
        // so on.
        const int row = f->top_down ? static_cast<int>(start) + j : height - 1 - static_cast<int>(start) - j;
        encode_dib_row(out, bm->pixels.row(row), j, nearest, static_cast<uint8_t*>(bits));
    }
    return n;
}

int EmulatedGdi::set_di_bits(Hdc hdc, Hbitmap bitmap, uint32_t start, uint32_t lines, const void* bits,
                             const BITMAPINFO* info, uint32_t usage) {
    Dc* d = dc(hdc);
    auto* bm = object<BitmapObj>(bitmap);
    if (!d || !bm || !bits || !info) return 0;
    const auto f = dib_format(info->bmiHeader);
    if (!f || start >= static_cast<uint32_t>(f->height)) return 0;
    // The pixels must catch up with the program's direct writes first, because store_section()
    // later writes the whole picture back and would undo them in the rows this call does not
    // touch.
    if (bm->section) load_section(*bm);
    const int n = static_cast<int>(std::min<uint32_t>(lines, static_cast<uint32_t>(f->height) - start));
    DibFormat band = *f;
    band.height = n;
    const Canvas pic =
        decode_dib(band, static_cast<const uint8_t*>(bits), dib_table(*d, *info, usage, f->table_entries));
    const int band_top = f->top_down ? static_cast<int>(start) : f->height - static_cast<int>(start) - n;
    bm->pixels.copy_from(pic, pic.bounds(), {0, band_top});
    // The decoded rows may hold any colour, so a monochrome bitmap is brought back to two values.
    if (bm->mono()) {
        for (int y = 0; y < bm->pixels.height(); ++y)
            for (int x = 0; x < bm->pixels.width(); ++x) bm->pixels.row(y)[x] = to_mono(bm->pixels.row(y)[x]);
    }
    store_section(*bm);
    return n;
}

// Draws with the alpha channel when both mask and image are asked for and the icon has one;
// otherwise it uses the classic AND mask followed by XOR.
void EmulatedGdi::draw_icon_image(Surface& s, const IconImage& img, const Rect& dst, uint32_t flags) {
    // Combining is off, so each destination pixel reads one source position, and colour, mask and
    // alpha come from the same place.
    const auto xs = sample_map(dst.width(), img.width(), false, false);
    const auto ys = sample_map(dst.height(), img.height(), false, false);
    s.spans(dst, [&](int y, int x0, int x1) {
        Pixel* out = s.canvas->row(y);
        const int iy = ys[static_cast<size_t>(y - dst.top)].first;
        for (int x = x0; x < x1; ++x) {
            const int ix = xs[static_cast<size_t>(x - dst.left)].first;
            const size_t i = static_cast<size_t>(iy) * img.width() + ix;
            const Pixel c = img.colour.row(iy)[ix];
            Pixel r = out[x];
            if ((flags & DI_NORMAL) == DI_NORMAL && !img.alpha.empty()) {
                const unsigned a = img.alpha[i];
                auto mix = [&](int sh) {
                    // Adding 127 rounds to nearest. Alpha 255 gives exactly c and alpha 0 exactly
                    // r; with a = 128, c = 255 and r = 0 the result is 32767 / 255 = 128.
                    return ((c >> sh & 0xFF) * a + (r >> sh & 0xFF) * (255 - a) + 127) / 255 << sh;
                };
                r = mix(16) | mix(8) | mix(0);
            } else {
                // A clear mask entry blackens the pixel, so the XOR then yields the icon's colour.
                // A set entry keeps the background, which a black icon pixel leaves alone and a
                // white one inverts. The mask must therefore come first.
                if (flags & DI_MASK) r = img.mask[i] ? r : 0;
                if (flags & DI_IMAGE) r = (flags & DI_MASK) ? r ^ c : c;
            }
            out[x] = s.mono ? to_mono(r) : r;
        }
    });
}

bool EmulatedGdi::draw_icon(Hdc hdc, int x, int y, Hicon icon) {
    return draw_icon_ex(hdc, x, y, icon, 0, 0, 0, 0, DI_NORMAL);
}

bool EmulatedGdi::draw_icon_ex(Hdc hdc, int x, int y, Hicon icon, int width, int height, uint32_t /*step*/,
                               Hbrush /*flicker_free*/, uint32_t flags) {
    Dc* d = dc(hdc);
    const auto* ic = object<IconObj>(icon);
    if (!d || !ic || (flags & DI_NORMAL) == 0) return false;
    // A width or height of zero or less means the icon's own size.
    const int w = width > 0 ? width : ic->image.width();
    const int h = height > 0 ? height : ic->image.height();
    Surface s;
    open_surface(*d, s);
    if (s.canvas) draw_icon_image(s, ic->image, offset({x, y, x + w, y + h}, s.org.x, s.org.y), flags);
    return true;
}

}  // namespace orvix
