// The players of each disc kind, as the settings sheet's players page edits them.
//
// Rules it keeps:
// - seven lists, one per PlayerType, in registry order: the "Default" player first, then Player0, Player1...;
//   a loaded list holds exactly one default record, and a list is never emptied by a deletion;
// - a type whose key or "Default" is missing stays empty and is skipped on apply, so it is never written;
// - apply rewrites the numbered keys from 0 without gaps and deletes the ones left over; the shell's play
//   command of the disc class follows the default. Nothing here is written before apply.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "detector/autoplay.h"
#include "platform/core/win32_codes.h"

namespace orvix::detector {

inline constexpr int kPlayerTypeCount = 7;

struct PlayerRecord {
    uintptr_t tree_item = 0;  // its line in the page's tree (0 before the tree is built)
    bool is_default = false;
    PlayerType type = PlayerType::AudioCD;
    std::string command;
    std::string name;
};
using PlayerList = std::vector<PlayerRecord>;
using PlayerLists = std::array<PlayerList, kPlayerTypeCount>;

// The registry key below Detector of a type ("AudioCD") and the deck's switch for it (" /play /cda %1").
const char* player_type_key(PlayerType type);
const char* deck_switch(PlayerType type);

// A new player's command as it is stored: lower case, and a deck command without a drive placeholder gets
// the type's switch.
std::string complete_player_command(std::string_view typed, PlayerType type);

// Why a deletion was refused.
enum class DeleteResult { Deleted, OnlyPlayer, NoSuchPlayer };
// Removes record `index`; when it was the default, the first remaining record becomes the default.
DeleteResult delete_player(PlayerList& list, size_t index);
// Record `index` becomes the only default; false when there is no such record.
bool make_default(PlayerList& list, size_t index);

// Reads every type's players from the registry.
PlayerLists load_players();
// Writes them back; stops at the first key that cannot be opened or value that cannot be written (what was
// written stays). ERROR_SUCCESS when everything was written.
WinError apply_players(const PlayerLists& lists);

}  // namespace orvix::detector
