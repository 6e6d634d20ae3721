// Image lists: adding strips with a colour mask or a mask bitmap, drawing with the styles, removing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/commctl/image_list.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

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
        for (const Case& c : {Case{{5, 0}, kBlue}, Case{{1, 1}, kMagenta}, Case{{8, 8}, kGreen}})
            EXPECT_EQ(gdi.get_pixel(target.dc, c.at.x, c.at.y), c.want) << c.at.x << "," << c.at.y;
        // Replacing image 1 by the strip's first picture.
        ASSERT_TRUE(lists.replace(list, 1, bitmap, 0));
        target.fill({0, 0, 32, 16}, kBlue);
        lists.draw(list, 1, target.dc, 0, 0, ILD_NORMAL);
        EXPECT_EQ(gdi.get_pixel(target.dc, 8, 8), kRed);
        gdi.delete_object(mask);
    });
}

}  // namespace
}  // namespace orvix
