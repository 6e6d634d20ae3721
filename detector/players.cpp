/*
 * Loads, edits and writes back the players of the seven disc kinds, kept as one list per kind and
 * indexed by the PlayerType value. load_players fills the lists from the Detector keys;
 * delete_player and make_default change only the list they are given and move the default mark
 * with it. apply_players hands each list to apply_type, which writes the shell command first, then
 * the Default key, then the numbered keys. The first error ends the run, so the types after it are
 * not written.
 */
#include "detector/players.h"

#include <cctype>
#include <optional>

#include "detector/detector_state.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

// key names both the type's subkey under Detector and its disc class under HKEY_CLASSES_ROOT, so
// changing an entry moves both. deck_switch starts with a space because it is appended straight to
// a command.
struct TypeRow {
    const char* key;
    const char* deck_switch;
};
// Indexed by PlayerType.
constexpr TypeRow kTypes[kPlayerTypeCount] = {
    {"AudioCD", " /play /cda %1"},  {"MixedModeCD", " /play /mix %1"}, {"VideoCD", " /play /dat %1"},
    {"VMCD", " /play /vmcd %1"},    {"CDI", " /play /cdi %1"},         {"CDExtra", " /play /cde %1"},
    {"PregapCD", " /play /pre %1"},
};

constexpr size_t kMaxText = 255;            // a 256-byte buffer's text
constexpr int kMaxNumberedPlayers = 10000;  // bounds the walk over Player<n> keys

std::string type_path(PlayerType type) {
    return std::string(kDetectorKey) + "\\" + player_type_key(type);
}

