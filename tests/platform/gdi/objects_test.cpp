/*
 * Checks the object and device-context rules of the GDI emulation: handles, selection, saved
 * state, icons, device capabilities and system colours. The cases run against the fixture's `gdi`
 * and hold plain handles, so a failure shows as a zero, false or CLR_INVALID result. Selection
 * ties the cases together: select_object returns the object it displaces, and an object must leave
 * its DC, and the DC's saved states, before delete_object accepts it. make_ico builds icon files
 * in memory for the drawing and the refusal cases.
 */
#include <cstring>

#include "tests/platform/gdi/gdi_fixture.h"

namespace orvix::test {
namespace {

TEST_F(GdiTest, WrongOrDeletedHandlesFailAsValues) {
    const Hbrush brush = gdi.create_solid_brush(rgb(1, 2, 3));
    ASSERT_TRUE(gdi.delete_object(brush));
    const Hdc dc = memory_dc(4, 4);
    // Failed selection returns 0, the same value as a null handle, so a caller must not mistake it
    // for a previous object worth selecting back.
    EXPECT_EQ(gdi.select_object(dc, brush), 0u);  // deleted
    EXPECT_EQ(gdi.fill_rect(dc, {0, 0, 2, 2}, brush), 0);
    EXPECT_FALSE(gdi.delete_object(brush));
    EXPECT_EQ(gdi.select_object(dc, 0xDEAD0), 0u);
    EXPECT_EQ(gdi.select_object(0x12345, brush), 0u);
    EXPECT_FALSE(gdi.bit_blt(dc, 0, 0, 1, 1, 0x999, 0, 0, SRCCOPY));  // no such source DC
    EXPECT_EQ(gdi.get_pixel(0x777, 0, 0), CLR_INVALID);
    EXPECT_EQ(gdi.get_dc(99), 0u);  // the resolver knows no window 99
    EXPECT_EQ(gdi.get_object(0x4242, 0, nullptr), 0);
    EXPECT_FALSE(gdi.draw_icon(dc, 0, 0, 0x4242));
    EXPECT_FALSE(gdi.text_out(0x31, 0, 0, "x"));
    // A DC handle is not an object and an object handle is not a DC.
    EXPECT_FALSE(gdi.delete_object(dc));
    // This succeeds only if the refused delete_object above left the DC alive, so it has to come
    // after that check.
    ASSERT_TRUE(gdi.delete_dc(dc));
    EXPECT_FALSE(gdi.delete_dc(dc));
    EXPECT_EQ(gdi.set_text_color(dc, 0), CLR_INVALID);
}

TEST_F(GdiTest, SelectedObjectsCannotBeDeletedUntilDeselected) {
    const Hdc dc = gdi.create_compatible_dc(0);
    const Hpen pen = gdi.create_pen(PS_SOLID, 1, rgb(255, 0, 0));
    const Hbitmap bm = gdi.create_compatible_bitmap(0, 8, 8);
    const Hpen old_pen = gdi.select_object(dc, pen);
    const Hbitmap old_bm = gdi.select_object(dc, bm);
    // A new DC already has stock objects selected, and the first select_object hands them back.
    // Keeping that handle is what makes deselection possible later.
    EXPECT_EQ(old_pen, gdi.get_stock_object(BLACK_PEN));
    EXPECT_FALSE(gdi.delete_object(pen));
    EXPECT_FALSE(gdi.delete_object(bm));
    // A bitmap lives in one DC at a time.
    const Hdc other = gdi.create_compatible_dc(0);
    EXPECT_EQ(gdi.select_object(other, bm), 0u);
    // There is no deselect call: putting the old object back is what frees the pen and the bitmap
    // for deletion.
    gdi.select_object(dc, old_pen);
    gdi.select_object(dc, old_bm);
    EXPECT_TRUE(gdi.delete_object(pen));
    EXPECT_TRUE(gdi.delete_object(bm));
    // Stock objects survive deletion.
    EXPECT_TRUE(gdi.delete_object(gdi.get_stock_object(BLACK_BRUSH)));
    EXPECT_EQ(gdi.fill_rect(dc, {0, 0, 1, 1}, gdi.get_stock_object(BLACK_BRUSH)), 1);
}

TEST_F(GdiTest, AMemoryDcStartsWithAOneByOneMonochromeBitmap) {
    const Hdc dc = gdi.create_compatible_dc(0);
    // Selecting any other bitmap is the way to get hold of the initial one, since the call returns
    // what it replaces.
    const Hbitmap initial = gdi.select_object(dc, gdi.create_compatible_bitmap(0, 2, 2));
    BITMAP b;
    ASSERT_EQ(gdi.get_object(initial, sizeof b, &b), static_cast<int>(sizeof b));
    EXPECT_EQ(b.bmWidth, 1);
    EXPECT_EQ(b.bmHeight, 1);
    EXPECT_EQ(b.bmBitsPixel, 1);
    // And a bitmap compatible with such a DC is monochrome too.
    const Hdc fresh = gdi.create_compatible_dc(0);
    ASSERT_GT(gdi.get_object(gdi.create_compatible_bitmap(fresh, 9, 3), sizeof b, &b), 0);
    EXPECT_EQ(b.bmBitsPixel, 1);
    // Nine pixels at one bit need 9 bits, and bitmap rows are padded to 16-bit words, giving 2
    // bytes. DIB rows are padded to 4 bytes instead.
    EXPECT_EQ(b.bmWidthBytes, 2);
}

TEST_F(GdiTest, SaveAndRestoreBringBackSelectionsColoursAndClipping) {
    const Hdc dc = memory_dc(10, 10);
    const int level = gdi.save_dc(dc);
    ASSERT_EQ(level, 1);
    const Hbrush red = gdi.create_solid_brush(rgb(255, 0, 0));
    gdi.select_object(dc, red);
    gdi.set_text_color(dc, rgb(1, 1, 1));
    gdi.intersect_clip_rect(dc, 0, 0, 1, 1);
    // The second level captures the red brush, the new text colour and the 1 x 1 clip, so state
    // that must vanish is held both in the DC and on its stack.
    ASSERT_EQ(gdi.save_dc(dc), 2);
    // A negative level counts back from the newest save: with two saved, -2 reaches the first one
    // and drops both. A positive level names the save itself, as in the last check.
    EXPECT_TRUE(gdi.restore_dc(dc, -2));
    // set_text_color returns the colour it replaces, so this reads the restored black, not the
    // rgb(1, 1, 1) set after the first save.
    EXPECT_EQ(gdi.set_text_color(dc, 0), rgb(0, 0, 0));
    EXPECT_TRUE(gdi.delete_object(red));  // no longer selected, not even in a saved state
    EXPECT_TRUE(gdi.pat_blt(dc, 0, 0, 10, 10, BLACKNESS));
    EXPECT_EQ(gdi.get_pixel(dc, 5, 5), rgb(0, 0, 0));  // clipping restored
    EXPECT_FALSE(gdi.restore_dc(dc, 1));               // nothing left to restore
}

// A 32 x 32 4-bit icon: a red square in the middle, the rest transparent.
std::vector<uint8_t> make_ico(int size, int bpp) {
    // Depths up to 8 bits carry a colour table of 2^bpp entries, 16 of them (64 bytes) at 4 bits;
    // 24-bit images have none.
    const int table = bpp <= 8 ? (1 << bpp) : 0;
    // Rows are rounded up to whole 32-bit words. For 32 pixels at 4 bits, (128 + 31) / 32 * 4 = 16
    // bytes; the 1-bit mask below needs 4.
    const size_t xor_stride = (static_cast<size_t>(size) * bpp + 31) / 32 * 4;
    const size_t and_stride = (static_cast<size_t>(size) + 31) / 32 * 4;
    // Header, colour table, colour rows, then mask rows. At 32 pixels and 4 bits that is 40 + 64 +
    // 512 + 128 = 744 bytes.
    const size_t image = 40 + table * 4 + xor_stride * size + and_stride * size;
    std::vector<uint8_t> f(6 + 16 + image, 0);
    // ICO fields are little-endian, so values are stored byte by byte, whatever the host's byte
    // order.
    auto put16 = [&](size_t at, unsigned v) { f[at] = v & 0xFF, f[at + 1] = v >> 8 & 0xFF; };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    put16(2, 1);
    put16(4, 1);
    f[6] = static_cast<uint8_t>(size);
    f[7] = static_cast<uint8_t>(size);
    put16(6 + 4, 1);
    put16(6 + 6, static_cast<unsigned>(bpp));
    put32(6 + 8, static_cast<uint32_t>(image));
    // The image starts right after the 6-byte file header and the single 16-byte directory entry,
    // 6 + 16 = 22.
    put32(6 + 12, 22);
    const size_t h = 22;
    put32(h, 40);
    put32(h + 4, static_cast<uint32_t>(size));
    // The height in an icon's bitmap header counts the colour rows and the mask rows together,
    // hence twice the size.
    put32(h + 8, static_cast<uint32_t>(size * 2));
    put16(h + 12, 1);
    put16(h + 14, static_cast<unsigned>(bpp));
    // Table entries are blue, green, red, reserved, so offset 2 of entry 1 is its red byte. Entry
    // 0 stays black, which the transparent pixels rely on.
    if (table) f[h + 40 + 4 + 2] = 255;  // entry 1 red
    const size_t xor_at = h + 40 + table * 4, and_at = xor_at + xor_stride * size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The square's bounds are fixed at 8 to 23, so it is centred only for a size of 32.
            const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            const size_t row = static_cast<size_t>(size - 1 - y);  // bottom-up
            if (!inside) {
                // A set mask bit over a black colour pixel leaves the screen as it is. The
                // leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
                f[and_at + row * and_stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            } else if (bpp == 4) {
                // Two pixels share a byte with the left one in the high nibble, and both nibbles
                // hold colour index 1.
                f[xor_at + row * xor_stride + x / 2] |= static_cast<uint8_t>((x % 2) ? 0x01 : 0x10);
            } else {
                // Pixels are stored blue, green, red, so red is the third byte. This suits direct
                // colour such as 24 bits, not 8-bit indexes.
                f[xor_at + row * xor_stride + x * (bpp / 8) + 2] = 255;
            }
        }
    return f;
}

TEST_F(GdiTest, AnIconWithAnAndMaskIsDrawnTransparently) {
    for (int bpp : {4, 24}) {
        SCOPED_TRACE(bpp);
        const auto ico = make_ico(32, bpp);
        const Hicon icon = gdi.create_icon_from_ico(ico);
        ASSERT_NE(icon, 0u);
        SIZE size;
        ASSERT_TRUE(gdi.get_icon_size(icon, &size));
        EXPECT_EQ(size.cx, 32);
        const Hdc dc = memory_dc(40, 40, rgb(0, 128, 0));
        ASSERT_TRUE(gdi.draw_icon(dc, 4, 4, icon));
        EXPECT_EQ(gdi.get_pixel(dc, 4 + 16, 4 + 16), rgb(255, 0, 0));
        EXPECT_EQ(gdi.get_pixel(dc, 4 + 2, 4 + 2), rgb(0, 128, 0));  // mask set over black: the screen
        // Icon pixel (8, 7) lies in the square's first column but one row above its top, so a
        // vertical slip of one row would turn it red.
        EXPECT_EQ(gdi.get_pixel(dc, 4 + 8, 4 + 7), rgb(0, 128, 0));
        // Scaled to 16 x 16 the square covers the middle half.
        ASSERT_TRUE(gdi.draw_icon_ex(dc, 0, 0, icon, 16, 16, 0, 0, DI_NORMAL));
        // Halved, the square spans 4 to 11. The earlier draw put transparent icon pixel (4, 4) at
        // this spot, so red can only come from the scaled one.
        EXPECT_EQ(gdi.get_pixel(dc, 8, 8), rgb(255, 0, 0));
        EXPECT_TRUE(gdi.destroy_icon(icon));
        EXPECT_FALSE(gdi.draw_icon(dc, 0, 0, icon));
    }
}

TEST_F(GdiTest, MalformedIconFilesAreRefused) {
    auto ico = make_ico(32, 4);
    // Thirty bytes hold the 22 bytes of directory and only 8 of the 40-byte bitmap header.
    EXPECT_EQ(gdi.create_icon_from_ico(std::span(ico).first(30)), 0u);  // cut short
    // The low byte of the offset field turns 22 into 255. The 744-byte image would then end at
    // byte 999 of a 766-byte file.
    ico[6 + 12] = 0xFF;                                                 // image offset past the end
    EXPECT_EQ(gdi.create_icon_from_ico(ico), 0u);
    EXPECT_EQ(gdi.create_icon_from_ico({}), 0u);
}

TEST_F(GdiTest, DeviceCapsDescribeATrueColourDisplay) {
    const Hdc dc = gdi.get_dc(0);
    ASSERT_NE(dc, 0u);
    struct Case {
        int index;
        int value;
    };
    for (const Case c : {Case{LOGPIXELSY, 96}, Case{BITSPIXEL, 24}, Case{SIZEPALETTE, 0}, Case{HORZRES, 640}})
        EXPECT_EQ(gdi.get_device_caps(dc, c.index), c.value) << c.index;
    // Programs use RC_PALETTE to decide whether to realize palettes, so it has to agree with the
    // 24-bit depth and the zero SIZEPALETTE.
    EXPECT_EQ(gdi.get_device_caps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(gdi.release_dc(0, dc), 1);
}

TEST_F(GdiTest, SystemColoursAreTheClassicGreyLook) {
    EXPECT_EQ(get_sys_color(COLOR_BTNFACE), rgb(192, 192, 192));
    EXPECT_EQ(get_sys_color(COLOR_BTNSHADOW), rgb(128, 128, 128));
    EXPECT_EQ(get_sys_color(COLOR_HIGHLIGHT), rgb(0, 0, 128));
    const Hdc dc = memory_dc(2, 2);
    EXPECT_EQ(gdi.fill_rect(dc, {0, 0, 2, 2}, gdi.get_sys_color_brush(COLOR_INFOBK)), 1);
    EXPECT_EQ(gdi.get_pixel(dc, 1, 1), rgb(255, 255, 225));
    // Win32 lets a system colour index plus one stand in for a brush handle; the one keeps index 0
    // apart from a null handle. The earlier fill left the pixels pale yellow, so white proves this
    // fill ran.
    EXPECT_EQ(gdi.fill_rect(dc, {0, 0, 2, 2}, static_cast<Hbrush>(COLOR_WINDOW + 1)), 1);
    EXPECT_EQ(gdi.get_pixel(dc, 0, 0), rgb(255, 255, 255));
}

}  // namespace
}  // namespace orvix::test
