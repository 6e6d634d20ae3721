// The list view ("SysListView32"): rows of items with sub-items, in report mode under a header row of
// columns the control draws itself, or in list / small-icon mode as one column of labels.
//
// Items are numbered by position. State changes (selection, focus) ask the parent first
// (LVN_ITEMCHANGING, refusable) and tell it after (LVN_ITEMCHANGED), with the old and the new state. With
// LVS_SINGLESEL selecting an item clears every other selection.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"

namespace orvix {

inline constexpr char kListViewClass[] = "SysListView32";

class ListView {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

  private:
    struct Column {
        std::string text;
        int width = 0;
        int fmt = LVCFMT_LEFT;
    };
    struct Item {
        std::vector<std::string> texts;  // [0] the label, then the sub-items
        int image = 0;
        Lparam param = 0;
        uint32_t state = 0;
    };
    struct List {
        std::vector<Column> columns;
        std::vector<Item> items;
        Himagelist small = 0;
        uint32_t ex_style = 0;
        int top = 0;
        uintptr_t font = 0;
        bool focused = false;
    };

    bool set_state(Hwnd hwnd, List& l, int index, uint32_t state, uint32_t mask);
    void select_only(Hwnd hwnd, List& l, int index);
    bool report(Hwnd hwnd) const;
    int header_height(Hwnd hwnd) const;
    int row_height(const List& l) const;
    int page(Hwnd hwnd, const List& l) const;
    bool overflows(Hwnd hwnd, const List& l) const;
    Rect item_rect(Hwnd hwnd, const List& l, int index, int part) const;
    int hit_test(Hwnd hwnd, const List& l, Point p, uint32_t* flags) const;
    void ensure_visible(Hwnd hwnd, List& l, int index);
    void remove(Hwnd hwnd, List& l, int index);
    void key_down(Hwnd hwnd, List& l, uint8_t vk);
    void paint(Hwnd hwnd, List& l);

    std::map<Hwnd, List> lists_;
};

}  // namespace orvix
