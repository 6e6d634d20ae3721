// The panel's Edit play list button: the editor run modally on the disc's album, the album stored (a CD in
// "cdplayer.ini", a file-based disc in the registry), and the deck started again from the new order's first
// entry when the order changed, or left waiting when nothing is left to play.
#include "deck/cd_album.h"
#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "deck/media_kind.h"
#include "deck/playlist/play_list_dialog.h"
#include "deck/registry_album.h"

namespace orvix::deck {

void DeckPanel::edit_play_list() {
    if (!has_player()) restart_media();
    PlayListData data;
    data.artist = album_.artist.substr(0, kAlbumTextMax);
    data.title = album_.title.substr(0, kAlbumTextMax);
    data.drive = service_.service_drive();
    // A file of a multimedia disc is shown as that disc.
    data.kind = wave_ || avi_ || midi_ ? kKindVmcdDisc : media_kind_;
    data.play_list = &play_list_;
    data.titles = &titles_;
    data.files = &files_;
    const PlayList list_before = play_list_;
    PlayListDialog dialog(data, [this](int context) { help_at(static_cast<uint32_t>(context)); });
    if (dialog.do_modal(hwnd()) != IDOK) return;

    album_.artist = data.artist;
    album_.title = data.title;
    const std::string order_before = album_.order;
    bool changed = false;
    if (disc_key_.empty()) {
        // An album without its disc's key has nowhere to go (it would land on the deck's own key): only
        // what plays changes.
        changed = play_list_.empty() || play_list_ != list_before;
    } else {
        if (cd_)
            write_cd_player_ini(sys().ini(), disc_key_, album_, titles_, play_list_);
        else
            write_registry_album(sys().registry(), disc_key_, album_, titles_, play_list_);
        changed = restart_needed(order_before, album_.order, play_list_.empty());
    }
    if (!changed) return;

    if (play_list_.empty()) {
        // Nothing is left to play: stop where it stands and wait for a new list or the tray.
        if (avi_) {
            avi_->stop();
            avi_->close(&settings_.video_rect);
            avi_.reset();
        }
        if (cd_) cd_->stop();
        if (midi_) midi_->stop();
        if (wave_) wave_->stop();
        if (mpeg_) mpeg_->stop();
        report_play_state(kStateStopped);
        clear_counter_time();
        show_no_disc();
        enable(kEditListButton, true);
        enable(kEjectButton, true);
        draw_counter();
        return;
    }
    entry_index_ = 0;
    const PlayListEntry first = play_list_.front();
    if (is_file_kind(media_kind_) || media_kind_ == kKindVmcdDisc) {
        media_kind_ = open_media_file(first.text);
    } else if ((media_kind_ == kKindVideoCd || media_kind_ == kKindCdi) && mpeg_) {
        mpeg_->close(&settings_.video_rect);
        if (const MciError error = mpeg_->open(first.text, media_kind_, video_driver_, &entry_length_);
            error != 0)
            report_mci_error(error);
    }
    counter_.track = entry_number_ = first.number;
    clear_counter_time();
    play();
    for (int id : {kPreviousButton, kSkipBackButton, kSkipForwardButton, kNextButton, kEjectButton})
        enable(id, true);
    enable(kPlayButton, false);
    enable(kStopButton, true);
    enable(kPauseButton, true);
    draw_counter();
}

}  // namespace orvix::deck
