// The deck's album data: what a stored album becomes in the deck, and the limits that keep it sound.
//
// An album is kept per disc: an artist, a title, a title per track or file, and a play order. The play list
// is an ordered list of entries, each naming a track (CD kinds, 1-based) or a file (file-based discs,
// 1-based) that the disc has; the readers never produce an entry for anything else, whatever the store holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::deck {

// How the deck was started; the album readers treat a single file differently.
enum class StartMode { NoSwitch = 0, PlaySwitch = 1, SingleFile = 2 };

struct PlayListEntry {
    int32_t number = 0;  // 1-based track or file number
    std::string text;    // CD kinds: the track's title; file-based discs: the file's full path
    bool operator==(const PlayListEntry&) const = default;
};

using PlayList = std::vector<PlayListEntry>;
using Titles = std::vector<std::string>;

struct AlbumRecord {
    int32_t entry_type = 0;  // "EntryType" of a CD album; 0 when none was stored
    std::string artist;
    std::string title;
    int32_t num_tracks = 0;  // CD kinds: tracks on the disc on entry to the reader, as stored after it
    std::string order;       // the play order as written
    int32_t num_play = 0;    // CD kinds: entries in the order
};

// A CD has at most 99 tracks; a stored count above that is not this disc's.
inline constexpr int32_t kMaxCdTracks = 99;
// Longest play list a stored order may yield (the remote's digit entry reaches 999).
inline constexpr int32_t kMaxPlayListEntries = 999;

// The deck's registry key below HKEY_CURRENT_USER; albums of file-based discs are subkeys named by disc key.
inline constexpr const char* kDeckKey = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Mdeck";

}  // namespace orvix::deck
