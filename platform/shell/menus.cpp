/*
 * Keeps menus in a map from handle to item list, with sub-menus held by handle rather than by
 * pointer. Most operations on an item first turn a position or command into an ItemRef, which may
 * lie in a sub-menu when found by command, and then work on the menu named there. Building goes
 * through make_item and insert, which check handles and limits. An ItemRef or item pointer is good
 * only until the items of that menu change, so it should be used at once and not kept.
 */
#include "platform/shell/menus.h"

#include <cassert>

namespace orvix {

namespace {

// Sub-menus nest no deeper than this; it also stops a menu that holds itself from being walked forever.
constexpr int kMaxDepth = 16;

constexpr uint32_t kStateBits = MF_GRAYED | MF_DISABLED;

// The item is tested before its sub-menu is entered, so a command equal to a sub-menu's handle
// finds the item that opens it. The first match in this order wins when ids repeat.
std::optional<ItemRef> find_command(const std::map<Hmenu, Menu>& menus, Hmenu menu, uint32_t command,
                                    int depth) {
    auto it = menus.find(menu);
    if (it == menus.end() || depth > kMaxDepth) return std::nullopt;
    const auto& items = it->second.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == command && !items[i].is_separator()) return ItemRef{menu, i};
        if (items[i].is_popup()) {
            if (auto inner = find_command(menus, items[i].submenu, command, depth + 1)) return inner;
        }
    }
    return std::nullopt;
}

}  // namespace

// Handle 0 means failure. The next handle only counts up, also after menus are destroyed.
Hmenu MenuTable::create(bool popup, Pid owner) {
    if (menus_.size() >= kMaxMenus) return 0;
    const Hmenu h = next_++;
    menus_[h] = Menu{popup, owner, {}};
    return h;
}

bool MenuTable::destroy(Hmenu menu) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return false;
    // The items are moved out and the entry erased before the sub-menus are destroyed. A sub-menu
    // that leads back here then finds no such menu and the recursion ends.
    std::vector<MenuItem> items = std::move(it->second.items);
    menus_.erase(it);
    for (const auto& item : items)
        if (item.is_popup()) destroy(item.submenu);
    return true;
}

void MenuTable::destroy_owned_by(Pid owner) {
    // Handles are gathered first because destroy erases from the map being walked. One that has
    // already gone as another's sub-menu just makes destroy return false.
    std::vector<Hmenu> owned;
    for (const auto& [h, m] : menus_)
        if (m.owner == owner) owned.push_back(h);
    for (Hmenu h : owned) destroy(h);
}

Menu* MenuTable::get(Hmenu menu) {
    auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : &it->second;
}

const Menu* MenuTable::get(Hmenu menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : &it->second;
}

// A position is looked up in this menu alone, while a command is searched for through its
// sub-menus too.
std::optional<ItemRef> MenuTable::find(Hmenu menu, uint32_t item, uint32_t flags) const {
    const Menu* m = get(menu);
    if (!m) return std::nullopt;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return std::nullopt;
        return ItemRef{menu, item};
    }
    return find_command(menus_, menu, item, 0);
}

MenuItem* MenuTable::item(const ItemRef& ref) {
    Menu* m = get(ref.menu);
    return m && ref.index < m->items.size() ? &m->items[ref.index] : nullptr;
}

const MenuItem* MenuTable::item(const ItemRef& ref) const {
    const Menu* m = get(ref.menu);
    return m && ref.index < m->items.size() ? &m->items[ref.index] : nullptr;
}

// Nothing is made when a sub-menu's handle names no menu. For such an item `id` and `submenu` hold
// the same handle, which lets it be found by command.
std::optional<MenuItem> MenuTable::make_item(uint32_t flags, uintptr_t id, std::string_view text) const {
    MenuItem item;
    // This bit says how to read the position argument and is no property of the item.
    item.flags = flags & ~MF_BYPOSITION;
    item.id = static_cast<uint32_t>(id);
    if (flags & MF_POPUP) {
        if (!exists(static_cast<Hmenu>(id))) return std::nullopt;
        item.submenu = static_cast<Hmenu>(id);
    }
    if (!(flags & MF_SEPARATOR)) item.text = std::string(text);
    return item;
}

