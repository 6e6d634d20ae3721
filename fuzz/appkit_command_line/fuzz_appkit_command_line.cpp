// Any text is a command line: parsing never fails, stays within its word bound, and the words it finds,
// quoted and joined again, parse to the same words. Any text is also a document template's string.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "appkit/command_line.h"
#include "appkit/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto words = orvix::appkit::split_command_line(text);
    if (words.size() > orvix::appkit::CommandLineInfo::kMaxWords) std::abort();
    std::string joined;
    for (const auto& word : words) {
        if (word.find('"') != std::string::npos) std::abort();
        joined += "\"" + word + "\" ";
    }
    if (orvix::appkit::split_command_line(joined) != words) std::abort();

    const auto info = orvix::appkit::parse_command_line(text);
    if (info.switches.size() + info.extra.size() > words.size()) std::abort();
    (void)info.has_switch("icon");

    const auto strings = orvix::appkit::DocumentStrings::parse(text);
    if (strings.window_title.size() > size || strings.file_type_name.size() > size) std::abort();
    return 0;
}
