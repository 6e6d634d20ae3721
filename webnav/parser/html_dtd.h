// The link parser's view of HTML: the eight elements it knows, their attributes and the named entities.
//
// Element and attribute names compare without regard to case, entity names exactly; all three tables are
// sorted and searched by binary search. Only A's HREF has an effect; the other attributes are parsed so a
// tag's values land in the right place, then dropped. Unknown names simply are not found.
#pragma once

#include <array>
#include <string_view>

namespace orvix::webnav {

// Content kinds: an EMPTY element is never put on a stack and its end tag means nothing.
enum class Content { EMPTY, MIXED };

struct HtmlElement {
    std::string_view name;
    Content content;
    const std::string_view* attributes;
    int attribute_count;
};

// Element indices into the element table.
enum HtmlElementIndex : int {
    HTML_A = 0,
    HTML_DD = 1,
    HTML_DL = 2,
    HTML_DT = 3,
    HTML_H1 = 4,
    HTML_H3 = 5,
    HTML_IMAGE = 6,
    HTML_IMG = 7,
};
constexpr int kHtmlElementCount = 8;

// Position of HREF in A's attribute list.
constexpr int HTML_A_HREF = 1;

// A tag holds at most this many attribute slots; no element lists more.
constexpr int kMaxAttributes = 20;

struct HtmlEntity {
    std::string_view name;
    char character;  // its ISO Latin-1 byte
};
constexpr int kHtmlEntityCount = 67;

const std::array<HtmlElement, kHtmlElementCount>& html_elements();
const std::array<HtmlEntity, kHtmlEntityCount>& html_entities();

// Index of the element with this name (any case), or -1.
int find_element(std::string_view name);
// Position of the attribute in the element's list (any case), or -1.
int find_attribute(int element, std::string_view name);
// Index of the entity with exactly this name, or -1.
int find_entity(std::string_view name);

}  // namespace orvix::webnav
