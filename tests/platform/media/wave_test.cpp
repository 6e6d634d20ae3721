/*
 * Checks wave sound from parsing to mixing: the file reader, blocking prompts, the waveaudio MCI
 * device, the recorder that mixes plays, and the transcript of MCI commands. One generated prompt
 * of 700 ms is the common input, so several expected times are sums with 700. In the fixture
 * tests, programs store results in locals, which are ready only after run_for has covered their
 * virtual time. The recorder tests use no machine and pass in the times themselves.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "test_programs.h"

namespace orvix {
namespace {

// 700 ms of 8-bit mono sound at 22050 Hz.
std::vector<uint8_t> prompt_700ms() {
    // A square wave with a period of 50 samples, 441 Hz, switching between 168 and 88 around the
    // midpoint 128. It never rests on the midpoint, so a sample inside the sound is not silent by
    // chance.
    std::vector<uint8_t> samples(22050 * 7 / 10);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(128 + (i % 50 < 25 ? 40 : -40));
    return make_wave(22050, 8, 1, samples);
}

TEST(Wave, ParsesTheDurationAndRefusesBadFiles) {
    const auto good = prompt_700ms();
    auto info = parse_wave(good);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->duration_ms, 700u);
    EXPECT_EQ(info->sample_rate, 22050u);

    struct Case {
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 100);
    std::vector<uint8_t> not_riff = good;
    not_riff[0] = 'X';
    std::vector<uint8_t> no_rate = good;
    no_rate[28] = no_rate[29] = no_rate[30] = no_rate[31] = 0;  // bytes a second
    // The reasons show how far reading gets. 20 bytes hold the 12-byte RIFF header and the 8-byte
    // head of the format chunk without its body, so that file passes as RIFF and fails on the
    // chunk; empty input already fails as RIFF.
    const Case cases[] = {
        {truncated, "truncated data chunk"},
        {not_riff, "not a RIFF wave file"},
        {no_rate, "format chunk gives no byte rate"},
        {{}, "not a RIFF wave file"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 20), "truncated chunk"},
    };
    for (const auto& c : cases) {
        auto r = parse_wave(c.bytes);
        ASSERT_FALSE(r) << c.reason;
        EXPECT_EQ(r.error(), c.reason);
    }
}

// A machine whose media devices read from a map, where a path that is not listed counts as
// missing. The reader captures the fixture, so it must not be used after the fixture is gone.
struct WaveFixture : ::testing::Test {
    Machine m;
    std::map<std::string, std::vector<uint8_t>> files;
    Media media;

    void SetUp() override {
        files["C:\\ORVIX\\WAVE\\TRAYIN.WAV"] = prompt_700ms();
        auto bad = prompt_700ms();
        // Too short for the sound its header states: this file is found but refused, unlike a
        // missing one.
        bad.resize(60);
        files["C:\\ORVIX\\WAVE\\BROKEN.WAV"] = bad;
        MediaConfig config;
        config.reader = [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        media = install_media(m, config);
    }
};

TEST_F(WaveFixture, APromptBlocksItsCallerWhileOtherTimersKeepFiring) {
    std::vector<uint64_t> ticks;
    std::vector<bool> results;
    uint64_t back_at = 0;
    test::add_program(m, "TICK.EXE", [&](const StartInfo&) {
        const Hwnd h =
            test::make_window("T", "T", test::proc_with([&](Hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
                                  if (msg == WM_TIMER) ticks.push_back(m.clock().now());
                                  return msg == WM_TIMER ? 0 : -2;
                              }));
        sys().windows().set_timer(h, 1, 200);
        return test::message_loop();
    });
    test::add_program(m, "SPEAK.EXE", [&](const StartInfo&) {
        results.push_back(sys().sound().play_sync("C:\\ORVIX\\WAVE\\TRAYIN.WAV"));
        back_at = m.clock().now();
        results.push_back(sys().sound().play_sync("C:\\ORVIX\\WAVE\\BROKEN.WAV"));
        results.push_back(sys().sound().play_sync("C:\\ORVIX\\WAVE\\MISSING.WAV"));
        return 0;
    });
    m.shell_execute("TICK.EXE");
    m.shell_execute("SPEAK.EXE");
    m.run_for(1000);
    EXPECT_EQ(back_at, 700u);
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    // The ticks at 200, 400 and 600 fall while the other program is blocked. The last is due
    // exactly when the run ends and still counts.
    EXPECT_EQ(ticks, (std::vector<uint64_t>{200, 400, 600, 800, 1000}));
    const auto& lines = m.transcript().lines();
    // A record starts with its time and escapes the backslashes of a path, so two in the record
    // are four in this source. The broken file is recorded at 700, when the first prompt has
    // ended.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0 voice \"C:\\\\ORVIX\\\\WAVE\\\\TRAYIN.WAV\""),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "700 voice-failed \"C:\\\\ORVIX\\\\WAVE\\\\BROKEN.WAV\""),
              lines.end());
}

TEST_F(WaveFixture, WaveAudioDevicePlaysAndWaits) {
    MciError missing = 0, ok_open = 1;
    uint64_t after_play = 0;
    uint32_t length = 0;
    test::add_program(m, "GOODBYE.EXE", [&](const StartInfo&) {
        Mci& mci = sys().mci();
        MciOpenParms open;
        open.lpstrDeviceType = "waveaudio";
        open.lpstrElementName = "C:\\ORVIX\\WAVE\\NOPE.WAV";
        missing = mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, &open);
        open.lpstrElementName = "C:\\ORVIX\\WAVE\\TRAYIN.WAV";
        ok_open = mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, &open);
        MciStatusParms st;
        st.dwItem = MCI_STATUS_LENGTH;
        mci.send_command(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &st);
        length = static_cast<uint32_t>(st.dwReturn);
        MciPlayParms play;
        // MCI_WAIT holds the program until the sound ends. The opens and the status query take no
        // virtual time, so after_play is exactly 700.
        mci.send_command(open.wDeviceID, MCI_PLAY, MCI_WAIT, &play);
        after_play = m.clock().now();
        mci.send_command(open.wDeviceID, MCI_CLOSE, MCI_WAIT, nullptr);
        return 0;
    });
    m.shell_execute("GOODBYE.EXE");
    m.run_for(2000);
    EXPECT_EQ(missing, MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(ok_open, 0u);
    EXPECT_EQ(length, 700u);
    EXPECT_EQ(after_play, 700u);
}

TEST(SoundRecorder, MixesPlaysAtTheirTimes) {
    const auto file = prompt_700ms();
    const auto info = parse_wave(file);
    SoundRecorder rec;
    rec.add(1000, *info, file);
    const auto out = rec.finish();
    const auto parsed = parse_wave(out);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->duration_ms, 1700u);
    // Silence before the play, sound during it.
    const auto sample = [&](size_t i) {
        return static_cast<int16_t>(out[parsed->data_offset + 2 * i] | out[parsed->data_offset + 2 * i + 1]
                                                                           << 8);
    };
    EXPECT_EQ(sample(100), 0);
    // kRate samples make one second, so this is ten samples into the play.
    EXPECT_NE(sample(SoundRecorder::kRate + 10), 0);
}

// Live output reads the mix as time passes and lets go of what it has played; what remains reads the same as
// before, and a sound that starts inside the forgotten part is heard from where the mix still is.
TEST(SoundRecorder, LiveOutputReadsRangesAndForgetsWhatItPlayed) {
    const auto file = prompt_700ms();
    const auto info = parse_wave(file);
    SoundRecorder rec;
    rec.add(1000, *info, file);
    const size_t second = SoundRecorder::kRate;
    const std::vector<int16_t> pcm(second / 10, 777);  // 100 ms of rendered music at 1200 ms
    rec.add_pcm(1200, pcm);
    const auto whole = rec.mix_range(0, 2 * second);
    EXPECT_EQ(whole[100], 0);
    EXPECT_NE(whole[second + 10], 0);
    SoundRecorder without_music;
    without_music.add(1000, *info, file);
    const size_t in_music = second * 12 / 10 + 5;
    // Mixing adds, so taking away the same mix without music leaves the music's 777. The index
    // lies 5 samples past 1200 ms, inside both sounds.
    EXPECT_EQ(whole[in_music] - without_music.mix_range(in_music, 1)[0], 777);

    // Forgets up to 1500 ms. Positions still count from time 0: the forgotten part reads as zeros
    // and the rest keeps its index.
    rec.forget_before(second + second / 2);
    const auto after = rec.mix_range(0, 2 * second);
    for (size_t i = 0; i < 2 * second; ++i) {
        if (i < second + second / 2)
            ASSERT_EQ(after[i], 0) << i;
        else
            ASSERT_EQ(after[i], whole[i]) << i;
    }
    // A play that began before the forgotten point still sounds after it.
    rec.add(1400, *info, file);
    // The first prompt covers 1000 to 1700 ms and the new one 1400 to 2100, so both sound at 1500,
    // the new one already 100 ms into its samples.
    const auto late = rec.mix_range(second + second / 2, 10);
    // A recorder that never forgot gives the expected mix. It can leave out the music, which ended
    // at 1300 ms.
    const auto reference = [&] {
        SoundRecorder fresh;
        fresh.add(1000, *info, file);
        fresh.add(1400, *info, file);
        return fresh.mix_range(second + second / 2, 10);
    }();
    EXPECT_EQ(late, reference);
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

TEST_F(WaveFixture, MediaPlayersCommandsAreTranscribedOthersAreNot) {
    auto program = [](const StartInfo&) {
        Mci& mci = sys().mci();
        MciOpenParms open;
        open.lpstrDeviceType = "waveaudio";
        open.lpstrElementName = "C:\\ORVIX\\WAVE\\TRAYIN.WAV";
        mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, &open);
        MciPlayParms play;
        // 600 - 200 = 400 ms are played, and the play is recorded when its wait ends, so a start
        // at 1000 gives 1400.
        play.dwFrom = 200;
        play.dwTo = 600;
        mci.send_command(open.wDeviceID, MCI_PLAY, MCI_FROM | MCI_TO | MCI_WAIT, &play);
        mci.send_command(open.wDeviceID, MCI_CLOSE, MCI_WAIT, nullptr);
        mci.send_command(open.wDeviceID, MCI_STOP, 0, nullptr);  // closed already
        return 0;
    };
    // The last value, left out for QUIET.EXE, is what gets this program's commands transcribed;
    // both run the same code.
    m.add_program(Program{"PLAYER.EXE", "player", "C:\\TEST", {}, program, true});
    m.add_program(Program{"QUIET.EXE", "quiet", "C:\\TEST", {}, program});
    m.shell_execute("QUIET.EXE");
    m.run_for(1000);
    m.shell_execute("PLAYER.EXE");
    m.run_for(1000);
    std::vector<std::string> records;
    for (const auto& line : m.transcript().lines())
        if (line.find(" mci ") != std::string::npos) records.push_back(line);
    // The number after the command is its result: 0, or 257 for the stop on the closed id, which
    // has - for its device. The exact list also proves that QUIET.EXE left no record.
    EXPECT_EQ(records, (std::vector<std::string>{
                           "1000 mci waveaudio open 0 element=\"C:\\\\ORVIX\\\\WAVE\\\\TRAYIN.WAV\"",
                           "1400 mci waveaudio play 0 from=200 to=600", "1400 mci waveaudio close 0",
                           "1400 mci - stop 257"}));
}

}  // namespace
}  // namespace orvix
