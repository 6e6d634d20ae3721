// The control panel's pure rules: the command line's quotes and the status window's way back onto the
// screen.
#include <gtest/gtest.h>

#include "detector/autoplay.h"
#include "detector/detector.h"

namespace orvix::detector {
namespace {

TEST(RemoveQuotes, KeepsTheQuotedPathAndDropsWhatFollows) {
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"C:\\ORVIX\\DETECTOR.EXE /x", "C:\\ORVIX\\DETECTOR.EXE /x"},  // unquoted: whole, arguments too
        {"\"C:\\ORVIX\\DETECTOR.EXE\"", "C:\\ORVIX\\DETECTOR.EXE"},
        {"\"C:\\Program Files\\D.EXE\" /a /b", "C:\\Program Files\\D.EXE"},
        {"\"C:\\ORVIX\\DETECTOR.EXE /x", "C:\\ORVIX\\DETECTOR.EXE /x"},  // never closed: all after the quote
        {"\"\"", ""},
        {"\"", ""},
        {"", ""},
        {"a\"b\"", "a\"b\""},  // a quote later on is not an opening one
    };
    for (const auto& c : cases) EXPECT_EQ(remove_quotes(c.given), c.kept) << c.given;
}

TEST(StatusPosition, APositionBeyondTheScreenComesBackWithTheWholeWindow) {
    const int w = 111, h = 39;  // the window with its frame
    const struct {
        int32_t x, y;
        int32_t want_x, want_y;
    } cases[] = {
        {904, 690, 904, 690},                   // on the screen: kept
        {1024, 768, 1024, 768},                 // on the edge is not beyond it
        {5000, 100, 1024 - 2 * w, 100},         // too far right: twice its own width from the right edge
        {100, 769, 100, 768 - 2 * h},           // too far down: twice its own height from the bottom
        {-10, -10, 1024 - 2 * w, 768 - 2 * h},  // negative counts as beyond (compared unsigned)
    };
    for (const auto& c : cases) {
        const StatusGeometry g = correct_status_position({c.x, c.y, w, h}, 1024, 768);
        EXPECT_EQ(g.x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(g.y, c.want_y) << c.x << "," << c.y;
        EXPECT_EQ(g.width, w);
        EXPECT_EQ(g.height, h);
    }
}

TEST(SubstituteDrive, TheFirstPercentAfterTheFirstCharacterTakesTheDriveAndEndsTheCommand) {
    const struct {
        const char* command;
        const char* started;
    } cases[] = {
        {"mdeck.exe /play /cda %1", "mdeck.exe /play /cda E:"},
        {"mdeck.exe /play /cda %1 /x", "mdeck.exe /play /cda E:"},  // what follows is dropped
        {"%1 play %1", "%1 play E:"},                               // the first character is not looked at
        {"player.exe", "player.exe"},                               // no placeholder: unchanged
        {"player.exe %", "player.exe E:"},                          // a '%' at the very end still takes it
        {"%", "%"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(substitute_drive(c.command, 'E'), c.started) << c.command;
}

TEST(AutorunCommand, TheFirstEntrySaysWhatRuns) {
    using namespace std::string_literals;
    const struct {
        std::string section;
        std::optional<std::string> command;
    } cases[] = {
        {"open=setup.exe\0\0"s, "setup.exe"},
        {"icon=disc.ico\0open=setup.exe\0\0"s, "disc.ico"},  // the first entry wins, whatever its name
        {"open=   run.exe /a=b\0\0"s, "run.exe /a=b"},       // blanks skipped; the first '=' splits
        {"open=  \0\0"s, std::nullopt},                      // nothing to start
        {"justtext\0open=setup.exe\0\0"s, std::nullopt},     // the first entry has no '='
        {""s, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(autorun_command_of(c.section), c.command) << c.section;
}

}  // namespace
}  // namespace orvix::detector
