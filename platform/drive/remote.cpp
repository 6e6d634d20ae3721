/*
 * Turns a remote button name or a string of hexadecimal digits into an IR code and delivers it to
 * the drives. A named button goes through remote_button_code, which checks the name, finds its
 * [Mapping] entry and has parse_mapping_value read it; raw digits go through parse_ir_code. Either
 * result can then be given to press_remote.
 */
#include "platform/drive/remote.h"

#include "platform/drive/text_util.h"

namespace orvix::drive {

namespace {

// A button's index is its position here, so inserting a name in the middle would shift the index
// of each later button.
constexpr std::array<std::string_view, kButtonCount> kButtons{
    "Menu",    "Zoom",          "Web",          "Mute",       "Play",        "Stop",      "Pause",
    "Eject",   "SkipBackwards", "SkipForwards", "PrevTrack",  "NextTrack",   "VolumeUp",  "VolumeDown",
    "Button0", "Button1",       "Button2",      "Button3",    "Button4",     "Button5",   "Button6",
    "Button7", "Button8",       "Button9",      "Enter",      "ShiftLock",   "AppMenu",   "Cancel",
    "Reload",  "Home",          "Print",        "PageUp",     "PageDown",    "SaveAs",    "Back",
    "Forward", "ScrollUp",      "ScrollDown",   "ScrollLeft", "ScrollRight", "MouseLock", "MouseLClick",
    "MouseUp", "MouseRClick",   "MouseLeft",    "MouseDown",  "MouseRight",  "Select",    "Tab",
};

constexpr size_t kMappingReadLength = 16;

// A pair cut off by the end of the text gives 0, even when its first character is a valid digit.
uint8_t hex_pair(std::string_view s, size_t at) {
    if (at + 1 >= s.size()) return 0;
    const int hi = hex_digit(s[at]), lo = hex_digit(s[at + 1]);
    return (hi < 0 || lo < 0) ? 0 : static_cast<uint8_t>(hi << 4 | lo);
}

}  // namespace

std::span<const std::string_view, kButtonCount> mapping_button_names() {
    return kButtons;
}

int mapping_button_index(std::string_view name) {
    for (size_t i = 0; i < kButtons.size(); ++i)
        if (equals_no_case(kButtons[i], name)) return static_cast<int>(i);
    return -1;
}

// Malformed text is no error here. "Unknown" gives 0 for the pair "kn" at offset 2, so its code
// length is 0 and remote_button_code reports a button without a code.
MappingValue parse_mapping_value(std::string_view value) {
    value = value.substr(0, kMappingReadLength);
    MappingValue m;
    m.mode_mask = hex_pair(value, 0);
    m.code_length = hex_pair(value, 2);
    // The last of the six bytes is read at offset 14, which ends at the 16-character limit.
    for (size_t i = 0; i < m.code.size(); ++i) m.code[i] = hex_pair(value, 4 + 2 * i);
    return m;
}

Result<IrCode, std::string> remote_button_code(const MappingSection& mapping, std::string_view button) {
    if (mapping_button_index(button) < 0)
        return unexpected("unknown remote button \"" + std::string(button.substr(0, 40)) + "\"");
    for (const auto& [key, value] : mapping) {
        // The first matching key decides. If its code length is 0 the search ends in an error, and
        // a later duplicate is not tried.
        if (!equals_no_case(trim(key), button)) continue;
        const MappingValue m = parse_mapping_value(trim(value));
        if (m.code_length == 0)
            return unexpected("the remote's button " + std::string(button) + " has no code");
        return m.code;
    }
    return unexpected("the button file has no [Mapping] entry for " + std::string(button));
}

// Stricter than parse_mapping_value: a wrong length or one bad digit refuses the whole code.
Result<IrCode, std::string> parse_ir_code(std::string_view hex) {
    if (hex.size() != 12) return unexpected(std::string("an IR code is 12 hexadecimal digits"));
    IrCode code{};
    for (size_t i = 0; i < 12; i += 2) {
        const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return unexpected(std::string("an IR code is 12 hexadecimal digits"));
        code[i / 2] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return code;
}

void press_remote(DriveSet& drives, const IrCode& code, uint32_t hold_ms) {
    for (size_t i = 0; i < drives.size(); ++i)
        if (drives[i].has_ir_receiver()) drives[i].receive_ir(code, hold_ms);
}

const CdDrive* remote_drive(const DriveSet& drives) {
    for (size_t i = 0; i < drives.size(); ++i)
        if (drives[i].has_ir_receiver()) return &drives[i];
    return nullptr;
}

}  // namespace orvix::drive
