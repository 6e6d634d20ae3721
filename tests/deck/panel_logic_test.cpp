// The panel's pure rules: counter digits, the bars' and volume's arithmetic, strip states, and
// the play-list editor's lines.
#include <gtest/gtest.h>

#include "deck/panel/bar_control.h"
#include "deck/panel/digit_display.h"
#include "deck/panel/sound_link.h"
#include "deck/panel/strip_button.h"
#include "deck/playlist/play_list_lines.h"

namespace orvix::deck {
namespace {

TEST(Counter, DigitsShowLeadingZerosAndKeepToTheirPlaces) {
    struct Case {
        CounterValue value;
        std::array<int, 8> digits;
    };
    const Case cases[] = {
        {{7, 0, 1, 5}, {0, 0, 7, 0, 0, 1, 0, 5}},
        {{123, 9, 59, 58}, {1, 2, 3, 9, 5, 9, 5, 8}},
        {{0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Wider values show their lowest places rather than a digit beyond 9.
        {{1234, 12, 100, 61}, {2, 3, 4, 2, 0, 0, 6, 1}},
        {{-3, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(counter_digits(c.value), c.digits) << c.value.track;
}

TEST(Counter, EveryDigitHasItsOwnSegments) {
    // Each mask differs from every other, so the display never shows two digits alike.
    for (int a = 0; a <= 9; ++a)
        for (int b = a + 1; b <= 9; ++b) EXPECT_NE(segment_mask(a), segment_mask(b)) << a << " " << b;
    EXPECT_EQ(segment_mask(8), 0x7F);
    EXPECT_EQ(segment_mask(1), 0x18);  // upper right and lower right only
}

TEST(Bars, ClicksAndFillStayWithinTheRange) {
    struct Case {
        int at, extent, position;
    };
    const Case clicks[] = {{0, 30, 0},    {15, 30, 50}, {29, 30, 96},  {30, 30, 100},
                           {45, 30, 100}, {-4, 30, 0},  {76, 153, 49}, {5, 0, 0}};
    for (const auto& c : clicks) EXPECT_EQ(bar_position_at(c.at, c.extent, 0, 100), c.position) << c.at;
    EXPECT_EQ(bar_fill(50, 153, 0, 100), 76);
    EXPECT_EQ(bar_fill(100, 30, 0, 100), 30);
    EXPECT_EQ(bar_fill(250, 30, 0, 100), 30);
    EXPECT_EQ(bar_fill(-5, 30, 0, 100), 0);
    EXPECT_EQ(bar_fill(10, 30, 5, 5), 0);  // an empty range fills nothing
}

TEST(Volume, BarPositionAndChannelVolumeMirrorEachOther) {
    EXPECT_EQ(volume_bar_position(0x8000), 50);
    EXPECT_EQ(volume_bar_position(0x0000FFFF), 0);
    EXPECT_EQ(volume_bar_position(0xFFFF0000), 100);  // only the left channel counts
    EXPECT_EQ(channel_volume_for(0), 0xFFFF);         // the top row: full volume
    EXPECT_EQ(channel_volume_for(50), 0x7FFF);
    EXPECT_EQ(channel_volume_for(100), 0);
    EXPECT_EQ(channel_volume_for(140), 0);
    EXPECT_EQ(channel_volume_for(-1), 0xFFFF);
}

TEST(StripButton, RefusesStatesItHasNoFrameFor) {
    StripButton two(2, 33, false);
    EXPECT_EQ(two.set_state(1), 1u);
    EXPECT_EQ(two.set_state(2), StripButton::kRefused);
    EXPECT_EQ(two.state(), 1u);
    StripButton kind(14, 33, true);
    EXPECT_EQ(kind.set_state(6), 6u);
    EXPECT_EQ(kind.set_state(13), 13u);
    EXPECT_EQ(kind.set_state(14), StripButton::kRefused);  // the strip has frames 0 … 13
    EXPECT_EQ(kind.set_state(15), StripButton::kRefused);
    EXPECT_EQ(kind.state(), 13u);
}

TEST(PlayListLines, NumbersAndTitles) {
    EXPECT_EQ(destination_line(2, "Second"), "002 Second");
    EXPECT_EQ(destination_line(1234, "Many"), "1234 Many");
    struct Case {
        const char* line;
        std::optional<int> number;
        const char* title;
    };
    const Case cases[] = {
        {"005 Track5", 5, "Track5"},
        {"1234 Many", 1234, "Many"},
        {"007 ", 7, ""},
        {"010 With  blanks", 10, "With  blanks"},
        {"x01 Bad", std::nullopt, "Bad"},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(line_number(c.line), c.number) << c.line;
        EXPECT_EQ(line_title(c.line), c.title) << c.line;
    }
    EXPECT_EQ(retitled_line("003 Old", "New"), "003 New");
}

TEST(PlayListLines, RenamingReachesEveryLineOfThatNumber) {
    Lines lines = {"003 Track3", "001 Track1", "003 Track3", "013 Track13"};
    EXPECT_EQ(retitle_lines(lines, 3, "Intro"), 2);
    EXPECT_EQ(lines, (Lines{"003 Intro", "001 Track1", "003 Intro", "013 Track13"}));
}

TEST(PlayListLines, CdKindsKeepTitlesFileKindsKeepPaths) {
    const Titles titles = {"Song A", "Clip B", "Tune C"};
    const std::vector<std::string> files = {"E:\\WAVE\\A.WAV", "E:\\AVI\\B.AVI", "E:\\MIDI\\C.MID"};
    // A multimedia CD: the lines carry the titles, the entries the paths; an entry without a file shows
    // nothing.
    const PlayList vmcd = {{2, "E:\\AVI\\B.AVI"}, {9, "E:\\GONE.WAV"}, {1, "E:\\WAVE\\A.WAV"}};
    const Lines shown = destination_lines(vmcd, titles, 5);
    EXPECT_EQ(shown, (Lines{"002 Clip B", "001 Song A"}));
    EXPECT_EQ(entries_from_lines(shown, 5, files), (PlayList{{2, "E:\\AVI\\B.AVI"}, {1, "E:\\WAVE\\A.WAV"}}));
    // A number without a file gives an empty path, which the player refuses later.
    EXPECT_EQ(entries_from_lines({"004 Lost"}, 6, files), (PlayList{{4, ""}}));
    // An audio CD: the entries keep the titles the lines show.
    const PlayList cd = {{3, "Tune C"}, {1, "Song A"}};
    EXPECT_EQ(destination_lines(cd, titles, 2), (Lines{"003 Tune C", "001 Song A"}));
    EXPECT_EQ(entries_from_lines({"003 Renamed"}, 2, files), (PlayList{{3, "Renamed"}}));
}

TEST(PlayListLines, RestartOnlyWhenTheOrderChangedOrNothingIsLeft) {
    EXPECT_FALSE(restart_needed("0 1 2", "0 1 2", false));
    EXPECT_TRUE(restart_needed("", "0 1 2", false));  // a disc seen for the first time
    EXPECT_TRUE(restart_needed("0 1 2", "1 4", false));
    EXPECT_TRUE(restart_needed("", "", true));
}

}  // namespace
}  // namespace orvix::deck
