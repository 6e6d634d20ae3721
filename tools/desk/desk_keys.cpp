/*
 * Translates SDL key codes in two separate ways: into the remote's button names, or into Windows
 * virtual-key codes for typing into the PC. The desk picks one according to its keyboard mode. The
 * help text is built from the same shortcut table as the remote lookup, so a new row there changes
 * both.
 */
#include "tools/desk/desk_keys.h"

#include <SDL.h>

#include <map>

namespace orvix::desk {

namespace {

// `key_name` is only for the help overlay; `button` is the name that follows "remote " in the
// scenario line.
struct Shortcut {
    int key;
    const char* key_name;
    const char* button;
};

// Digits and the keypad's digits are added in code: each presses its own ButtonN.
const Shortcut kShortcuts[] = {
    {SDLK_m, "M", "Menu"},
    {SDLK_a, "A", "AppMenu"},
    {SDLK_w, "W", "Web"},
    {SDLK_u, "U", "Mute"},
    {SDLK_p, "P", "Play"},
    {SDLK_SPACE, "Space", "Pause"},
    {SDLK_s, "S", "Stop"},
    {SDLK_e, "E", "Eject"},
    {SDLK_RETURN, "Enter", "Enter"},
    {SDLK_KP_ENTER, "Keypad Enter", "Enter"},
    {SDLK_ESCAPE, "Esc", "Cancel"},
    {SDLK_BACKSPACE, "Backspace", "Back"},
    {SDLK_TAB, "Tab", "Tab"},
    {SDLK_UP, "Up", "ScrollUp"},
    {SDLK_DOWN, "Down", "ScrollDown"},
    {SDLK_LEFT, "Left", "ScrollLeft"},
    {SDLK_RIGHT, "Right", "ScrollRight"},
    {SDLK_PAGEUP, "Page Up", "PageUp"},
    {SDLK_PAGEDOWN, "Page Down", "PageDown"},
    {SDLK_HOME, "Home", "Home"},
    {SDLK_COMMA, ",", "PrevTrack"},
    {SDLK_PERIOD, ".", "NextTrack"},
    {SDLK_LEFTBRACKET, "[", "SkipBackwards"},
    {SDLK_RIGHTBRACKET, "]", "SkipForwards"},
    {SDLK_EQUALS, "+ (=)", "VolumeUp"},
    {SDLK_KP_PLUS, "Keypad +", "VolumeUp"},
    {SDLK_MINUS, "-", "VolumeDown"},
    {SDLK_KP_MINUS, "Keypad -", "VolumeDown"},
};

// SDL orders the keypad as 1 to 9 and then 0, so 0 is tested by itself and the rest count from 1:
// keypad 5 gives 4 + 1 = 5.
std::optional<int> digit_of(int key) {
    if (key >= SDLK_0 && key <= SDLK_9) return key - SDLK_0;
    if (key == SDLK_KP_0) return 0;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return key - SDLK_KP_1 + 1;
    return std::nullopt;
}

}  // namespace

// An empty string means the key works no button; callers test for that.
std::string remote_button_for_key(int key) {
    if (auto d = digit_of(key)) return "Button" + std::to_string(*d);
    for (const auto& s : kShortcuts)
        if (s.key == key) return s.button;
    return {};
}

// Letters and digits have their ASCII capitals and digits as virtual-key codes, so `SDLK_c` gives
// 'C', 0x43. Keypad digits are not covered and give no code, although they do work the remote.
std::optional<uint8_t> virtual_key_for_key(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint8_t>('0' + (key - SDLK_0));
    static const std::map<int, uint8_t> kKeys = {
        {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B},   {SDLK_TAB, 0x09},
        {SDLK_BACKSPACE, 0x08}, {SDLK_SPACE, 0x20},    {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},
        {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},     {SDLK_DELETE, 0x2E},   {SDLK_HOME, 0x24},
        {SDLK_END, 0x23},       {SDLK_PAGEUP, 0x21},   {SDLK_PAGEDOWN, 0x22}, {SDLK_F5, 0x74},
        {SDLK_F10, 0x79},       {SDLK_COMMA, 0xBC},    {SDLK_PERIOD, 0xBE},   {SDLK_MINUS, 0xBD},
    };
    auto it = kKeys.find(key);
    if (it == kKeys.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> key_help_lines() {
    // Cells are separated by tabs; the overlay puts each in its column.
    std::vector<std::string> lines = {
        "F1 or ?\tthis help\tF2\ttyping into the PC / the remote",
        "F9\ttime 10x faster / normal\tMouse\tholds a remote or panel button",
        "Desktop\tclick, double-click, right-click, drag, rest the pointer to hover",
        "Disc...\tthe sample discs\tDrop\ta disc-image folder on the window",
        "",
        "While the keyboard works the remote:",
        "0-9, keypad\tButton0 - Button9",
    };
    std::string row;
    int in_row = 0;
    for (const auto& s : kShortcuts) {
        row += std::string(in_row ? "\t" : "") + s.key_name + "\t" + s.button;
        // Three shortcuts share a row, and the tab goes only between them.
        if (++in_row == 3) {
            lines.push_back(row);
            row.clear();
            in_row = 0;
        }
    }
    // The last row may be incomplete: 28 shortcuts fill nine rows and leave one over.
    if (!row.empty()) lines.push_back(row);
    return lines;
}

}  // namespace orvix::desk
