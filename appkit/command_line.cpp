/*
 * Splits a command line into words and sorts them, in one pass from left to right, into a
 * CommandLineInfo. split_command_line() deals with blanks and quotes; parse_command_line() carries
 * along the action chosen so far and how many printer words it has taken. Switch names are lowered
 * both when stored and when looked up.
 */
#include "appkit/command_line.h"

#include <algorithm>

namespace orvix::appkit {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

using Action = CommandLineInfo::Action;

// Switches the framework acts on, and the action they choose (nothing: they only set a flag).
struct KnownSwitch {
    const char* name;
    Action action;
    bool hides_splash;
};
constexpr KnownSwitch kSwitches[] = {
    {"dde", Action::file_dde, true},      {"p", Action::file_print, true},
    {"pt", Action::file_print_to, true},  {"embedding", Action::server, true},
    {"automation", Action::server, true}, {"nologo", Action::nothing, true},
};

}  // namespace

bool CommandLineInfo::has_switch(std::string_view name) const {
    const std::string wanted = lower(name);
    return std::find(switches.begin(), switches.end(), wanted) != switches.end();
}

std::vector<std::string> split_command_line(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (words.size() < CommandLineInfo::kMaxWords) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                // A quote only toggles the state, wherever it stands: a" "b is the one word "a b",
                // a pair with nothing between gives an empty word, and an unclosed quote runs to
                // the end of the text.
                quoted = !quoted;
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t')) break;
            word += c;
        }
        words.push_back(std::move(word));
    }
    return words;
}

CommandLineInfo parse_command_line(std::string_view text) {
    CommandLineInfo info;
    const std::vector<std::string> words = split_command_line(text);
    bool print_to = false;
    int printer_words = 0;  // of "pt": printer, driver, port
    for (const std::string& word : words) {
        // A lone "/" or "-" is an ordinary word. The quotes are already gone, so a quoted word
        // starting with "-" is a switch as well.
        const bool is_switch = word.size() > 1 && (word[0] == '/' || word[0] == '-');
        if (is_switch) {
            const std::string name = lower(std::string_view(word).substr(1));
            const auto known = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                            [&](const KnownSwitch& s) { return name == s.name; });
            if (known == std::end(kSwitches)) {
                info.switches.push_back(name);
                continue;
            }
            if (known->hides_splash) info.show_splash = false;
            // The last switch with an action wins; "nologo" leaves the action as it was.
            if (known->action != Action::nothing) info.action = known->action;
            print_to = known->action == Action::file_print_to;
            continue;
        }
        if (info.file.empty() && !(print_to && printer_words > 0)) {
            info.file = word;
            // Only the default action turns into opening: "/p a.txt" stays file_print, and "a.txt
            // /p" goes from file_open to file_print.
            if (info.action == Action::file_new) info.action = Action::file_open;
            continue;
        }
        // For "/pt a.txt PRN DRV LPT1 more" the file is a.txt, the next three words fill printer,
        // driver and port, and "more" goes to extra.
        if (print_to && printer_words < 3) {
            std::string* fields[] = {&info.printer, &info.driver, &info.port};
            *fields[printer_words++] = word;
            continue;
        }
        info.extra.push_back(word);
    }
    return info;
}

}  // namespace orvix::appkit
