// The settings sheet: one modal property sheet of seven pages that the tray's settings command opens.
//
// Rules it keeps:
// - at most one sheet at a time: while it exists the settings command only brings it forward, and nothing
//   opens while the launcher menu shows;
// - its window is recorded when the first page initialises (state().settings_sheet) and forgotten when the
//   sheet ends;
// - pages read the service's settings through its capabilities with the program's hook handle and write
//   them only on OK, except what the remote page's arrows and the voice page's test player do at once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvix::detector {

// The tray's settings command (and the icon's double click).
void settings_command();

// --- The pure rules of the pages, exposed for the tests.

// Page 0's idle-timer box for the service's answer to capability 0x100F: whether the box is enabled, the
// item to select, and whether the service must be told 0 because its value is beyond the box's items.
struct IdleTimerView {
    bool enabled = false;
    int selection = -1;
    bool reset_to_zero = false;
};
IdleTimerView idle_timer_view(uint32_t status, uint32_t value, int items);

// A mouse-pointer speed as the remote page takes it: a decimal number from 1 to 10; -1 otherwise.
int parse_mouse_speed(std::string_view text);

// The voice page's five tabs: the voice index of each line, and the string that titles the tab.
struct VoiceTab {
    int title_string;
    std::vector<uint16_t> voices;
};
const std::array<VoiceTab, 5>& voice_tabs();
// The strings whose texts, joined, label line `line` of tab `tab` (empty for a line beyond the tab).
std::vector<int> voice_label_strings(int tab, int line);

}  // namespace orvix::detector
