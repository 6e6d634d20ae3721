// The help viewer's side of the shell: what a help request records, and the suite's help file.
//
// The emulated PC has no help viewer; a request is recorded as `help PROGRAM "file" ACTION`, where ACTION
// is `finder`, `contents`, `context N`, `popup N` or `quit`. A control's context help (HELP_WM_HELP,
// HELP_CONTEXTMENU) is shown as a pop-up of the topic that the program's table of (control id, topic)
// pairs gives the control (`popup 0` when the table has none for it).
//
// The help file "mmdeck.hlp" is of our own making: a text header, then one line per topic with its context
// number. Only its presence matters to the programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvix {

// Where the suite's installer puts the help file.
inline constexpr std::string_view kSuiteHelpFile = "C:\\ORVIX\\MMDECK.HLP";

// The record's action for a command, or nothing for a command the viewer does not take. `topic` is the
// context number, or for a control's context help the topic found for it.
std::optional<std::string> help_action(uint32_t command, uint32_t topic);

// The topic of control `control_id` in a table of (control id, topic) pairs ended by a 0 control id; 0 when
// it has none. At most kMaxHelpPairs pairs are read.
inline constexpr size_t kMaxHelpPairs = 1024;
uint32_t help_topic_for_control(const uint32_t* pairs, uint32_t control_id);

// Whether a help file name is a full path ("C:\...", "\\server\...", "\...") rather than relative.
bool is_full_help_path(std::string_view file);

// The bytes of the suite's help file.
std::string suite_help_file();

}  // namespace orvix