// The new item goes before the one found. By position, a place past the end means the end:
// position 9 in a menu of three items gives index 3. By command, a missing item makes the call
// fail.
bool MenuTable::insert(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id, std::string_view text) {
    Menu* m = get(menu);
    if (!m) return false;
    auto made = make_item(flags, id, text);
    if (!made || made->submenu == menu) return false;
    ItemRef at{menu, m->items.size()};
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size()) at.index = position;
    } else {
        auto found = find(menu, position, MF_BYCOMMAND);
        if (!found) return false;
        at = *found;
    }
    // The item found by command may live in a sub-menu, so the limit and the insertion apply to
    // that menu.
    Menu* target = get(at.menu);
    if (target->items.size() >= kMaxItems) return false;
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at.index), std::move(*made));
    return true;
}

bool MenuTable::append(Hmenu menu, uint32_t flags, uintptr_t id, std::string_view text) {
    // kMenuFail serves as a position past the end, which insert takes as the place after the last
    // item.
    return insert(menu, kMenuFail, flags | MF_BYPOSITION, id, text);
}

// The same flags say how to find the old item and what the new one is. The item is replaced whole,
// so a check mark or greyed state is lost unless the flags give it again.
bool MenuTable::modify(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id, std::string_view text) {
    auto ref = find(menu, position, flags);
    if (!ref) return false;
    auto made = make_item(flags, id, text);
    if (!made || made->submenu == ref->menu) return false;
    MenuItem* old = item(*ref);
    const Hmenu old_submenu = old->submenu;
    *old = std::move(*made);
    // The replaced item's sub-menu goes with it, unless the new item opens the same one.
    if (old_submenu && old_submenu != old->submenu) destroy(old_submenu);
    return true;
}

// The sub-menu's handle is read before the erase, as the item is gone afterwards.
bool MenuTable::remove(Hmenu menu, uint32_t position, uint32_t flags, bool destroy_submenu) {
    auto ref = find(menu, position, flags);
    if (!ref) return false;
    Menu* m = get(ref->menu);
    const Hmenu submenu = m->items[ref->index].submenu;
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(ref->index));
    if (destroy_submenu && submenu) destroy(submenu);
    return true;
}

// Returns the old greyed and disabled bits, or kMenuFail when there is no such item. Flags with
// neither bit enable the item: a greyed one then returns MF_GRAYED and ends with both bits clear.
uint32_t MenuTable::enable(Hmenu menu, uint32_t item_pos, uint32_t flags) {
    auto ref = find(menu, item_pos, flags);
    if (!ref) return kMenuFail;
    MenuItem* it = item(*ref);
    const uint32_t previous = it->flags & kStateBits;
    it->flags = (it->flags & ~kStateBits) | (flags & kStateBits);
    return previous;
}

