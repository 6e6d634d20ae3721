// Joining a link to the page it stands on, as the page means it (reference resolution of RFC 3986).
//
// Rules kept:
// - a link with a scheme of its own (http:, mailto:, ...) is taken as it is;
// - a relative link is resolved against the page's address: a file name beside the page, root-relative
//   paths, "../", "//host" and query-only forms all land where a browser would take them;
// - when the page's address is not an absolute URL or the link cannot be parsed as a reference, the link is
//   put after the page's directory (the address up to its last '/' when it ends in a file name with a
//   three- or four-letter extension), as before;
// - without any page address a relative link has no meaning: none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvix::webnav {

// The directory part of a page address used when resolution is impossible (see above).
std::string page_directory(std::string_view page_url);

// The absolute address of `link` on the page at `page_url` (empty: no page address).
std::optional<std::string> join_url(std::string_view page_url, std::string_view link);

}  // namespace orvix::webnav
