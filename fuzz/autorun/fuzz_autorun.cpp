// Any text is a disc's autorun file: its "AutoRun" section, laid out as the section read gives it, yields
// either no command or one that is the first entry's text after its '=', without leading blanks or zeros.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "detector/autoplay.h"
#include "platform/storage/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string section;
    for (const auto& line : orvix::IniDocument::parse(text).section_lines("AutoRun")) {
        section += line;
        section += '\0';
    }
    section += '\0';
    const auto command = orvix::detector::autorun_command_of(section);
    const std::string_view first(section.c_str());
    if (!command) return 0;
    if (command->empty() || command->find('\0') != std::string::npos) std::abort();
    if (command->front() == ' ' || command->front() == '\t') std::abort();
    if (first.find('=') == std::string_view::npos || !first.ends_with(*command)) std::abort();
    return 0;
}
