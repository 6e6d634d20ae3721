// The trackbar ("msctls_trackbar32"): a thumb that slides along a channel between a minimum and a maximum,
// with tick marks.
//
// A person's click on the channel pages towards the click; a drag of the thumb follows the pointer. Each
// move is told to the parent as WM_HSCROLL (WM_VSCROLL for TBS_VERT) with its TB_ code (TB_THUMBTRACK while
// dragging, TB_THUMBPOSITION at the drop), and TB_ENDTRACK when the button or key is released. Setting the
// position by message tells nobody.
#pragma once

#include <map>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"

namespace orvix {

inline constexpr char kTrackbarClass[] = "msctls_trackbar32";

class Trackbar {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

  private:
    struct State {
        int min = 0;
        int max = 100;
        int pos = 0;
        int tic_freq = 1;
        int page = 20;
        int line = 1;
        bool dragging = false;
        bool paging = false;
    };

    Rect channel(Hwnd hwnd) const;
    Rect thumb(Hwnd hwnd, const State& s) const;
    int pos_at(Hwnd hwnd, const State& s, Point p) const;
    void move(Hwnd hwnd, State& s, int pos, uint32_t code);
    void tell(Hwnd hwnd, const State& s, uint32_t code);
    void paint(Hwnd hwnd, const State& s);

    std::map<Hwnd, State> controls_;
};

}  // namespace orvix
