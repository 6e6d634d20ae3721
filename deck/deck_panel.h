// DeckPanel: the deck's panel, dialog 102 of the resource library, run modally as the program's only window.
// It owns everything the deck knows: the service link, the players, the play list and album, the counter.
//
// Start-up in a fixed order: settings, icon, registration with the service, the service's drives, the
// command line and its start plan, the start routine of the disc or file, the 400 ms timer. A start-up
// failure shows its message and ends the panel with 1. The work is split by topic:
//   deck_panel.cpp      start-up, window messages, the command line
//   start_routines.cpp  what a disc or a file starts with (players, album, play list)
//   transport.cpp       play, pause, stop, skipping, seeking, zoom, eject
//   entries.cpp         moving along the play list, the end of an entry, switching file players
//   poll.cpp            the 400 ms poll, digit entry, MCI errors, the no-media state, reports to the service
//   remote_events.cpp   the service's events as a table
//   shut_down.cpp       the orderly end (play on after exit, eject on close) and help
//   panel_hooks.cpp     the buttons' commands and where the engine shows its counter and kind
//   panel/              the painted panel: face, keys, state buttons, bars, counter, tooltips
//   playlist/           the play-list editor
// Rules it keeps:
// - Enter and Escape never end the panel; only a close request (the close box, a shut-down, the deck's own
//   commands) does;
// - shut_down runs exactly once, when the window goes or Windows ends, and writes the settings last;
// - every operation does nothing without a player, unless it says otherwise;
// - reports and announcements go to the service only while its current drive is still the deck's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appkit/dialog.h"
#include "deck/album.h"
#include "deck/panel/panel_face.h"
#include "deck/players/cd_audio_player.h"
#include "deck/players/sound_file_players.h"
#include "deck/players/track_steps.h"
#include "deck/players/video_players.h"
#include "deck/service_link.h"
#include "deck/settings.h"

namespace orvix::deck {

// Play states, numbered as the service's.
enum PlayState : uint16_t {
    kStateTrayOpen = 0,
    kStateInitial = 1,
    kStatePlaying = 5,
    kStatePaused = 6,
    kStateNotReady = 7,
    kStateStopped = 8,
};

class DeckPanel : public appkit::Dialog {
  public:
    DeckPanel();
    ~DeckPanel() override;

    // The transport, as the panel's buttons and the remote events call it.
    void play();
    void toggle_pause();
    void stop();
    void rewind_to_first();
    void skip_forward();
    void skip_backward();
    void previous_entry();
    void next_entry();
    void go_to_entry(int number);
    void eject();
    void seek_to_percent(int percent);
    void cycle_zoom();
    // Replaces or reopens the file player for a file of the play list; the new kind.
    int open_media_file(const std::string& path);
    void show_no_disc();
    void report_mci_error(MciError error);
    // Runs the start routine of the current kind again (after Eject or when no player exists).
    bool restart_media();
    // Digit entry: 0..9 adds a digit, -1 clears.
    void add_digit(int digit);
    void help();
    void help_at(uint32_t context);

    // The panel's own buttons (deck/panel/panel_start.cpp) and the play-list editor (deck/playlist/).
    PanelFace& face() { return face_; }
    void toggle_play_mode();
    void toggle_mute();
    void show_about();
    void minimize();
    void edit_play_list();

    StartMode start_mode() const { return start_mode_; }
    const std::string& current_drive() const { return current_drive_; }
    int media_kind() const { return media_kind_; }
    uint16_t play_state() const { return play_state_; }
    const Counter& counter() const { return counter_; }
    int entry_index() const { return entry_index_; }
    int entry_number() const { return entry_number_; }
    int entry_length() const { return entry_length_; }
    int zoom_level() const { return zoom_level_; }
    const PlayList& play_list() const { return play_list_; }
    const std::string& digit_buffer() const { return digit_buffer_; }
    const std::string& disc_key() const { return disc_key_; }
    bool has_player() const;

  protected:
    bool on_init_dialog() override;
    void on_ok() override {}
    void on_cancel() override {}
    bool on_command(int id, int code) override;
    void on_timer(uintptr_t id) override;
    void on_destroy() override;
    bool pre_translate_message(Msg& msg) override;

  private:
    // deck_panel.cpp
    bool start_playing();
    void close_panel();
    void enable(int id, bool on);
    bool is_enabled(int id) const;
    // Playing means the play state is 5 and Stop can be pressed.
    bool playing() const;
    void set_kind_indicator(int kind);
    void draw_counter();
    void repaint_panel();
    void clear_counter_time();
    void step_to_entry(uint16_t file_code, uint16_t track_code);

    // start_routines.cpp
    bool start_by_disc_type(int disc_type);
    bool start_cd_audio();
    bool start_video_disc();
    bool start_vmcd();
    bool open_command_line_file(const std::string& path);
    void read_media_identity();
    void adopt_playing_disc();
    void show_empty_list(bool eject_too);

    // entries.cpp
    void on_mci_notify(Wparam flag);
    int first_entry_number() const;
    int last_index() const;
    void release_file_player(int kind);

    // poll.cpp
    void poll();
    std::optional<uint32_t> device_mode();
    void poll_stopped_film();
    void report_play_state(uint16_t state);
    void announce(uint16_t code, uint16_t number);
    void say_voice(uint16_t event);
    Rect film_rect() const;

    // remote_events.cpp
    appkit::Reply on_remote_event(Wparam code, Lparam record);

    // deck/panel/panel_start.cpp: the painted panel's objects at start-up, their state once the disc is
    // known.
    void create_panel_face();
    void show_panel_state();
    bool plays_once() const;

    // shut_down.cpp
    void shut_down();
    void close_players();
    void open_tray();

    ServiceLink service_;
    DeckSettings settings_;
    PanelFace face_{*this, service_};

    // Mode.
    StartMode start_mode_ = StartMode::NoSwitch;
    std::string current_drive_;
    std::string command_line_;
    std::string single_file_;  // SingleFile: the path of the command line
    int media_kind_ = 0;
    uint16_t play_state_ = kStateInitial;
    bool paused_latch_ = false;
    int zoom_level_ = 0;
    int video_driver_ = 0;

    // Players; at most the ones of the current kind exist.
    std::unique_ptr<CdAudioPlayer> cd_;
    std::unique_ptr<WavePlayer> wave_;
    std::unique_ptr<MidiPlayer> midi_;
    std::unique_ptr<AviPlayer> avi_;
    std::unique_ptr<MpegPlayer> mpeg_;

    // Play list and album.
    PlayList play_list_;
    int entry_index_ = 0;
    int entry_number_ = 1;
    Titles titles_;
    std::vector<std::string> files_;
    int file_count_ = 0;
    std::string disc_key_;
    AlbumRecord album_;
    int entry_length_ = 0;

    // Counter and digit entry.
    Counter counter_;
    int saved_track_ = 0;
    std::string digit_buffer_;

    // Timers.
    uintptr_t main_timer_ = 0;
    uintptr_t digit_timer_ = 0;
    bool digit_timed_out_ = false;

    // Flags.
    bool eject_on_close_ = false;
    bool suppress_announce_ = false;
    bool notify_busy_ = false;
    bool shut_down_done_ = false;
};

}  // namespace orvix::deck
