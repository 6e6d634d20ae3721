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
#include "deck/service_link.h"
#include "deck/settings.h"

namespace orvix::deck {

class DeckPanel : public appkit::Dialog {
  public:
    DeckPanel();

    StartMode start_mode() const { return start_mode_; }
    const std::string& current_drive() const { return current_drive_; }
    int media_kind() const { return media_kind_; }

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

    ServiceLink service_;
    DeckSettings settings_;
    StartMode start_mode_ = StartMode::NoSwitch;
    std::string current_drive_;
    int media_kind_ = 0;
    uintptr_t main_timer_ = 0;
    bool eject_on_close_ = false;
    bool shut_down_done_ = false;
};

}  // namespace orvix::deck
