/*
 * Pins down the table that maps a voice index to a spoken name and a wave file, and the two
 * functions that choose an index from an event code or a disc type. Listed rows fix positions
 * across the table, the number test ties spoken numbers to index sums, and the uniqueness test
 * reads the table as a whole. The last two tests run through all 65536 values of a 16-bit code, so
 * a mapping added by accident fails as surely as a changed one. Indices start at zero and are
 * written as plain numbers, so inserting an entry shifts the expected rows after it.
 */
#include "service/voice_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace orvix::rclk {
namespace {

// Works on a copy because the table hands out string views. The cast to unsigned char is needed
// where char is signed: toupper is undefined for negative values other than EOF.
std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(VoiceTable, SpotChecksAcrossEverySection) {
    struct Row {
        int index;
        std::string_view name;
        std::string_view file;
    };
    // Names are compared byte for byte, spaces and case included: "OrvixWeb" at 136 has a file of
    // its own, while "Orvix Web" at 137 has the silent placeholder.
    const Row rows[] = {
        {0, "One", "01.wav"},
        {8, "Nine", "09.wav"},
        {9, "Ten", "10.wav"},
        {18, "Nineteen", "19.wav"},
        {19, "Twenty", "20.wav"},
        {20, "TwentyOne", "21.wav"},
        {29, "Thirty", "30.wav"},
        {39, "Fourty", "40.wav"},
        {44, "FourtyFive", "45.wav"},
        {76, "SeventySeven", "77.wav"},
        {89, "Ninety", "90.wav"},
        {98, "NinetyNine", "99.wav"},
        {99, "OneHundred", "onehun.wav"},
        {101, "ThreeHundred", "threehun.wav"},
        {107, "NineHundred", "ninehun.wav"},
        {108, "OneHundredAnd...", "100.wav"},
        {109, "TwoHundredAnd...", "200.wav"},
        {116, "NineHundredAnd...", "900.wav"},
        {117, "MouseModeOn", "mouseon.wav"},
        {123, "Mute", "mute.wav"},
        {124, "ContinousModeOn", "$$$none.wav"},
        {129, "GoodBye", "goodbye.wav"},
        {130, "Voice cant recognize CD", "$$$none.wav"},
        {135, "Launching Orvix Web", "orvixweb.wav"},
        {136, "OrvixWeb", "orvix_we.wav"},
        {137, "Orvix Web", "$$$none.wav"},
        {146, "RightClick", "rightclk.wav"},
        {147, "Midifile", "midifile.wav"},
        {151, "Media is CDInteractive", "m_cdint.wav"},
        {152, "Media is Vantorel MultimediaCD", "m_vmcdlg.wav"},
        {159, "Media is AudioCD", "m_audcd.wav"},
        {161, "File", "file.wav"},
        {162, "Track...", "track.wav"},
        {163, "Playing Media File", "$$$none.wav"},
        {170, "NextTrack", "nextrack.wav"},
        {175, "Previous File", "prefile.wav"},
    };
    // The expectations let the loop go on after a mismatch, so the trace puts the row's index into
    // each failure message.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(voice_entry(row.index).name, row.name);
        EXPECT_EQ(voice_entry(row.index).file, row.file);
    }
    ASSERT_EQ(voice_table().size(), static_cast<size_t>(kVoiceCount));
    // Comparing addresses shows that voice_entry refers to the table's own entry and not to a
    // copy.
    EXPECT_EQ(&voice_table()[44], &voice_entry(44));
}

// Every number 1..999 must be speakable by the index arithmetic the service uses.
TEST(VoiceTable, NumberArithmeticReachesTheRightWords) {
    // For h = 3 the unit is "Three", so index 101 must be "ThreeHundred" and index 110
    // "ThreeHundredAnd..." with the file 300.wav. The second form is the one that another number
    // follows.
    for (int h = 1; h <= 9; ++h) {
        const std::string unit(voice_entry(kVoiceOne + h - 1).name);
        EXPECT_EQ(voice_entry(98 + h).name, unit + "Hundred");
        EXPECT_EQ(voice_entry(107 + h).name, unit + "HundredAnd...");
        EXPECT_EQ(voice_entry(107 + h).file, std::to_string(h) + "00.wav");
    }
    // For n = 45 the tens word is at 45 / 10 * 10 - 1 = 39 and the unit at 45 % 10 - 1 = 4;
    // joined, they must give the name at 44. Numbers up to 20 are left out because they are not
    // built from two words.
    for (int n = 21; n <= 99; ++n) {
        // A round ten has no unit word: n = 30 would ask for index -1.
        if (n % 10 == 0) continue;
        SCOPED_TRACE(n);
        const std::string tens(voice_entry(n / 10 * 10 - 1).name);
        const std::string unit(voice_entry(n % 10 - 1).name);
        EXPECT_EQ(voice_entry(n - 1).name, tens + unit);
        EXPECT_EQ(voice_entry(n - 1).file, std::to_string(n) + ".wav");
    }
}

