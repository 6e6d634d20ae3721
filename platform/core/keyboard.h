// The emulated PC's keyboard: virtual-key codes, and the characters keys make on its one layout (a US
// keyboard), both ways — for WM_CHAR from a key press, and for typing a text as key presses.
#pragma once

#include <cstdint>
#include <optional>

namespace orvix {

inline constexpr uint8_t VK_LBUTTON = 0x01;
inline constexpr uint8_t VK_RBUTTON = 0x02;
inline constexpr uint8_t VK_BACK = 0x08;
inline constexpr uint8_t VK_TAB = 0x09;
inline constexpr uint8_t VK_RETURN = 0x0D;
inline constexpr uint8_t VK_SHIFT = 0x10;
inline constexpr uint8_t VK_CONTROL = 0x11;
inline constexpr uint8_t VK_MENU = 0x12;
inline constexpr uint8_t VK_PAUSE = 0x13;
inline constexpr uint8_t VK_CAPITAL = 0x14;
inline constexpr uint8_t VK_ESCAPE = 0x1B;
inline constexpr uint8_t VK_SPACE = 0x20;
inline constexpr uint8_t VK_PRIOR = 0x21;
inline constexpr uint8_t VK_NEXT = 0x22;
inline constexpr uint8_t VK_END = 0x23;
inline constexpr uint8_t VK_HOME = 0x24;
inline constexpr uint8_t VK_LEFT = 0x25;
inline constexpr uint8_t VK_UP = 0x26;
inline constexpr uint8_t VK_RIGHT = 0x27;
inline constexpr uint8_t VK_DOWN = 0x28;
inline constexpr uint8_t VK_INSERT = 0x2D;
inline constexpr uint8_t VK_DELETE = 0x2E;
inline constexpr uint8_t VK_NUMPAD0 = 0x60;
inline constexpr uint8_t VK_F1 = 0x70;
inline constexpr uint8_t VK_F4 = 0x73;
inline constexpr uint8_t VK_F5 = 0x74;
inline constexpr uint8_t VK_F10 = 0x79;

// The character a key makes with the given modifiers (Ctrl with a letter makes its control character); none
// for keys that make no character.
std::optional<char> key_char(uint8_t vk, bool shift, bool control, bool caps_lock);

// The key (and whether Shift is held) that types a character; none for a character no key makes.
struct KeyStroke {
    uint8_t vk = 0;
    bool shift = false;
};
std::optional<KeyStroke> key_for_char(char c);

}  // namespace orvix
