// CD albums in "cdplayer.ini", shared with the system's own CD player: one section per disc (named by
// cd_section_name), holding "EntryType", "artist", "title", "numtracks", a title per track under keys "0",
// "1", … and the play order as 0-based track indexes in "order" with their count in "numplay".
//
// Rules it keeps:
// - missing entries read as their defaults ("Unknown", "Track<n>", the disc's track count);
// - the play list names only tracks the disc has, whatever the section holds: an order index outside the
//   disc falls back to the entry's position, and a position outside the disc is dropped; counts are bounded
//   (kMaxCdTracks titles, kMaxPlayListEntries entries);
// - in single-file mode and for albums never saved ("EntryType" 0) the play list is every track in order;
// - the writer deletes "numplay" and "order" first so that they follow the track titles.
#pragma once

#include <string_view>

#include "deck/album.h"
#include "deck/profile_section.h"
#include "platform/storage/ini_file.h"

namespace orvix::deck {

inline constexpr const char* kCdPlayerIni = "cdplayer.ini";

// Fills album, titles and play_list (both appended to) from the section. album.num_tracks holds the disc's
// track count on entry.
void read_cd_album(const ProfileSection& section, AlbumRecord& album, Titles& titles, PlayList& play_list,
                   StartMode start_mode);
// Writes the album and the play list's order; failures are ignored, as a lost album is not worth a message.
void write_cd_album(ProfileSection& section, AlbumRecord& album, const Titles& titles,
                    const PlayList& play_list);

// The same on "cdplayer.ini" in the Windows folder, for the CD whose media identity is disc_key.
void read_cd_player_ini(IniFiles& ini, std::string_view disc_key, AlbumRecord& album, Titles& titles,
                        PlayList& play_list, StartMode start_mode);
void write_cd_player_ini(IniFiles& ini, std::string_view disc_key, AlbumRecord& album, const Titles& titles,
                         const PlayList& play_list);

}  // namespace orvix::deck