// Registry value names match without regard to case, so two voices differing only in case would share a path;
// default files likewise, apart from the silent placeholder.
TEST(VoiceTable, NamesAndShippedFilesAreUniqueWithoutRegardToCase) {
    std::set<std::string> names, files;
    int silent = 0;
    for (const VoiceEntry& e : voice_table()) {
        EXPECT_FALSE(e.name.empty());
        EXPECT_TRUE(names.insert(folded(e.name)).second) << e.name;
        // Stops the test here on a short name, since size() - 4 would wrap below four characters
        // and make substr throw. Five leaves at least one character before ".wav".
        ASSERT_GE(e.file.size(), 5u) << e.name;
        EXPECT_EQ(e.file.substr(e.file.size() - 4), ".wav") << e.name;
        // Several voices share the placeholder, so it is counted and kept out of the set, where
        // its second use would look like a duplicate.
        if (e.file == kNoVoiceFile) {
            ++silent;
            continue;
        }
        EXPECT_TRUE(files.insert(folded(e.file)).second) << e.file;
    }
    EXPECT_EQ(silent, 8);
    // One distinct file for each voice that is not silent; adding a silent voice means changing
    // the 8 in both checks.
    EXPECT_EQ(files.size(), static_cast<size_t>(kVoiceCount - 8));
}

TEST(VoiceTable, EventToVoiceRowByRow) {
    struct Row {
        uint16_t event;
        int voice;
    };
    // Some events share a voice, such as 1029 and 1082 with 164. The flag must make no difference
    // to the events listed here.
    const Row rows[] = {
        {1024, 134}, {1026, 135}, {1029, 164}, {1082, 164}, {1030, 165}, {1080, 165}, {1032, 168},
        {1073, 168}, {1033, 167}, {1074, 167}, {1034, 169}, {1075, 169}, {1035, 170}, {1076, 170},
        {1052, 143}, {1053, 172}, {1054, 142}, {1057, 144}, {1058, 138}, {1059, 139}, {1081, 166},
        {1083, 126}, {1084, 127}, {1094, 148}, {1095, 147}, {1097, 149}, {1099, 136}, {1100, 160},
        {1101, 150}, {1102, 175}, {1103, 174},
    };
    // Starts with 1027, the one event whose voice depends on the flag; it is checked apart from
    // the rows and must be skipped in the sweep below.
    std::set<uint16_t> with_voice{1027};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        EXPECT_EQ(voice_for_event(row.event, false), row.voice);
        EXPECT_EQ(voice_for_event(row.event, true), row.voice);
        with_voice.insert(row.event);
    }
    EXPECT_EQ(voice_for_event(1027, true), 123);
    EXPECT_EQ(voice_for_event(1027, false), 166);
    EXPECT_EQ(voice_entry(voice_for_event(1027, true)).name, "Mute");
    EXPECT_EQ(voice_entry(voice_for_event(1027, false)).name, "Resume");

    // Everything else is silent: Play, Eject, the digits, Enter, NoEvent, AnnounceMedia, 1096, 1098 ...
    for (uint32_t event = 0; event <= 0xFFFF; ++event) {
        // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the
        // loop would not end.
        if (with_voice.count(static_cast<uint16_t>(event))) continue;
        EXPECT_EQ(voice_for_event(static_cast<uint16_t>(event), false), -1) << event;
        EXPECT_EQ(voice_for_event(static_cast<uint16_t>(event), true), -1) << event;
    }
}

TEST(VoiceTable, DiscTypeAnnouncementRowByRow) {
    struct Row {
        uint16_t disc_type;
        int voice;
        std::string_view name;
    };
    const Row rows[] = {
        {0, 153, "Media is ProgramCD"},
        {1, 155, "Media is PhotoCD"},
        {4, 159, "Media is AudioCD"},
        {5, 157, "Media is MixedModeCD"},
        {6, 154, "Media is CDExtra"},
        {7, 158, "Media is PregapCD"},
        {8, 151, "Media is CDInteractive"},
        {9, 156, "Media is VideoCD"},
        {12, 152, "Media is Vantorel MultimediaCD"},
    };
    // Type 15 is neither a row nor part of the fallback: it alone must give -1, so it is kept out
    // of the sweep.
    std::set<uint16_t> listed{15};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.disc_type);
        EXPECT_EQ(voice_for_disc_type(row.disc_type), row.voice);
        EXPECT_EQ(voice_entry(row.voice).name, row.name);
        listed.insert(row.disc_type);
    }
    EXPECT_EQ(voice_for_disc_type(15), -1);
    for (uint32_t type = 0; type <= 0xFFFF; ++type) {
        if (listed.count(static_cast<uint16_t>(type))) continue;
        // A type without a row still speaks: it falls back to 130, "Voice cant recognize CD".
        EXPECT_EQ(voice_for_disc_type(static_cast<uint16_t>(type)), 130) << type;
    }
}

}  // namespace
}  // namespace orvix::rclk
