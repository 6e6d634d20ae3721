// The host keyboard at the desk: which keys press which remote button, and which keys type what into the PC.
//
// Two tables keyed by SDL key codes; the help overlay is made from the first, so it always tells the truth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvix::desk {

// The remote button a host key presses while the keyboard works the remote (empty when none).
std::string remote_button_for_key(int sdl_key);
// The virtual-key code a host key gives while the keyboard types into the PC.
std::optional<uint8_t> virtual_key_for_key(int sdl_key);
// The help overlay's lines.
std::vector<std::string> key_help_lines();

}  // namespace orvix::desk
