/*
 * Checks the arithmetic behind ten-second steps, the time counter and the zoom levels, and the
 * rules that turn a disc type or a file name into a media kind. No device takes part: lengths come
 * in as plain numbers or through a callback. The CD steps change the counter they are given and
 * report whether they crossed into another entry. The file steps leave the position alone and
 * return the target, or nothing when the step is not allowed. Most tests run a table of cases and
 * print the input when one fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "deck/media_kind.h"
#include "deck/players/track_steps.h"

namespace orvix::deck {
namespace {

// The counter's fields are track, hours, minutes and seconds in that order. The cases built here
// stay below one hour, so their hours are 0.
Counter at(int track, int minutes, int seconds) {
    return Counter{track, minutes / 60, minutes, seconds};
}

// Seconds are not padded, so five seconds past the minute reads "0:5" in the expected texts. The
// hours are left out and need a check of their own.
std::string text(const Counter& c) {
    return std::to_string(c.track) + " " + std::to_string(c.minutes) + ":" + std::to_string(c.seconds);
}

// A step adds ten seconds and crosses only when the result is greater than the length. 4:50
// becomes 300 s against a length of 295 s, so the next entry starts at 0:05; 4:45 lands on 295 s
// exactly and stays. With a length of 0 the whole step is left over, hence 0:10.
TEST(CdSteps, ForwardCrossesIntoTheNextEntryWithTheSecondsLeftOver) {
    struct Case {
        Counter from;
        int length;
        int next;
        bool crosses;
        const char* to;
    };
    const Case cases[] = {
        {at(3, 4, 50), 4 * 60 + 55, 7, true, "7 0:5"},    // 5:00 is past a 4:55 entry
        {at(3, 4, 45), 4 * 60 + 55, 7, false, "3 4:55"},  // exactly the length stays
        {at(3, 0, 55), 300, 4, false, "3 1:5"},           // seconds carry into the minutes
        {at(9, 2, 40), 169, 1, true, "1 0:1"},            // the last entry wraps to the first
        {at(2, 0, 0), 0, 3, true, "3 0:10"},              // an unreadable length crosses at once
    };
    for (const Case& c : cases) {
        // The step works in place, so it gets a copy and the case keeps its start value for the
        // messages.
        Counter counter = c.from;
        EXPECT_EQ(cd_step_forward(counter, c.length, c.next), c.crosses) << text(c.from);
        EXPECT_EQ(text(counter), c.to) << text(c.from);
    }
}

// From 0:03 a step back lacks seven seconds, so an entry of 169 s is entered at 162 s, which is
// 2:42. From 0:10 the step lands on 0:00 and does not cross. If the previous entry is shorter than
// the missing time, its start is used instead of a negative time.
TEST(CdSteps, BackwardCrossesIntoThePreviousEntryAtItsLengthLessTheSecondsMissing) {
    struct Case {
        Counter from;
        int previous;
        int previous_length;
        bool crosses;
        const char* to;
    };
    const Case cases[] = {
        {at(4, 1, 25), 3, 200, false, "4 1:15"},
        {at(4, 1, 5), 3, 200, false, "4 0:55"},  // borrows a minute
        {at(4, 0, 10), 3, 200, false, "4 0:0"},
        {at(1, 0, 3), 10, 169, true, "10 2:42"},  // 0:03 back: the previous entry at its length - 7 s
        {at(2, 0, 0), 1, 5, true, "1 0:0"},       // a previous entry shorter than the step starts at 0:00
    };
    for (const Case& c : cases) {
        Counter counter = c.from;
        int asked = 0;
        // asked keeps its 0 unless the callback runs. None of the previous tracks is 0, so the
        // value shows both whether a length was requested and for which track.
        const bool crossed = cd_step_backward(counter, c.previous, [&](int t) {
            asked = t;
            return c.previous_length;
        });
        EXPECT_EQ(crossed, c.crosses) << text(c.from);
        EXPECT_EQ(text(counter), c.to) << text(c.from);
        EXPECT_EQ(asked, c.crosses ? c.previous : 0) << "the previous length is asked for only on crossing";
    }
}

// The forward target must lie below the length: 59999 of 60000 is allowed, 60000 is not. Backward
// needs at least ten seconds behind the position. In the last row a 32-bit sum would wrap to 9999
// and look like a valid target.
TEST(FileSteps, StepsOnlyWhileTheTargetStaysInsideTheFile) {
    struct Case {
        uint32_t position;
        // True adds the ten seconds; false tests the position itself as the target. The backward
        // step takes neither this flag nor the length.
        bool add;
        uint32_t length;
        std::optional<uint32_t> forward;
        std::optional<uint32_t> backward;
    };
    const Case cases[] = {
        {51000, true, 60000, std::nullopt, 41000},  // nine seconds before the end: no step forward
        {49999, true, 60000, 59999, 39999},
        {9000, true, 60000, 19000, std::nullopt},  // 0:09: no step back
        {10000, true, 60000, 20000, 0},            // 0:10 goes to 0:00
        {30000, false, 60000, 30000, 20000},       // the position bar's seek: the target itself
        {60000, false, 60000, std::nullopt, 50000},
        {0xFFFFFFFF, true, 0xFFFFFFFF, std::nullopt, 0xFFFFFFFF - 10000},  // no wrap-around past 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_step_forward(c.position, c.add, c.length), c.forward) << c.position;
        EXPECT_EQ(file_step_backward(c.position), c.backward) << c.position;
    }
}

TEST(Counter, FollowsAPositionInMilliseconds) {
    Counter c{4, 0, 0, 0};
    // The hours are split off, so 3:25:07.999 leaves 25 in minutes, and the odd milliseconds are
    // dropped. The track is not touched.
    set_counter_time(c, 3 * 3600000 + 25 * 60000 + 7 * 1000 + 999);
    EXPECT_EQ(text(c), "4 25:7");
    EXPECT_EQ(c.hours, 3);
    // The way back yields whole seconds, 999 ms less than went in.
    EXPECT_EQ(counter_position_ms(c), 3u * 3600000 + 25 * 60000 + 7000);
    // A negative time must give 0, as the unsigned result would otherwise be a huge position.
    EXPECT_EQ(counter_position_ms(Counter{1, 0, 0, -5}), 0u);
}

// Level n takes n thirds of each side, rounded down, and halves what is left for the margin. At
// level 2 the width is 2048 / 3 = 682, the left edge (1024 - 682) / 2 = 171 and the right edge
// 853.
TEST(Zoom, LevelsAreThirdsOfTheDesktopCentred) {
    struct Case {
        int level;
        Rect r;
    };
    const Case cases[] = {
        {1, {341, 256, 682, 512}},
        {2, {171, 128, 853, 640}},
        {3, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        const Rect r = zoom_rectangle(c.level, 1024, 768);
        EXPECT_EQ(r.left, c.r.left) << c.level;
        EXPECT_EQ(r.top, c.r.top) << c.level;
        EXPECT_EQ(r.right, c.r.right) << c.level;
        EXPECT_EQ(r.bottom, c.r.bottom) << c.level;
    }
}

// Values outside the table, such as -1 and 99, must choose no routine. -1 does occur: plan_start
// leaves it when the command line asks for no disc. The CD types 4 to 7 share one routine and
// differ in kind and key.
TEST(MediaKinds, DiscTypesChooseTheirStartRoutine) {
    struct Case {
        int disc_type;
        StartRoutine routine;
        int kind;
        std::string key;
    };
    const Case cases[] = {
        {0, StartRoutine::NoMedia, kKindNone, ""},
        {2, StartRoutine::NoMedia, kKindNone, ""},
        {3, StartRoutine::None, kKindNone, ""},
        {4, StartRoutine::CdAudio, kKindCdAudio, "Audio"},
        {5, StartRoutine::CdAudio, kKindMixedMode, "Mixed"},
        {6, StartRoutine::CdAudio, kKindCdExtra, "Extra"},
        {7, StartRoutine::CdAudio, kKindPreGap, "PreGap"},
        {8, StartRoutine::VideoDisc, kKindCdi, "Cdi"},
        {9, StartRoutine::VideoDisc, kKindVideoCd, "Video"},
        {10, StartRoutine::None, kKindNone, ""},
        {12, StartRoutine::Vmcd, kKindVmcdDisc, "VMCD"},
        {15, StartRoutine::NoDisc, kKindNoDisc, ""},
        {-1, StartRoutine::None, kKindNone, ""},
        {99, StartRoutine::None, kKindNone, ""},
    };
    for (const Case& c : cases) {
        const DiscStart s = disc_start(c.disc_type);
        EXPECT_EQ(s.routine, c.routine) << c.disc_type;
        EXPECT_EQ(s.kind, c.kind) << c.disc_type;
        EXPECT_EQ(s.disc_key, c.key) << c.disc_type;
    }
}

// kind_of_file compares just the last three letters, so NOWAV counts as a wave file;
// kind_of_extension wants the dot as well. The second also leaves out DAT and CDA. Names shorter
// than three letters must yield nothing from either.
TEST(MediaKinds, FilesByTheirExtensionInAnyCase) {
    struct Case {
        const char* path;
        std::optional<int> by_end;
        std::optional<int> by_extension;
    };
    const Case cases[] = {
        {"E:\\SONG.WaV", kKindWaveFile, kKindWaveFile},
        {"E:\\THEME.mid", kKindMidiFile, kKindMidiFile},
        {"E:\\THEME.RMI", kKindRmiFile, kKindRmiFile},
        {"E:\\INTRO.avi", kKindAviFile, kKindAviFile},
        {"E:\\MPEGAV\\MUSIC01.DAT", kKindVideoCd, std::nullopt},  // only the file players switch files
        {"D:\\Track03.cda", kKindCdAudio, std::nullopt},
        {"E:\\README.TXT", std::nullopt, std::nullopt},
        {"E:\\NOWAV", kKindWaveFile, std::nullopt},  // the command line looks at the last three letters only
        {"AV", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kind_of_file(c.path), c.by_end) << c.path;
        EXPECT_EQ(kind_of_extension(c.path), c.by_extension) << c.path;
    }
}

}  // namespace
}  // namespace orvix::deck
