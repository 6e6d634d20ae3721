/*
 * Resolves a link against the address of its page with uriparser. Both texts are parsed into
 * structures that point back into them, combined into a third one, and written out as a new
 * string. If a step fails, control falls through to plain text joining, which cuts a file name off
 * the page address and appends the link.
 */
#include "webnav/parser/url_join.h"

#include <uriparser/Uri.h>

#include <vector>

namespace orvix::webnav {

namespace {

// A parsed reference that frees its parts; the text it points into must outlive it.
class ParsedUri {
  public:
    explicit ParsedUri(const std::string& text) {
        const char* error = nullptr;
        ok_ = uriParseSingleUriA(&uri_, text.c_str(), &error) == URI_SUCCESS;
    }
    ParsedUri() = default;
    ParsedUri(const ParsedUri&) = delete;
    ParsedUri& operator=(const ParsedUri&) = delete;
    ~ParsedUri() { uriFreeUriMembersA(&uri_); }

    bool ok() const { return ok_; }
    bool has_scheme() const { return ok_ && uri_.scheme.first != nullptr; }
    UriUriA* get() { return &uri_; }
    void set_ok() { ok_ = true; }

  private:
    // Zeroed, so the destructor can free it even when nothing was ever parsed into it.
    UriUriA uri_{};
    bool ok_ = false;
};

std::optional<std::string> to_text(UriUriA* uri) {
    int chars = 0;
    if (uriToStringCharsRequiredA(uri, &chars) != URI_SUCCESS) return std::nullopt;
    // The required count leaves out the terminating zero, but the limit given to uriToStringA
    // includes it.
    std::vector<char> out(static_cast<size_t>(chars) + 1, '\0');
    if (uriToStringA(out.data(), uri, chars + 1, nullptr) != URI_SUCCESS) return std::nullopt;
    return std::string(out.data());
}

}  // namespace

std::string page_directory(std::string_view page_url) {
    std::string base(page_url);
    size_t slash = base.rfind('/');
    if (slash != std::string::npos && slash + 1 == base.size()) return base;
    size_t dot = base.rfind('.');
    if (dot == std::string::npos) return base;
    size_t extension = base.size() - dot;  // the dot included
    if (extension == 4 || extension == 5) base.resize(slash == std::string::npos ? 0 : slash + 1);
    return base;
}

std::optional<std::string> join_url(std::string_view page_url, std::string_view link) {
    // Named copies, declared before the parsed objects so that they are destroyed after them.
    const std::string link_text(link);
    ParsedUri reference(link_text);
    if (reference.has_scheme()) return link_text;
    if (page_url.empty()) return std::nullopt;
    const std::string page_text(page_url);
    ParsedUri page(page_text);
    if (reference.ok() && page.has_scheme()) {
        ParsedUri joined;
        if (uriAddBaseUriExA(joined.get(), reference.get(), page.get(), URI_RESOLVE_STRICTLY) ==
            URI_SUCCESS) {
            joined.set_ok();
            if (auto text = to_text(joined.get())) return text;
        }
    }
    // A link with a space, such as "my page.html", does not parse and is simply appended here.
    return page_directory(page_url) + link_text;
}

}  // namespace orvix::webnav
