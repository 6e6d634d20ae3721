// Image lists: adding strips with a colour mask or a mask bitmap, drawing with the styles, removing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/commctl/image_list.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

// Paints known colours into bitmaps, hands them to an image list, draws its images onto a blue
// surface and reads single pixels back to see what was opaque, masked or blended. The test bodies
// run through pc.run, since GDI and the system colours need the platform. Surface does the
// painting and owns its bitmap; a strip is taken out of its DC before a list reads it. Blue is in
// none of the source pictures, so a blue pixel means the target was left alone.
constexpr COLORREF kRed = rgb(255, 0, 0);
constexpr COLORREF kGreen = rgb(0, 255, 0);
constexpr COLORREF kBlue = rgb(0, 0, 255);
constexpr COLORREF kMagenta = rgb(255, 0, 255);

// A DC with a 32 × 16 bitmap selected.
struct Surface {
    Gdi& gdi = sys().gdi();
    Hdc dc = gdi.create_compatible_dc(0);
    Hbitmap bitmap = gdi.create_bitmap(32, 16, 1, 32, nullptr);
    Hgdiobj old = gdi.select_object(dc, bitmap);
    // Needs a live DC, so painting comes before take(). Right and bottom edges are exclusive: {0,
    // 0, 4, 4} covers pixels 0 to 3.
    void fill(Rect r, COLORREF c) {
        const Hbrush b = gdi.create_solid_brush(c);
        gdi.fill_rect(dc, r, b);
        gdi.delete_object(b);
    }
    // Releases the bitmap from the DC, for an image list to read.
    Hbitmap take() {
        gdi.select_object(dc, old);
        gdi.delete_dc(dc);
        dc = 0;
        // The Surface still owns the bitmap and deletes it at the end of its scope, so it must
        // outlive the uses of this handle.
        return bitmap;
    }
    ~Surface() {
        if (dc) take();
        gdi.delete_object(bitmap);
    }
};

// Two 16 × 16 images, red and green, each with a magenta 4 × 4 corner.
Hbitmap make_strip(Surface& s) {
    s.fill({0, 0, 16, 16}, kRed);
    s.fill({16, 0, 32, 16}, kGreen);
    s.fill({0, 0, 4, 4}, kMagenta);
    s.fill({16, 0, 20, 4}, kMagenta);
    return s.take();
}

// A 16 × 16 icon file of 32 bits a pixel: a red 8 × 8 square in the middle, the rest transparent (by alpha
// and by the AND mask).
std::vector<uint8_t> red_square_icon() {
    std::vector<uint8_t> out;
    const auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    };
    // 40 header bytes, 1024 of colour and 64 of mask, 1128 in all; a mask row is 16 bits padded to
    // 4 bytes.
    const uint32_t image_size = 40 + 16 * 16 * 4 + 16 * 4;
    u16(0), u16(1), u16(1);  // the directory: one icon
    out.insert(out.end(), {16, 16, 0, 0}), u16(1), u16(32), u32(image_size), u32(22);  // its entry
    u32(40), u32(16), u32(32), u16(1), u16(32);  // the header: colour and mask rows
    for (int i = 0; i < 6; ++i) u32(0);
    const auto inside = [](int x, int row) { return x >= 4 && x < 12 && row >= 4 && row < 12; };
    // Pixels outside the square are red too, with alpha 0, so only the transparency keeps red off
    // the target there.
    for (int row = 0; row < 16; ++row)  // bottom-up, blue green red alpha
        for (int x = 0; x < 16; ++x)
            out.insert(out.end(), {0, 0, 255, static_cast<uint8_t>(inside(x, row) ? 255 : 0)});
    for (int row = 0; row < 16; ++row) {
        // The leftmost pixel is the top bit and 1 means transparent: a row through the square
        // gives 0xF00F, one above or below it 0xFFFF.
        uint16_t bits = 0;
        for (int x = 0; x < 16; ++x)
            if (!inside(x, row)) bits |= static_cast<uint16_t>(0x8000 >> x);
        out.insert(out.end(), {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits), 0, 0});
    }
    return out;
}

// The blend expected of ILD_SELECTED. Each channel is averaged with the fraction dropped, so 255
// and 0 give 127.
COLORREF half_way(COLORREF a, COLORREF b) {
    return rgb(static_cast<uint8_t>((get_r_value(a) + get_r_value(b)) / 2),
               static_cast<uint8_t>((get_g_value(a) + get_g_value(b)) / 2),
               static_cast<uint8_t>((get_b_value(a) + get_b_value(b)) / 2));
}

