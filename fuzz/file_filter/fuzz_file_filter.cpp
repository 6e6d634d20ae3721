// Any bytes are a filter block (read only up to its double zero or the bound) and a path: the pairs read
// must be whole, the masks trimmed and without separators, and a path's name and extension offsets in order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dialogs/file_dialog_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two zeros after the input end the block at the latest; the parser may stop earlier, never later.
    std::string block(reinterpret_cast<const char*>(data), size);
    block.append(2, '\0');
    const auto filters = orvix::parse_filter(block.c_str());
    if (filters.size() > orvix::kMaxFilters) std::abort();
    for (const auto& f : filters) {
        if (f.description.empty() || f.description.find('\0') != std::string::npos) std::abort();
        for (const auto& mask : f.masks)
            if (mask.empty() || mask.find(';') != std::string::npos || mask.front() == ' ' ||
                mask.back() == ' ')
                std::abort();
    }
    const std::string path(reinterpret_cast<const char*>(data), size);
    const size_t name = orvix::name_offset(path), extension = orvix::extension_offset(path);
    if (name > path.size() || extension < name || extension > path.size()) std::abort();
    bool folder = false;
    if (orvix::item_name(path, &folder).size() + (folder ? 2 : 0) != path.size()) std::abort();
    return 0;
}
