// The up-down control ("msctls_updown32"): two arrow buttons that step a position within a range, often
// beside a "buddy" window that shows the number.
//
// A click on an arrow asks the parent first (UDN_DELTAPOS, refusable), then moves the position (wrapping
// with UDS_WRAP, else stopping at the ends), writes it into the buddy with UDS_SETBUDDYINT (with thousands
// separators unless UDS_NOTHOUSANDS), and tells the parent with WM_VSCROLL (WM_HSCROLL for UDS_HORZ)
// SB_THUMBPOSITION. The range's ends may be given in either order: the up arrow moves towards the upper
// end. As on the platform, a new control runs from 100 (lower) to 0 (upper).
#pragma once

#include <map>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"

namespace orvix {

inline constexpr char kUpDownClass[] = "msctls_updown32";

class UpDown {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

  private:
    struct State {
        int lower = 100;
        int upper = 0;
        int pos = 0;
        Hwnd buddy = 0;
        int pressed = 0;  // +1 the up arrow, -1 the down arrow
    };

    int clamp(const State& s, int pos) const;
    void set_buddy(Hwnd hwnd, State& s, Hwnd buddy);
    void show_in_buddy(Hwnd hwnd, const State& s);
    // Reads the buddy's number into the position; false when the text is no number.
    bool read_buddy(Hwnd hwnd, State& s);
    void step(Hwnd hwnd, State& s, int direction);
    void paint(Hwnd hwnd, const State& s);

    std::map<Hwnd, State> controls_;
};

}  // namespace orvix
