// The registry editor program (regedit.exe) of the emulated PC, in its command-line forms.
//
//   regedit -e "FILE" KEY   writes KEY (full or short root name) and everything below it as a registry
//   script;
//                           without KEY, the whole registry
//   regedit -i "FILE"       imports a registry script
//   regedit "FILE"          the same import
//   regedit                 the interactive editor: nothing to do without a screen
// Switches start with '-' or '/', letters in either case; "-s" (silent) is accepted. A script is checked
// whole before anything is written: a malformed one imports nothing, and the error names its line. The
// program's entry gets its arguments either as the command-line text after the program's name, split at
// blanks with double quotes grouping (no escapes, so a folder may end in a backslash), or as arguments
// already separated, so a caller that starts the editor with a folder of its own cannot have that folder
// change the command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/storage/file_system.h"
#include "platform/storage/registry.h"

namespace orvix {

struct RegeditCommand {
    enum class Action { Interactive, Import, Export };
    Action action = Action::Interactive;
    std::string file;
    std::string key;  // export only; empty: the whole registry
    bool silent = false;
};

// Splits command-line text into arguments: blanks separate, double quotes group and are dropped.
std::vector<std::string> split_command_arguments(std::string_view text);

Result<RegeditCommand, std::string> parse_regedit_arguments(const std::vector<std::string>& args);
// Takes the text after the program's name.
Result<RegeditCommand, std::string> parse_regedit_command_line(std::string_view command_line);

// Runs the command; the current directory resolves a relative FILE. Answers the exit code: 0 done, 1 failed
// (with the reason in *error_out, for example "Cannot import C:\X.REG: line 7: missing closing quote").
int run_regedit(const RegeditCommand& command, Registry& registry, FileSystem& files,
                const std::string& current_dir, std::string* error_out);
int run_regedit(const std::vector<std::string>& args, Registry& registry, FileSystem& files,
                const std::string& current_dir, std::string* error_out);

}  // namespace orvix
