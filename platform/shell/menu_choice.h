// What a person chooses from a menu, and where that item is.
//
// A choice names an item by what the person reads on it (the text without '&' markers and without the
// "\t..." part, compared without regard to case), by its command id ("#ID"), or is "none" (the menu is
// dismissed). The item is looked for depth first, in item order, through the sub-menus, so a choice may name
// an item of a sub-menu; separators and sub-menu items themselves are never chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/menus.h"

namespace orvix {

struct ItemChoice {
    enum class Kind { text, command, none };
    Kind kind = Kind::none;
    std::string text;      // Kind::text
    uint32_t command = 0;  // Kind::command

    static ItemChoice by_text(std::string text) { return {Kind::text, std::move(text), 0}; }
    static ItemChoice by_command(uint32_t id) { return {Kind::command, {}, id}; }
    static ItemChoice dismiss() { return {}; }
    // The argument of the `choose` command: "none", "#ID" (decimal, or hexadecimal after "0x") or a text.
    // Nothing for an empty text or a malformed "#..." number.
    static std::optional<ItemChoice> parse(std::string_view word);
};

// The way from a menu to a chosen item: each step is an item of the menu before it; all steps but the
// last open sub-menus.
using ItemPath = std::vector<ItemRef>;

// Where the choice is in `menu`, or nothing when no item matches.
std::optional<ItemPath> find_choice(const MenuTable& menus, Hmenu menu, const ItemChoice& choice);

}  // namespace orvix
