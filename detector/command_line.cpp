/*
 * Unquotes a command line: "C:\a b.exe" /x gives C:\a b.exe, and an unclosed quote keeps the whole
 * rest.
 */
#include "detector/detector.h"

namespace orvix::detector {

std::string remove_quotes(std::string_view command_line) {
    if (command_line.empty() || command_line.front() != '"') return std::string(command_line);
    const std::string_view inside = command_line.substr(1);
    return std::string(inside.substr(0, inside.find('"')));
}

}  // namespace orvix::detector
