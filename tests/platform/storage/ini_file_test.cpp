/*
 * Runs an INI reader and writer over a prepared system.ini on an emulated drive C:, where a bare
 * file name is looked up in the WINDOWS folder. It checks single values, whole sections as
 * zero-separated lists, edits that leave other lines alone, and refusals of text that would break
 * the format. Edited files are read back through the same file system and compared byte for byte.
 */
#include "platform/storage/ini_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/storage/emulated_file_system.h"
#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "c" / "WINDOWS");
        auto files = EmulatedFileSystem::open(folder_.path() / "c", nullptr);
        ASSERT_TRUE(files);
        files_ = std::move(*files);
        // The text mixes blanks around a key and its value, quotes, a comment inside a section,
        // numbers with letters or a sign, and a second [mci] section that must not add to the
        // first.
        ASSERT_EQ(write_file(*files_, "C:\\WINDOWS\\system.ini", "C:\\",
                             "; system settings\r\n"
                             "[boot]\r\n"
                             "shell=Explorer.exe\r\n"
                             "\r\n"
                             "[MCI]\r\n"
                             "  cdaudio = mcicda.drv  \r\n"
                             "MPEGVideo=\"softpeg.drv\"\r\n"
                             "; a comment\r\n"
                             "waveaudio=mciwave.drv\r\n"
                             "count=42abc\r\n"
                             "negative=-5\r\n"
                             "\r\n"
                             "[mci]\r\n"
                             "cdaudio=second section is ignored\r\n"),
                  ERROR_SUCCESS);
    }

    testing::TestFolder folder_;
    std::unique_ptr<EmulatedFileSystem> files_;
};

