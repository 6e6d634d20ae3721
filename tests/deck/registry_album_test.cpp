// Albums of file-based discs in the registry: the whole disc when none is stored, the stored order, exact
// round trips, and stored values that name files the disc does not have.
#include "deck/registry_album.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/disc_keys.h"
#include "tests/deck/deck_storage.h"

namespace orvix::deck {
namespace {

using test::DeckStorageTest;

// Stores albums in the registry, either value by value with store() or whole with
// write_registry_album, and reads them back against a list of the disc's files. The order is text
// such as "2 1 ", whose numbers count from 1 into that list, so the paths in the play list come
// from the files passed in and not from the registry. Both ways of storing and read() use the same
// key_, which is what lets a test see what it stored.
const std::vector<std::string> kFiles = {"E:\\MPEGAV\\AVSEQ01.DAT", "E:\\MPEGAV\\AVSEQ02.DAT"};

struct Read {
    AlbumRecord album;
    Titles titles;
    PlayList play_list;
};

class RegistryAlbumTest : public DeckStorageTest {
  protected:
    const std::string key_ = video_cd_key(0x1234);

    Read read(const std::vector<std::string>& files = kFiles) {
        Read r;
        read_registry_album(*registry_, key_, files, r.album, r.titles, r.play_list);
        return r;
    }
    // Writes the bytes of `text` with no zero after them, so the reader has to go by the stored
    // length. Storing any one value also makes the album's key exist, which by itself changes what
    // an absent order means.
    void store(std::string_view name, std::string_view text) {
        ASSERT_EQ(write_registry_value(*registry_, HKEY_CURRENT_USER, album_key_path(key_), name, REG_SZ,
                                       std::vector<uint8_t>(text.begin(), text.end())),
                  ERROR_SUCCESS);
    }
};

TEST_F(RegistryAlbumTest, ADiscWithoutAlbumPlaysEveryFileInScanOrder) {
    Read r = read();
    EXPECT_EQ(r.album.artist, "unknown");
    EXPECT_EQ(r.album.title, "unknown");
    EXPECT_EQ(r.titles, (Titles{"AVSEQ01.DAT", "AVSEQ02.DAT"}));
    EXPECT_EQ(r.play_list, (PlayList{{1, kFiles[0]}, {2, kFiles[1]}}));
}

TEST_F(RegistryAlbumTest, StoredOrderAndTitlesAreUsed) {
    // An empty artist counts as none and reads as "unknown".
    store("artist", "");
    store("title", "Holiday");
    // The value name is the file's number. Title 1 is not stored, so it falls back to the file
    // name.
    store("2", "Beach");
    store("order", "2 1 ");
    Read r = read();
    EXPECT_EQ(r.album.artist, "unknown");
    EXPECT_EQ(r.album.title, "Holiday");
    EXPECT_EQ(r.album.order, "2 1 ");
    EXPECT_EQ(r.titles, (Titles{"AVSEQ01.DAT", "Beach"}));
    EXPECT_EQ(r.play_list, (PlayList{{2, kFiles[1]}, {1, kFiles[0]}}));
}

TEST_F(RegistryAlbumTest, AStoredKeyWithoutOrderGivesAnEmptyPlayList) {
    store("artist", "Someone");
    Read r = read();
    EXPECT_EQ(r.album.artist, "Someone");
    EXPECT_EQ(r.titles.size(), 2u);
    // With no key at all every file is played; once the key exists, a missing order means an empty
    // list.
    EXPECT_TRUE(r.play_list.empty());
}

TEST_F(RegistryAlbumTest, WrittenAlbumRoundTripsWithoutTerminatingZeros) {
    AlbumRecord album;
    album.artist = "Ärger & Söhne";
    album.title = "A \"quoted\" = title";
    Titles titles{"first; part", std::string(255, 't')};
    ASSERT_TRUE(write_registry_album(*registry_, key_, album, titles, {{2, kFiles[1]}, {1, kFiles[0]}}));
    // The writer fills in `order` from the play list it is given.
    EXPECT_EQ(album.order, "2 1 ");

    auto stored = read_registry_value(*registry_, HKEY_CURRENT_USER, album_key_path(key_), "artist");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, REG_SZ);
    EXPECT_EQ(std::string(stored->data.begin(), stored->data.end()), album.artist);  // no zero after it

