/*
 * Checks how the GDI emulation moves pixels: raster operations, stretching, DIBs of several
 * depths, palettes, DIB sections, and monochrome and pattern colouring. A typical case fills a
 * source, blits it into a memory DC and reads the result with get_pixel. Small helpers build
 * inputs whose pixels identify themselves, numbered_row through its red channel and make_dib
 * through distinct colours, so a misplaced pixel shows up as a wrong value. Row order is the
 * recurring trap, because bottom-up DIBs store the lowest picture row first.
 */
#include <cstring>
#include <functional>

#include "tests/platform/gdi/gdi_fixture.h"

namespace orvix::test {
namespace {

// The greys are bit patterns chosen to meet in every combination. At index 1, pattern 0x3C, source
// 0x0F and destination 0xAA run through all eight (p, s, d) bit triples, so any wrong truth-table
// entry in a raster operation changes that pixel.
constexpr COLORREF kSrc[4] = {rgb(0xF0, 0xF0, 0xF0), rgb(0x0F, 0x0F, 0x0F), rgb(0xFF, 0, 0), rgb(0, 0xFF, 0)};
constexpr COLORREF kDst[4] = {rgb(0xCC, 0xCC, 0xCC), rgb(0xAA, 0xAA, 0xAA), rgb(0, 0xFF, 0xFF),
                              rgb(0xFF, 0xFF, 0)};
constexpr COLORREF kPat = rgb(0x3C, 0x3C, 0x3C);

// One raster operation with its reference formula. The formula works on whole COLORREF values,
// which is sound because the operations are bitwise and treat the channels alike.
struct RopCase {
    const char* name;
    uint32_t rop;
    std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)> expect;
};

TEST_F(GdiTest, EveryRasterOperationOnTwoByTwo) {
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](auto, auto s, auto) { return s; }},
        {"SRCPAINT", SRCPAINT, [](auto, auto s, auto d) { return s | d; }},
        {"SRCAND", SRCAND, [](auto, auto s, auto d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](auto, auto s, auto d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](auto, auto s, auto d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](auto, auto s, auto) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](auto, auto s, auto d) { return ~(s | d); }},
        {"MERGECOPY", MERGECOPY, [](auto p, auto s, auto) { return p & s; }},
        {"MERGEPAINT", MERGEPAINT, [](auto, auto s, auto d) { return ~s | d; }},
        {"PATCOPY", PATCOPY, [](auto p, auto, auto) { return p; }},
        {"PATPAINT", PATPAINT, [](auto p, auto s, auto d) { return p | ~s | d; }},
        {"PATINVERT", PATINVERT, [](auto p, auto, auto d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](auto, auto, auto d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](auto, auto, auto) { return 0u; }},
        {"WHITENESS", WHITENESS, [](auto, auto, auto) { return ~0u; }},
    };
    const Hdc src = memory_dc(2, 2);
    for (int i = 0; i < 4; ++i) gdi.set_pixel(src, i % 2, i / 2, kSrc[i]);
    for (const RopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each operation needs a fresh destination, because the blit overwrites the pixels that
        // the next formula would take as d.
        const Hdc dst = memory_dc(2, 2);
        for (int i = 0; i < 4; ++i) gdi.set_pixel(dst, i % 2, i / 2, kDst[i]);
        // The selected brush supplies the pattern operand p; operations that ignore p must give
        // the same result whatever is selected.
        gdi.select_object(dst, gdi.create_solid_brush(kPat));
        ASSERT_TRUE(gdi.bit_blt(dst, 0, 0, 2, 2, src, 0, 0, c.rop));
        // Formulas with ~ also set the unused top byte, so the expected value is cut to 24 bits.
        // NOTSRCCOPY of 0xF0F0F0 gives 0xFF0F0F0F, compared as 0x0F0F0F.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(gdi.get_pixel(dst, i % 2, i / 2), c.expect(kPat, kSrc[i], kDst[i]) & 0xFFFFFF) << i;
    }
}

