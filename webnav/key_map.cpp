/*
 * Builds a browser's keystroke macros in two layers: defaults chosen by kind and version, then a
 * hexadecimal text that replaces single slots. A language index added to the result of
 * key_map_base_id gives the id that builtin_key_map turns into such a text, and apply_key_map
 * writes it over the slots. No state is kept between calls, so the defaults must be in place
 * before a map is applied.
 */
#include "webnav/key_map.h"

#include <initializer_list>
#include <utility>

namespace orvix::webnav {

namespace {

constexpr uint8_t kAlt = 0x12, kCtrl = 0x11, kPageUp = 0x21, kPageDown = 0x22, kLeft = 0x25, kUp = 0x26,
                  kRight = 0x27, kDown = 0x28, kF5 = 0x74;

// The list may hold at most four codes, the size of KeyMacro::keys, because the index is not
// checked.
KeyMacro keys(std::initializer_list<uint8_t> list) {
    KeyMacro m;
    for (uint8_t k : list) m.keys[static_cast<size_t>(m.count++)] = k;
    return m;
}

// Built-in maps per language index 0-9: Netscape (older, newer) and Internet Explorer (both versions).
constexpr std::string_view kNetscapeMaps[10] = {
    "0000",
    "0112465300021246490000",
    "0112464C0000",
    "0112445500021244440000",
    "0112415500021241490000",
    "0112424C00021242440000",
    "0112414300021241490000",
    "0000",
    "0000",
    "0000",
};
// Stands in for entry 0 of the Netscape table at id 430 only: slot 1 (Save As) gets 12 46 53, that
// is Alt, F, S.
constexpr std::string_view kNetscapeNewEnglish = "011246530000";
constexpr std::string_view kExplorerMaps[10] = {
    "0000",
    "0112465400021246490000",
    "0112464F000212464D0000",
    "0112445500021244440000",
    "0112414800021241490000",
    "0112424C00021242440000",
    "0112414F00021241490000",
    "0000",
    "0000",
    "0000",
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Anything else is taken at face value rather than refused: a damaged map gives wrong keys.
    return (static_cast<unsigned char>(c) - '0') & 0x0F;
}

}  // namespace

// Slots 12 to 18 get no default and stay empty, with a count of 0, until a key map fills them.
KeySlots default_key_slots(BrowserKind kind, bool new_version) {
    KeySlots s{};
    const bool ie = kind == BrowserKind::explorer;
    s[kSlotHome] = (ie && !new_version) ? keys({kAlt, 'G', 'S'}) : keys({kAlt, 'G', 'H'});
    s[kSlotSaveAs] = (!ie && new_version) ? keys({kAlt, 'F', 'S'}) : keys({kAlt, 'F', 'A'});
    s[kSlotPrint] = ie ? keys({kCtrl, 'P'}) : keys({kAlt, 'F', 'P'});
    s[kSlotBack] = keys({kAlt, kLeft});
    s[kSlotForward] = keys({kAlt, kRight});
    s[kSlotPageUp] = keys({kPageUp});
    s[kSlotPageDown] = keys({kPageDown});
    s[kSlotUp] = keys({kUp});
    s[kSlotDown] = keys({kDown});
    s[kSlotLeft] = keys({kLeft});
    s[kSlotRight] = keys({kRight});
    s[kSlotReload] = ie ? keys({kF5}) : keys({kCtrl, 'R'});
    return s;
}

// For "0112465300021246490000", slot 1 gets 12 46 53 and the 00 closes it, slot 2 gets 12 46 49,
// and the final 00, read as a slot, ends the map. Slots the text does not name keep their keys.
void apply_key_map(KeySlots& slots, std::string_view text) {
    size_t pos = 0;
    auto next_byte = [&](uint8_t* out) {
        // A single digit left over at the end counts as the end of the text.
        if (pos + 2 > text.size()) return false;
        *out = static_cast<uint8_t>(hex_digit(text[pos]) << 4 | hex_digit(text[pos + 1]));
        pos += 2;
        return true;
    };
    uint8_t slot = 0;
    while (next_byte(&slot) && slot != 0) {
        KeyMacro entry;
        bool complete = false;
        uint8_t key = 0;
        while (entry.count < 4) {
            if (!next_byte(&key)) break;
            if (key == 0) {
                complete = true;
                break;
            }
            entry.keys[static_cast<size_t>(entry.count++)] = key;
        }
        // A full entry has no closing 00, so the next byte read is already a slot number.
        if (entry.count == 4) complete = true;
        if (!complete) return;  // the text ended inside the entry
        // The keys of an unknown slot have been consumed by now, which keeps the following entries
        // aligned.
        if (slot < kKeySlots) slots[slot] = entry;
    }
}

int key_map_base_id(BrowserKind kind, bool new_version) {
    if (kind == BrowserKind::explorer) return new_version ? 460 : 400;
    return new_version ? 430 : 370;
}

std::string_view builtin_key_map(int id) {
    auto in = [id](int base) { return id >= base && id < base + 10; };
    if (in(370)) return kNetscapeMaps[id - 370];
    if (in(430)) return id == 430 ? kNetscapeNewEnglish : kNetscapeMaps[id - 430];
    if (in(400)) return kExplorerMaps[id - 400];
    if (in(460)) return kExplorerMaps[id - 460];
    return {};
}

}  // namespace orvix::webnav