std::optional<std::string> read_text(Registry& reg, HKEY key, const char* name) {
    char buffer[kMaxText + 1] = {};
    // One byte less than the buffer is offered, so the zero-filled last byte ends the text even
    // when the stored data has no terminator.
    uint32_t type = 0, size = sizeof buffer - 1;
    if (reg.query_value(key, name, &type, buffer, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    return std::string(buffer);
}

// Name and Path of parent\sub; nothing when the key or either value is missing.
std::optional<PlayerRecord> read_record(Registry& reg, HKEY parent, const std::string& sub, PlayerType type) {
    HKEY key = 0;
    if (reg.open_key(parent, sub, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    RegKey closer(reg, key);
    auto name = read_text(reg, key, "Name");
    auto path = read_text(reg, key, "Path");
    if (!name || !path) return std::nullopt;
    // tree_item stays 0 and is_default false here; load_players marks the Default record itself,
    // and the page fills in the tree item.
    PlayerRecord record;
    record.type = type;
    record.name = std::move(*name);
    record.command = std::move(*path);
    return record;
}

WinError write_text(Registry& reg, HKEY key, std::string_view name, const std::string& text) {
    const auto data = reg_sz_data(text);
    return reg.set_value(key, name, REG_SZ, data.data(), static_cast<uint32_t>(data.size()));
}

WinError apply_type(Registry& reg, const PlayerList& list, PlayerType type) {
    const PlayerRecord* def = nullptr;
    for (const PlayerRecord& r : list)
        if (r.is_default) def = &r;
    // No default means the type is not set up. That counts as success, so apply_players goes on to
    // the next type.
    if (!def) return ERROR_SUCCESS;
    HKEY key = 0;
    // The disc class's play command exists from the installation; it is not made here.
    WinError err = reg.open_key(
        HKEY_CLASSES_ROOT, std::string(player_type_key(type)) + "\\shell\\play\\command", KEY_WRITE, &key);
    // Failing here leaves the type's own keys under Detector as they were, because the shell
    // command is written before them.
    if (err != ERROR_SUCCESS) return err;
    {
        RegKey closer(reg, key);
        if ((err = write_text(reg, key, "", def->command)) != ERROR_SUCCESS) return err;
    }
    HKEY type_key = 0;
    if ((err = reg.open_key(HKEY_CURRENT_USER, type_path(type), KEY_ALL_ACCESS, &type_key)) != ERROR_SUCCESS)
        return err;
    RegKey type_closer(reg, type_key);
    if ((err = reg.open_key(type_key, "Default", KEY_WRITE, &key)) != ERROR_SUCCESS) return err;
    {
        RegKey closer(reg, key);
        if ((err = write_text(reg, key, "Path", def->command)) != ERROR_SUCCESS) return err;
        if ((err = write_text(reg, key, "Name", def->name)) != ERROR_SUCCESS) return err;
    }
    // n counts only the players that are not the default, so the numbers have no gap where the
    // default stood: A, B (default), C gives Default = B, Player0 = A, Player1 = C.
    int n = 0;
    for (const PlayerRecord& r : list) {
        if (r.is_default) continue;
        if ((err = reg.create_key(type_key, "Player" + std::to_string(n), KEY_WRITE, &key, nullptr)) !=
            ERROR_SUCCESS)
            return err;
        RegKey closer(reg, key);
        if ((err = write_text(reg, key, "Name", r.name)) != ERROR_SUCCESS) return err;
        if ((err = write_text(reg, key, "Path", r.command)) != ERROR_SUCCESS) return err;
        ++n;
    }
    // Keys left over from a longer list go; the first missing number ends them.
    for (; n < kMaxNumberedPlayers; ++n)
        if (reg.delete_key(type_key, "Player" + std::to_string(n)) != ERROR_SUCCESS) break;
    return ERROR_SUCCESS;
}

}  // namespace

const char* player_type_key(PlayerType type) {
    return kTypes[static_cast<int>(type)].key;
}

const char* deck_switch(PlayerType type) {
    return kTypes[static_cast<int>(type)].deck_switch;
}

// Lower-casing comes first so that the search for the deck's file name matches any spelling:
// "C:\M\MDECK.EXE" typed for a CDI player becomes "c:\m\mdeck.exe /play /cdi %1".
std::string complete_player_command(std::string_view typed, PlayerType type) {
    std::string command(typed);
    for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A command that already says where the drive goes has its switches; adding them again would pass
    // the deck two discs.
    if (command.find("mdeck.exe") != std::string::npos && command.find('%') == std::string::npos)
        command += deck_switch(type);
    if (command.size() > kMaxText) command.resize(kMaxText);
    return command;
}

DeleteResult delete_player(PlayerList& list, size_t index) {
    if (index >= list.size()) return DeleteResult::NoSuchPlayer;
    if (list.size() == 1) return DeleteResult::OnlyPlayer;
    // Read before the erase, after which this index means the next record or none. The size check
    // above leaves at least one record, so front() below exists.
    const bool was_default = list[index].is_default;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (was_default) list.front().is_default = true;
    return DeleteResult::Deleted;
}

bool make_default(PlayerList& list, size_t index) {
    if (index >= list.size()) return false;
    // One pass both sets the new mark and clears the old one; the index was checked first, so a
    // refused call keeps the previous default.
    for (size_t i = 0; i < list.size(); ++i) list[i].is_default = i == index;
    return true;
}

PlayerLists load_players() {
    Registry& reg = sys().registry();
    PlayerLists lists;
    for (int t = 0; t < kPlayerTypeCount; ++t) {
        const auto type = static_cast<PlayerType>(t);
        HKEY key = 0;
        // A type that is not set up stays empty; the others still load.
        if (reg.open_key(HKEY_CURRENT_USER, type_path(type), KEY_READ, &key) != ERROR_SUCCESS) continue;
        RegKey closer(reg, key);
        auto def = read_record(reg, key, "Default", type);
        // Numbered players without a readable Default are not loaded either; the type's list stays
        // empty.
        if (!def) continue;
        def->is_default = true;
        PlayerList& list = lists[static_cast<size_t>(t)];
        list.push_back(std::move(*def));
        for (int n = 0; n < kMaxNumberedPlayers; ++n) {
            auto record = read_record(reg, key, "Player" + std::to_string(n), type);
            // The first number that cannot be read ends the list: with Player0, Player1 and
            // Player3 present, Player3 is not loaded.
            if (!record) break;
            list.push_back(std::move(*record));
        }
    }
    return lists;
}

WinError apply_players(const PlayerLists& lists) {
    Registry& reg = sys().registry();
    for (int t = 0; t < kPlayerTypeCount; ++t) {
        const WinError err = apply_type(reg, lists[static_cast<size_t>(t)], static_cast<PlayerType>(t));
        if (err != ERROR_SUCCESS) return err;
    }
    return ERROR_SUCCESS;
}

}  // namespace orvix::detector
