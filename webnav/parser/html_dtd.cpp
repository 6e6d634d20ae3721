/*
 * Holds the fixed tables of elements, attributes and entities, and turns a name into its index
 * there or -1. The tables are compile-time constants, and static assertions stop the build when
 * elements or entities fall out of the order their searches rely on. Attributes and entities share
 * one generic binary search with different comparisons. Elements have their own, which filters by
 * length and first letter and then compares names packed into integers.
 */
#include "webnav/parser/html_dtd.h"

#include <cassert>
#include <cstdint>

namespace orvix::webnav {
namespace {

// In folded order for find_attribute. The position found is also the slot the tokenizer fills, so
// moving HREF means changing HTML_A_HREF.
constexpr std::string_view kAnchorAttributes[] = {"EFFECT", "HREF", "ID",  "METHODS", "NAME",
                                                  "PRINT",  "REL",  "REV", "SHAPE",   "TITLE"};
constexpr std::string_view kItemAttributes[] = {"ID", "INDEX", "LANG"};
// Not in order: a binary search misses ID here, which is harmless because no DL attribute has an effect.
constexpr std::string_view kListAttributes[] = {"ID", "COMPACT", "INDEX"};
constexpr std::string_view kImageAttributes[] = {"ALIGN", "ISMAP", "LANG", "SEETHRU", "SRC"};
constexpr std::string_view kImgAttributes[] = {"ALIGN", "ALT", "ISMAP", "SEETHRU", "SRC"};

// Taking the array by reference lets N supply the count, so a list and its length cannot drift
// apart.
template <size_t N>
constexpr HtmlElement element(std::string_view name, Content content,
                              const std::string_view (&attributes)[N]) {
    return {name, content, attributes, static_cast<int>(N)};
}

// The row number is the element index, so the rows and HtmlElementIndex must change together. The
// check below sees a row out of order, but not an enumerator that no longer matches its row.
constexpr std::array<HtmlElement, kHtmlElementCount> kElements = {{
    element("A", Content::MIXED, kAnchorAttributes),
    element("DD", Content::EMPTY, kItemAttributes),
    element("DL", Content::MIXED, kListAttributes),
    element("DT", Content::EMPTY, kItemAttributes),
    element("H1", Content::MIXED, kItemAttributes),
    element("H3", Content::MIXED, kItemAttributes),
    element("IMAGE", Content::EMPTY, kImageAttributes),
    element("IMG", Content::EMPTY, kImgAttributes),
}};

// Where char is signed, a bare 233 would be a narrowing error in the braces below; the casts turn
// it into the byte 0xE9.
constexpr char latin1(int code) {
    return static_cast<char>(static_cast<unsigned char>(code));
}

// Sorted by raw bytes, capitals before small letters: AElig precedes Aacute because E is 69 and a
// is 97. nbsp gives a plain blank, not the Latin-1 byte 160.
constexpr std::array<HtmlEntity, kHtmlEntityCount> kEntities = {{
    {"AElig", latin1(198)},
    {"Aacute", latin1(193)},
    {"Acirc", latin1(194)},
    {"Agrave", latin1(192)},
    {"Aring", latin1(197)},
    {"Atilde", latin1(195)},
    {"Auml", latin1(196)},
    {"Ccedil", latin1(199)},
    {"ETH", latin1(208)},
    {"Eacute", latin1(201)},
    {"Ecirc", latin1(202)},
    {"Egrave", latin1(200)},
    {"Euml", latin1(203)},
    {"Iacute", latin1(205)},
    {"Icirc", latin1(206)},
    {"Igrave", latin1(204)},
    {"Iuml", latin1(207)},
    {"Ntilde", latin1(209)},
    {"Oacute", latin1(211)},
    {"Ocirc", latin1(212)},
    {"Ograve", latin1(210)},
    {"Oslash", latin1(216)},
    {"Otilde", latin1(213)},
    {"Ouml", latin1(214)},
    {"THORN", latin1(222)},
    {"Uacute", latin1(218)},
    {"Ucirc", latin1(219)},
    {"Ugrave", latin1(217)},
    {"Uuml", latin1(220)},
    {"Yacute", latin1(221)},
    {"aacute", latin1(225)},
    {"acirc", latin1(226)},
    {"aelig", latin1(230)},
    {"agrave", latin1(224)},
    {"amp", '&'},
    {"aring", latin1(229)},
    {"atilde", latin1(227)},
    {"auml", latin1(228)},
    {"ccedil", latin1(231)},
    {"eacute", latin1(233)},
    {"ecirc", latin1(234)},
    {"egrave", latin1(232)},
    {"eth", latin1(240)},
    {"euml", latin1(235)},
    {"gt", '>'},
    {"iacute", latin1(237)},
    {"icirc", latin1(238)},
    {"igrave", latin1(236)},
    {"iuml", latin1(239)},
    {"lt", '<'},
    {"nbsp", ' '},
    {"ntilde", latin1(241)},
    {"oacute", latin1(243)},
    {"ocirc", latin1(244)},
    {"ograve", latin1(242)},
    {"oslash", latin1(248)},
    {"otilde", latin1(245)},
    {"ouml", latin1(246)},
    {"quot", '"'},
    {"szlig", latin1(223)},
    {"thorn", latin1(254)},
    {"uacute", latin1(250)},
    {"ucirc", latin1(251)},
    {"ugrave", latin1(249)},
    {"uuml", latin1(252)},
    {"yacute", latin1(253)},
    {"yuml", latin1(255)},
}};

// Changes ASCII letters alone, whatever the locale; the bytes of accented letters pass through
// unchanged.
constexpr char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares like the C library's case-blind comparison: byte by byte after folding, shorter first on a tie.
constexpr int compare_folded(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes over 127 sort after ASCII even where char is signed.
        unsigned char x = static_cast<unsigned char>(fold(a[i]));
        unsigned char y = static_cast<unsigned char>(fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// compare gets the wanted name first, and a negative result moves the search to the lower half.
// Among A's ten attributes, HREF meets NAME at 4 and then itself at 1. A count of zero gives -1 at
// once.
template <typename Key, typename Compare>
int binary_search(int count, std::string_view name, Key key, Compare compare) {
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        int c = compare(name, key(middle));
        if (c == 0) return middle;
        if (c < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

constexpr bool entities_sorted() {
    for (int i = 1; i < kHtmlEntityCount; ++i) {
        // The strict comparison makes a name listed twice fail as well.
        if (!(kEntities[i - 1].name < kEntities[i].name)) return false;
    }
    return true;
}
static_assert(entities_sorted(), "entity names must be in byte order for the binary search");

constexpr bool elements_sorted() {
    for (int i = 1; i < kHtmlElementCount; ++i) {
        if (compare_folded(kElements[i - 1].name, kElements[i].name) >= 0) return false;
    }
    return compare_folded(kAnchorAttributes[HTML_A_HREF], "HREF") == 0;
}
static_assert(elements_sorted(), "element names must be in order for the binary search");

// Five bytes fill the low 40 bits: dl becomes 0x444C000000. Bytes past the fifth are ignored, so
// IMAGEX would get the key of IMAGE; the length must be checked before a lookup.
constexpr uint64_t pack_folded(std::string_view name) {
    uint64_t key = 0;
    for (size_t i = 0; i < 5; ++i) {
        key = key << 8 | (i < name.size() ? static_cast<unsigned char>(fold(name[i])) : 0u);
    }
    return key;
}

constexpr std::array<uint64_t, kHtmlElementCount> element_keys() {
    std::array<uint64_t, kHtmlElementCount> keys{};
    for (int i = 0; i < kHtmlElementCount; ++i) keys[i] = pack_folded(kElements[i].name);
    return keys;
}
constexpr std::array<uint64_t, kHtmlElementCount> kElementKeys = element_keys();

// Built from the table, so a new element's first letter is let through without a change here.
constexpr std::array<bool, 256> element_initials() {
    std::array<bool, 256> initials{};
    for (const HtmlElement& e : kElements) initials[static_cast<unsigned char>(fold(e.name[0]))] = true;
    return initials;
}
constexpr std::array<bool, 256> kElementInitials = element_initials();

}  // namespace

const std::array<HtmlElement, kHtmlElementCount>& html_elements() {
    return kElements;
}
const std::array<HtmlEntity, kHtmlEntityCount>& html_entities() {
    return kEntities;
}

int find_element(std::string_view name) {
    // Every element name fits in five bytes; folded and packed first byte highest, with zeros after a short
    // name, names order as integers exactly as they do as text, so the search compares single integers.
    if (name.empty() || name.size() > 5) return -1;
    // Few letters start an element name; most of a page's tags are turned away here.
    if (!kElementInitials[static_cast<unsigned char>(fold(name[0]))]) return -1;
    uint64_t key = pack_folded(name);
    int low = 0;
    int high = kHtmlElementCount - 1;
    // For img the middle goes 3 (DT), 5 (H3), 6 (IMAGE) and 7 (IMG), where the keys match.
    while (low <= high) {
        int middle = (low + high) / 2;
        uint64_t k = kElementKeys[middle];
        if (key == k) return middle;
        if (key < k) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

int find_attribute(int element, std::string_view name) {
    // The index goes straight into the table, so a -1 from find_element must be turned away before
    // this call.
    assert(element >= 0 && element < kHtmlElementCount);
    const HtmlElement& e = kElements[element];
    return binary_search(
        e.attribute_count, name, [&](int i) { return e.attributes[i]; }, compare_folded);
}

// Case matters because Eacute and eacute are different characters; AMP is not found although amp
// is.
int find_entity(std::string_view name) {
    return binary_search(
        kHtmlEntityCount, name, [](int i) { return kEntities[i].name; },
        [](std::string_view a, std::string_view b) { return a.compare(b); });
}

}  // namespace orvix::webnav