TEST_F(IniFileTest, ReadsValuesWithoutRegardToCaseFromTheWindowsFolder) {
    IniFiles ini(*files_);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Blanks around the section name or the value, and quotes around the value, do not matter; a
    // missing key or section gives the default.
    const Case cases[] = {
        {"mci", "CDAUDIO", "mcicda.drv"},  {" MCI ", "mpegvideo", "softpeg.drv"},
        {"mci", "missing", "default"},     {"nosection", "cdaudio", "default"},
        {"Boot", "Shell", "Explorer.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.get_string(c.section, c.key, "default", "SYSTEM.INI"), c.expected) << c.key;
    }
    EXPECT_EQ(ini.get_string("mci", "cdaudio", "default", "C:\\WINDOWS\\NOFILE.INI"), "default");
    // Digits are read up to the first other character, so 42abc gives 42. A negative number and
    // plain text give 0; the default 7 is used just for the missing key.
    EXPECT_EQ(ini.get_int("mci", "count", 7, "system.ini"), 42u);
    EXPECT_EQ(ini.get_int("mci", "negative", 7, "system.ini"), 0u);
    EXPECT_EQ(ini.get_int("mci", "cdaudio", 7, "system.ini"), 0u);
    EXPECT_EQ(ini.get_int("mci", "missing", 7, "system.ini"), 7u);

    char buffer[8];
    // Eight bytes hold 7 of the 10 characters and the terminating zero; the count leaves the zero
    // out.
    EXPECT_EQ(ini.get_string("mci", "cdaudio", "", buffer, sizeof buffer, "system.ini"), 7u);
    EXPECT_STREQ(buffer, "mcicda.");
    // A path with a folder is a path, relative to the caller's current directory.
    EXPECT_EQ(ini.get_string("mci", "cdaudio", "", "..\\WINDOWS\\system.ini", "C:\\ORVIX"), "");
    EXPECT_EQ(ini.get_string("mci", "cdaudio", "", ".\\system.ini", "C:\\WINDOWS"), "mcicda.drv");
}

TEST_F(IniFileTest, SectionReadsGiveWholeEntriesAndSayWhenTheBufferIsTooSmall) {
    IniFiles ini(*files_);
    // Blanks around = are gone and the comment is left out, but the quotes stay, unlike in
    // get_string. The literal's own closing zero is the second of the final pair, hence the count
    // of sizeof expected - 1.
    const char expected[] =
        "cdaudio=mcicda.drv\0MPEGVideo=\"softpeg.drv\"\0waveaudio=mciwave.drv\0count=42abc\0"
        "negative=-5\0";
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    uint32_t n = ini.get_section("mci", buffer, sizeof buffer, "system.ini");
    ASSERT_EQ(n, sizeof expected - 1);
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof expected), 0);
    EXPECT_EQ(buffer[n], 0);

    // Room for the first entry and a half: only the whole first one, doubly terminated, and size - 2.
    std::memset(buffer, 'x', sizeof buffer);
    n = ini.get_section("mci", buffer, 30, "system.ini");
    EXPECT_EQ(n, 28u);
    // The entry's 18 characters, its zero and the closing zero make 20 bytes.
    EXPECT_EQ(std::memcmp(buffer, "cdaudio=mcicda.drv\0\0", 20), 0);
    EXPECT_EQ(buffer[30], 'x');

    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ini.get_section("missing", buffer, sizeof buffer, "system.ini"), 0u);
    EXPECT_EQ(std::memcmp(buffer, "\0\0", 2), 0);

    // Without section and key the section names are listed, the repeated one too: 5 + 4 + 4 = 13
    // bytes, then the closing zero.
    EXPECT_EQ(ini.get_string(std::nullopt, std::nullopt, "", buffer, sizeof buffer, "system.ini"), 13u);
    EXPECT_EQ(std::memcmp(buffer, "boot\0MCI\0mci\0\0", 14), 0);
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFile) {
    IniFiles ini(*files_);
    ASSERT_TRUE(ini.write_string("MCI", "WaveAudio", "other.drv", "system.ini"));
    // A new key goes after the last entry of the first [MCI], before the blank line.
    ASSERT_TRUE(ini.write_string("mci", "avivideo", "mciavi.drv", "system.ini"));
    // No value deletes the entry; with no key either, as at the end of this test, the whole
    // section goes.
    ASSERT_TRUE(ini.write_string("boot", "shell", std::nullopt, "system.ini"));
    ASSERT_TRUE(ini.write_string("FF", "artist", "Somebody", "cdplayer.ini"));
    ASSERT_TRUE(ini.write_string("FF", "0", "Intro", "cdplayer.ini"));
    EXPECT_EQ(*read_file(*files_, "C:\\WINDOWS\\system.ini", "C:\\"),
              "; system settings\r\n"
              "[boot]\r\n"
              "\r\n"
              "[MCI]\r\n"
              "  cdaudio = mcicda.drv  \r\n"
              "MPEGVideo=\"softpeg.drv\"\r\n"
              "; a comment\r\n"
              "WaveAudio=other.drv\r\n"
              "count=42abc\r\n"
              "negative=-5\r\n"
              "avivideo=mciavi.drv\r\n"
              "\r\n"
              "[mci]\r\n"
              "cdaudio=second section is ignored\r\n");
    EXPECT_EQ(*read_file(*files_, "C:\\WINDOWS\\CDPLAYER.INI", "C:\\"),
              "[FF]\r\nartist=Somebody\r\n0=Intro\r\n");
    ASSERT_TRUE(ini.write_string("FF", std::nullopt, std::nullopt, "cdplayer.ini"));
    EXPECT_EQ(*read_file(*files_, "C:\\WINDOWS\\CDPLAYER.INI", "C:\\"), "");
}

TEST_F(IniFileTest, TextThatWouldAddLinesIsRefused) {
    IniFiles ini(*files_);
    // Written as given, this would open a new [mci] section; below, a=b would read back as key a,
    // and F]F would end its name at the bracket.
    EXPECT_FALSE(ini.write_string("FF", "title", "x\r\n[mci]\r\ncdaudio=evil.drv", "cdplayer.ini"));
    EXPECT_FALSE(ini.write_string("FF", "a=b", "x", "cdplayer.ini"));
    EXPECT_FALSE(ini.write_string("F]F", "a", "x", "cdplayer.ini"));
    EXPECT_FALSE(file_exists(*files_, "C:\\WINDOWS\\cdplayer.ini", "C:\\"));
    EXPECT_EQ(ini.get_string("mci", "cdaudio", "", "system.ini"), "mcicda.drv");
}

}  // namespace
}  // namespace orvix
