#include <gtest/gtest.h>

#include "platform/media/midi_file.h"

namespace orvix {
namespace {

// Two quarters at 120 a minute (1 s), then a tempo twice as fast for two more quarters (0.5 s), the notes on
// a second track: 1500 ms in all.
std::vector<uint8_t> two_tempo_song() {
    MidiWriter w(480);
    w.track();
    w.tempo(0, 500000);
    w.tempo(960, 250000);
    w.track();
    w.event(0, 0xC0, 5);
    w.note(0, 480, 0, 60, 100);
    w.note(960, 960, 0, 64, 90);
    return w.finish();
}

TEST(MidiFile, TimesComeFromTheTempoMapOfAllTracks) {
    const auto song = parse_midi(two_tempo_song());
    ASSERT_TRUE(song) << song.error();
    EXPECT_EQ(song->format, 1);
    EXPECT_EQ(song->tracks, 2);
    EXPECT_EQ(song->length_ms(), 1500u);
    EXPECT_FALSE(song->rmid);
    // Program change, then the notes on and off at their times through the tempo change.
    std::vector<std::pair<uint64_t, uint8_t>> seen;
    for (const MidiEvent& e : song->events) seen.emplace_back(e.at_us, e.status);
    const std::vector<std::pair<uint64_t, uint8_t>> expected{
        {0, 0xC0}, {0, 0x90}, {500000, 0x80}, {1000000, 0x90}, {1500000, 0x80}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(song->events[0].data1, 5);
    EXPECT_EQ(song->events[3].data1, 64);
    EXPECT_EQ(song->events[3].data2, 90);
}

TEST(MidiFile, TheRiffWrapperHoldsTheSameMusic) {
    const auto song = parse_midi(wrap_rmid(two_tempo_song()));
    ASSERT_TRUE(song) << song.error();
    EXPECT_TRUE(song->rmid);
    EXPECT_EQ(song->length_ms(), 1500u);
    EXPECT_EQ(song->events.size(), 5u);
}

// A file put together by hand: header, then track bodies.
std::vector<uint8_t> smf(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks,
                         int declared_tracks = -1) {
    const auto n = static_cast<uint16_t>(declared_tracks < 0 ? tracks.size() : declared_tracks);
    std::vector<uint8_t> out{'M',
                             'T',
                             'h',
                             'd',
                             0,
                             0,
                             0,
                             6,
                             0,
                             static_cast<uint8_t>(format),
                             static_cast<uint8_t>(n >> 8),
                             static_cast<uint8_t>(n),
                             static_cast<uint8_t>(division >> 8),
                             static_cast<uint8_t>(division)};
    for (const auto& body : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(body.size() >> 8),
                               static_cast<uint8_t>(body.size())});
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

TEST(MidiFile, RunningStatusSmpteAndFormatTwo) {
    // Running status: one note-on status byte for three notes; an unknown chunk between is skipped.
    auto running = smf(0, 96, {{0x00, 0x90, 60, 100, 0x60, 62, 100, 0x60, 64, 100, 0x00, 0xFF, 0x2F, 0x00}});
    running.insert(running.begin() + 14, {'X', 'T', 'R', 'A', 0, 0, 0, 2, 1, 2});
    auto song = parse_midi(running);
    ASSERT_TRUE(song) << song.error();
    ASSERT_EQ(song->events.size(), 3u);
    EXPECT_EQ(song->events[2].data1, 64);
    EXPECT_EQ(song->length_ms(), 1000u);  // 192 ticks at 96 a quarter and 120 a minute

    // 25 frames a second of 40 ticks: 1000 ticks a second, so 2500 ticks are 2.5 s whatever the tempo.
    const uint16_t smpte = static_cast<uint16_t>((0x100 - 25) << 8 | 40);
    song = parse_midi(smf(0, smpte, {{0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x93, 0x44, 0xFF, 0x2F, 0x00}}));
    ASSERT_TRUE(song) << song.error();
    EXPECT_EQ(song->length_ms(), 2500u);

    // Format 2: the tracks play one after another, each with its own tempo.
    song = parse_midi(
        smf(2, 96,
            {{0x00, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x60, 0xFF, 0x2F, 0x00},  // 96 ticks at 1 s each
             {0x60, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}}));                 // 96 ticks at 0.5 s
    ASSERT_TRUE(song) << song.error();
    EXPECT_EQ(song->length_ms(), 1500u);
    ASSERT_EQ(song->events.size(), 1u);
    EXPECT_EQ(song->events[0].at_us, 1500000u);
}

TEST(MidiFile, BrokenFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> end{0x00, 0xFF, 0x2F, 0x00};
    struct Case {
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto cut = smf(1, 96, {end});
    cut.resize(cut.size() - 2);
    std::vector<uint8_t> riff_without_data{'R', 'I', 'F', 'F', 12,  0,   0, 0, 'R', 'M',
                                           'I', 'D', 'L', 'I', 'S', 'T', 0, 0, 0,   0};
    const Case cases[] = {
        {{}, "not a MIDI file"},
        {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "a RIFF file that is not RMID"},
        {riff_without_data, "an RMID file without music"},
        {smf(3, 96, {end}), "MIDI format 3 is unknown"},
        {smf(0, 96, {}), "a MIDI file without tracks"},
        {smf(0, 0, {end}), "a MIDI file without a time base"},
        {cut, "track 1 runs past the end of the file"},
        {smf(1, 96, {end}, 2), "only 1 of 2 tracks are in the file"},
        {smf(0, 96, {{0x00, 60, 100}}), "track 1 has data without a status"},
        {smf(0, 96, {{0x80, 0x80, 0x80, 0x80, 0x00}}), "track 1 has a broken delta time"},
        {smf(0, 96, {{0x00, 0xFF, 0x01, 0x20, 'a'}}), "track 1 has a meta event running past its end"},
        {smf(0, 96, {{0x00, 0xF0, 0x10, 0x7E}}), "track 1 has a system-exclusive message past its end"},
        {smf(0, 96, {{0x00, 0xF4}}), "track 1 has a status byte a file cannot hold"},
        {smf(0, 96, {{0x00, 0x90, 60, 0x90}}), "track 1 has a status byte where data belongs"},
        {smf(0, 96, {{0x00, 0x90, 60}}), "track 1 ends inside an event"},
        {smf(0, 96, {{0x00, 0xFF, 0x51, 3, 0, 0, 0}}), "track 1 sets a tempo of zero"},
    };
    for (const auto& c : cases) {
        const auto r = parse_midi(c.bytes);
        ASSERT_FALSE(r) << c.reason;
        EXPECT_EQ(r.error(), c.reason);
    }
}

}  // namespace
}  // namespace orvix
