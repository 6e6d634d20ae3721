// Any bytes are a page: the reader must finish, and what it gives must keep its promises (a tidy title, at
// most kMaxLinks links, file paths in the PC's form).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/internet/html_page.h"
#include "platform/internet/page_store.h"

namespace {

bool tidy(const std::string& text) {
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
    return text.find("  ") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string title = orvix::page_title(text);
    if (title.size() > size || !tidy(title)) std::abort();
    const auto links = orvix::page_links(text);
    if (links.size() > orvix::kMaxLinks) std::abort();
    for (const auto& link : links) {
        if (link.href.size() > size || !tidy(link.text)) std::abort();
        const std::string url = orvix::resolve_url("http://web.test/dir/page.htm", link.href);
        if (url.find('#') != std::string::npos) std::abort();
    }
    if (auto path = orvix::file_url_path(text)) {
        if (path->size() < 3 || (*path)[1] != ':' || (*path)[2] != '\\' || path->find('/') != std::string::npos)
            std::abort();
    }
    return 0;
}
