// The players of each disc kind: a new player's command, deleting and making default, and the lists read
// from and written back to the registry of a booted PC (the installation's players, then changed ones).
#include <gtest/gtest.h>

#include <string>

#include "detector/detector_state.h"
#include "detector/players.h"
#include "platform/storage/registry.h"
#include "tests/detector/detector_pc.h"

namespace orvix::detector {
namespace {

// The deck is recognised by its file name in whatever folder or case it was typed. It then gets
// "/play", the switch of its disc type ("/dat" for VideoCD, "/pre" for PregapCD) and the "%1" that
// takes the drive. Another program without "%1" is only lower-cased.
TEST(PlayerCommand, IsLowerCasedAndADeckWithoutDrivePlaceholderGetsItsTypesSwitch) {
    const struct {
        const char* typed;
        PlayerType type;
        const char* stored;
    } cases[] = {
        {"C:\\Suite\\MDECK.EXE", PlayerType::VideoCD, "c:\\suite\\mdeck.exe /play /dat %1"},
        {"C:\\ORVIX\\MDeck.exe", PlayerType::PregapCD, "c:\\orvix\\mdeck.exe /play /pre %1"},
        {"C:\\TOOLS\\PLAYER.EXE %1", PlayerType::AudioCD, "c:\\tools\\player.exe %1"},  // not the deck
        {"C:\\TOOLS\\PLAYER.EXE", PlayerType::AudioCD, "c:\\tools\\player.exe"},
        // A deck command that already says where the drive goes keeps its own switches.
        {"C:\\ORVIX\\MDECK.EXE /play /cda %1", PlayerType::AudioCD, "c:\\orvix\\mdeck.exe /play /cda %1"},
    };
    for (const auto& c : cases) EXPECT_EQ(complete_player_command(c.typed, c.type), c.stored) << c.typed;
}

// The first entry is the default and the one-letter names show which entries moved after a
// deletion. Tests call this again for a fresh list, since the functions under test change the list
// in place.
PlayerList three_players() {
    PlayerList list(3);
    list[0] = {0, true, PlayerType::AudioCD, "a %1", "A"};
    list[1] = {0, false, PlayerType::AudioCD, "b %1", "B"};
    list[2] = {0, false, PlayerType::AudioCD, "c %1", "C"};
    return list;
}

// Deleting entry 0 moves B to the front, and B takes over the default mark because the list must
// not be left without one. Deleting an entry that is not the default, as in the second half,
// leaves the mark on A.
TEST(PlayerList, DeletingTheDefaultMakesTheFirstRemainingOneTheDefault) {
    PlayerList list = three_players();
    EXPECT_EQ(delete_player(list, 0), DeleteResult::Deleted);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "B");
    EXPECT_TRUE(list[0].is_default);
    EXPECT_FALSE(list[1].is_default);

