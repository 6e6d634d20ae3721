/*
 * Turns the tokenizer's element and character calls into link events for the receiver. Headings
 * and anchors with an HREF switch collecting_ on, characters then pile up in text_, and the end of
 * either hands the text over through report_text. Calls must come in page order, since the word
 * flag, the text and the nesting count carry over between them.
 */
#include "webnav/parser/html.h"

namespace orvix::webnav {

// Unlike put_character, folds newlines and nothing else: other bytes, blanks included, are stored
// as they are and count as part of a word.
void HtmlLayer::put_string(std::string_view s) {
    if (!collecting_) return;
    for (char c : s) {
        if (c == '\n') {
            if (in_word_) text_.put(' ');
            in_word_ = false;
        } else {
            text_.put(c);
            in_word_ = true;
        }
    }
}

void HtmlLayer::put_entity(int entity) {
    put_string(std::string_view(&html_entities()[entity].character, 1));
}

void HtmlLayer::start_element(int element, const AttributeSlot* attributes) {
    switch (element) {
        case HTML_A: {
            const AttributeSlot& href = attributes[HTML_A_HREF];
            if (href.present) {
                events_.link_event(LinkEvent::AnchorStart,
                                   href.has_value ? std::optional(href.value.view()) : std::nullopt);
                collecting_ = true;
            }
            break;
        }
        case HTML_DD:
            in_word_ = false;
            if (collecting_) text_.put('\t');
            break;
        case HTML_DL:
            events_.link_event(LinkEvent::ListStart, std::nullopt);
            break;
        case HTML_DT:
            in_word_ = false;
            events_.link_event(LinkEvent::DefinitionTerm, std::nullopt);
            break;
        case HTML_H1:
        case HTML_H3:
            collecting_ = true;
            events_.link_event(LinkEvent::HeadingStart, std::nullopt);
            break;
        default:  // IMAGE, IMG
            break;
    }
    if (html_elements()[element].content == Content::EMPTY) return;
    if (depth_ < kNestingEntries) {
        nesting_[depth_++] = {element, 0};
    } else {
        ++overflow_;
    }
}

void HtmlLayer::end_element(int element) {
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (depth_ > 0) --depth_;
    switch (element) {
        case HTML_A:
            report_text(LinkEvent::AnchorText);
            events_.link_event(LinkEvent::AnchorEnd, std::nullopt);
            // This also stops an enclosing heading's collection: an H1 holding a, an anchor on b,
            // then c reports ab for the anchor and no text for the heading.
            collecting_ = false;
            break;
        case HTML_DL:
            events_.link_event(LinkEvent::ListEnd, std::nullopt);
            break;
        case HTML_H1:
        case HTML_H3:
            report_text(LinkEvent::HeadingText);
            collecting_ = false;
            break;
        default:
            break;
    }
}

void HtmlLayer::report_text(LinkEvent kind) {
    // Taken before terminate(), which adds its zero byte to size(); the reported view must leave
    // that byte out.
    int n = text_.size();
    if (n == 0) {
        events_.link_event(kind, std::nullopt);
        return;
    }
    text_.terminate();
    events_.link_event(kind, std::string_view(text_.data(), static_cast<size_t>(n)));
    text_.clear();
}

}  // namespace orvix::webnav
