/*
 * Boots the same PC twice, first with its own welcome prompt and then with a folder of spoken
 * files, and records the sound the host would hear. The spoken file holds one constant sample
 * value, so a stretch of the recording shows at once which of the two was played. Both runs must
 * give the same transcript, since the exchange concerns only the host's sound.
 */
#include "tools/desk/desk_voices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/media/media.h"
#include "platform/media/wave.h"
#include "tools/desk/desk_session.h"
#include "tools/orvix/pc.h"

namespace orvix::desk {
namespace {

// The host hears the spoken file where the PC plays its own prompt, at the prompt's virtual time; the
// transcript does not change.
TEST(DeskVoices, HostHearsTheSpokenFileOfTheSameName) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "orvix_desk_spoken";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    constexpr int16_t kLevel = 1234;
    std::vector<uint8_t> pcm;
    for (int i = 0; i < 2205; ++i) {  // 100 ms at the recording's own rate
        // 16-bit samples are stored low byte first: 1234 is 0x04D2, so D2 comes before 04.
        pcm.push_back(static_cast<uint8_t>(kLevel & 0xFF));
        pcm.push_back(static_cast<uint8_t>(kLevel >> 8));
    }
    const auto wave = make_wave(SoundRecorder::kRate, 16, 1, pcm);
    // Named in capitals while the PC plays welcome.wav, so the lookup has to ignore case. The
    // temporary stream closes at the end of the statement, which completes the file before a
    // session reads it.
    std::ofstream(folder / "WELCOME.WAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));

    std::vector<std::string> lines[2];
    for (int spoken = 0; spoken < 2; ++spoken) {
        DeskSession session({});
        ASSERT_EQ(session.start("s.scn", ""), std::nullopt);
        auto recorder = std::make_shared<SoundRecorder>();
        // The recorder and the spoken folder are set before time advances, because the prompt
        // plays during start-up.
        session.pc()->media().sound->record_into(recorder);
        if (spoken) hear_spoken_prompts(*session.pc(), folder.string());
        session.advance(3000);
        lines[spoken] = session.take_transcript();
        uint64_t at = 0;
        for (const auto& l : lines[spoken])
            if (l.find("voice \"C:\\\\ORVIX\\\\WAVE\\\\welcome.wav\"") != std::string::npos)
                at = std::stoull(l);
        // The time is the number that opens the transcript line, where stoull stops at the first
        // other character. Zero means that the prompt was not found.
        ASSERT_GT(at, 0u);
        // Turns milliseconds into a sample position: at 22050 samples a second, 1000 ms is 22050,
        // and 10 more step past the very start. The 1000 samples read end well within the file's
        // 2205.
        const auto heard = recorder->mix_range(at * SoundRecorder::kRate / 1000 + 10, 1000);
        const bool all_level = std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == kLevel; });
        EXPECT_EQ(all_level, spoken == 1);
        // Before anything played there is silence.
        const auto before = recorder->mix_range(0, 100);
        EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](int16_t s) { return s == 0; }));
    }
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
}  // namespace orvix::desk
