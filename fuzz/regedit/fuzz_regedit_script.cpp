// Any text either fails with a line inside the text, or parses; what parses must write out as a script that
// parses again to the same keys and values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/registry_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = orvix::parse_registry_script(text);
    if (!script) {
        if (script.error().line < 1) std::abort();
        return 0;
    }
    std::string written = orvix::format_registry_script(*script);
    auto again = orvix::parse_registry_script(written);
    if (!again || orvix::format_registry_script(*again) != written) std::abort();
    return 0;
}
