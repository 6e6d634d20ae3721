// MenuTable: the menus of one emulated PC as data — handles, items, their flags and sub-menus.
//
// Rules it keeps:
// - a handle names one menu until it is destroyed; handles are never reused, so a stale one fails;
// - an item is found by command (depth first through the sub-menus, in item order) or by position; a
//   sub-menu item's command is its sub-menu's handle;
// - destroying a menu destroys its sub-menus; removing an item keeps its sub-menu alive;
// - the table is bounded: past kMaxMenus menus or kMaxItems items per menu, creation fails.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/shell/shell.h"

namespace orvix {

struct MenuItem {
    std::string text;    // as given, with '&' markers and any "\t..." part
    uint32_t id = 0;     // command id, or the sub-menu's handle
    uint32_t flags = 0;  // MF_ type and state bits (never MF_BYPOSITION)
    Hmenu submenu = 0;

    bool is_popup() const { return submenu != 0; }
    bool is_separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool is_enabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct Menu {
    bool popup = false;  // made by create_popup_menu
    Pid owner = 0;       // the process that made it (0: the system)
    std::vector<MenuItem> items;
};

// Where an item lives: its menu and index there.
struct ItemRef {
    Hmenu menu = 0;
    size_t index = 0;
};

class MenuTable {
  public:
    static constexpr size_t kMaxMenus = 20000;
    static constexpr size_t kMaxItems = 1000;

    Hmenu create(bool popup, Pid owner);
    bool destroy(Hmenu menu);
    // Destroys what the process made (it ended).
    void destroy_owned_by(Pid owner);
    bool exists(Hmenu menu) const { return menus_.count(menu) != 0; }
    Menu* get(Hmenu menu);
    const Menu* get(Hmenu menu) const;

    std::optional<ItemRef> find(Hmenu menu, uint32_t item, uint32_t flags) const;
    MenuItem* item(const ItemRef& ref);
    const MenuItem* item(const ItemRef& ref) const;

    bool insert(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id, std::string_view text);
    bool append(Hmenu menu, uint32_t flags, uintptr_t id, std::string_view text);
    bool modify(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id, std::string_view text);
    bool remove(Hmenu menu, uint32_t position, uint32_t flags, bool destroy_submenu);
    uint32_t enable(Hmenu menu, uint32_t item, uint32_t flags);
    uint32_t check(Hmenu menu, uint32_t item, uint32_t flags);
    bool check_radio(Hmenu menu, uint32_t first, uint32_t last, uint32_t check, uint32_t flags);
    uint32_t state(Hmenu menu, uint32_t item, uint32_t flags) const;
    bool set_default(Hmenu menu, uint32_t item, bool by_position);
    uint32_t get_default(Hmenu menu, bool by_position, uint32_t flags) const;
    // A copy of the menu and its sub-menus under new handles (0 when the table is full).
    Hmenu clone(Hmenu menu, Pid owner);
    // A menu bar of a compiled menu resource.
    Hmenu load(const MenuTemplate& menu, Pid owner);

  private:
    std::optional<MenuItem> make_item(uint32_t flags, uintptr_t id, std::string_view text) const;
    bool load_items(Hmenu into, const std::vector<MenuTemplate::Item>& items, Pid owner);

    std::map<Hmenu, Menu> menus_;
    Hmenu next_ = 0x2000;
};

// What a person reads on an item: the text without its '&' markers ("&&" is a literal '&') and without
// the "\t..." accelerator part.
std::string menu_display_text(std::string_view text);

}  // namespace orvix
