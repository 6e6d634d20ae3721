// The tree view ("SysTreeView32"): items in a hierarchy, expanded and collapsed, one of them the caret.
//
// Items are numbered handles that stay valid until deleted. Only expanded items show their children; rows
// are laid out top to bottom at one height, indented by level. Selection changes ask the parent first
// (TVN_SELCHANGING, refusable) and tell it after (TVN_SELCHANGED); expansion the same way. A tree taller
// than the control shows a scroll bar of its own along the right edge.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"

namespace orvix {

inline constexpr char kTreeViewClass[] = "SysTreeView32";

class TreeView {
  public:
    Lresult proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);

  private:
    static constexpr int kIndent = 19;  // a level's indentation, and the button column's width
    struct Item {
        std::string text;
        int image = 0;
        int selected_image = 0;
        Lparam param = 0;
        int children = 0;  // TVIF_CHILDREN as given (1: has children even before they are inserted)
        uint32_t state = 0;
        Htreeitem parent = 0;
        std::vector<Htreeitem> kids;
    };
    struct Row {
        Htreeitem item;
        int level;
    };
    struct Tree {
        std::map<Htreeitem, Item> items;
        std::vector<Htreeitem> roots;
        Htreeitem caret = 0;
        Himagelist images = 0;
        int top = 0;
        uintptr_t font = 0;
        bool focused = false;
        Htreeitem next = 1;
    };

    Htreeitem insert(Tree& t, const TVINSERTSTRUCT& ins);
    void remove(Hwnd hwnd, Tree& t, Htreeitem h);
    bool expand(Hwnd hwnd, Tree& t, Htreeitem h, uint32_t code, uint32_t action);
    bool select(Hwnd hwnd, Tree& t, Htreeitem h, uint32_t action);
    void ensure_visible(Hwnd hwnd, Tree& t, Htreeitem h);
    Htreeitem next_item(const Tree& t, Htreeitem h, uint32_t relation) const;
    std::vector<Row> rows(const Tree& t) const;
    std::vector<Htreeitem>& siblings(Tree& t, Htreeitem parent);
    bool has_children(const Item& item) const;
    int row_height(const Tree& t) const;
    int page(Hwnd hwnd, const Tree& t) const;
    bool overflows(Hwnd hwnd, const Tree& t) const;
    int indent_of(Hwnd hwnd, int level) const;
    // The row's rectangles: the whole line, the button, the icon and the label.
    struct Layout {
        Rect line, button, icon, label;
    };
    bool layout(Hwnd hwnd, const Tree& t, Htreeitem h, Layout* out) const;
    uint32_t hit_test(Hwnd hwnd, const Tree& t, Point p, Htreeitem* item) const;
    void fill_item(const Tree& t, Htreeitem h, TVITEM* out) const;
    void key_down(Hwnd hwnd, Tree& t, uint8_t vk);
    void click(Hwnd hwnd, Tree& t, Point p);
    void paint(Hwnd hwnd, Tree& t);
    void scroll_to(Hwnd hwnd, Tree& t, int top);

    std::map<Hwnd, Tree> trees_;
};

}  // namespace orvix
