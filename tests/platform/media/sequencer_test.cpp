/*
 * Checks the MCI devices that play files, using a MIDI song, its RMI wrapping and a silent wave
 * served from the base fixture's map. A program started by run sends commands and pumps virtual
 * time, leaving what it reads in locals that are compared after run returns, so the time given to
 * run has to cover the whole program. Two tests instead look at samples, one by rendering the song
 * directly and one by recording a play, and both are skipped without the General MIDI sound font.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/core/machine.h"
#include "platform/media/file_device.h"
#include "platform/media/media.h"
#include "platform/media/midi_file.h"
#include "platform/media/midi_render.h"
#include "player_fixture.h"

namespace orvix {
namespace {

// 1.5 s of music: two quarters at 120 a minute, then two at 240.
std::vector<uint8_t> song() {
    // Times count in ticks, 480 to a quarter. Ticks 0 to 960 are two quarters of 500000
    // microseconds, 1000 ms, and ticks 960 to 1920 two of 250000, 500 ms. The length of 1500 ms
    // comes out only if both tempos are followed.
    MidiWriter w(480);
    w.track();
    w.tempo(0, 500000);
    w.tempo(960, 250000);
    w.note(0, 1920, 0, 60, 100);
    return w.finish();
}

std::vector<uint8_t> prompt_700ms() {
    // 128 is the midpoint of unsigned 8-bit sound, so this wave is silent and only its length
    // counts: 15435 samples, 700 ms.
    return make_wave(22050, 8, 1, std::vector<uint8_t>(22050 * 7 / 10, 128));
}

// The file-playing devices over a MIDI file, its RMI form and a wave.
struct FileDeviceFixture : test::PlayerFixture {
    void SetUp() override {
        files = {{"C:\\MUSIC\\SONG.MID", song()},
                 {"C:\\MUSIC\\SONG.RMI", wrap_rmid(song())},
                 {"C:\\MUSIC\\PROMPT.WAV", prompt_700ms()}};
        // The reader installed here looks a path up at the time of reading, so a test can still
        // add files afterwards.
        PlayerFixture::SetUp();
    }

    MciError command(MciDeviceId id, uint32_t command, uint32_t flags = 0, uint32_t from = 0,
                     uint32_t to = 0) {
        MciPlayParms p;  // the largest block of the ones these commands take
        p.dwCallback = window;
        p.dwFrom = from;
        p.dwTo = to;
        // A seek block has its own layout, so its target is written last, over whatever play field
        // shares that place.
        if (command == MCI_SEEK) reinterpret_cast<MciSeekParms*>(&p)->dwTo = to;
        return sys().mci().send_command(id, command, flags, &p);
    }
};

TEST_F(FileDeviceFixture, PlayPauseResumeSeekAndTheEndInVirtualTime) {
    struct Case {
        const char* type;
        const char* file;
        uint32_t length;
    };
    const Case cases[] = {{"sequencer", "C:\\MUSIC\\SONG.MID", 1500},
                          {"sequencer", "C:\\MUSIC\\SONG.RMI", 1500},
                          {"waveaudio", "C:\\MUSIC\\PROMPT.WAV", 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        notices.clear();
        // The clock runs on from case to case, so notice times are compared relative to this
        // start.
        const uint64_t start = m.clock().now();
        const uint32_t half = c.length / 2;
        std::vector<uint32_t> seen;  // length, then mode and position at each step
        MciError out_of_range = 0, closed = 0;
        run(
            [&] {
                MciDeviceId id = 0;
                ASSERT_EQ(open(c.type, c.file, &id), 0u);
                seen.push_back(status(id, MCI_STATUS_LENGTH));
                command(id, MCI_PLAY, MCI_NOTIFY);
                test::pump_for(half);
                seen.insert(seen.end(), {status(id, MCI_STATUS_MODE), status(id, MCI_STATUS_POSITION)});
                command(id, MCI_PAUSE);
                test::pump_for(1000);  // paused: the position stands still
                seen.insert(seen.end(), {status(id, MCI_STATUS_MODE), status(id, MCI_STATUS_POSITION)});
                command(id, MCI_RESUME, MCI_NOTIFY);
                // Only half of the file is left to play, so this wait passes the end and the
                // device is read after stopping by itself.
                test::pump_for(c.length);
                seen.insert(seen.end(), {status(id, MCI_STATUS_MODE), status(id, MCI_STATUS_POSITION)});
                command(id, MCI_SEEK, MCI_TO, 0, 100);
                seen.push_back(status(id, MCI_STATUS_POSITION));
                out_of_range = command(id, MCI_PLAY, MCI_FROM, c.length + 1);
                sys().mci().send_command(id, MCI_CLOSE, MCI_WAIT, nullptr);
                closed = command(id, MCI_STOP);
            },
            c.length + 3000);
        EXPECT_EQ(seen, (std::vector<uint32_t>{c.length, MCI_MODE_PLAY, half, MCI_MODE_PAUSE, half,
                                               MCI_MODE_STOP, c.length, 100}));
        EXPECT_EQ(out_of_range, MCIERR_OUTOFRANGE);
        EXPECT_EQ(closed, MCIERR_INVALID_DEVICE_ID);
        // The pause aborts the play's notice; the resumed play notifies at the file's own end.
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].flag, MCI_NOTIFY_ABORTED);
        EXPECT_EQ(notices[0].at - start, half);
        EXPECT_EQ(notices[1].flag, MCI_NOTIFY_SUCCESSFUL);
        // For the song, 750 ms played, 1000 paused and 750 played put the end at 2500: the pause
        // delays it by exactly its own length.
        EXPECT_EQ(notices[1].at - start, c.length + 1000);
    }
}

TEST(MidiRender, TheSameMusicSoundsTheSameAndNeedsItsFont) {
    if (!std::ifstream(kGeneralMidiFont)) GTEST_SKIP() << "no General MIDI sound font installed";
    const auto music = parse_midi(song());
    ASSERT_TRUE(music);
    const auto whole = render_midi(*music, 0, 1500, 22050);
    // The range sets the sample count, rounded down: 1500 ms give 33075 samples, and the 750 ms
    // below give 16537 from 16537.5.
    ASSERT_EQ(whole.size(), 1500u * 22050 / 1000);
    EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 1000);
    EXPECT_EQ(render_midi(*music, 0, 1500, 22050), whole);
    EXPECT_EQ(render_midi(*music, 750, 1500, 22050).size(), 750u * 22050 / 1000);
    EXPECT_TRUE(render_midi(*music, 0, 1500, 22050, "/nowhere/none.sf2").empty());
    EXPECT_TRUE(render_midi(*music, 900, 900, 22050).empty());
}

TEST_F(FileDeviceFixture, ARecordedPlaySoundsUntilItStops) {
    if (!std::ifstream(kGeneralMidiFont)) GTEST_SKIP() << "no General MIDI sound font installed";
    auto recorder = std::make_shared<SoundRecorder>();
    media.sound->record_into(recorder);
    run(
        [&] {
            MciDeviceId id = 0;
            open("sequencer", "C:\\MUSIC\\SONG.MID", &id);
            command(id, MCI_PLAY);
            test::pump_for(600);
            command(id, MCI_STOP);
        },
        2000);
    const auto wave = recorder->finish();
    // Both ranges keep 50 ms away from the stop at 600 ms. This check also guards the next one,
    // because loudest returns -1 for a recording it cannot parse, which would pass as silence.
    EXPECT_GT(test::loudest(wave, 50, 550), 1000);  // the note sounds while it plays
    EXPECT_LT(test::loudest(wave, 650, 1500), 50);  // and not after the stop
}

TEST_F(FileDeviceFixture, FilesThatCannotBePlayedDoNotOpen) {
    auto broken = song();
    broken.resize(30);
    files["C:\\MUSIC\\BROKEN.MID"] = broken;
    struct Case {
        const char* type;
        const char* file;
        MciError error;
    };
    // PROMPT.WAV and SONG.MID are good files given to the wrong device, so their refusal depends
    // on content. A null file makes open leave out MCI_OPEN_ELEMENT.
    const Case cases[] = {
        {"sequencer", "C:\\MUSIC\\NONE.MID", MCIERR_FILE_NOT_FOUND},
        {"sequencer", "C:\\MUSIC\\PROMPT.WAV", MCIERR_INVALID_FILE},
        {"sequencer", "C:\\MUSIC\\BROKEN.MID", MCIERR_INVALID_FILE},
        {"sequencer", nullptr, MCIERR_FILENAME_REQUIRED},
        {"waveaudio", "C:\\MUSIC\\SONG.MID", MCIERR_INVALID_FILE},
    };
    std::vector<MciError> errors;
    MciError smpte = 0;
    run(
        [&] {
            for (const Case& c : cases) {
                MciDeviceId id = 0;
                errors.push_back(open(c.type, c.file, &id));
            }
            MciDeviceId id = 0;
            open("sequencer", "C:\\MUSIC\\SONG.MID", &id);
            MciSetParms set;
            set.dwTimeFormat = 8;  // SMPTE 30: not a format of these devices
            smpte = sys().mci().send_command(id, MCI_SET, MCI_SET_TIME_FORMAT, &set);
        },
        100);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(errors[i], cases[i].error) << cases[i].file;
    EXPECT_EQ(smpte, MCIERR_BAD_TIME_FORMAT);
}

}  // namespace
}  // namespace orvix
