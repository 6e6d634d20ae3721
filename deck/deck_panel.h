// DeckPanel: the deck's panel, dialog 102 of the resource library, run modally as the program's only window.
//
// Start-up in a fixed order: settings, icon, registration with the service, the service's drives, the
// command line and its start plan, the disc type, the 400 ms timer. A start-up failure shows its message
// and ends the panel with 1. Rules it keeps:
// - Enter and Escape never end the panel; only a close request (the close box, a shut-down, the deck's own
//   commands) does;
// - shut_down runs exactly once, when the window goes or Windows ends, and writes the settings last;
// - remote events the deck does not act on yet are passed back to the service (answer 2).
#pragma once

#include <cstdint>
#include <string>

#include "appkit/dialog.h"
#include "deck/album.h"
#include "deck/panel/panel_face.h"
#include "deck/playlist/disc_album.h"
#include "deck/service_link.h"
#include "deck/settings.h"

namespace orvix::deck {

class DeckPanel : public appkit::Dialog {
  public:
    DeckPanel();

    StartMode start_mode() const { return start_mode_; }
    const std::string& current_drive() const { return current_drive_; }
    int media_kind() const { return media_kind_; }

    // The painted panel and what its own buttons do (deck/panel/).
    PanelFace& face() { return face_; }
    void toggle_play_mode();
    void show_help(int context);
    void show_about();
    // The play-list editor (deck/playlist/).
    void edit_play_list();

  protected:
    bool on_init_dialog() override;
    void on_ok() override {}
    void on_cancel() override {}
    void on_timer(uintptr_t id) override;
    void on_destroy() override;
    bool pre_translate_message(Msg& msg) override;

  private:
    // The start-up steps after registration; false when the panel was ended.
    bool start_playing();
    void show_message(int id, uint32_t style);
    void shut_down();
    appkit::Reply on_remote_event(Wparam code, Lparam record);
    // deck/panel/panel_start.cpp: the panel's objects at start-up, their state once the disc is known.
    void create_panel_face();
    void show_panel_state();
    bool plays_once() const;
    // deck/panel/panel_commands.cpp: the buttons' commands; false for an id that is not a panel button.
    bool run_panel_command(int id);

    ServiceLink service_;
    DeckSettings settings_;
    StartMode start_mode_ = StartMode::NoSwitch;
    std::string current_drive_;
    int media_kind_ = 0;
    uintptr_t main_timer_ = 0;
    bool eject_on_close_ = false;
    bool shut_down_done_ = false;
    bool media_ready_ = false;  // start-up found something to play
    PanelFace face_{*this, service_};
    DiscAlbum disc_album_;
};

}  // namespace orvix::deck