// Changes the check mark alone and returns its old state, MF_CHECKED or 0.
uint32_t MenuTable::check(Hmenu menu, uint32_t item_pos, uint32_t flags) {
    auto ref = find(menu, item_pos, flags);
    if (!ref) return kMenuFail;
    MenuItem* it = item(*ref);
    const uint32_t previous = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

// Both ends must be in the same menu and in order, though by command that menu may be a sub-menu.
// For positions 1 to 3 with `check` 2, item 2 gets the mark and items 1 and 3 lose it. If `check`
// lies outside the range, the whole range is cleared and the result is false.
bool MenuTable::check_radio(Hmenu menu, uint32_t first, uint32_t last, uint32_t check, uint32_t flags) {
    auto from = find(menu, first, flags);
    auto to = find(menu, last, flags);
    if (!from || !to || from->menu != to->menu || from->index > to->index) return false;
    Menu* m = get(from->menu);
    bool found = false;
    for (size_t i = from->index; i <= to->index; ++i) {
        MenuItem& it = m->items[i];
        const bool chosen = (flags & MF_BYPOSITION) ? i == check : it.id == check;
        if (chosen) {
            it.flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = true;
        } else {
            it.flags &= ~MF_CHECKED;
        }
    }
    return found;
}

uint32_t MenuTable::state(Hmenu menu, uint32_t item_pos, uint32_t flags) const {
    auto ref = find(menu, item_pos, flags);
    if (!ref) return kMenuFail;
    const MenuItem* it = item(*ref);
    if (!it->is_popup()) return it->flags;
    const Menu* sub = get(it->submenu);
    const uint32_t count = sub ? static_cast<uint32_t>(sub->items.size()) : 0;
    // A sub-menu item reports its item count above the low byte, so three items add 0x300 to the
    // flags.
    return (count << 8) | (it->flags & 0xFF) | MF_POPUP;
}

// Leaves at most one default item in this menu; kMenuFail as the item clears it. The item is found
// before any flag changes, so a failed call keeps the old default.
bool MenuTable::set_default(Hmenu menu, uint32_t item_pos, bool by_position) {
    Menu* m = get(menu);
    if (!m) return false;
    std::optional<size_t> chosen;
    if (item_pos != kMenuFail) {
        for (size_t i = 0; i < m->items.size() && !chosen; ++i)
            if (by_position ? i == item_pos : m->items[i].id == item_pos) chosen = i;
        if (!chosen) return false;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (chosen && i == *chosen)
            m->items[i].flags |= MF_DEFAULT;
        else
            m->items[i].flags &= ~MF_DEFAULT;
    }
    return true;
}

uint32_t MenuTable::get_default(Hmenu menu, bool by_position, uint32_t flags) const {
    const Menu* m = get(menu);
    if (!m) return kMenuFail;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & MF_DEFAULT)) continue;
        // A disabled default ends the search, unless the caller asks to accept it.
        if (!it.is_enabled() && !(flags & GMDI_USEDISABLED)) return kMenuFail;
        if (it.is_popup() && (flags & GMDI_GOINTOPOPUPS)) {
            const uint32_t inner = get_default(it.submenu, by_position, flags);
            // When the sub-menu has no default to offer, the item that opens it is the answer.
            if (inner != kMenuFail) return inner;
        }
        return by_position ? static_cast<uint32_t>(i) : it.id;
    }
    return kMenuFail;
}

// Works on a local list whose sub-menu handles are swapped one by one for those of their own
// copies. The new menu receives the list only when all of them are done.
Hmenu MenuTable::clone(Hmenu menu, Pid owner) {
    const Menu* source = get(menu);
    if (!source) return 0;
    const Hmenu copy = create(source->popup, owner);
    if (!copy) return 0;
    std::vector<MenuItem> items = source->items;  // `source` may move as menus are added
    for (auto& item : items) {
        if (!item.is_popup()) continue;
        item.submenu = clone(item.submenu, owner);
        if (!item.submenu) {
            destroy(copy);
            return 0;
        }
        // The command of a sub-menu item is its handle, so it must follow the copy for find to
        // work.
        item.id = item.submenu;
    }
    get(copy)->items = std::move(items);
    return copy;
}

// On false, `into` may hold part of the items; the caller destroys it.
bool MenuTable::load_items(Hmenu into, const std::vector<MenuTemplate::Item>& items, Pid owner) {
    for (const auto& t : items) {
        // The template's end-of-level mark shares its bit with MF_HILITE; a loaded menu starts unlit.
        const uint32_t flags = t.flags & ~(MF_HILITE | MF_POPUP);
        if (t.flags & MF_POPUP) {
            const Hmenu sub = create(true, owner);
            if (!sub) return false;
            if (!load_items(sub, t.popup, owner) || !append(into, flags | MF_POPUP, sub, t.text)) {
                // The sub-menu is not yet attached to `into`, so destroying `into` would not reach
                // it.
                destroy(sub);
                return false;
            }
        } else if (!append(into, flags, t.id, t.text)) {
            return false;
        }
    }
    return true;
}

Hmenu MenuTable::load(const MenuTemplate& menu, Pid owner) {
    const Hmenu bar = create(false, owner);
    if (!bar) return 0;
    if (!load_items(bar, menu.items, owner)) {
        // Takes the sub-menus already attached with it.
        destroy(bar);
        return 0;
    }
    return bar;
}

// "Save && E&xit\tAlt+F4" gives "Save & Exit". A single '&' at the very end is dropped.
std::string menu_display_text(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace orvix
