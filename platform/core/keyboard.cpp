/*
 * Translates between keys and characters in both directions, with letters worked out by arithmetic
 * and other characters looked up in one shared table. Both lookups take the first match from the
 * top, so the table's order decides wherever a key or character stands twice.
 */
#include "platform/core/keyboard.h"

#include <array>

namespace orvix {

namespace {

// Keys that make a character: the key, the character without and with Shift.
struct CharKey {
    uint8_t vk;
    char plain;
    char shifted;
};

// VK_RETURN stands twice: key_char stops at the first entry and gives '\r', while the last one
// lets key_for_char turn '\n' into Enter. Keypad operators follow the main keys, so '*' is typed
// as Shift+8, not as 0x6A.
constexpr std::array<CharKey, 32> kCharKeys{{
    {VK_BACK, '\b', '\b'}, {VK_TAB, '\t', '\t'}, {VK_RETURN, '\r', '\r'}, {VK_ESCAPE, 0x1B, 0x1B},
    {VK_SPACE, ' ', ' '},  {'0', '0', ')'},      {'1', '1', '!'},         {'2', '2', '@'},
    {'3', '3', '#'},       {'4', '4', '$'},      {'5', '5', '%'},         {'6', '6', '^'},
    {'7', '7', '&'},       {'8', '8', '*'},      {'9', '9', '('},         {0xBA, ';', ':'},
    {0xBB, '=', '+'},      {0xBC, ',', '<'},     {0xBD, '-', '_'},        {0xBE, '.', '>'},
    {0xBF, '/', '?'},      {0xC0, '`', '~'},     {0xDB, '[', '{'},        {0xDC, '\\', '|'},
    {0xDD, ']', '}'},      {0xDE, '\'', '"'},    {0x6A, '*', '*'},        {0x6B, '+', '+'},
    {0x6D, '-', '-'},      {0x6E, '.', '.'},     {0x6F, '/', '/'},        {VK_RETURN, '\n', '\n'},
}};

}  // namespace

std::optional<char> key_char(uint8_t vk, bool shift, bool control, bool caps_lock) {
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<char>(vk - 'A' + 1);
        // Shift and Caps Lock cancel out: with both on, 'A' gives 'a'.
        const bool upper = shift != caps_lock;
        return static_cast<char>(upper ? vk : vk - 'A' + 'a');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
    if (control) return std::nullopt;
    for (const auto& k : kCharKeys)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return std::nullopt;
}

std::optional<KeyStroke> key_for_char(char c) {
    // The strokes assume Caps Lock is off.
    if (c >= 'a' && c <= 'z') return KeyStroke{static_cast<uint8_t>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z') return KeyStroke{static_cast<uint8_t>(c), true};
    for (const auto& k : kCharKeys) {
        if (k.plain == c) return KeyStroke{k.vk, false};
        if (k.shifted == c) return KeyStroke{k.vk, true};
    }
    return std::nullopt;
}

}  // namespace orvix
