#include <gtest/gtest.h>

#include <algorithm>

#include "data/art/deck_art.h"
#include "data/art/image_files.h"
#include "data/art/pixel_font.h"
#include "data/art/settings_art.h"
#include "data/art/test_art.h"

namespace orvix::art {
namespace {

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}

TEST(Art, SevenSegmentDigitsLightTheirSegments) {
    // Each digit's segments a-g, sampled at the middle of each bar of a 12x16 digit drawn 2 pixels thick.
    const char* lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                           "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const struct {
        char segment;
        int x, y;
    } probes[] = {{'a', 6, 0},  {'b', 11, 4}, {'c', 11, 11}, {'d', 6, 15},
                  {'e', 0, 11}, {'f', 0, 4},  {'g', 6, 7}};
    for (int digit = 0; digit < 10; ++digit) {
        Image image(12, 16, kBlack);
        seven_segment(image, digit, 0, 0, 12, 16, 2, kSegmentOn, kSegmentOff);
        for (const auto& p : probes) {
            const bool on = std::string(lit[digit]).find(p.segment) != std::string::npos;
            EXPECT_EQ(image.at(p.x, p.y), on ? kSegmentOn : kSegmentOff) << digit << " " << p.segment;
        }
        EXPECT_EQ(image.at(0, 0), kBlack);  // the corners stay background
    }
}

TEST(Art, BevelAndLamp) {
    Image image(10, 10, kFace);
    bevel(image, 0, 0, 10, 10, 2, true);
    EXPECT_EQ(image.at(0, 5), kWhite);
    EXPECT_EQ(image.at(9, 5), kDarkShadow);
    EXPECT_EQ(image.at(1, 1), kFace);  // the inner ring's light side
    EXPECT_EQ(image.at(8, 8), kShadow);
    EXPECT_EQ(image.at(5, 5), kFace);
    bevel(image, 0, 0, 10, 10, 1, false);
    EXPECT_EQ(image.at(0, 5), kDarkShadow);

    const Image icon = test_lamp(32);
    EXPECT_FALSE(icon.opaque(0, 0));
    EXPECT_TRUE(icon.opaque(16, 16));
    EXPECT_EQ(icon.at(18, 18), kLampRed);
    EXPECT_EQ(icon.at(16, 1), kDarkShadow);  // the rim
    EXPECT_EQ(icon.at(11, 11), kWhite);      // the highlight, up and to the left
}

TEST(Art, TheVoiceListsImagesAndThePlayerIconsReadAsTheirStates) {
    // A voice with a file shows sound waves; one without is grey and silent, on the same window colour.
    const Image voices = voice_list_images();
    ASSERT_EQ(voices.width(), 32);
    int waves_with = 0, waves_without = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            waves_with += voices.at(x, y) == Rgb{0, 144, 48};
            waves_without += voices.at(16 + x, y) == Rgb{0, 144, 48};
        }
    EXPECT_GT(waves_with, 0);
    EXPECT_EQ(waves_without, 0);
    EXPECT_EQ(voices.at(0, 0), kWhite);
    EXPECT_EQ(voices.at(16, 0), kWhite);

    // Play points right: solid at its left edge's middle, see-through above its point. Stop is a square.
    for (int size : {16, 32}) {
        const Image play = play_icon(size), stop = stop_icon(size);
        EXPECT_FALSE(play.opaque(0, 0)) << size;
        EXPECT_TRUE(play.opaque(size / 3, size / 2)) << size;
        EXPECT_FALSE(play.opaque(size / 3 + size / 2, size / 6)) << size;
        EXPECT_FALSE(stop.opaque(0, 0)) << size;
        EXPECT_TRUE(stop.opaque(size / 2, size / 2)) << size;
        EXPECT_TRUE(stop.opaque(size / 4 + 1, size / 4 + 1)) << size;
    }
}

TEST(Art, TheDeckIconIsADiscWithAHoleAndAPlayMark) {
    for (int size : {16, 32}) {
        const Image icon = deck_icon(size);
        const int c = size / 2, mark = size - size / 4 - 1;
        EXPECT_FALSE(icon.opaque(0, 0)) << size;
        EXPECT_FALSE(icon.opaque(size - 1, 0)) << size;
        EXPECT_EQ(icon.at(c, c), kBlack) << size;                      // the hole
        EXPECT_NE(icon.at(c, c - size / 3), kBlack) << size;           // the disc around it
        EXPECT_EQ(icon.at(mark, mark), kDeckCyan) << size;             // the mark's left edge...
        EXPECT_NE(icon.at(mark + size / 8, mark), kDeckCyan) << size;  // ...narrowing to a point on the right
    }
}

