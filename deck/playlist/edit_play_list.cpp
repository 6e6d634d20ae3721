// The panel's Edit play list button: the editor run modally on the disc's album, then the album stored
// (CDs in "cdplayer.ini", file-based discs in the registry) and the counter moved to the new order's start.
#include "deck/cd_album.h"
#include "deck/deck_panel.h"
#include "deck/playlist/disc_album.h"
#include "deck/playlist/play_list_dialog.h"
#include "deck/registry_album.h"

namespace orvix::deck {

namespace {

constexpr int kEditPlayListButton = 1003;
constexpr int kEjectButton = 1011;
constexpr uint16_t kStateStopped = 8;
constexpr int kMultimediaCd = 5;

// The kind the editor shows: a file played from a multimedia disc shows the disc's kind.
int kind_shown(int media_kind) {
    constexpr int kFileKinds[] = {1, 3, 7, 10};
    for (int k : kFileKinds)
        if (k == media_kind) return kMultimediaCd;
    return media_kind;
}

}  // namespace

void DeckPanel::edit_play_list() {
    // Until the players read the album at start-up, the editor reads it itself the first time.
    if (!disc_album_.loaded && is_cd_kind(media_kind_))
        load_cd_album(current_drive_, start_mode_, disc_album_);
    DiscAlbum& a = disc_album_;
    PlayListData data;
    data.artist = a.album.artist.substr(0, kAlbumTextMax);
    data.title = a.album.title.substr(0, kAlbumTextMax);
    data.drive = service_.service_drive();
    data.kind = kind_shown(media_kind_);
    data.play_list = &a.play_list;
    data.titles = &a.titles;
    data.files = &a.files;
    PlayListDialog dialog(data, [this](int context) { show_help(context); });
    if (dialog.do_modal(hwnd()) != IDOK) return;

    a.album.artist = data.artist;
    a.album.title = data.title;
    // An album without its disc's key has nowhere to go: it would land on another disc's or the deck's key.
    if (a.disc_key.empty()) return;
    const std::string order_before = a.album.order;
    if (is_cd_kind(media_kind_))
        write_cd_player_ini(sys().ini(), a.disc_key, a.album, a.titles, a.play_list);
    else
        write_registry_album(sys().registry(), a.disc_key, a.album, a.titles, a.play_list);
    if (!restart_needed(order_before, a.album.order, a.play_list.empty())) return;

    CounterValue counter;
    if (a.play_list.empty()) {
        // Nothing is left to play: the no-media state, from which only a new list or the tray leads on.
        service_.report_play_state(kStateStopped);
        Windows& win = sys().windows();
        win.enable_window(item(kEditPlayListButton), true);
        win.enable_window(item(kEjectButton), true);
    } else {
        counter.track = a.play_list.front().number;
    }
    face_.set_counter(counter);
}

}  // namespace orvix::deck
