/*
 * Implements the editor's commands in two stages: arguments are first parsed into a
 * RegeditCommand, then run_regedit carries it out against the registry and file system it is
 * given. Command-line text is split and joins the same path as arguments that arrive already
 * separated. Import reads a file, parses it and applies it; export reads a tree, formats it and
 * writes it. Failures while running become exit code 1 plus a message, stored only if the caller
 * passed a place for it.
 */
#include "platform/storage/regedit.h"

#include "platform/storage/registry_script.h"

namespace orvix {

namespace {

// Largest script the editor reads.
constexpr uint64_t kMaxScriptBytes = 64 * 1024 * 1024;

}  // namespace

// Walks the text once, with quotes toggling whether blanks separate. Quotes may open in the middle
// of an argument, so a"b c"d gives the single argument ab cd. A quote left open groups everything
// up to the end of the text.
std::vector<std::string> split_command_arguments(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    bool in_arg = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // Set even though no character is added, so that "" yields an empty argument instead
            // of vanishing.
            in_arg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_arg) args.push_back(std::move(current));
            // A moved-from string has unspecified content, so it must be cleared before the next
            // argument is collected.
            current.clear();
            in_arg = false;
        } else {
            current += c;
            in_arg = true;
        }
    }
    if (in_arg) args.push_back(std::move(current));
    return args;
}

// Collects switches and operands separately, so a switch may stand before or after the file name.
// What the operands mean is decided only after the loop, once it is known whether this is an
// export.
Result<RegeditCommand, std::string> parse_regedit_arguments(const std::vector<std::string>& args) {
    RegeditCommand command;
    std::vector<std::string> operands;
    bool export_switch = false, import_switch = false;
    for (const auto& arg : args) {
        // A lone "-" or "/" is too short to be a switch and counts as an operand.
        bool is_switch = arg.size() >= 2 && (arg[0] == '-' || arg[0] == '/');
        if (!is_switch) {
            operands.push_back(arg);
            continue;
        }
        if (arg.size() != 2) return unexpected("unknown switch " + arg);
        switch (arg[1]) {
            case 'e':
            case 'E':
                export_switch = true;
                break;
            case 'i':
            case 'I':
                import_switch = true;
                break;
            case 's':
            case 'S':
                command.silent = true;
                break;
            default:
                return unexpected("unknown switch " + arg);
        }
    }
    if (export_switch && import_switch) return unexpected(std::string("-e and -i cannot be combined"));
    if (export_switch) {
        if (operands.empty() || operands[0].empty()) return unexpected(std::string("-e needs a file name"));
        command.action = RegeditCommand::Action::Export;
        command.file = operands[0];
        // A key name with blanks may arrive unquoted, in pieces.
        for (size_t i = 1; i < operands.size(); ++i) {
            // Pieces are joined with one blank each: HKLM\Software\My and App give
            // HKLM\Software\My App. A name with several blanks in a row therefore keeps them only
            // when it arrives quoted.
            if (i > 1) command.key += ' ';
            command.key += operands[i];
        }
        return command;
    }
    if (operands.empty()) {
        if (import_switch) return unexpected(std::string("-i needs a file name"));
        // No operand and no -e or -i leaves the default action, Interactive.
        return command;
    }
    if (operands.size() > 1) return unexpected("unexpected argument " + operands[1]);
    if (operands[0].empty()) return unexpected(std::string("empty file name"));
    command.action = RegeditCommand::Action::Import;
    command.file = operands[0];
    return command;
}

Result<RegeditCommand, std::string> parse_regedit_command_line(std::string_view command_line) {
    return parse_regedit_arguments(split_command_arguments(command_line));
}

int run_regedit(const RegeditCommand& command, Registry& registry, FileSystem& files,
                const std::string& current_dir, std::string* error_out) {
    auto fail = [&](std::string message) {
        if (error_out) *error_out = std::move(message);
        return 1;
    };
    switch (command.action) {
        case RegeditCommand::Action::Interactive:
            return 0;
        case RegeditCommand::Action::Import: {
            auto text = read_file(files, command.file, current_dir, kMaxScriptBytes);
            if (!text) return fail("Cannot import " + command.file + ": error opening the file");
            // The whole script is parsed before the registry is touched, which is what keeps a
            // malformed one from being partly imported.
            auto script = parse_registry_script(*text);
            if (!script) {
                return fail("Cannot import " + command.file + ": line " +
                            std::to_string(script.error().line) + ": " + script.error().reason);
            }
            if (apply_registry_script(registry, *script) != ERROR_SUCCESS) {
                return fail("Cannot import " + command.file + ": error accessing the registry");
            }
            return 0;
        }
        case RegeditCommand::Action::Export: {
            // Starts as an error so that a key with an unknown root, which enters neither branch
            // below, is reported as not existing.
            Result<RegistryScript, WinError> tree = unexpected(ERROR_FILE_NOT_FOUND);
            if (command.key.empty()) {
                // Root 0 with an empty path stands for the whole registry.
                tree = read_registry_tree(registry, 0, "");
            } else if (auto split = split_root_path(command.key)) {
                tree = read_registry_tree(registry, split->first, split->second);
            }
            if (!tree)
                return fail("Cannot export " + command.file + ": the key " + command.key + " does not exist");
            if (write_file(files, command.file, current_dir, format_registry_script(*tree)) !=
                ERROR_SUCCESS) {
                return fail("Cannot export " + command.file + ": error writing the file");
            }
            return 0;
        }
    }
    return fail("unknown action");
}

// A parsing error is reported here and nothing is run; otherwise the overload above does the work
// and sets the message.
int run_regedit(const std::vector<std::string>& args, Registry& registry, FileSystem& files,
                const std::string& current_dir, std::string* error_out) {
    auto command = parse_regedit_arguments(args);
    if (!command) {
        if (error_out) *error_out = command.error();
        return 1;
    }
    return run_regedit(*command, registry, files, current_dir, error_out);
}

}  // namespace orvix
