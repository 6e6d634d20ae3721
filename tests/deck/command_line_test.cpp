// The command line: each form and what start-up makes of it, with lines of any length and content.
#include "deck/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace orvix::deck {
namespace {

// The first character picks the mode: a slash means PlaySwitch, a dash means SingleFile, and
// anything else, even the bare word play, means NoSwitch. Switch words match in either case, and
// the drive keeps the case it was typed in. After a dash the word itself is not checked; the file
// is whatever starts at offset 6, so "-abcdeC:\\A B\\song.wav" yields the path from C: on, blanks
// included.
TEST(CommandLine, FormsYieldTheirModeTypeDriveAndFile) {
    struct Case {
        const char* line;
        StartMode mode;
        int type;
        // The message number belongs to the switch, not to an error: plan_start passes it on only
        // when the service drive holds another type of disc.
        int message;
        const char* drive;
        const char* file;
    } cases[] = {
        {"", StartMode::NoSwitch, 0, 0, "", ""},
        {"play", StartMode::NoSwitch, 0, 0, "", ""},
        {"/play /cdi D:", StartMode::PlaySwitch, 8, 55, "D:", ""},
        {"/play /mix D:", StartMode::PlaySwitch, 5, 52, "D:", ""},
        {"/play /cda E:", StartMode::PlaySwitch, 4, 44, "E:", ""},
        {"/PLAY /CDE e:", StartMode::PlaySwitch, 6, 90, "e:", ""},
        {"/play /pre D:", StartMode::PlaySwitch, 7, 91, "D:", ""},
        {"/play /dat D:", StartMode::PlaySwitch, 9, 53, "D:", ""},
        {"/play /vmcd D:", StartMode::PlaySwitch, 12, 54, "D:", ""},
        {"/play /cdaudio F:", StartMode::PlaySwitch, 4, 44, "", ""},  // offset 11 holds "au", no drive
        {"/play /cda", StartMode::PlaySwitch, 4, 44, "", ""},         // no drive at all
        {"/play /cda E", StartMode::PlaySwitch, 4, 44, "", ""},       // cut before its colon
        {"/play /cda 1:", StartMode::PlaySwitch, 4, 44, "", ""},      // not a drive letter
        {"-open E:\\TRACK03.CDA", StartMode::SingleFile, 0, 0, "", "E:\\TRACK03.CDA"},
        {"-abcdeC:\\A B\\song.wav", StartMode::SingleFile, 0, 0, "", "C:\\A B\\song.wav"},
        {"-", StartMode::SingleFile, 0, 0, "", ""},
        {"-open ", StartMode::SingleFile, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        auto command = parse_command_line(c.line);
        // The command is dereferenced below, so a refused line has to end the test here.
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->mode, c.mode) << c.line;
        EXPECT_EQ(command->requested_type, c.type) << c.line;
        EXPECT_EQ(command->message, c.message) << c.line;
        EXPECT_EQ(command->drive, c.drive) << c.line;
        EXPECT_EQ(command->file, c.file) << c.line;
    }
}

// Both words must be known: "/stop" fails although "/cda" is valid, and "/vmc" fails because it is
// one letter short of "/vmcd". Lines that end before the second word is complete are refused as
// well.
TEST(CommandLine, UnknownSwitchesAreRefused) {
    for (const char* line : {"/play /cdx D:", "/", "/play", "/play /", "/play /vmc D:", "/stop /cda D:"}) {
        auto command = parse_command_line(line);
        ASSERT_FALSE(command) << line;
        EXPECT_EQ(command.error(), CommandLineError::UnknownSwitch);
    }
}

// The disc type is compared only when the command names the service drive or names no drive. For
// "/play /cda D:" with type 9 in D:, the requested 4 does not match, so the plan carries message
// 44 but keeps the mode and disc type 4. Without a play switch the disc type stays -1 and nobody
// is asked.
TEST(CommandLine, StartPlanChecksTheServiceDriveOnly) {
    struct Case {
        const char* name;
        const char* line;
        int service_type;
        StartMode mode;
        const char* drive;
        int disc_type;
        int message;
        // Tells whether the callback ran, because the result alone cannot show that a drive was
        // left unasked.
        bool asked;
    } cases[] = {
        {"another drive is trusted", "/play /cda E:", 9, StartMode::PlaySwitch, "E:", 4, 0, false},
        {"service drive with the right disc", "/play /cda d:", 4, StartMode::PlaySwitch, "D:", 4, 0, true},
        {"service drive with a Video CD", "/play /cda D:", 9, StartMode::PlaySwitch, "D:", 4, 44, true},
        {"multimedia switch reads offset 12", "/play /vmcd E:", 0, StartMode::PlaySwitch, "E:", 12, 0, false},
        {"no drive checks the service drive", "/play /dat", 4, StartMode::PlaySwitch, "D:", 9, 53, true},
        {"empty line", "", 4, StartMode::NoSwitch, "D:", -1, 0, false},
        {"supported drive", "-open E:\\TRACK03.CDA", 4, StartMode::SingleFile, "E:", -1, 0, false},
        {"unsupported drive", "-open Z:\\TRACK03.CDA", 4, StartMode::SingleFile, "D:", -1, 0, false},
        {"lower-case supported drive", "-open e:\\a.wav", 4, StartMode::SingleFile, "e:", -1, 0, false},
        {"path without a drive", "-open \\\\server\\a.wav", 4, StartMode::SingleFile, "D:", -1, 0, false},
    };
    for (const auto& c : cases) {
        auto command = parse_command_line(c.line);
        ASSERT_TRUE(command) << c.name;
        bool asked = false;
        // "D:" is the service drive and "DE" lists the supported letters. A file on E: or e: makes
        // that drive current as typed, while Z: or a path without a drive falls back to D:. A
        // typed "d:" comes out as "D:", in the service drive's spelling.
        StartPlan plan = plan_start(*command, "D:", "DE", [&] {
            asked = true;
            return c.service_type;
        });
        EXPECT_EQ(plan.mode, c.mode) << c.name;
        EXPECT_EQ(plan.current_drive, c.drive) << c.name;
        EXPECT_EQ(plan.disc_type, c.disc_type) << c.name;
        EXPECT_EQ(plan.message, c.message) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

TEST(CommandLine, LinesOfAnyLengthParseWithinTheirText) {
    // Every prefix of each line, so each read offset meets the line's end somewhere.
    const std::string lines[] = {"/play /vmcd E:\\x", "/play /cda D:", "-switchE:\\" + std::string(5000, 'a'),
                                 std::string(70000, '/'), std::string("/play /cda \0:", 13)};
    for (const auto& line : lines) {
        // Stopping at 64 characters is enough, since the parser's fixed offsets lie near the
        // start, and it spares cutting the 70000-character line at each length.
        for (size_t n = 0; n <= std::min<size_t>(line.size(), 64); ++n) {
            // A prefix view has no terminator at its end, so the parser must go by the view's
            // size. For the same reason the last sample is built with an explicit length of 13,
            // which keeps its zero byte.
            auto command = parse_command_line(std::string_view(line).substr(0, n));
            if (!command) continue;
            EXPECT_TRUE(command->drive.empty() || command->drive.size() == 2) << n;
            // With no service drive and no supported letters the plan may have nothing to fall
            // back on, and its drive must still be at most a letter and a colon.
            StartPlan plan = plan_start(*command, "", "", [] { return 0; });
            EXPECT_LE(plan.current_drive.size(), 2u) << n;
        }
        auto whole = parse_command_line(line);
        // The file is the rest of the line from offset 6, uncut. The sample starting with
        // "-switch" has 5010 characters, so 5004 are expected, beginning with the final h of the
        // switch.
        if (whole && whole->mode == StartMode::SingleFile) {
            EXPECT_EQ(whole->file.size(), line.size() - 6);
        }
    }
}

// 0 stands for "no CD track" and covers track 00, missing digits, letters in their place and lines
// that are too short. The last case guards against overflow: 4294967299 cut to 32 bits would be 3,
// a believable track.
TEST(CommandLine, ACdTrackFileNamesItsTrack) {
    struct Case {
        const char* line;
        int track;
    };
    const Case cases[] = {
        {"-play D:\\Track03.cda", 3},
        {"-play D:\\Track12.CDA", 12},
        {"-play D:\\Track99.cda", 99},
        {"-play D:\\Track00.cda", 0},  // no track 0
        {"-play D:\\TrackAB.cda", 0},
        {"-play D:\\Track.cda", 0},
        {"-play D:\\T", 0},
        {"", 0},
        {"-play D:\\Track4294967299.cda", 0},  // no CD has that many tracks
    };
    for (const Case& c : cases) EXPECT_EQ(single_file_track(c.line), c.track) << c.line;
}

}  // namespace
}  // namespace orvix::deck
