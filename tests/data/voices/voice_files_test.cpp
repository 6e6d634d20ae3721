/*
 * Checks the generated voice files against the service's voice table and against the wave format.
 * The set is made once for the whole suite and shared read-only by the tests, which compare its
 * names, headers, lengths and samples. One test makes the set a second time to show that the
 * output does not vary.
 */
#include "data/voices/voice_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "platform/media/wave.h"
#include "service/voice_table.h"

namespace orvix {
namespace {

// Upper-cases a name so that names differing only in case compare equal. The cast to unsigned char
// is needed because toupper is undefined for negative values.
std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Reads a little-endian number: bytes 16, 0, 0, 0 give 16. There is no bounds check, so the caller
// must know that four bytes follow.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

class VoiceFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { files_ = new auto(voice_files()); }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite; outside them the pointer is null.
    static const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files() { return *files_; }

    static std::map<std::string, uint64_t> durations() {
        std::map<std::string, uint64_t> out;
        for (const auto& [name, bytes] : files()) out[name] = parse_wave(bytes).value().duration_ms;
        return out;
    }

  private:
    static inline std::vector<std::pair<std::string, std::vector<uint8_t>>>* files_ = nullptr;
};

TEST_F(VoiceFiles, OneFilePerShippedDefaultNameAndNoneForThePlaceholder) {
    std::set<std::string> expected;
    for (const rclk::VoiceEntry& v : rclk::voice_table())
        if (v.file != rclk::kNoVoiceFile) expected.insert(folded(v.file));
    std::set<std::string> made;
    for (const auto& [name, bytes] : files()) {
        // insert reports false when the name is already there, so two files differing only in case
        // are caught as duplicates.
        EXPECT_TRUE(made.insert(folded(name)).second) << "twice: " << name;
        EXPECT_NE(folded(name), folded(rclk::kNoVoiceFile));
    }
    EXPECT_EQ(made, expected);
    EXPECT_EQ(made.size(), 168u);
    // The good-bye sound is opened as "GOODBYE.WAV"; the emulated PC finds "goodbye.wav" under that name.
    EXPECT_EQ(made.count("GOODBYE.WAV"), 1u);
    EXPECT_TRUE(
        std::any_of(files().begin(), files().end(), [](const auto& f) { return f.first == "goodbye.wav"; }));
}

TEST_F(VoiceFiles, EveryFileIsAPlainPcmWaveTheEmulatorPlays) {
    for (const auto& [name, b] : files()) {
        SCOPED_TRACE(name);
        // Must stop the test here if it fails, because the fixed header offsets below reach up to
        // byte 43.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        // The RIFF size leaves out its own first 8 bytes, the tag and the size field.
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
        const uint32_t data_size = le32(b, 40);
        // Chunks are padded to an even length, and the pad byte is not counted in data_size: 1001
        // data bytes make a file of 44 + 1001 + 1 = 1046.
        EXPECT_EQ(44 + data_size + (data_size & 1), b.size());

        auto info = parse_wave(b);
        ASSERT_TRUE(info.has_value()) << info.error();
        EXPECT_EQ(info->format_tag, 1);
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->bits_per_sample, 8);
        EXPECT_EQ(info->sample_rate, kVoiceFileRate);
        // One channel of one byte per sample makes the byte rate equal to the sample rate.
        EXPECT_EQ(info->byte_rate, kVoiceFileRate);
        EXPECT_EQ(info->block_align, 1);
        EXPECT_GE(info->duration_ms, kVoiceFileMinMs);
        EXPECT_LE(info->duration_ms, kVoiceFileMaxMs);

        // Audible, and starting and ending at rest so playback does not click.
        const auto first = b.begin() + 44, last = first + data_size;
        const auto [lo, hi] = std::minmax_element(first, last);
        // Samples are unsigned 8-bit with silence at 128, so loudness shows as the spread between
        // lowest and highest. The range ends before any pad byte.
        EXPECT_GE(*hi - *lo, 120);
        EXPECT_NEAR(*first, 128, 2);
        EXPECT_NEAR(*(last - 1), 128, 4);
    }
}

TEST_F(VoiceFiles, LongerPromptsLastLonger) {
    const auto ms = durations();
    for (int n = 1; n <= 99; ++n) {
        // The spoken numbers 1 to 99 are entries 0 to 98 of the table.
        const std::string file(rclk::voice_entry(n - 1).file);
        EXPECT_LE(ms.at(file), 420u) << file;
    }
    EXPECT_LT(ms.at("01.wav"), ms.at("77.wav"));          // One < SeventySeven
    EXPECT_LT(ms.at("track.wav"), ms.at("100.wav"));      // Track... < OneHundredAnd...
    EXPECT_LT(ms.at("stop.wav"), ms.at("plyempty.wav"));  // Stop < PlayListIsEmpty
    EXPECT_GE(ms.at("m_vmcdlg.wav"), 600u);               // Media is Vantorel MultimediaCD
    for (const auto& [file, length] : ms) {
        // True only when the name begins with "m_", since the search may match at position 0
        // alone.
        if (file.rfind("m_", 0) == 0) {
            EXPECT_GE(length, 400u) << file;
        }
    }
}

TEST_F(VoiceFiles, EachFileSoundsDifferent) {
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const auto& [name, bytes] : files()) {
        // Skips the 44-byte header, so that only the sound itself is compared.
        const std::vector<uint8_t> data(bytes.begin() + 44, bytes.end());
        // emplace keeps the earlier entry when the data is already present, so the message can
        // name the file it repeats.
        auto [it, fresh] = seen.emplace(data, name);
        EXPECT_TRUE(fresh) << name << " sounds like " << it->second;
    }
}

// Installed at every boot of a fresh machine, so the output must not vary and must stay small.
TEST_F(VoiceFiles, SameOnEveryCallAndSmall) {
    // Compares names, order and bytes of a new set with the shared one.
    EXPECT_EQ(voice_files(), files());
    size_t total = 0;
    for (const auto& f : files()) total += f.second.size();
    EXPECT_LT(total, 1024u * 1024u);
}

}  // namespace
}  // namespace orvix
