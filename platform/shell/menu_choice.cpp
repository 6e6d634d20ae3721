/*
 * Reads a choice from a word, then finds the item it names in a menu and its sub-menus. The search
 * builds the path as it descends and takes back each step that leads nowhere, so a found path
 * holds just the steps from the root menu to the item. Nothing here changes a menu.
 */
#include "platform/shell/menu_choice.h"

#include <charconv>

#include "platform/core/text.h"

namespace orvix {

namespace {

// The root is depth 0. The limit also ends the walk when a sub-menu leads back to a menu above it.
constexpr int kMaxDepth = 16;

bool matches(const MenuItem& item, const ItemChoice& choice) {
    if (item.is_separator() || item.is_popup()) return false;
    if (choice.kind == ItemChoice::Kind::command) return item.id == choice.command;
    return iequals(menu_display_text(item.text), choice.text);
}

// On false the path is as the caller passed it; on true the steps to the item stay on it.
bool search(const MenuTable& menus, Hmenu menu, const ItemChoice& choice, ItemPath& path, int depth) {
    const Menu* m = menus.get(menu);
    if (!m || depth > kMaxDepth) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        path.push_back(ItemRef{menu, i});
        if (matches(item, choice)) return true;
        if (item.is_popup() && search(menus, item.submenu, choice, path, depth + 1)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

std::optional<ItemChoice> ItemChoice::parse(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (iequals(word, "none")) return dismiss();
    if (word.front() != '#') return by_text(std::string(word));
    std::string_view digits = word.substr(1);
    int base = 10;
    // A bare "#0x" is too short for this branch and fails as a decimal number.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id, base);
    // Parsing stops at the first character that is no digit, so the end must be reached: "#12a" is
    // refused and "#0x1F" gives 31. A number too big for 32 bits sets the error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return by_command(id);
}

std::optional<ItemPath> find_choice(const MenuTable& menus, Hmenu menu, const ItemChoice& choice) {
    // Without this test a dismissal would be compared as an empty text and could match an item
    // that shows none.
    if (choice.kind == ItemChoice::Kind::none) return std::nullopt;
    ItemPath path;
    if (!search(menus, menu, choice, path, 0)) return std::nullopt;
    return path;
}

}  // namespace orvix
