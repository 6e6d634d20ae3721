// The classes of the standard controls, one procedure and one state map each, held by one Controls object.
//
// Every procedure falls back to the default window procedure for what it does not handle. Fonts are kept for
// all classes together (ControlFonts); everything else per class. The combo box's drop-down list is a list
// box whose state names the combo box it serves, so its choice goes back there instead of to a parent.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/controls/control_base.h"
#include "platform/controls/scroll_geometry.h"

namespace orvix {

class Controls;

struct ButtonState {
    Lresult check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed in
    bool tracking = false;  // the mouse went down on it and has not come up
    bool focused = false;
    uintptr_t image = 0;
    Wparam image_type = IMAGE_BITMAP;
};

class ButtonClass {
  public:
    explicit ButtonClass(Controls& all) : all_(all) {}
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void forget(Hwnd hwnd) { states_.erase(hwnd); }

  private:
    void click(Hwnd hwnd);
    void paint(Hwnd hwnd);
    void set_pushed(Hwnd hwnd, bool pushed);
    Controls& all_;
    std::map<Hwnd, ButtonState> states_;
};

struct StaticState {
    uintptr_t image = 0;
    Wparam image_type = IMAGE_BITMAP;
};

class StaticClass {
  public:
    explicit StaticClass(Controls& all) : all_(all) {}
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void forget(Hwnd hwnd) { states_.erase(hwnd); }

  private:
    void paint(Hwnd hwnd);
    Controls& all_;
    std::map<Hwnd, StaticState> states_;
};

struct EditState {
    int anchor = 0;  // the selection runs from anchor to caret
    int caret = 0;
    int limit = 30000;
    int first = 0;  // the first character shown
    bool modified = false;
    bool focused = false;
    bool selecting = false;  // the mouse is down, dragging a selection
};

class EditClass {
  public:
    explicit EditClass(Controls& all) : all_(all) {}
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void forget(Hwnd hwnd) { states_.erase(hwnd); }

  private:
    void replace_selection(Hwnd hwnd, EditState& s, std::string_view with, bool by_person);
    void set_text(Hwnd hwnd, EditState& s, const std::string& text);
    void keep_caret_visible(Hwnd hwnd, EditState& s);
    int char_at(Hwnd hwnd, const EditState& s, int x);
    void key(Hwnd hwnd, EditState& s, Wparam vk);
    void paint(Hwnd hwnd);
    Controls& all_;
    std::map<Hwnd, EditState> states_;
};

struct ListItem {
    std::string text;
    uintptr_t data = 0;
    bool selected = false;
};

// The first item after `start` (round to the start again) whose text begins with `text`, or is it when
// `whole`, without regard to case; LB_ERR for none.
Lresult find_item(const std::vector<ListItem>& items, int start, std::string_view text, bool whole);
// Copies an item's text, with its terminating zero, to the caller's buffer; the length copied.
Lresult copy_item_text(const ListItem& item, Lparam buffer);

// Whether a list box lets several items be selected.
bool multiple_selection(Hwnd hwnd);

// Where a text goes in items sorted without regard to case: after its equals.
int sorted_position(const std::vector<ListItem>& items, const std::string& text);

struct ListState {
    std::vector<ListItem> items;
    int caret = -1;  // the focused item; in a single-selection list also the selected one
    int anchor = -1;
    int top = 0;
    int extent = 0;  // the horizontal extent, in pixels
    int left = 0;    // the horizontal scroll, in pixels
    bool focused = false;
    int scroll_held = -1;  // the scroll-bar part held down
    bool scroll_vertical = true;
    int thumb_grab = 0;  // where in the thumb the mouse took hold
    Hwnd combo = 0;      // the combo box this list drops down for, if any
};

class ListBoxClass {
  public:
    explicit ListBoxClass(Controls& all) : all_(all) {}
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void forget(Hwnd hwnd) { states_.erase(hwnd); }
    ListState* state(Hwnd hwnd);
    int item_height(Hwnd hwnd) const;

  private:
    struct Layout {
        Rect items;  // where items are drawn
        Rect vbar;   // empty when there is no vertical bar
        Rect hbar;
    };
    Layout layout(Hwnd hwnd, const ListState& s) const;
    int visible_count(Hwnd hwnd, const ListState& s) const;
    Lresult message(Hwnd hwnd, ListState& s, uint32_t msg, Wparam wp, Lparam lp);
    int insert(Hwnd hwnd, ListState& s, int at, const std::string& text);
    void select_by_person(Hwnd hwnd, ListState& s, int index, Wparam keys);
    void move_caret(Hwnd hwnd, ListState& s, int index);
    void scroll(Hwnd hwnd, ListState& s, bool vertical, int code, int thumb);
    void set_top(Hwnd hwnd, ListState& s, int top);
    void mouse_down(Hwnd hwnd, ListState& s, Wparam keys, int x, int y, bool double_click);
    void paint(Hwnd hwnd);
    Controls& all_;
    std::map<Hwnd, ListState> states_;
};

struct ComboState {
    std::vector<ListItem> items;
    int selected = -1;
    bool dropped = false;
    bool focused = false;
    bool taking_focus_back = false;  // from its list, which a click made active
    bool setting_edit = false;       // the box itself is changing its edit's text
    Hwnd edit = 0;                   // CBS_DROPDOWN's field
    int list_height = 100;           // the drop-down list's height, from the height the box was created with
    Hwnd list = 0;
};

class ComboBoxClass {
  public:
    explicit ComboBoxClass(Controls& all) : all_(all) {}
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void forget(Hwnd hwnd) { states_.erase(hwnd); }
    // The drop-down list reports a person's choice (or -1 for none) here.
    void list_chose(Hwnd combo, int index);

  private:
    Lresult message(Hwnd hwnd, ComboState& s, uint32_t msg, Wparam wp, Lparam lp);
    void select(Hwnd hwnd, ComboState& s, int index);
    void edit_told(Hwnd hwnd, ComboState& s, uint32_t code);
    void drop(Hwnd hwnd, ComboState& s, bool down);
    Rect dropped_rect(Hwnd hwnd, const ComboState& s) const;
    void paint(Hwnd hwnd);
    Controls& all_;
    std::map<Hwnd, ComboState> states_;
};

struct ScrollBarState {
    ScrollState bar;
    int held = -1;  // the part held down
    int thumb_grab = 0;
};

class ScrollBarClass {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    void forget(Hwnd hwnd) { states_.erase(hwnd); }

  private:
    void tell_parent(Hwnd hwnd, int code, int pos);
    std::map<Hwnd, ScrollBarState> states_;
};

class Controls {
  public:
    Controls() : button(*this), static_text(*this), edit(*this), list_box(*this), combo_box(*this) {}
    ControlFonts fonts;
    ButtonClass button;
    StaticClass static_text;
    EditClass edit;
    ListBoxClass list_box;
    ComboBoxClass combo_box;
    ScrollBarClass scroll_bar;
};

}  // namespace orvix