    Read r = read();
    EXPECT_EQ(r.album.artist, album.artist);
    EXPECT_EQ(r.album.title, album.title);
    EXPECT_EQ(r.titles, titles);
    EXPECT_EQ(r.play_list, (PlayList{{2, kFiles[1]}, {1, kFiles[0]}}));
}

TEST_F(RegistryAlbumTest, MalformedValuesNeverYieldAFileTheDiscLacks) {
    // With two files only 1 and 2 are valid, so "0 3 -1 2 " leaves 2. 4294967297 is 2^32 + 1: cut
    // to 32 bits it would turn into 1 and file 1 would be listed twice.
    struct Case {
        const char* name;
        const char* order;
        std::vector<int32_t> expected;
    } cases[] = {
        {"numbers without files", "0 3 -1 2 ", {2}},
        {"words", "two one 1 ", {1}},
        {"too large for 32 bits", "4294967297 99999999999 1", {1}},
        {"double blanks and no trailing blank", "2  1", {2, 1}},
        {"only blanks", "   ", {}},
    };
    for (const auto& c : cases) {
        store("order", c.order);
        Read r = read();
        std::vector<int32_t> numbers;
        for (const auto& e : r.play_list) {
            numbers.push_back(e.number);
            EXPECT_EQ(e.text, kFiles[static_cast<size_t>(e.number - 1)]) << c.name;
        }
        EXPECT_EQ(numbers, c.expected) << c.name;
    }
}

TEST_F(RegistryAlbumTest, ValuesOfTheWrongTypeOrLengthAreBounded) {
    ASSERT_EQ(write_registry_value(*registry_, HKEY_CURRENT_USER, album_key_path(key_), "artist", REG_DWORD,
                                   reg_dword_data(7)),
              ERROR_SUCCESS);
    store("1", std::string(300, 'L'));
    // 1000 "2 " pieces fill 2000 bytes; then "1 " up to well past the reader's limit.
    std::string order;
    for (int i = 0; i < 1000; ++i) order += "2 ";
    while (order.size() < 8000) order += "1 ";
    store("order", order);
    Read r = read();
    EXPECT_EQ(r.album.artist, "unknown");
    EXPECT_EQ(r.titles[0], std::string(kMaxTitleBytes - 1, 'L'));
    EXPECT_LT(r.album.order.size(), kMaxOrderBytes);
    // The cut text is 1997 pairs of digit and blank, 3994 characters, plus one last "1". That
    // digit counts because a blank followed it in the stored text, so the number was whole.
    EXPECT_EQ(r.play_list.size(), kMaxOrderBytes / 2);  // 3995 characters: 1998 whole numbers
    EXPECT_EQ(r.play_list.front().number, 2);
    EXPECT_EQ(r.play_list.back().number, 1);
}

TEST_F(RegistryAlbumTest, AnOrderCutMidNumberDropsThatNumber) {
    // "3 4 " then "12 " repeated puts the reader's limit between the 1 and the 2 of a 12; the stub "1" must
    // not play file 1.
    std::vector<std::string> files;
    // Twelve files make both 12 and 1 valid numbers, so a stub "1" would really put file 1 in the
    // list.
    for (int i = 1; i <= 12; ++i) files.push_back("E:\\F" + std::to_string(i));
    std::string order = "3 4 ";
    while (order.size() < kMaxOrderBytes + 10) order += "12 ";
    // Checks the setup itself. After the four leading characters the groups are three long, and
    // index 3995 gives (3995 - 4) mod 3 = 1, the 2 of a "12". With another limit this may fail,
    // and the leading text then needs a new length.
    ASSERT_EQ(order[kMaxOrderBytes - 1], '2');
    store("order", order);
    Read r = read(files);
    ASSERT_GT(r.play_list.size(), 2u);
    for (const auto& e : r.play_list) ASSERT_NE(e.number, 1);
    EXPECT_EQ(r.play_list.back().number, 12);
}

TEST_F(RegistryAlbumTest, TheWriterKeepsTheOrderWithinWhatTheReaderTakes) {
    std::vector<std::string> files;
    PlayList list;
    // Written in full, the numbers 1 to 2000 with their blanks would take 8893 bytes, far more
    // than the reader takes, so the writer has to shorten the order.
    for (int i = 1; i <= 2000; ++i) {
        files.push_back("E:\\F" + std::to_string(i));
        list.push_back({i, files.back()});
    }
    AlbumRecord album;
    ASSERT_TRUE(write_registry_album(*registry_, key_, album, {}, list));
    EXPECT_LT(album.order.size(), kMaxOrderBytes);
    Read r = read(files);
    ASSERT_FALSE(r.play_list.empty());
    // Equal texts mean that the reader had nothing left to cut.
    EXPECT_EQ(r.album.order, album.order);
    // What remains must be the beginning of the list, with no entry skipped or changed.
    PlayList prefix(list.begin(), list.begin() + static_cast<long>(r.play_list.size()));
    EXPECT_EQ(r.play_list, prefix);
}

TEST_F(RegistryAlbumTest, ADiscWithoutKeyHasNoAlbum) {
    AlbumRecord album;
    EXPECT_FALSE(write_registry_album(*registry_, "", album, {"x"}, {{1, "x"}}));
    HKEY key = 0;
    // The refused write must leave nothing behind, not even the deck's own key.
    ASSERT_EQ(registry_->open_key(HKEY_CURRENT_USER, kDeckKey, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    Read r;
    // Called directly because read() uses key_. Without a key the reader lists every file, as for
    // a disc with no album.
    read_registry_album(*registry_, "", kFiles, r.album, r.titles, r.play_list);
    EXPECT_EQ(r.play_list.size(), 2u);
}

}  // namespace
}  // namespace orvix::deck
