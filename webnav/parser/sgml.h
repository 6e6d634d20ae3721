// The SGML tokenizer of the link parser (SGML_begin): reads a page byte by byte and hands characters,
// entities and the start and end of known elements to the HTML layer.
//
// It is a machine of 17 states fed in blocks of any size; its state, the tag being read and the stack of
// open elements carry over from block to block and from page to page, so block boundaries never matter.
// Malformed markup never stops it: unknown tags, attributes and end tags are skipped, a "<!" or other odd
// tag is skipped up to its first ">" (comments included), and an end tag closes its element together with
// every element opened inside it. Text outside anchors and headings goes nowhere, so it is skipped in bulk.
#pragma once

#include <cstddef>
#include <string_view>

#include "webnav/parser/htchunk.h"
#include "webnav/parser/html.h"
#include "webnav/parser/html_dtd.h"

namespace orvix::webnav {

class SgmlTokenizer {
  public:
    // The states, numbered as the navigator's own notes number them (there is no state 1).
    enum class State : int {
        Text = 0,
        Tag = 2,
        TagGap = 3,
        Attribute = 4,
        AttributeGap = 5,
        Equals = 6,
        Value = 7,
        AfterOpen = 8,
        Newline = 9,
        NewlineTag = 10,
        EntityOpen = 11,
        CharacterReference = 12,
        SingleQuoted = 13,
        DoubleQuoted = 14,
        EndTag = 15,
        Entity = 16,
        Junk = 17,
    };

    // Open elements beyond this depth are not remembered (their end tags then close an outer one): the
    // stack costs a byte per element and must not grow without end on a page that never closes anything.
    static constexpr int kMaxStackDepth = 1 << 24;

    explicit SgmlTokenizer(HtmlLayer& target) : target_(target) {}
    SgmlTokenizer(const SgmlTokenizer&) = delete;
    SgmlTokenizer& operator=(const SgmlTokenizer&) = delete;

    void write(const char* data, size_t length);
    // The same, one byte at a time through the plain state machine: the reference write() is checked
    // against, since write() takes long runs of bytes in bulk.
    void write_unbatched(const char* data, size_t length);

    State state() const { return state_; }
    int stack_depth() const { return stack_.size(); }

  private:
    // Handles byte c in the current state; returns whether c was consumed (false: handle it again in the
    // state just entered).
    bool step(unsigned char c);

    void start_tag_name_ended(std::string_view name, unsigned char c);
    void attribute_name_ended();
    void store_value();
    void complete_start_tag();
    void end_tag_name_ended(std::string_view name, unsigned char c);
    void close_element(int element);
    void entity_ended(unsigned char terminator);
    void character_reference_ended();

    void push(int element);
    int pop();

    HtmlLayer& target_;
    State state_ = State::Text;
    int current_element_ = -1;
    int current_attribute_ = -1;
    HTChunk buffer_{128};
    // Open non-EMPTY elements, newest last, one byte each; open_count_ counts them per element so an end
    // tag of an element that is not open is dismissed without a walk down the stack.
    HTChunk stack_{64, kMaxStackDepth};
    int open_count_[kHtmlElementCount] = {};
    AttributeSlot attributes_[kMaxAttributes];
};

// Makes the tokenizer that feeds the given HTML layer.
inline SgmlTokenizer SGML_begin(HtmlLayer& target) {
    return SgmlTokenizer(target);
}

}  // namespace orvix::webnav
