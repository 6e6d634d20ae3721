// A document program's command line, parsed into what the program is asked to do.
//
// Words are separated by blanks; a word in double quotes may hold blanks. A word starting with '/' or '-' is
// a switch, compared without regard to case: "dde" (the shell will send the file by DDE: no new document),
// "p" (print the file), "pt" (print to the printer, driver and port of the next three words), "embedding"
// and "automation" (started as a server: no window shown), "nologo"; any other switch is kept for the
// program ("icon", "verbose"…). The first other word is the file; the rest are kept as extra parameters.
//
// Rules it keeps: parsing never fails; a missing printer word leaves it empty; at most kMaxWords words are
// looked at, the rest are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvix::appkit {

struct CommandLineInfo {
    enum class Action { file_new, file_open, file_print, file_print_to, file_dde, server, nothing };

    static constexpr size_t kMaxWords = 64;

    // A start without a file makes a new document, as a shell's "new" does.
    Action action = Action::file_new;
    std::string file;
    std::string printer, driver, port;
    bool show_splash = true;
    std::vector<std::string> switches;  // other switches, lower case, without their '/' or '-'
    std::vector<std::string> extra;     // words after the file

    bool has_switch(std::string_view name) const;
};

// The words of a command line, quotes removed.
std::vector<std::string> split_command_line(std::string_view text);
CommandLineInfo parse_command_line(std::string_view text);

}  // namespace orvix::appkit
