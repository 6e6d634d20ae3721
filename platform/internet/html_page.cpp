// The title and links of a page, read tolerantly.
#include "platform/internet/html_page.h"

#include <cctype>

#include "platform/core/text.h"

namespace orvix {

namespace {

// A fixed set, so the answer does not depend on the locale, and a negative char needs no cast as
// it would for std::isspace.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Collapses white space to single blanks and trims the ends.
std::string tidy(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (is_space(c)) {
            // White space is only remembered here and written before the next visible character.
            // Leading runs are dropped because out is still empty, trailing ones because nothing
            // follows: "  a \n b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// One tag found in the text: its lower-case name (with a leading "/" for an end tag) and its attribute text.
struct Tag {
    std::string name;
    // A view into the page text, usable only while that text lives.
    std::string_view attributes;
    size_t end = 0;  // just after the ">" (or the text's end)
};

// The tag starting at text[at] == '<'; comments come back with the name "!--".
Tag read_tag(std::string_view text, size_t at) {
    Tag tag;
    size_t i = at + 1;
    // An unclosed comment swallows the rest of the text. The substr cannot throw, since at is a
    // valid index and so i is at most the size.
    if (text.substr(i, 3) == "!--") {
        const size_t close = text.find("-->", i + 3);
        tag.name = "!--";
        tag.end = close == std::string_view::npos ? text.size() : close + 3;
        return tag;
    }
    const size_t name_start = i;
    // The slash of an end tag is taken first because the name loop stops at '/'. "</A>" thus gives
    // "/a", while "<br/>" gives "br".
    if (i < text.size() && text[i] == '/') ++i;
    while (i < text.size() && !is_space(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    tag.name = to_lower(text.substr(name_start, i - name_start));
    const size_t close = text.find('>', i);
    const size_t stop = close == std::string_view::npos ? text.size() : close;
    tag.attributes = text.substr(i, stop - i);
    tag.end = close == std::string_view::npos ? text.size() : close + 1;
    return tag;
}

// The value of an attribute in a tag's attribute text, if present.
bool attribute(std::string_view attrs, std::string_view name, std::string* value) {
    // Each turn reads one name with an optional value, and the first matching name wins. Values
    // are parsed even for other names, so that a word inside a quoted value is not taken for an
    // attribute.
    size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && (is_space(attrs[i]) || attrs[i] == '/')) ++i;
        const size_t n = i;
        while (i < attrs.size() && !is_space(attrs[i]) && attrs[i] != '=') ++i;
        const std::string_view key = attrs.substr(n, i - n);
        while (i < attrs.size() && is_space(attrs[i])) ++i;
        // Blanks are allowed on both sides of '='. When no '=' follows, the value stays empty and
        // i already stands at the next attribute.
        std::string_view val;
        if (i < attrs.size() && attrs[i] == '=') {
            ++i;
            while (i < attrs.size() && is_space(attrs[i])) ++i;
            if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
                const char q = attrs[i++];
                // A missing closing quote makes the value run to the end of the tag's attribute
                // text.
                const size_t close = attrs.find(q, i);
                const size_t stop = close == std::string_view::npos ? attrs.size() : close;
                val = attrs.substr(i, stop - i);
                i = close == std::string_view::npos ? attrs.size() : close + 1;
            } else {
                // A bare value ends at white space alone, so the slashes in href=/a/b.htm are
                // kept.
                const size_t v = i;
                while (i < attrs.size() && !is_space(attrs[i])) ++i;
                val = attrs.substr(v, i - v);
            }
        }
        if (!key.empty() && iequals(key, name)) {
            *value = std::string(val);
            return true;
        }
        if (key.empty() && i < attrs.size()) ++i;  // a stray character: step over it
    }
    return false;
}

// Walks the text, calling on_tag for each tag and on_text for each run of text between tags.
template <typename OnTag, typename OnText>
void walk(std::string_view html, OnTag on_tag, OnText on_text) {
    // on_tag returns false to stop the walk. Comments are not reported, but they split the text
    // around them into separate on_text calls.
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find('<', i);
        const size_t stop = lt == std::string_view::npos ? html.size() : lt;
        if (stop > i) on_text(html.substr(i, stop - i));
        if (lt == std::string_view::npos) return;
        const Tag tag = read_tag(html, lt);
        if (tag.name != "!--" && !on_tag(tag)) return;
        // Must move past the '<', or the loop would find the same tag again.
        i = tag.end > lt ? tag.end : lt + 1;
    }
}

}  // namespace

std::string page_title(std::string_view html) {
    bool inside = false;
    bool done = false;
    std::string title;
    walk(
        html,
        [&](const Tag& tag) {
            // inside is not cleared by other tags, so their text joins the title: "<title>A
            // <b>B</b></title>" gives "A B". Setting done ends the walk, which leaves a later
            // TITLE unread.
            if (tag.name == "title") inside = true;
            if (tag.name == "/title" && inside) done = true;
            return !done;
        },
        [&](std::string_view text) {
            if (inside) title += text;
        });
    return tidy(title);
}

std::vector<PageLink> page_links(std::string_view html) {
    std::vector<PageLink> links;
    bool in_link = false;
    std::string text;
    walk(
        html,
        [&](const Tag& tag) {
            std::string href;
            if (tag.name == "a" && attribute(tag.attributes, "href", &href)) {
                // A new link ends one that was left open, so its text is stored before the buffer
                // is cleared. This also precedes the limit test, after which the final store below
                // just repeats the same text.
                if (in_link) links.back().text = tidy(text);
                if (links.size() >= kMaxLinks) return false;
                links.push_back({href, {}});
                in_link = true;
                text.clear();
            } else if (tag.name == "/a" && in_link) {
                links.back().text = tidy(text);
                in_link = false;
            }
            return true;
        },
        [&](std::string_view t) {
            if (in_link) text += t;
        });
    // Completes a link whose end tag is missing.
    if (in_link) links.back().text = tidy(text);
    return links;
}

std::string resolve_url(std::string_view base, std::string_view href) {
    std::string_view h = href.substr(0, href.find('#'));
    const size_t colon = h.find(':');
    const size_t slash = h.find('/');
    // A colon marks a scheme only when something precedes it and no slash comes earlier:
    // "mailto:x" stands alone, while "a/b:c" is relative.
    if (colon != std::string_view::npos && colon > 0 && (slash == std::string_view::npos || colon < slash))
        return std::string(h);
    std::string_view b = base.substr(0, base.find('#'));
    if (!h.empty() && h.front() == '/') {
        // Keep the scheme and host: "http://host" or "file:///C|".
        const size_t scheme = b.find("://");
        if (scheme == std::string_view::npos) return std::string(h);
        size_t root = b.find('/', scheme + 3);
        if (b.substr(0, 5) == "file:" && root != std::string_view::npos) root = b.find('/', root + 1);
        return std::string(root == std::string_view::npos ? b : b.substr(0, root)) + std::string(h);
    }
    const size_t last = b.rfind('/');
    const size_t scheme = b.find("://");
    if (last == std::string_view::npos || (scheme != std::string_view::npos && last < scheme + 3))
        return std::string(b) + "/" + std::string(h);
    return std::string(b.substr(0, last + 1)) + std::string(h);
}

}  // namespace orvix
