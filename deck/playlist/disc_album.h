// The album of the disc the deck plays, as the play-list editor edits it: the disc's key, the stored album,
// every title, the play list and (file-based discs) the files' paths.
//
// Rules it keeps: the CD kinds read their album from "cdplayer.ini" by the disc's media identity; the
// device is opened shareable and closed again at once, so a player that holds the drive is not disturbed.
#pragma once

#include <string>
#include <vector>

#include "deck/album.h"

namespace orvix::deck {

struct DiscAlbum {
    bool loaded = false;
    std::string disc_key;
    AlbumRecord album;
    Titles titles;
    PlayList play_list;
    std::vector<std::string> files;
};

// Whether the media kind is one of the CD kinds (audio, mixed-mode, CD Extra, pre-gap, CD Plus).
bool is_cd_kind(int kind);

// Reads the album of the CD in `drive` ("E:"): its media identity and track count from the CD device, then
// "cdplayer.ini". False (and `out` untouched) when the device cannot tell.
bool load_cd_album(const std::string& drive, StartMode start_mode, DiscAlbum& out);

}  // namespace orvix::deck
