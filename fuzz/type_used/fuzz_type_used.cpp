// Any text is a "TypeUsed" value: its tokens never hold a comma, are never empty or the end mark, stay
// bounded in number, and written back they read back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "detector/entry_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tokens = orvix::detector::split_type_used(text);
    if (tokens.size() > 100) std::abort();
    for (const auto& token : tokens)
        if (token.empty() || token == "00" || token.find(',') != std::string::npos) std::abort();
    if (orvix::detector::split_type_used(orvix::detector::join_type_used(tokens)) != tokens) std::abort();
    return 0;
}
