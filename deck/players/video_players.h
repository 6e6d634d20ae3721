// The film players: the AVI player ("avivideo") and the MPEG player for Video CDs and CD-i discs, each with
// the device's own video window, and the choice of the MPEG device from "system.ini".
//
// Rules it keeps:
// - the video window's place is the deck's `videoRect`: a play puts the window there unless told to keep
//   it, and a close hands the window's place back so the next film (and the next run) opens where the last
//   one was;
// - placing a window never changes whether it is shown: only a play shows it;
// - an open failure beeps, shows the player's message (7, or 29 for every MPEG device) and answers non-zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "deck/players/mci_channel.h"
#include "platform/core/types.h"
#include "platform/media/video.h"

namespace orvix::deck {

// videoDriver: 0 none named, 1 a software decoder named, 2 another decoder named, 3 the ActiveMovie device.
int choose_video_driver(int kind);
// The MPEG device's type name for a video kind and videoDriver.
std::string mpeg_device_name(int kind, int video_driver);
// Places a video window at zoom `level` (1..3) of the desktop, restoring it first when minimised or
// maximised; answers the rectangle.
Rect zoom_window(Hwnd window, int level);

class FilmPlayer {
  public:
    virtual ~FilmPlayer() = default;
    MciError pause() { return device_.pause(); }
    MciError stop() { return device_.stop(false); }
    MciError seek_to_start() { return device_.seek_to_start(); }
    // Realises the film's palette as a foreground window's (the panel was asked to realise its own).
    MciError realize_palette() {
        MciGenericParms p;
        return device_.send(MCI_REALIZE, MCI_DGV_REALIZE_NORM, &p);
    }
    std::optional<uint32_t> mode();
    std::optional<uint32_t> position_ms();
    Rect zoom_rect(int level) { return zoom_window(window_, level); }
    // The window's rectangle on the screen.
    Rect window_rect() const;

    Hwnd window() const { return window_; }
    uint32_t length_ms() const { return length_ms_; }
    bool opened() const { return device_.is_open(); }

  protected:
    // Reads the window, the time format and the length after an open; answers the time-format result.
    MciError after_open(bool wait_for_window, int* entry_length);
    void place(const Rect& rect);
    MciError seek_to(uint32_t target) { return device_.seek_to(target); }

    MciChannel device_;
    Hwnd window_ = 0;
    uint32_t length_ms_ = 0;
};

class AviPlayer final : public FilmPlayer {
  public:
    MciError open(const std::string& path, int* entry_length);
    // Hands the window's normal place to `video_rect` when it was placed, then closes.
    MciError close(Rect* video_rect);
    MciError play(Hwnd notify, const Rect& rect, bool keep);
    MciError seek_forward(uint32_t& position, bool add);
    MciError seek_backward(uint32_t& position);
    bool placed() const { return placed_; }

  private:
    bool placed_ = false;
};

class MpegPlayer final : public FilmPlayer {
  public:
    MciError open(const std::string& element, int kind, int video_driver, int* entry_length);
    // Hands the window's place on the screen to `video_rect` when it was shown, then closes and waits.
    MciError close(Rect* video_rect);
    // 0 when the play started, 1 when it did not.
    MciError play(Hwnd notify, const Rect& rect, bool keep);
    MciError stop_now() { return device_.stop(false); }
    MciError seek_forward(uint32_t& position, bool add);
    MciError seek_backward(uint32_t& position);
    bool shown() const { return shown_; }

  private:
    MciError move_to(uint32_t target);

    bool shown_ = false;
    bool play_to_seek_ = false;  // the software CD-i decoder positions by playing
};

}  // namespace orvix::deck