    list = three_players();
    EXPECT_EQ(delete_player(list, 1), DeleteResult::Deleted);
    EXPECT_EQ(list[0].name, "A");
    EXPECT_TRUE(list[0].is_default);
    EXPECT_EQ(list[1].name, "C");
    EXPECT_FALSE(list[1].is_default);
}

// A list of one refuses to lose its last player, and index 3 is just past the last valid index of
// three players, 2. Both refusals leave the list as it was.
TEST(PlayerList, TheOnlyPlayerAndAMissingOneAreNotDeleted) {
    PlayerList list = three_players();
    list.resize(1);
    EXPECT_EQ(delete_player(list, 0), DeleteResult::OnlyPlayer);
    EXPECT_EQ(list.size(), 1u);
    list = three_players();
    EXPECT_EQ(delete_player(list, 3), DeleteResult::NoSuchPlayer);
    EXPECT_EQ(list.size(), 3u);
}

// Setting the new mark also clears the old one on A. An index out of range returns false before
// any mark is touched, so C is still the default after the call with 5.
TEST(PlayerList, MakeDefaultLeavesExactlyOneDefault) {
    PlayerList list = three_players();
    EXPECT_TRUE(make_default(list, 2));
    EXPECT_FALSE(list[0].is_default);
    EXPECT_FALSE(list[1].is_default);
    EXPECT_TRUE(list[2].is_default);
    EXPECT_FALSE(make_default(list, 5));
    EXPECT_TRUE(list[2].is_default);
}

// The VideoCD key holds the default player in "Default" and the further ones in "Player0",
// "Player1" and so on. The tests below work on these subkeys.
const std::string kVideo = std::string(kDetectorKey) + "\\VideoCD";

// A failed assertion here leaves only this helper: the failure is recorded, but the calling test
// carries on.
void set_sz(HKEY root, const std::string& path, const char* name, const std::string& text) {
    ASSERT_EQ(write_registry_value(sys().registry(), root, path, name, REG_SZ, reg_sz_data(text)),
              ERROR_SUCCESS);
}
// The marker text keeps a value that does not exist apart from one that exists but is empty.
std::string get_sz(HKEY root, const std::string& path, const char* name) {
    auto value = read_registry_value(sys().registry(), root, path, name);
    return value ? reg_sz_text(value->data) : std::string("<missing>");
}
// Opening a key does not create it, so asking leaves the registry unchanged. An opened key is
// closed again at once.
bool key_exists(const std::string& path) {
    HKEY key = 0;
    if (sys().registry().open_key(HKEY_CURRENT_USER, path, KEY_READ, &key) != ERROR_SUCCESS) return false;
    sys().registry().close_key(key);
    return true;
}

TEST(PlayerRegistry, LoadsEveryTypeInOrderAndSkipsOnlyATypeThatIsNotSetUp) {
    DetectorPc pc;
    PlayerLists lists;
    // The registry is reached through sys(), so the work is done inside the PC's run, while
    // `lists` is filled by reference and examined afterwards.
    pc.run([&] {
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player0", "Name", "Zero");
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player0", "Path", "zero %1");
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player1", "Name", "One");
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player1", "Path", "one %1");
        // Player2 is missing its Path, so it and Player3 after it are not players.
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player2", "Name", "Two");
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player3", "Name", "Three");
        set_sz(HKEY_CURRENT_USER, kVideo + "\\Player3", "Path", "three %1");
        // A type whose Default went missing: the types after it still load.
        sys().registry().delete_key(HKEY_CURRENT_USER, std::string(kDetectorKey) + "\\MixedModeCD\\Default");
        lists = load_players();
    });
    const PlayerList& video = lists[static_cast<size_t>(PlayerType::VideoCD)];
    // The default comes first and the numbered players follow, so Player0 is at index 1 and
    // Player1 at index 2. Reading ends at the first incomplete number, which is why the complete
    // Player3 does not make a fourth.
    ASSERT_EQ(video.size(), 3u);
    EXPECT_TRUE(video[0].is_default);
    EXPECT_EQ(video[0].command, "C:\\ORVIX\\MDECK.EXE /play /dat %1");
    EXPECT_EQ(video[1].name, "Zero");
    EXPECT_EQ(video[2].command, "one %1");
    EXPECT_FALSE(video[1].is_default || video[2].is_default);
    // The type without a default keeps its place in `lists` with an empty list, so indexing by
    // PlayerType still finds the right list for the types after it.
    EXPECT_TRUE(lists[static_cast<size_t>(PlayerType::MixedModeCD)].empty());
    EXPECT_EQ(lists[static_cast<size_t>(PlayerType::PregapCD)].size(), 1u);
}

TEST(PlayerRegistry, ApplyRenumbersThePlayersDeletesLeftoversAndSetsTheShellCommand) {
    DetectorPc pc;
    pc.run([&] {
        // Two numbered players on top of the installed default give the list [default, P0, P1],
        // which the steps below change.
        for (int n = 0; n < 2; ++n) {
            set_sz(HKEY_CURRENT_USER, kVideo + "\\Player" + std::to_string(n), "Name",
                   "P" + std::to_string(n));
            set_sz(HKEY_CURRENT_USER, kVideo + "\\Player" + std::to_string(n), "Path", "p %1");
        }
        PlayerLists lists = load_players();
        PlayerList& video = lists[static_cast<size_t>(PlayerType::VideoCD)];
        ASSERT_EQ(video.size(), 3u);
        // P1 becomes the default, then the old default (now numbered) is deleted.
        ASSERT_TRUE(make_default(video, 2));
        // The mark is already on P1 when entry 0 goes, so the deletion does not choose a new
        // default. What remains is P0 at index 0 and P1, the default, at index 1.
        ASSERT_EQ(delete_player(video, 0), DeleteResult::Deleted);
        EXPECT_EQ(apply_players(lists), static_cast<WinError>(ERROR_SUCCESS));
        // The default goes to the "Default" key wherever it is in the list, and its command also
        // becomes the shell's play command for this disc type. The other player is numbered afresh
        // from 0.
        EXPECT_EQ(get_sz(HKEY_CURRENT_USER, kVideo + "\\Default", "Name"), "P1");
        EXPECT_EQ(get_sz(HKEY_CLASSES_ROOT, "VideoCD\\shell\\play\\command", ""), "p %1");
        EXPECT_EQ(get_sz(HKEY_CURRENT_USER, kVideo + "\\Player0", "Name"), "P0");
        // The Player1 key from the start of the test has to go. Left in place, the next load would
        // read it as one more player, as it is complete and follows directly on Player0.
        EXPECT_FALSE(key_exists(kVideo + "\\Player1"));
    });
}

TEST(PlayerRegistry, ApplyStopsAtAMissingShellCommandAndKeepsWhatWasWritten) {
    DetectorPc pc;
    pc.run([&] {
        PlayerLists lists = load_players();
        // front() needs at least one player in each list, which the installation provides for
        // every type. The new name makes it visible below which types were written.
        for (PlayerList& list : lists) list.front().name = "Changed";
        sys().registry().delete_key(HKEY_CLASSES_ROOT, "VMCD");
        // The types are written one after another, and the first error ends the work and is
        // returned. Nothing is rolled back: VideoCD comes before VMCD and keeps its new name,
        // while CDI comes after it and keeps the old one.
        EXPECT_EQ(apply_players(lists), static_cast<WinError>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(get_sz(HKEY_CURRENT_USER, kVideo + "\\Default", "Name"), "Changed");  // before VMCD
        EXPECT_EQ(get_sz(HKEY_CURRENT_USER, std::string(kDetectorKey) + "\\CDI\\Default", "Name"),
                  "oRVIX Multimedia Deck");  // after it: not written
        // The shell's key is not made again.
        HKEY key = 0;
        EXPECT_NE(sys().registry().open_key(HKEY_CLASSES_ROOT, "VMCD", KEY_READ, &key),
                  static_cast<WinError>(ERROR_SUCCESS));
    });
}

}  // namespace
}  // namespace orvix::detector
