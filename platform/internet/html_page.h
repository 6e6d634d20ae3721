// A small, tolerant reader of the parts of a web page the browser stand-ins show: its title and its links.
//
// Rules: any bytes are accepted; nothing is ever read past the end of the text. Tag and attribute names
// compare without regard to case. The title is the text of the first TITLE element (to its end tag or the
// text's end), with runs of white space made one blank and the ends trimmed; character references are left
// as they are. A link is an A element with an HREF attribute (quoted with either quote, or bare); its text is
// the element's text without tags, trimmed the same way. Comments are skipped. At most kMaxLinks links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvix {

struct PageLink {
    std::string href;
    std::string text;
};

inline constexpr size_t kMaxLinks = 1000;

std::string page_title(std::string_view html);
std::vector<PageLink> page_links(std::string_view html);

// `href` taken relative to `base`: an href with a scheme stands alone; one starting with "/" keeps the base's
// scheme and host (or drive, for file URLs); any other replaces the base's last path part. A fragment
// ("#top") is dropped.
std::string resolve_url(std::string_view base, std::string_view href);

}  // namespace orvix