// A row of `n` pixels whose red channel numbers them, so the copy shows which source pixel each came from.
Hdc numbered_row(EmulatedGdi& gdi, int n) {
    const Hdc dc = gdi.create_compatible_dc(0);
    gdi.select_object(dc, gdi.create_compatible_bitmap(0, n, 1));
    // The number has to fit in one byte, so rows longer than 256 pixels would repeat values.
    for (int x = 0; x < n; ++x) gdi.set_pixel(dc, x, 0, rgb(static_cast<uint8_t>(x), 0, 0));
    return dc;
}

// Target pixel x takes source pixel floor((x + 0.5) * from / to). Going from 7 to 3, the centres
// fall at 1.17, 3.5 and 5.83, which picks 1, 3 and 5; working from left edges would pick 0, 2 and
// 4.
TEST_F(GdiTest, StretchingPicksTheSourcePixelUnderEachCentre) {
    struct Case {
        int from, to;
        std::vector<int> picked;
    };
    const Case cases[] = {
        {3, 7, {0, 0, 1, 1, 1, 2, 2}}, {7, 3, {1, 3, 5}}, {2, 4, {0, 0, 1, 1}}, {4, 4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const Hdc src = numbered_row(gdi, c.from);
        const Hdc dst = memory_dc(c.to, 1);
        // COLORONCOLOR drops surplus pixels without mixing them, so the red channel read back is
        // still a valid source index.
        gdi.set_stretch_blt_mode(dst, COLORONCOLOR);
        ASSERT_TRUE(gdi.stretch_blt(dst, 0, 0, c.to, 1, src, 0, 0, c.from, 1, SRCCOPY));
        std::vector<int> got;
        for (int x = 0; x < c.to; ++x) got.push_back(get_r_value(gdi.get_pixel(dst, x, 0)));
        EXPECT_EQ(got, c.picked);
    }
}

TEST_F(GdiTest, ShrinkingModesCombineTheDroppedPixels) {
    // Source: white, black, white, white, black, white -> 3 pixels from pairs.
    const Hdc src = memory_dc(6, 1);
    for (int x : {1, 4}) gdi.set_pixel(src, x, 0, 0);
    struct Case {
        int mode;
        COLORREF first;
    };
    // Each target pixel merges two source pixels. For white with black, BLACKONWHITE keeps the
    // black, WHITEONBLACK keeps the white, and HALFTONE averages them, (255 + 0) / 2 = 127 rounded
    // down. The middle pair is all white and stays so in each mode.
    for (const Case c : {Case{BLACKONWHITE, 0}, Case{WHITEONBLACK, rgb(255, 255, 255)},
                         Case{HALFTONE, rgb(127, 127, 127)}}) {
        const Hdc dst = memory_dc(3, 1);
        gdi.set_stretch_blt_mode(dst, c.mode);
        ASSERT_TRUE(gdi.stretch_blt(dst, 0, 0, 3, 1, src, 0, 0, 6, 1, SRCCOPY));
        EXPECT_EQ(gdi.get_pixel(dst, 0, 0), c.first) << c.mode;
        EXPECT_EQ(gdi.get_pixel(dst, 1, 0), rgb(255, 255, 255)) << c.mode;
        EXPECT_EQ(gdi.get_pixel(dst, 2, 0), c.first) << c.mode;
    }
}

TEST_F(GdiTest, NegativeExtentsMirror) {
    const Hdc src = numbered_row(gdi, 3);
    const Hdc dst = memory_dc(3, 1);
    // A width of -3 starting at x = 2 covers columns 2, 1 and 0 in that order, so source pixel 0
    // lands on the right.
    ASSERT_TRUE(gdi.stretch_blt(dst, 2, 0, -3, 1, src, 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(get_r_value(gdi.get_pixel(dst, 0, 0)), 2);
    EXPECT_EQ(get_r_value(gdi.get_pixel(dst, 2, 0)), 0);
}

// A 3 x 2 DIB of `bpp` bits: top row colours red, green, blue; bottom row white, black, red.
struct TestDib {
    BITMAPINFO info{};
    std::vector<uint8_t> bits;
};

TestDib make_dib(int bpp, bool top_down) {
    TestDib d;
    d.info.bmiHeader.biWidth = 3;
    // A negative height marks the rows as stored top first.
    d.info.bmiHeader.biHeight = top_down ? -2 : 2;
    d.info.bmiHeader.biBitCount = static_cast<uint16_t>(bpp);
    // RGBQUAD runs blue, green, red, reserved, so the first entry is red and the third is blue.
    const RGBQUAD table[] = {
        {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
    const int top[3] = {0, 1, 2}, bottom[3] = {3, 4, 0};
    if (bpp <= 8) {
        d.info.bmiHeader.biClrUsed = 5;
        std::copy(std::begin(table), std::end(table), d.info.bmiColors);
    }
    // Rows are padded to 4 bytes: three pixels take 4 bytes at 4 or 8 bits and 12 at 24 bits,
    // where 9 are used.
    const size_t stride = (3 * static_cast<size_t>(bpp) + 31) / 32 * 4;
    d.bits.assign(stride * 2, 0);
    for (int y = 0; y < 2; ++y) {
        // y is the picture row counted from the top; a bottom-up DIB stores it at 1 - y, so the
        // same picture comes out either way.
        uint8_t* row = d.bits.data() + stride * static_cast<size_t>(top_down ? y : 1 - y);
        for (int x = 0; x < 3; ++x) {
            const int c = y == 0 ? top[x] : bottom[x];
            // The left pixel of a pair goes in the high nibble. The bottom row's indexes 3, 4, 0
            // become the bytes 0x34 and 0x00.
            if (bpp == 4) row[x / 2] |= static_cast<uint8_t>(x % 2 ? c : c << 4);
            if (bpp == 8) row[x] = static_cast<uint8_t>(c);
            if (bpp == 24) {
                row[3 * x] = table[c].rgbBlue;
                row[3 * x + 1] = table[c].rgbGreen;
                row[3 * x + 2] = table[c].rgbRed;
            }
        }
    }
    return d;
}

TEST_F(GdiTest, DibsOfEveryDepthAndOrientationDrawTheSamePicture) {
    const COLORREF want[2][3] = {{rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)},
                                 {rgb(255, 255, 255), rgb(0, 0, 0), rgb(255, 0, 0)}};
    for (int bpp : {4, 8, 24})
        for (bool top_down : {false, true}) {
            SCOPED_TRACE(std::to_string(bpp) + (top_down ? " top-down" : " bottom-up"));
            const TestDib d = make_dib(bpp, top_down);
            // The near-black fill matches none of the expected colours, so a pixel that was never
            // drawn fails the comparison.
            const Hdc dc = memory_dc(3, 2, rgb(9, 9, 9));
            ASSERT_EQ(gdi.stretch_di_bits(dc, 0, 0, 3, 2, 0, 0, 3, 2, d.bits.data(), &d.info, DIB_RGB_COLORS,
                                          SRCCOPY),
                      2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) EXPECT_EQ(gdi.get_pixel(dc, x, y), want[y][x]) << x << "," << y;
            // The same through a DDB, and one row through set_di_bits_to_device (its y is from the bottom).
            const Hbitmap bm =
                gdi.create_di_bitmap(dc, &d.info.bmiHeader, CBM_INIT, d.bits.data(), &d.info, DIB_RGB_COLORS);
            // The bitmap can only be read through a DC, and its pixel (2, 0) must be blue. A
            // vertical flip would give red from the bottom row.
            const Hdc mem = gdi.create_compatible_dc(dc);
            gdi.select_object(mem, bm);
            EXPECT_EQ(gdi.get_pixel(mem, 2, 0), want[0][2]);
            const Hdc row_dc = memory_dc(3, 1, rgb(9, 9, 9));
            // The source y selects a stored row. The picture's bottom row, which begins with
            // white, is stored first in the bottom-up DIB and second in the top-down one, hence 0
            // and 1.
            gdi.set_di_bits_to_device(row_dc, 0, 0, 3, 1, 0, top_down ? 1 : 0, 0, 2, d.bits.data(), &d.info,
                                      DIB_RGB_COLORS);
            EXPECT_EQ(gdi.get_pixel(row_dc, 0, 0), want[1][0]);
        }
}

TEST_F(GdiTest, StretchDiBitsSourceRectOfABottomUpDibStartsAtTheBottom) {
    const TestDib d = make_dib(8, false);
    const Hdc dc = memory_dc(1, 1);
    // y_src 0 with height 1 is the bottom row of a bottom-up DIB.
    gdi.stretch_di_bits(dc, 0, 0, 1, 1, 0, 0, 1, 1, d.bits.data(), &d.info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(gdi.get_pixel(dc, 0, 0), rgb(255, 255, 255));
}

TEST_F(GdiTest, DibPalColoursIndexTheSelectedPalette) {
    LOGPALETTE lp;
    lp.palNumEntries = 3;
    // PALETTEENTRY runs red, green, blue, flags, the reverse colour order of the RGBQUAD tables
    // used with DIB_RGB_COLORS.
    lp.palPalEntry[0] = {10, 20, 30, 0};
    lp.palPalEntry[1] = {200, 100, 50, 0};
    lp.palPalEntry[2] = {0, 0, 255, 0};
    const Hpalette pal = gdi.create_palette(&lp);
    ASSERT_NE(pal, 0u);
    const Hdc dc = memory_dc(2, 1);
    EXPECT_EQ(gdi.select_palette(dc, pal, false), gdi.get_stock_object(DEFAULT_PALETTE));
    EXPECT_EQ(gdi.realize_palette(dc), 3u);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biClrUsed = 2;
    const uint16_t indexes[2] = {2, 1};
    // With DIB_PAL_COLORS the colour table holds 16-bit palette indexes in place of RGBQUADs.
    // Pixel value 0 leads to table slot 0, palette entry 2, blue; value 1 leads to slot 1, entry
    // 1.
    std::memcpy(info.bmiColors, indexes, sizeof indexes);
    const uint8_t bits[4] = {0, 1, 0, 0};
    gdi.stretch_di_bits(dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, &info, DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(gdi.get_pixel(dc, 0, 0), rgb(0, 0, 255));
    EXPECT_EQ(gdi.get_pixel(dc, 1, 0), rgb(200, 100, 50));
    // Palette look-ups.
    EXPECT_EQ(gdi.get_nearest_palette_index(pal, rgb(190, 110, 40)), 1u);
    EXPECT_EQ(gdi.get_nearest_palette_index(pal, rgb(0, 0, 0)), 0u);
    EXPECT_EQ(gdi.get_nearest_palette_index(0x5555, 0), CLR_INVALID);
    // The COLORREF carries an index instead of a colour and is resolved through the palette
    // selected into the DC, so the palette must still be selected.
    gdi.set_pixel(dc, 0, 0, palette_index(1));
    EXPECT_EQ(gdi.get_pixel(dc, 0, 0), rgb(200, 100, 50));
    PALETTEENTRY e[3];
    // Five entries are asked for from index 1 but only two remain, and the count returned is the
    // number copied. That makes e[1] palette entry 2.
    EXPECT_EQ(gdi.get_palette_entries(pal, 1, 5, e), 2u);
    EXPECT_EQ(e[1].peBlue, 255);
    EXPECT_FALSE(gdi.delete_object(pal));  // selected
}

TEST_F(GdiTest, ADibSectionSharesItsBitsWithTheProgram) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 2;  // bottom-up
    info.bmiHeader.biBitCount = 8;
    info.bmiColors[1] = {0, 0, 255, 0};
    info.bmiColors[2] = {255, 0, 0, 0};
    void* bits = nullptr;
    // The call creates the bitmap and hands back a pointer to its pixels, so writes through the
    // pointer and drawing through a DC meet in the same memory.
    const Hbitmap section = gdi.create_dib_section(0, &info, DIB_RGB_COLORS, &bits);
    ASSERT_NE(section, 0u);
    ASSERT_NE(bits, nullptr);
    auto* b = static_cast<uint8_t*>(bits);
    b[0] = 1;  // bottom row, first pixel: red
    const Hdc mem = gdi.create_compatible_dc(0);
    gdi.select_object(mem, section);
    EXPECT_EQ(gdi.get_pixel(mem, 0, 1), rgb(255, 0, 0));
    // Drawing into it writes the nearest table index back to the bits.
    gdi.set_pixel(mem, 3, 0, rgb(0, 0, 250));
    // Four 8-bit pixels make a 4-byte row, and the top picture row is stored second, so (3, 0) is
    // byte 4 + 3. Blue 250 is not in the table; index 2, blue 255, is nearest.
    EXPECT_EQ(b[4 + 3], 2);
    BITMAP bmp;
    gdi.get_object(section, sizeof bmp, &bmp);
    EXPECT_EQ(bmp.bmBits, bits);
    EXPECT_EQ(bmp.bmBitsPixel, 8);
}

TEST_F(GdiTest, GetDiBitsReadsRowsBottomUp) {
    const Hdc dc = memory_dc(2, 2, rgb(0, 0, 0));
    gdi.set_pixel(dc, 1, 1, rgb(1, 2, 3));
    // Selecting a substitute returns the handle of the DC's own bitmap and also deselects it, as
    // GDI requires of a bitmap passed to GetDIBits.
    const Hbitmap bm = gdi.select_object(dc, gdi.create_compatible_bitmap(0, 1, 1));
    BITMAPINFO info{};
    // With a null buffer the call only fills in the header, which the second call then uses as the
    // requested layout.
    ASSERT_EQ(gdi.get_di_bits(dc, bm, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    // At 32 bits a row is 2 * 4 = 8 bytes, which gives the 16-byte buffer below.
    info.bmiHeader.biBitCount = 32;
    std::vector<uint8_t> bits(16);
    ASSERT_EQ(gdi.get_di_bits(dc, bm, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bits[4], 3);  // first stored row is the bottom one: pixel (1,1) = b, g, r
    EXPECT_EQ(bits[6], 1);
}

TEST_F(GdiTest, MonochromeBitmapsMaskWithTheDcColours) {
    // Colour to mono: the source's background colour becomes white, everything else black.
    const Hdc colour = memory_dc(2, 1, rgb(0, 255, 0));
    gdi.set_pixel(colour, 1, 0, rgb(255, 0, 0));
    // The background colour that decides which pixels turn white is read from the source DC here;
    // in the opposite direction the destination DC's colours apply.
    gdi.set_bk_color(colour, rgb(0, 255, 0));
    const Hdc mask = gdi.create_compatible_dc(0);
    gdi.select_object(mask, gdi.create_bitmap(2, 1, 1, 1, nullptr));
    ASSERT_TRUE(gdi.bit_blt(mask, 0, 0, 2, 1, colour, 0, 0, SRCCOPY));
    EXPECT_EQ(gdi.get_pixel(mask, 0, 0), rgb(255, 255, 255));
    EXPECT_EQ(gdi.get_pixel(mask, 1, 0), rgb(0, 0, 0));
    // Mono to colour: black takes the text colour, white the background colour.
    const Hdc out = memory_dc(2, 1);
    gdi.set_text_color(out, rgb(1, 2, 3));
    gdi.set_bk_color(out, rgb(4, 5, 6));
    ASSERT_TRUE(gdi.bit_blt(out, 0, 0, 2, 1, mask, 0, 0, SRCCOPY));
    EXPECT_EQ(gdi.get_pixel(out, 0, 0), rgb(4, 5, 6));
    EXPECT_EQ(gdi.get_pixel(out, 1, 0), rgb(1, 2, 3));
}

TEST_F(GdiTest, PatternBrushesTileFromTheDcOrigin) {
    // Rows of create_bitmap data are padded to 16 bits, so each one is a pattern byte followed by
    // a filler byte.
    const uint8_t bits[4] = {0x80, 0, 0x40, 0};  // 2 x 2 mono: white at (0,0) and (1,1)
    const Hbitmap pattern = gdi.create_bitmap(2, 2, 1, 1, bits);
    const Hbrush brush = gdi.create_pattern_brush(pattern);
    ASSERT_NE(brush, 0u);
    EXPECT_TRUE(gdi.delete_object(pattern));  // the brush keeps its own copy
    const Hdc dc = memory_dc(4, 2);
    // A monochrome pattern has no colours of its own: clear bits take the DC's text colour and set
    // bits its background colour, so both are set before filling.
    gdi.set_text_color(dc, rgb(0, 0, 0));
    gdi.set_bk_color(dc, rgb(255, 255, 255));
    gdi.fill_rect(dc, {0, 0, 4, 2}, brush);
    EXPECT_EQ(row(dc, 0, 0, 4), ".#.#");
    EXPECT_EQ(row(dc, 1, 0, 4), "#.#.");
}

}  // namespace
}  // namespace orvix::test
