// CD albums in "cdplayer.ini": defaults, the stored order in each start mode, the writer's key order, and
// sections that would name tracks the disc does not have.
#include "deck/cd_album.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/deck/deck_storage.h"

namespace orvix::deck {
namespace {

using test::DeckStorageTest;

// Media identity 255: section [FF].
constexpr const char* kIdentity = "255";

// Gathers the three results that read_cd_player_ini fills through references, so one call can be
// checked as a whole.
struct Read {
    AlbumRecord album;
    Titles titles;
    PlayList play_list;
    // Keeps just the track numbers, which count from 1, for cases where the titles do not matter.
    std::vector<int32_t> numbers() const {
        std::vector<int32_t> n;
        for (const auto& e : play_list) n.push_back(e.number);
        return n;
    }
};

class CdAlbumTest : public DeckStorageTest {
  protected:
    // The disc's own track count is an input: it has to be in the album record before the call,
    // because the reader holds the stored section against it. NoSwitch is the default since it
    // plays the stored order.
    Read read(int32_t disc_tracks, StartMode mode = StartMode::NoSwitch) {
        Read r;
        r.album.num_tracks = disc_tracks;
        read_cd_player_ini(*ini_, kIdentity, r.album, r.titles, r.play_list, mode);
        return r;
    }
};

// The order key counts tracks from 0 and the play list counts them from 1. "4 0 2" therefore means
// tracks 5, 1 and 3, titled Four, Intro and Two.
constexpr const char* kSavedSection =
    "[FF]\r\nEntryType=1\r\nartist=The Band\r\ntitle=Live\r\nnumtracks=6\r\n"
    "0=Intro\r\n1=One\r\n2=Two\r\n3=Three\r\n4=Four\r\n5=Outro\r\norder=4 0 2\r\nnumplay=3\r\n";

TEST_F(CdAlbumTest, ADiscNeverSeenIsUnknownWithNumberedTracksInOrder) {
    // The file exists but holds only a different section, so the defaults come from a missing
    // section and not from a missing file.
    write_cdplayer_ini("[ABC]\r\nartist=Someone else\r\n");
    Read r = read(3);
    EXPECT_EQ(r.album.entry_type, 0);
    EXPECT_EQ(r.album.artist, "Unknown");
    EXPECT_EQ(r.album.title, "Unknown");
    EXPECT_EQ(r.album.num_tracks, 3);
    EXPECT_EQ(r.album.num_play, 3);
    EXPECT_EQ(r.titles, (Titles{"Track1", "Track2", "Track3"}));
    EXPECT_EQ(r.play_list, (PlayList{{1, "Track1"}, {2, "Track2"}, {3, "Track3"}}));
}

TEST_F(CdAlbumTest, StoredOrderIsPlayedExceptInSingleFileMode) {
    write_cdplayer_ini(kSavedSection);
    Read r = read(6);
    EXPECT_EQ(r.album.artist, "The Band");
    EXPECT_EQ(r.album.title, "Live");
    EXPECT_EQ(r.album.order, "4 0 2");
    EXPECT_EQ(r.album.num_play, 3);
    EXPECT_EQ(r.titles, (Titles{"Intro", "One", "Two", "Three", "Four", "Outro"}));
    EXPECT_EQ(r.play_list, (PlayList{{5, "Four"}, {1, "Intro"}, {3, "Two"}}));

    // Single-file mode passes over both the stored order and the stored count of 3: all six tracks
    // come back in disc order, and num_play becomes 6 to match. The titles are still the stored
    // ones.
    Read single = read(6, StartMode::SingleFile);
    EXPECT_EQ(single.numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(single.play_list[5].text, "Outro");
    EXPECT_EQ(single.album.num_play, 6);
}

TEST_F(CdAlbumTest, SavingWritesOrderAndCountAfterEveryTitleAndReadsBack) {
    write_cdplayer_ini(kSavedSection);
    Read r = read(6);
    PlayList edited{{3, "Two"}, {1, "Intro"}};
    // The writer also updates the album it is given. It derives order from the edited list by
    // taking 1 from each number, so tracks 3 and 1 become "2 0", and num_play becomes the length
    // of the list.
    write_cd_player_ini(*ini_, kIdentity, r.album, r.titles, edited);
    EXPECT_EQ(r.album.order, "2 0");
    EXPECT_EQ(r.album.num_play, 2);

    std::string text = cdplayer_ini();
    size_t last_title = text.find("5=Outro");
    // The line end belongs to the search text, so a longer order that merely starts with "2 0"
    // does not match.
    size_t order = text.find("order=2 0\r\n");
    size_t numplay = text.find("numplay=2");
    ASSERT_NE(last_title, std::string::npos) << text;
    ASSERT_NE(order, std::string::npos) << text;
    ASSERT_NE(numplay, std::string::npos) << text;
    EXPECT_LT(last_title, order);
    EXPECT_LT(order, numplay);
    EXPECT_EQ(text.find("order=", order + 1), std::string::npos) << "the old order was not removed";

    // Reading back adds the 1 again, which must give the edited list with both its numbers and its
    // titles.
    Read again = read(6);
    EXPECT_EQ(again.play_list, edited);
}

TEST_F(CdAlbumTest, ANewAlbumIsWrittenWithEveryKey) {
    AlbumRecord album;
    album.artist = "Two\r\nLines";  // a line break must not start an entry of its own
    album.title = "T";
    album.num_tracks = 2;
    // The section does not exist yet, so everything read back below was created by this one call.
    // The entry type of 1 sets the saved album apart from an unknown disc, which reads as 0.
    write_cd_player_ini(*ini_, kIdentity, album, {"A", "B"}, {{2, "B"}, {1, "A"}});
    Read r = read(2);
    EXPECT_EQ(r.album.entry_type, 1);
    // The carriage return and the line feed each turn into one blank, hence two blanks between the
    // words.
    EXPECT_EQ(r.album.artist, "Two  Lines");
    EXPECT_EQ(r.titles, (Titles{"A", "B"}));
    EXPECT_EQ(r.numbers(), (std::vector<int32_t>{2, 1}));
}

// An order value the disc lacks is replaced by its own position in the list, and the entry is
// dropped if that position is beyond the disc too. With two tracks, "9 9 9 0" gives track 1 for
// position 0, track 2 for position 1, nothing for position 2, and track 1 for the valid 0. Words
// and missing values read as 0, which is track 1.
TEST_F(CdAlbumTest, MalformedSectionsNeverYieldATrackTheDiscLacks) {
    struct Case {
        const char* name;
        const char* section;
        int32_t disc_tracks;
        std::vector<int32_t> expected;
    } cases[] = {
        {"order beyond the disc falls back to the position",
         "numtracks=3\r\nnumplay=3\r\norder=7 -1 1",
         3,
         {1, 2, 2}},
        {"stored track count above the disc's", "numtracks=10\r\nnumplay=2\r\norder=8 2", 3, {1, 3}},
        {"position beyond the disc is dropped", "numplay=4\r\norder=9 9 9 0", 2, {1, 2, 1}},
        {"words where numbers belong", "numtracks=3\r\nnumplay=2\r\norder=x y", 3, {1, 1}},
        {"words for the counts", "numtracks=many\r\nnumplay=three\r\norder=1 2", 3, {}},
        {"negative counts", "numtracks=-4\r\nnumplay=-2\r\norder=1", 3, {}},
        {"number too large for 32 bits", "numplay=2\r\norder=99999999999 4294967297", 2, {1, 2}},
        {"huge track count", "numtracks=4294967295\r\nnumplay=2\r\norder=1 0", 2, {2, 1}},
        {"double blanks read as 0", "numplay=3\r\norder=2  1", 3, {3, 1, 2}},
        {"order missing", "numplay=2", 4, {1, 1}},
        {"disc without tracks", "numplay=3\r\norder=0 1 2", 0, {}},
    };
    for (const auto& c : cases) {
        // The section is present in each case, so a count that reads as zero or negative gives an
        // empty play list, not the numbered tracks that an absent section gets.
        write_cdplayer_ini(std::string("[FF]\r\nEntryType=1\r\n") + c.section + "\r\n");
        Read r = read(c.disc_tracks);
        EXPECT_EQ(r.numbers(), c.expected) << c.name;
        // The stored track count may be as large as 4294967295, so the number of titles has to be
        // capped whatever the section says.
        EXPECT_LE(r.titles.size(), static_cast<size_t>(kMaxCdTracks)) << c.name;
        // num_play must describe the list actually built. In the case with a dropped position the
        // file says 4, but three entries remain.
        EXPECT_EQ(r.album.num_play, static_cast<int32_t>(r.play_list.size())) << c.name;
    }
}

TEST_F(CdAlbumTest, AHugeSectionIsBoundedAndStaysOnTheDisc) {
    // Fills 64 KB with "1 ", which makes 32768 entries that each mean track 2.
    std::string order;
    while (order.size() < 64 * 1024) order += "1 ";
    std::string section =
        "[FF]\r\nEntryType=1\r\nnumtracks=2\r\nnumplay=4000000000\r\norder=" + order + "\r\n";
    // These are 200 long titles for a disc of two tracks; only the first two may end up in the
    // result.
    for (int i = 0; i < 200; ++i) section += std::to_string(i) + "=" + std::string(300, 'x') + "\r\n";
    write_cdplayer_ini(section);
    Read r = read(2);
    // The stored count of 4000000000 does not fit a signed 32-bit number, yet the list has to stop
    // exactly at its cap. A missing order value would read as 0 and give track 1, so finding track
    // 2 throughout shows that the order text lasts up to the cap.
    ASSERT_EQ(r.play_list.size(), static_cast<size_t>(kMaxPlayListEntries));
    for (const auto& e : r.play_list) ASSERT_EQ(e.number, 2);
    EXPECT_EQ(r.titles.size(), 2u);
}

// The fuzz target reads albums from an IniDocument; it must answer exactly as the profile calls do.
TEST_F(CdAlbumTest, DocumentSectionsAnswerLikeTheProfileCalls) {
    // Blanks, signs, trailing and leading letters, an empty value, a number past 32 bits and
    // quotes are the places where two parsers would most easily differ. No result is spelled out
    // here: the two readers are only held against each other.
    const char* values[] = {"12", " 7 ", "-3", "+5", "4x", "x4", "", "4294967296", "\"9\""};
    std::string text = "[FF]\r\n";
    for (size_t i = 0; i < std::size(values); ++i) text += "k" + std::to_string(i) + "=" + values[i] + "\r\n";
    write_cdplayer_ini(text);
    IniSection file(*ini_, kCdPlayerIni, "FF");
    IniDocument doc = IniDocument::parse(text);
    // The section is written as [FF] and asked for as "ff", so the lookup in the document must
    // ignore case.
    DocumentSection memory(doc, "ff");
    for (size_t i = 0; i <= std::size(values); ++i) {  // one past the end: a missing key
        std::string key = "k" + std::to_string(i);
        EXPECT_EQ(memory.number(key, 77), file.number(key, 77)) << key;
        EXPECT_EQ(memory.text(key, "none"), file.text(key, "none")) << key;
    }
}

}  // namespace
}  // namespace orvix::deck
