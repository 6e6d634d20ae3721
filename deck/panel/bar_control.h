// The panel's bars: the position bar (horizontal, grey with a cyan fill from the left) and the volume bar
// (vertical, a column of grey lines every second row with cyan lines growing from the bottom as its position
// falls). A click sets the position at the pointer and tells the panel with the bar's notify message.
//
// Rules it keeps:
// - the bar is a child window of its own class with the text "OWNERPROGRESSCTRL" and no control id;
// - positions stay within minimum … maximum; a click at the far edge gives the maximum, never more;
// - a new position repaints at once; the bar answers kGetPosition with its position, so tools outside the
//   program can read it as they read any bar;
// - the notify message carries the new position in lParam and 0 in wParam; the button's release does nothing;
// - the pointer over the bar is the hand cursor.
#pragma once

#include <cstdint>

#include "appkit/window.h"
#include "platform/gdi/gdi_types.h"

namespace orvix::deck {

inline constexpr const char* kBarClass = "OwnerProgressCtrl";
inline constexpr const char* kBarText = "OWNERPROGRESSCTRL";
// Asks a bar for its position (the number the platform's progress bars answer it with).
inline constexpr uint32_t kGetPosition = 0x0408;

// The position a click `at` pixels along a bar `extent` pixels long gives (down a vertical bar, across a
// horizontal one).
int bar_position_at(int at, int extent, int minimum, int maximum);
// How many pixels of a bar `extent` long `position` covers.
int bar_fill(int position, int extent, int minimum, int maximum);

class BarControl : public appkit::Window {
  public:
    struct Setup {
        Rect rect;  // in the parent's client coordinates
        bool vertical = false;
        int position = 0;
        uint32_t notify = 0;  // the message sent to the parent on a click
        uintptr_t cursor = 0;
    };

    ~BarControl() override;
    bool create(Hwnd parent, const Setup& setup);
    void set_position(int position);
    int position() const { return position_; }

  protected:
    Lresult window_proc(uint32_t message, Wparam wp, Lparam lp) override;

  private:
    void paint(Hdc hdc);
    void click(int x, int y);

    Setup setup_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    COLORREF bar_colour_ = rgb(128, 128, 128);
    COLORREF fill_colour_ = rgb(0, 255, 255);
};

}  // namespace orvix::deck
