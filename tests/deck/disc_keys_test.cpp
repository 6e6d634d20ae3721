// Disc keys: the names albums are stored under must come out exactly as earlier runs wrote them.
#include "deck/disc_keys.h"

#include <gtest/gtest.h>

namespace orvix::deck {
namespace {

TEST(DiscKeys, CdSectionIsTheIdentityKeptTo32BitsInUpperHex) {
    struct Case {
        const char* identity;
        const char* section;
    } cases[] = {
        {"255", "FF"},
        {"0", "0"},
        {"4294967295", "FFFFFFFF"},
        {"4294967296", "0"},  // wraps like the 32-bit number it always was
        {"12345678901", "DFDC1C35"},
        {"", "0"},
        {"abc", "0"},
        {"42xyz", "2A"},
    };
    for (const auto& c : cases) EXPECT_EQ(cd_section_name(c.identity), c.section) << c.identity;
}

TEST(DiscKeys, FileDiscKeysAreLowerHexWithoutLeadingZeros) {
    EXPECT_EQ(video_cd_key(0x00ABCDEF), "Videoabcdef");
    EXPECT_EQ(video_cd_key(0), "Video0");
    EXPECT_EQ(vmcd_key(0xFFFFFFFF), "VMCDffffffff");
}

TEST(DiscKeys, TotalAddsLowSizeBitsThenTheRunningCountAfterEachListingThatFoundFiles) {
    DiscTotal total;
    total.add_file(0x1'0000'0010);  // only the low 32 bits count
    total.add_file(0x20);
    total.end_listing(true);  // + 2
    total.end_listing(false);
    total.add_file(0x5);
    total.end_listing(true);  // + 3, the count over every listing so far
    EXPECT_EQ(total.count(), 3u);
    EXPECT_EQ(total.total(), 0x10u + 0x20u + 2u + 0x5u + 3u);

    DiscTotal wrap;
    wrap.add_file(0xFFFFFFFF);
    wrap.end_listing(true);
    EXPECT_EQ(wrap.total(), 0u);
}

}  // namespace
}  // namespace orvix::deck
