// Any text is a resource script: compiling must end with a set or an error naming a line of a file it read,
// and a compiled set must survive the blob unchanged. Includes and pictures come from a small fixed set of
// files, so the fuzzer reaches them without touching the host's files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/resources/resource_blob.h"
#include "platform/resources/resource_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orvix::ScriptInput input;
    input.read = [&text](const std::string& path) -> std::optional<std::string> {
        if (path == "ids.h") return std::string("#define IDD_MAIN 100\n#define IDM_FILE 200\n");
        if (path == "self.rc") return text;  // a script that includes itself stops at the nesting bound
        if (path == "pic.bmp") return std::string("BM") + std::string(40, '\x28');
        if (path == "pic.ico") return std::string("\0\0\1\0\1\0", 6) + std::string(16, '\x10');
        return std::nullopt;
    };
    auto set = orvix::parse_resource_script("self.rc", text, input);
    if (!set) {
        if (set.error().file.empty() || set.error().line < 0) std::abort();
        return 0;
    }
    const auto blob = orvix::write_resource_blob(*set);
    auto back = orvix::read_resource_blob(blob);
    if (!back || orvix::write_resource_blob(*back) != blob) std::abort();
    return 0;
}