TEST(ImageLists, AddDrawAndRemove) {
    test::ControlPc pc{[](Hwnd, std::map<std::string, Hwnd>&) {}};
    pc.run([] {
        ImageLists lists;
        EXPECT_EQ(lists.create(0, 16, ILC_COLOR24, 4, 4), 0u);
        const Himagelist list = lists.create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
        ASSERT_NE(list, 0u);
        Surface strip;
        const Hbitmap bitmap = make_strip(strip);
        // Each add returns the index of its first new image; the 32 px strip holds two, hence 0,
        // then 2, then a count of 4.
        EXPECT_EQ(lists.add_masked(list, bitmap, kMagenta), 0);
        EXPECT_EQ(lists.add_masked(list, bitmap, kMagenta), 2);
        EXPECT_EQ(lists.count(list), 4);
        int cx = 0, cy = 0;
        ASSERT_TRUE(lists.image_size(list, &cx, &cy));
        EXPECT_EQ(cx, 16);
        EXPECT_EQ(cy, 16);

        struct Case {
            int index;
            uint32_t style;
            Point at;
            COLORREF want;
        };
        const COLORREF highlight = get_sys_color(COLOR_HIGHLIGHT);
        // (3, 3) is the last pixel of the masked corner. Selection blends opaque pixels only, so
        // the corner stays blue there too.
        const Case cases[] = {
            {1, ILD_NORMAL, {8, 8}, kGreen},
            {1, ILD_NORMAL, {1, 1}, kBlue},  // the masked corner
            {0, ILD_TRANSPARENT, {8, 8}, kRed},
            {0, ILD_TRANSPARENT, {3, 3}, kBlue},
            {1, ILD_SELECTED, {8, 8}, half_way(kGreen, highlight)},
            {1, ILD_SELECTED, {1, 1}, kBlue},
        };
        for (const auto& c : cases) {
            Surface target;
            target.fill({0, 0, 32, 16}, kBlue);
            ASSERT_TRUE(lists.draw(list, c.index, target.dc, 0, 0, c.style));
            EXPECT_EQ(target.gdi.get_pixel(target.dc, c.at.x, c.at.y), c.want)
                << "image " << c.index << " style " << c.style << " at " << c.at.x << "," << c.at.y;
        }
        Surface target;
        EXPECT_FALSE(lists.draw(list, 4, target.dc, 0, 0, ILD_NORMAL));
        EXPECT_FALSE(lists.replace(list, 9, bitmap, 0));
        EXPECT_TRUE(lists.remove(list, 0));
        EXPECT_EQ(lists.count(list), 3);
        // Three images are left, so index 3 is now out of range; -1 then removes them all.
        EXPECT_FALSE(lists.remove(list, 3));
        EXPECT_TRUE(lists.remove(list, -1));
        EXPECT_EQ(lists.count(list), 0);
        EXPECT_TRUE(lists.destroy(list));
        EXPECT_EQ(lists.add_masked(list, bitmap, kMagenta), -1);
        EXPECT_FALSE(lists.destroy(list));
    });
}

TEST(ImageLists, MaskBitmapsAndReplacement) {
    test::ControlPc pc{[](Hwnd, std::map<std::string, Hwnd>&) {}};
    pc.run([] {
        ImageLists lists;
        Gdi& gdi = sys().gdi();
        const Himagelist list = lists.create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
        Surface strip;
        const Hbitmap bitmap = make_strip(strip);
        // A monochrome mask whose first row is white (transparent); rows are padded to 16 bits.
        std::vector<uint8_t> mask_bits(4 * 16, 0);
        // Four bytes are one row of 32 pixels, so the top row of both images is masked.
        for (int i = 0; i < 4; ++i) mask_bits[static_cast<size_t>(i)] = 0xFF;
        const Hbitmap mask = gdi.create_bitmap(32, 16, 1, 1, mask_bits.data());
        ASSERT_EQ(lists.add(list, bitmap, mask), 0);
        // The magenta corner is opaque here: only the mask counts.
        struct Case {
            Point at;
            COLORREF want;
        };
        Surface target;
        target.fill({0, 0, 32, 16}, kBlue);
        ASSERT_TRUE(lists.draw(list, 1, target.dc, 0, 0, ILD_NORMAL));
        // (5, 0) is green in the strip and lies outside the corner, so only the mask's first row
        // can make it blue.
        for (const Case& c : {Case{{5, 0}, kBlue}, Case{{1, 1}, kMagenta}, Case{{8, 8}, kGreen}})
            EXPECT_EQ(gdi.get_pixel(target.dc, c.at.x, c.at.y), c.want) << c.at.x << "," << c.at.y;
        // Replacing image 1 by the strip's first picture.
        ASSERT_TRUE(lists.replace(list, 1, bitmap, 0));
        // Blue again, so the green of the first draw cannot stay behind; if the draw below fails,
        // the pixel reads blue instead of red.
        target.fill({0, 0, 32, 16}, kBlue);
        lists.draw(list, 1, target.dc, 0, 0, ILD_NORMAL);
        EXPECT_EQ(gdi.get_pixel(target.dc, 8, 8), kRed);
        gdi.delete_object(mask);
    });
}

TEST(ImageLists, IconsKeepTheirTransparency) {
    test::ControlPc pc{[](Hwnd, std::map<std::string, Hwnd>&) {}};
    pc.run([] {
        Gdi& gdi = sys().gdi();
        const auto bytes = red_square_icon();
        const Hicon icon = gdi.create_icon_from_ico(bytes, 16, 16);
        ASSERT_NE(icon, 0u);
        ImageLists lists;
        const Himagelist list = lists.create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
        EXPECT_EQ(lists.add_icon(list, icon), 0);
        // Replacing answers the index it was given. Index 1 is past the only image and 0xBAD is no
        // icon, so both answer -1 and the count stays 1.
        EXPECT_EQ(lists.replace_icon(list, 0, icon), 0);
        EXPECT_EQ(lists.replace_icon(list, 1, icon), -1);
        EXPECT_EQ(lists.add_icon(list, 0xBAD), -1);
        EXPECT_EQ(lists.count(list), 1);
        Surface target;
        target.fill({0, 0, 32, 16}, kBlue);
        ASSERT_TRUE(lists.draw(list, 0, target.dc, 0, 0, ILD_TRANSPARENT));
        EXPECT_EQ(gdi.get_pixel(target.dc, 8, 8), kRed);
        EXPECT_EQ(gdi.get_pixel(target.dc, 1, 1), kBlue);
        // This row crosses the square, but x = 14 is to the right of its last column, 11.
        EXPECT_EQ(gdi.get_pixel(target.dc, 14, 8), kBlue);
        gdi.destroy_icon(icon);
    });
}

}  // namespace
}  // namespace orvix
