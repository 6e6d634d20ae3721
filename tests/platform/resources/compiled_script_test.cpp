// The tests' script as the build compiled it: orvix-rc's output, decoded, with the generated art inside.
#include <gtest/gtest.h>

#include "platform/resources/resource_types.h"
#include "test_ids.h"

namespace orvix {

const ResourceSet& test_script();  // written by orvix-rc

namespace {

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}

TEST(CompiledScript, CarriesStringsDialogAndGeneratedArt) {
    const ResourceSet& set = test_script();
    EXPECT_EQ(set.strings.at(IDS_GREETING), "Hello from a compiled script");

    // The panel: a packed 8-bit DIB of 64x32 with its palette; the lamp's centre pixel is the lamp's red.
    const auto& dib = set.bitmaps.at(ResourceName(uint16_t{IDB_PANEL}));
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(u32_at(dib, 0), 40u);
    EXPECT_EQ(u32_at(dib, 4), 64u);
    EXPECT_EQ(u32_at(dib, 8), 32u);
    EXPECT_EQ(dib[14], 8);
    const uint32_t colours = u32_at(dib, 32);
    ASSERT_GT(colours, 4u);
    const size_t pixels = 40 + 4 * colours;
    ASSERT_EQ(dib.size(), pixels + 64 * 32);
    const int x = 52 + 2, y = 16 + 2;  // in the lamp, below and right of its highlight
    const uint8_t index = dib[pixels + static_cast<size_t>(31 - y) * 64 + x];
    const uint8_t* bgr = &dib[40 + 4 * index];
    EXPECT_EQ((std::vector<int>{bgr[2], bgr[1], bgr[0]}), (std::vector<int>{224, 32, 32}));

    // The lamp icon: two images, 32x32 with 8 bits and 16x16 with 4.
    const auto& ico = set.icons.at(ResourceName(uint16_t{IDI_LAMP}));
    ASSERT_GE(ico.size(), 6u + 32);
    EXPECT_EQ(ico[4], 2);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[6 + 6], 8);
    EXPECT_EQ(ico[22], 16);
    EXPECT_EQ(ico[22 + 6], 4);

    const DialogTemplate& d = set.dialogs.at(ResourceName(uint16_t{IDD_PANEL}));
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(d.controls[0].text, ControlText(uint16_t{IDB_PANEL}));
    EXPECT_EQ(d.controls[1].id, uint32_t{IDC_LAMP});
}

}  // namespace
}  // namespace orvix
