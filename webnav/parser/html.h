// The HTML layer of the link parser (HTML_new): turns the tokenizer's elements and characters into link
// events.
//
// It collects text while an anchor (A with an HREF) or a heading (H1, H3) is open, folding white space so
// each run becomes one blank after a word, and reports an anchor's HREF at its start and its text at its
// end. A nesting stack of 19 entries mirrors the open elements; once it is full, starts only count an
// overflow and the same number of later ends are ignored whole. The text buffer is emptied only at the end
// of an anchor or heading, so an anchor inside a heading reports the heading's earlier text with its own.
#pragma once

#include <optional>
#include <string_view>

#include "webnav/parser/char_class.h"
#include "webnav/parser/htchunk.h"
#include "webnav/parser/html_dtd.h"

namespace orvix::webnav {

// What the HTML layer tells the link table, in the order it happens on the page.
enum class LinkEvent : int {
    AnchorStart = 0,     // with the HREF value
    AnchorText = 1,      // with the collected text
    AnchorEnd = 2,       // commit the anchor
    HeadingStart = 3,    // H1, H3
    HeadingText = 4,     // with the collected text
    ListStart = 5,       // DL
    ListEnd = 6,         // end of DL
    DefinitionTerm = 7,  // DT
};

// Receiver of link events: the link table, or whatever the navigator plugs in beside it.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;
    // text is nullopt where there is none: an anchor or heading without text, an HREF without a value, and
    // the events that never carry one. It is only valid during the call.
    virtual void link_event(LinkEvent kind, std::optional<std::string_view> text) = 0;
};

// One attribute of the tag being read: whether it was given and its value (an attribute given without
// "=" has none).
struct AttributeSlot {
    bool present = false;
    bool has_value = false;
    HTChunk value{128};
};

class HtmlLayer {
  public:
    explicit HtmlLayer(LinkEvents& events) : events_(events) {}
    HtmlLayer(const HtmlLayer&) = delete;
    HtmlLayer& operator=(const HtmlLayer&) = delete;

    void put_character(char c) {
        if (!collecting_) return;
        if (!is_space(static_cast<unsigned char>(c))) {
            // A zero byte would end the text early when it is read as a C string.
            text_.put(c == '\0' ? '\t' : c);
            in_word_ = true;
        } else if (in_word_) {
            text_.put(' ');
            in_word_ = false;
        }
    }
    void put_string(std::string_view s);
    void put_entity(int entity);
    void start_element(int element, const AttributeSlot* attributes);
    void end_element(int element);

    // Text goes into the anchor-text buffer.
    bool collecting() const { return collecting_; }
    std::string_view text() const { return text_.view(); }
    int nesting_depth() const { return depth_; }
    int overflow() const { return overflow_; }

    static constexpr int kNestingEntries = 19;

  private:
    struct NestingEntry {
        int element;
        int style;  // always 0: the layer has no styles to show
    };

    // Terminates the text buffer and reports it (or its absence) as the given event, then empties it.
    void report_text(LinkEvent kind);

    LinkEvents& events_;
    bool collecting_ = false;
    bool in_word_ = false;
    HTChunk text_{256};
    NestingEntry nesting_[kNestingEntries] = {};
    int depth_ = 0;
    int overflow_ = 0;
};

// Makes the HTML layer that feeds the given receiver.
inline HtmlLayer HTML_new(LinkEvents& events) {
    return HtmlLayer(events);
}

}  // namespace orvix::webnav
