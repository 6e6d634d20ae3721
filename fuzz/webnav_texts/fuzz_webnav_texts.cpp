// Any text is a key map, a browser's DDE text and a "typeUsed" list: the slots keep at most four keys, the
// fields are at most ten of at most 255 characters without commas, and the list's names are bounded in
// number, never empty, never the end mark and never hold a comma.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "webnav/dde_link.h"
#include "webnav/key_map.h"
#include "webnav/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace orvix::webnav;

    KeySlots slots = default_key_slots(BrowserKind::netscape, true);
    apply_key_map(slots, text);
    for (const KeyMacro& m : slots)
        if (m.count < 0 || m.count > 4) std::abort();

    const auto fields = split_dde_text(text);
    if (fields.size() > 10) std::abort();
    for (const auto& field : fields)
        if (field.empty() || field.size() > 255 || field.find(',') != std::string::npos) std::abort();

    const auto tokens = type_used_tokens(text);
    if (tokens.size() > kMaxBrowserEntries) std::abort();
    for (const auto& token : tokens)
        if (token.empty() || token == "00" || token.find(',') != std::string::npos) std::abort();
    return 0;
}