TEST(Art, BmpFilesHoldPixelsBottomUpWithPaddedRows) {
    Image image(3, 2, kBlack);
    image.set(0, 0, Rgb{255, 0, 0});  // top left red
    image.set(2, 1, Rgb{0, 0, 255});  // bottom right blue

    const auto b24 = bmp_24bit(image);
    ASSERT_EQ(b24.size(), 14u + 40 + 2 * 12);  // rows of 9 bytes padded to 12
    EXPECT_EQ(b24[0], 'B');
    EXPECT_EQ(u32_at(b24, 2), b24.size());
    EXPECT_EQ(u32_at(b24, 10), 54u);
    EXPECT_EQ(b24[28], 24);
    // The bottom row comes first: blue at its right end (stored B, G, R).
    EXPECT_EQ((std::vector<uint8_t>(b24.begin() + 54 + 6, b24.begin() + 54 + 9)),
              (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(b24.begin() + 66, b24.begin() + 69)), (std::vector<uint8_t>{0, 0, 255}));

    const auto b8 = bmp_8bit(image);
    // Palette in order of first appearance: red, black, blue.
    EXPECT_EQ(u32_at(b8, 46), 3u);
    EXPECT_EQ(u32_at(b8, 10), 14u + 40 + 12);
    EXPECT_EQ((std::vector<uint8_t>(b8.begin() + 54, b8.begin() + 66)),
              (std::vector<uint8_t>{0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>(b8.begin() + 66, b8.end())),
              (std::vector<uint8_t>{1, 1, 2, 0, 0, 1, 1, 0}));
}

TEST(Art, IconFilesCarryMaskAndBothSizes) {
    Image big(32, 32, kBlack), small(16, 16, kWhite);
    big.clear(0, 31);  // bottom-left pixel shows through
    small.clear(15, 0);
    const auto ico = ico_file({{&big, 8}, {&small, 4}});
    EXPECT_EQ(ico[2], 1);
    EXPECT_EQ(ico[4], 2);
    // Directory: 32x32 8-bit (colour count 0), 16x16 4-bit (16 colours).
    EXPECT_EQ((std::vector<uint8_t>{ico[6], ico[7], ico[8], ico[12]}), (std::vector<uint8_t>{32, 32, 0, 8}));
    EXPECT_EQ((std::vector<uint8_t>{ico[22], ico[23], ico[24], ico[28]}),
              (std::vector<uint8_t>{16, 16, 16, 4}));
    const uint32_t big_at = u32_at(ico, 18), small_at = u32_at(ico, 34);
    EXPECT_EQ(big_at, 38u);
    EXPECT_EQ(small_at, big_at + u32_at(ico, 14));
    EXPECT_EQ(u32_at(ico, big_at + 8), 64u);  // height doubled: colour and mask
    // The big image's mask follows 256 palette entries and 32 rows of 32 bytes; its first row is the bottom.
    const size_t big_mask = big_at + 40 + 4 * 256 + 32 * 32;
    EXPECT_EQ(ico[big_mask], 0x80);
    EXPECT_EQ(ico[big_mask + 4], 0);
    // The small one: 16 colours, 16 rows of 8 bytes, mask rows of 4 bytes; its top row is the last.
    const size_t small_mask = small_at + 40 + 4 * 16 + 16 * 8;
    EXPECT_EQ(ico[small_mask + 15 * 4 + 1], 0x01);
    EXPECT_EQ(ico.size(), small_mask + 16 * 4);
    // White maps to the last standard colour: two pixels a byte.
    EXPECT_EQ(ico[small_at + 40 + 64], 0xFF);
}

TEST(Art, CursorFilesNameTheirHotSpot) {
    Image hand(32, 32, kWhite);
    hand.clear(0, 0);
    const auto cur = cur_file(hand, 4, 1);
    EXPECT_EQ(cur[2], 2);                                                               // a cursor file
    EXPECT_EQ((std::vector<uint8_t>{cur[10], cur[12]}), (std::vector<uint8_t>{4, 1}));  // the hot spot
    const auto ico = ico_file({{&hand, 8}});
    EXPECT_TRUE(std::equal(cur.begin() + 22, cur.end(), ico.begin() + 22));  // the same picture
}

TEST(Art, LabelsAreDrawnInTheirOwnWidth) {
    EXPECT_EQ(label_width("1"), 3);
    EXPECT_EQ(label_width("12"), 7);     // one blank column between glyphs
    EXPECT_EQ(label_width("MUTE"), 17);  // M is five wide
    EXPECT_EQ(label_width(""), 0);
    Image image(12, 7, kBlack);
    label(image, "1?", 1, 1, kWhite);  // '?' is no glyph: a blank
    int ink = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) ink += image.at(x, y) == kWhite;
    EXPECT_EQ(ink, 8);                  // the 1's eight pixels, nothing for '?'
    EXPECT_EQ(image.at(2, 1), kWhite);  // its top
    EXPECT_EQ(image.at(0, 1), kBlack);  // nothing left of the label
}

TEST(Art, DeckKeysShowEveryFaceDifferently) {
    const auto keys = deck_key_bitmaps();
    ASSERT_EQ(keys.size(), 100u);
    EXPECT_EQ(keys[0].name, "BPOWERU");
    EXPECT_EQ(keys[3].name, "BPOWERX");
    // Up, down, focused and disabled faces of one key are four different pictures of the same size.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b) {
            const Image& x = keys[a].image;
            const Image& y = keys[b].image;
            ASSERT_EQ(x.width(), y.width());
            bool differ = false;
            for (int py = 0; py < x.height() && !differ; ++py)
                for (int px = 0; px < x.width() && !differ; ++px) differ = !(x.at(px, py) == y.at(px, py));
            EXPECT_TRUE(differ) << keys[a].name << " " << keys[b].name;
        }
    // The face and strips fit the 8-bit files they are written to.
    for (const Image& image :
         {deck_background(), deck_kind_strip(), deck_play_mode_strip(), deck_mute_strip()})
        EXPECT_TRUE(palette_of(image)) << image.width();
}

}  // namespace
}  // namespace orvix::art
