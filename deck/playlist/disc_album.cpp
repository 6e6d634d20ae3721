/*
 * Asks the CD device for two facts about the disc, closes the device, and uses the first of them,
 * the media identity, as the key for read_cd_player_ini. The album is put together in a local
 * object and moved to the caller as the last step, so no early return leaves a half-filled result
 * behind.
 */
#include "deck/playlist/disc_album.h"

#include <cstring>

#include "deck/cd_album.h"
#include "platform/core/system.h"
#include "platform/media/mci.h"

namespace orvix::deck {

namespace {

constexpr int kCdKinds[] = {2, 4, 11, 12, 13};
// A media identity is a decimal number of at most 32 bits; the buffer holds it with room to spare.
constexpr uint32_t kIdentityBuffer = 16;

}  // namespace

bool is_cd_kind(int kind) {
    for (int k : kCdKinds)
        if (k == kind) return true;
    return false;
}

bool load_cd_album(const std::string& drive, StartMode start_mode, DiscAlbum& out) {
    Mci& mci = sys().mci();
    MciOpenParms open;
    open.lpstrDeviceType = "cdaudio";
    open.lpstrElementName = drive.c_str();
    if (mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE | MCI_WAIT,
                         &open) != 0)
        return false;
    char identity[kIdentityBuffer] = {};
    MciInfoParms info;
    info.lpstrReturn = identity;
    info.dwRetSize = kIdentityBuffer;
    MciStatusParms tracks;
    tracks.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
    // If the identity query fails, the && skips the track query. The outcome is only noted here,
    // because the device opened above has to be closed on both paths before the function may
    // return.
    const bool known =
        mci.send_command(open.wDeviceID, MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT, &info) == 0 &&
        mci.send_command(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &tracks) == 0;
    MciGenericParms close;
    mci.send_command(open.wDeviceID, MCI_CLOSE, MCI_WAIT, &close);
    if (!known) return false;

    DiscAlbum album;
    // strnlen stops at the end of the buffer, so a reply that fills all 16 bytes without a
    // terminator is not read past its end.
    album.disc_key = std::string(identity, strnlen(identity, sizeof identity));
    album.album.num_tracks = static_cast<int32_t>(tracks.dwReturn);
    read_cd_player_ini(sys().ini(), album.disc_key, album.album, album.titles, album.play_list, start_mode);
    album.loaded = true;
    out = std::move(album);
    return true;
}

}  // namespace orvix::deck
