/*
 * Checks the binary form of a resource set by writing a sample, reading it back and comparing the
 * tables, then writing the result again to get identical bytes. A second test damages the same
 * blob by cutting, extending or patching it, and expects a refusal each time. The sample is shared
 * by both tests, so a new kind of field should be added to it and to the comparisons of the round
 * trip.
 */
#include <gtest/gtest.h>

#include "platform/resources/resource_blob.h"

namespace orvix {
namespace {

// Declared ahead because same_item and same_items call each other to follow nested pop-ups.
bool same_item(const MenuTemplate::Item& a, const MenuTemplate::Item& b);

// Order matters, and the size check must come first because the loop indexes b by a's size. The
// recursion ends at items whose popup lists are empty.
bool same_items(const std::vector<MenuTemplate::Item>& a, const std::vector<MenuTemplate::Item>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same_item(a[i], b[i])) return false;
    return true;
}
bool same_item(const MenuTemplate::Item& a, const MenuTemplate::Item& b) {
    return a.text == b.text && a.id == b.id && a.flags == b.flags && same_items(a.popup, b.popup);
}

// The values sit at the edges of the format: numeric and text names, empty data, a negative
// coordinate and an id wider than 16 bits.
ResourceSet sample_set() {
    ResourceSet s;
    // 0xFFFF is the largest 16-bit id. The explicit length 8 (4 + 1 + 3) keeps the NUL inside the
    // string, which a plain literal would cut after "with".
    s.strings = {{1, "one"}, {0xFFFF, std::string("with\0nul", 8)}};
    s.bitmaps[uint16_t{1}] = {40, 0, 0, 0, 1, 2, 3};
    // An entry with no bytes has to come back as present but empty, not vanish.
    s.bitmaps[std::string("PANEL")] = {};
    s.icons[uint16_t{7}] = {0, 0, 1, 0};
    s.cursors[std::string("HAND")] = {0, 0, 2, 0};
    DialogTemplate d;
    d.extended = true;
    d.style = 0x80C80040;
    // A negative x shows whether the sign survives the trip.
    d.x = -5, d.cx = 200, d.cy = 100;
    d.caption = "About";
    d.menu = ResourceName(std::string("MAIN"));
    d.window_class = ClassName(uint16_t{0x8002});
    d.font_size = 8, d.font_weight = 700, d.font_italic = true, d.font_face = "Sans";
    d.help_id = 9;
    d.controls.push_back({uint16_t{0x80}, std::string("OK"), 1, 0x50010001, 0, 1, 2, 3, 4, 0});
    // The reverse of the control above: class by name and text by number. The id 0x10000 would
    // turn into 0 if it were stored in 16 bits.
    d.controls.push_back(
        {std::string("msctls_trackbar32"), uint16_t{5}, 0x10000, 0x50000000, 0x200, 0, 0, 0, 0, 77});
    s.dialogs[uint16_t{100}] = d;
    MenuTemplate m;
    // One nested level and a separator with empty text, which together exercise the recursive part
    // of the menu format.
    m.items = {{"&File", 0, MF_POPUP, {{"&Open", 10, 0, {}}, {"", 0, MF_SEPARATOR, {}}}},
               {"&Help", 20, MF_HELP, {}}};
    s.menus[std::string("MAIN")] = m;
    s.accelerators[uint16_t{3}] = {{FVIRTKEY | FCONTROL, 'O', 10}, {0, 3, 11}};
    VersionInfo v;
    v.file_version_ms = 0x10002, v.file_version_ls = 3, v.file_type = 1;
    v.strings["040904E4"]["ProductVersion"] = "1.2";
    v.translations = {{0x409, 1252}};
    s.version = v;
    return s;
}

TEST(ResourceBlob, RoundTripKeepsEveryTable) {
    const ResourceSet s = sample_set();
    const auto blob = write_resource_blob(s);
    auto back = read_resource_blob(blob);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->strings, s.strings);
    EXPECT_EQ(back->bitmaps, s.bitmaps);
    EXPECT_EQ(back->icons, s.icons);
    EXPECT_EQ(back->cursors, s.cursors);
    ASSERT_EQ(back->dialogs.size(), 1u);
    // Both sets hold exactly one dialog, so begin() picks matching entries; the size check above
    // keeps it from reading an empty map.
    const DialogTemplate& d = back->dialogs.begin()->second;
    const DialogTemplate& want = s.dialogs.begin()->second;
    EXPECT_EQ(d.extended, want.extended);
    EXPECT_EQ(d.style, want.style);
    EXPECT_EQ(d.x, -5);
    EXPECT_EQ(d.menu, want.menu);
    EXPECT_EQ(d.window_class, want.window_class);
    EXPECT_EQ(d.font_face, "Sans");
    EXPECT_TRUE(d.font_italic);
    EXPECT_EQ(d.help_id, 9u);
    ASSERT_EQ(d.controls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(d.controls[i].class_name, want.controls[i].class_name);
        EXPECT_EQ(d.controls[i].text, want.controls[i].text);
        EXPECT_EQ(d.controls[i].id, want.controls[i].id);
        EXPECT_EQ(d.controls[i].ex_style, want.controls[i].ex_style);
        EXPECT_EQ(d.controls[i].cy, want.controls[i].cy);
        EXPECT_EQ(d.controls[i].help_id, want.controls[i].help_id);
    }
    EXPECT_TRUE(same_items(back->menus.at(std::string("MAIN")).items, s.menus.at(std::string("MAIN")).items));
    const auto& keys = back->accelerators.at(uint16_t{3});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].flags, FVIRTKEY | FCONTROL);
    EXPECT_EQ(keys[1].key, 3);
    ASSERT_TRUE(back->version);
    EXPECT_EQ(back->version->file_version_ms, 0x10002u);
    EXPECT_EQ(back->version->strings, s.version->strings);
    EXPECT_EQ(back->version->translations, s.version->translations);
    // Written twice, the same bytes: the blob is part of the build's output.
    EXPECT_EQ(write_resource_blob(*back), blob);
}

TEST(ResourceBlob, EveryTruncationAndBadHeaderIsRefused) {
    const auto blob = write_resource_blob(sample_set());
    // Covers each prefix from no bytes at all to one byte short of the full blob. Since all must
    // fail, the reader has to notice missing data wherever the cut falls.
    for (size_t n = 0; n < blob.size(); ++n) {
        auto r = read_resource_blob(std::span(blob).first(n));
        ASSERT_FALSE(r) << "prefix of " << n << " bytes";
    }
    // The reader must also account for the end: after the last table it stands at blob.size(), and
    // that is the offset named in the error.
    auto longer = blob;
    longer.push_back(0);
    EXPECT_EQ(read_resource_blob(longer).error(),
              "offset " + std::to_string(blob.size()) + ": trailing bytes");

    auto wrong_magic = blob;
    wrong_magic[0] = 'X';
    EXPECT_EQ(read_resource_blob(wrong_magic).error(), "not a resource blob");
    auto wrong_version = blob;
    wrong_version[7] = 99;
    EXPECT_EQ(read_resource_blob(wrong_version).error(), "resource blob version 99 is not 1");
    // A count no data could hold is refused before anything is allocated for it.
    auto huge = blob;
    // Bytes 8 to 11 hold the first count, now 0xFFFFFFFF = 4294967295. The error names offset 12,
    // the position just after the count.
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
    EXPECT_EQ(read_resource_blob(huge).error(), "offset 12: count 4294967295 exceeds the data");
}

}  // namespace
}  // namespace orvix
