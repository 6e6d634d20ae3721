// Tooltips ("tooltips_class32"): a small yellow popup that names the tool under a resting pointer.
//
// A program registers tools (a rectangle of one of its windows, or a whole window with TTF_IDISHWND) and
// relays its mouse messages with TTM_RELAYEVENT; for tools added with TTF_SUBCLASS the tooltip watches the
// pointer itself every 50 ms of virtual time, so their window need not relay. When the pointer rests over a
// tool for the initial delay (500 ms of virtual time unless changed) the tip shows as a topmost popup and the
// transcript gets `tooltip PROGRAM "TEXT"`; it hides on TTM_POP, a button press, when the pointer leaves the
// tool, or after the auto-pop delay (5000 ms).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"

namespace orvix {

inline constexpr char kTooltipsClass[] = "tooltips_class32";

class Tooltips {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

  private:
    struct Tool {
        uint32_t flags = 0;
        Hwnd hwnd = 0;
        uintptr_t id = 0;
        Rect rect;
        std::string text;
    };
    struct State {
        std::vector<Tool> tools;
        bool active = true;
        uint32_t initial = 500;
        uint32_t autopop = 5000;
        uint32_t reshow = 100;
        int pending = -1;  // the tool under the pointer, waiting for the initial delay
        int shown = -1;    // the tool whose tip is showing
        uintptr_t font = 0;
        Point last_cursor{-1, -1};  // where the watch last saw the pointer
    };

    int find(const State& s, Hwnd hwnd, uintptr_t id) const;
    int tool_at(const State& s, Hwnd hwnd, Point client) const;
    void relay(Hwnd hwnd, State& s, const Msg& msg);
    // Tools with TTF_SUBCLASS: the pointer is watched for them, as if their window relayed its moves.
    void watch(Hwnd hwnd, State& s);
    bool watched(const State& s, int tool) const;
    void show(Hwnd hwnd, State& s);
    void hide(Hwnd hwnd, State& s);
    void paint(Hwnd hwnd, const State& s);

    std::map<Hwnd, State> controls_;
};

}  // namespace orvix
