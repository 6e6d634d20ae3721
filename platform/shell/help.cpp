/*
 * Turns a program's help request into the words of its record and builds the text of the suite's
 * help file. Both jobs read constant tables and share no changing state, so the functions may be
 * called in any order. For a control's context help the caller first finds the topic in the
 * program's pair table, then passes it on as the topic of the action.
 */
#include "platform/shell/help.h"

#include <iterator>

#include "platform/shell/shell.h"

namespace orvix {

namespace {

struct HelpCommand {
    uint32_t command;
    const char* action;
    bool numbered;  // the action takes the topic number
};

// Three commands give "popup", so the record does not tell them apart. A command missing here has
// no action at all.
constexpr HelpCommand kCommands[] = {
    {HELP_CONTEXT, "context", true},    {HELP_QUIT, "quit", false},        {HELP_CONTENTS, "contents", false},
    {HELP_CONTEXTPOPUP, "popup", true}, {HELP_CONTEXTMENU, "popup", true}, {HELP_FINDER, "finder", false},
    {HELP_WM_HELP, "popup", true},
};

// The topics the suite's programs open, by context number.
struct Topic {
    uint32_t context;
    const char* title;
};

constexpr Topic kTopics[] = {
    {1, "Orvix Suite"},
    {3, "Choosing a program file"},
    {5, "The remote control page"},
    {6, "The disc options page"},
    {7, "The programs page"},
    {8, "The buttons page"},
    {9, "The voice page"},
    {10, "The drive page"},
    {11, "The display page"},
    {15, "Remote control settings"},
    {16, "Starting a disc"},
    {17, "Playing on exit"},
    {18, "A program's command line"},
    {19, "A program's name"},
    {20, "Picking a program"},
    {21, "Removing a program"},
    {22, "Adding a button"},
    {23, "Changing a button"},
    {24, "Removing a button"},
    {25, "Voice prompts"},
    {26, "Voice volume"},
    {27, "Testing a voice"},
    {28, "The drive in use"},
    {29, "Drive settings"},
    {30, "Resetting the drive"},
    {31, "Status bar"},
    {32, "Lamps"},
    {33, "Position of the panel"},
    {66, "The play list"},
};

}  // namespace

std::optional<std::string> help_action(uint32_t command, uint32_t topic) {
    for (const auto& c : kCommands) {
        if (c.command != command) continue;
        std::string action = c.action;
        // HELP_CONTEXT with topic 5 gives "context 5"; HELP_QUIT with topic 5 gives just "quit".
        if (c.numbered) action += " " + std::to_string(topic);
        return action;
    }
    return std::nullopt;
}

uint32_t help_topic_for_control(const uint32_t* pairs, uint32_t control_id) {
    if (!pairs) return 0;
    // The count is tested before the read, so a table with no end mark stops after kMaxHelpPairs
    // pairs. With {100, 7, 101, 8, 0}, control 101 matches at i = 1 and gives pairs[3], which is
    // 8. Control id 0 can't match, as it ends the loop first.
    for (size_t i = 0; i < kMaxHelpPairs && pairs[2 * i] != 0; ++i)
        if (pairs[2 * i] == control_id) return pairs[2 * i + 1];
    return 0;
}

bool is_full_help_path(std::string_view file) {
    if (file.size() >= 2 && file[1] == ':') return true;
    return !file.empty() && (file[0] == '\\' || file[0] == '/');
}

std::string suite_help_file() {
    std::string out =
        "ORVIX-HELP 1\r\nTitle: Orvix Suite Help\r\nTopics: " + std::to_string(std::size(kTopics)) +
        "\r\n\r\n";
    for (const auto& t : kTopics) out += "context " + std::to_string(t.context) + " " + t.title + "\r\n";
    return out;
}

}  // namespace orvix
