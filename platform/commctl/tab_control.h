// The tab control ("SysTabControl32"): a row of tabs over a raised page, the selected tab drawn raised and
// joined to the page.
//
// A person's click on a tab, or the left and right arrows, ask the parent first (TCN_SELCHANGING: a nonzero
// answer keeps the current tab) and tell it after (TCN_SELCHANGE); TCM_SETCURSEL changes the tab quietly.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"

namespace orvix {

inline constexpr char kTabControlClass[] = "SysTabControl32";

class TabControl {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

  private:
    struct Tab {
        std::string text;
        int image = -1;
        Lparam param = 0;
        uint32_t state = 0;
    };
    struct Tabs {
        std::vector<Tab> tabs;
        int current = -1;
        int focus = -1;
        Himagelist images = 0;
        uintptr_t font = 0;
        bool focused = false;
    };

    Rect tab_rect(const Tabs& t, int index) const;
    int hit_test(const Tabs& t, Point p) const;
    // A person's choice of tab; false when the parent keeps the current one.
    bool choose(Hwnd hwnd, Tabs& t, int index);
    void paint(Hwnd hwnd, Tabs& t);

    std::map<Hwnd, Tabs> controls_;
};

}  // namespace orvix
