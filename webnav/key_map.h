// Key macros: the short keystroke sequences the navigator sends a browser for Home, Back, Print and the rest.
//
// A driver keeps 19 slots of up to four virtual-key codes each. Every browser kind starts from its default
// slots; a key-map text (pairs of upper-case hexadecimal digits) then overrides some of them. Rules kept:
// - the text is read as slot byte, then up to four key bytes ended early by 00; a slot byte of 00 ends the
// map;
// - an entry for slot 19 or above is skipped whole, an entry cut short by the end of the text is dropped;
// - digits other than 0-9 and A-F are not rejected: they simply give wrong keys, as the browser pages say.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvix::webnav {

struct KeyMacro {
    std::array<uint8_t, 4> keys{};
    int count = 0;

    bool operator==(const KeyMacro&) const = default;
};

inline constexpr int kKeySlots = 19;
using KeySlots = std::array<KeyMacro, kKeySlots>;

// The slots the button table uses.
enum KeySlot : int {
    kSlotHome = 0,
    kSlotSaveAs,
    kSlotPrint,
    kSlotBack,
    kSlotForward,
    kSlotPageUp,
    kSlotPageDown,
    kSlotUp,
    kSlotDown,
    kSlotLeft,
    kSlotRight,
    kSlotReload,
};

enum class BrowserKind { netscape, explorer };

// The slots a browser starts with, before any key map.
KeySlots default_key_slots(BrowserKind kind, bool new_version);

// Applies the key-map text to the slots.
void apply_key_map(KeySlots& slots, std::string_view text);

// The string id of the built-in key maps' first language for a browser kind and version.
int key_map_base_id(BrowserKind kind, bool new_version);

// The program's own copy of a built-in key map (ids 370-379, 400-409, 430-439, 460-469); empty for any other
// id.
std::string_view builtin_key_map(int id);

}  // namespace orvix::webnav
