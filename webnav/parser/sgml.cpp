/*
 * Splits a page's bytes into tags, attributes, entities and text, and passes them to target_ as
 * elements and characters. state_, buffer_ and the stack of open elements outlive each call, so a
 * page may be cut into blocks at any byte. write() takes long runs in bulk and leaves the byte
 * that ends a run to step(), which holds the full state machine. A start tag collects its
 * attribute values in slots before target_ hears of it, and an end tag closes the elements opened
 * inside it first.
 */
#include "webnav/parser/sgml.h"

#include <cstring>

#include "webnav/parser/char_class.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvix::webnav {
namespace {

// First "<" or "&" in [p, end), or end.
const char* find_markup(const char* p, const char* end) {
#if defined(__SSE2__)
    // Compares 16 bytes at a time; bit i of the mask stands for byte i, so the lowest set bit is
    // the first match. A mask of 0x28 has bits 3 and 5 set and gives p + 3. The loop after this
    // block takes the last bytes, fewer than 16, so no load reads past end.
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '<' && *p != '&') ++p;
    return p;
}

const char* find_byte(const char* p, const char* end, char c) {
    const void* q = std::memchr(p, c, static_cast<size_t>(end - p));
    return q != nullptr ? static_cast<const char*>(q) : end;
}

}  // namespace

// The same machine as step(), with the runs that make up most of a page (skipped text, tag and attribute
// names, values, comments) taken in bulk; every state change still goes through step().
void SgmlTokenizer::write(const char* data, size_t length) {
    const char* p = data;
    const char* const end = data + length;
    while (p < end) {
        // States without a case below leave q at p, so step() gets the very next byte.
        const char* q = p;
        switch (state_) {
            case State::Text:
                if (!target_.collecting()) {
                    // Nothing collects this text. Newlines only matter to what is collected, so jumping
                    // over them straight to the next markup byte changes nothing.
                    q = find_markup(p, end);
                } else {
                    while (q < end && *q != '<' && *q != '&' && *q != '\n') target_.put_character(*q++);
                }
                break;
            case State::Tag:
            case State::EndTag:
                while (q < end && is_name_char(static_cast<unsigned char>(*q))) ++q;
                // An empty buffer_ means no earlier block holds the start of this name. A slash in
                // the Tag state is left to step(), which moves to EndTag and keeps the name read
                // so far in buffer_.
                if (q != end && buffer_.size() == 0 && !(state_ == State::Tag && *q == '/')) {
                    // The whole name lies in this block and is looked up where it stands: the buffer
                    // would only hold it until it is cleared at the end of the name.
                    std::string_view name(p, static_cast<size_t>(q - p));
                    if (state_ == State::Tag) {
                        start_tag_name_ended(name, static_cast<unsigned char>(*q));
                    } else {
                        end_tag_name_ended(name, static_cast<unsigned char>(*q));
                    }
                    p = q + 1;
                    continue;
                }
                // Saves the part of a name cut off by the end of the block, or adds the rest of
                // one begun earlier.
                buffer_.put_block(p, static_cast<size_t>(q - p));
                break;
            case State::Entity:
            case State::CharacterReference:
                while (q < end && is_name_char(static_cast<unsigned char>(*q))) ++q;
                buffer_.put_block(p, static_cast<size_t>(q - p));
                break;
            case State::Attribute:
                while (q < end && !is_space(static_cast<unsigned char>(*q)) && *q != '>' && *q != '=') ++q;
                buffer_.put_block(p, static_cast<size_t>(q - p));
                break;
            case State::Value:
                while (q < end && !is_space(static_cast<unsigned char>(*q)) && *q != '>') ++q;
                buffer_.put_block(p, static_cast<size_t>(q - p));
                break;
            case State::TagGap:
            case State::AttributeGap:
            case State::Equals:
                while (q < end && is_space(static_cast<unsigned char>(*q))) ++q;
                break;
            case State::SingleQuoted:
            case State::DoubleQuoted:
                // Blanks, newlines and > belong to a quoted value; it runs on, over several blocks
                // if need be, until its own kind of quote.
                q = find_byte(p, end, state_ == State::SingleQuoted ? '\'' : '"');
                buffer_.put_block(p, static_cast<size_t>(q - p));
                break;
            case State::Junk:
                q = find_byte(p, end, '>');
                break;
            default:
                break;
        }
        // q is at the byte that ends the run, which step() handles.
        if (q == end) return;
        // When step() refuses a byte it has already changed state_, so the next round offers the
        // same byte to the new state. The states entered this way (Text, Tag, Entity) accept any
        // byte, so the loop moves on.
        p = step(static_cast<unsigned char>(*q)) ? q + 1 : q;
    }
}

void SgmlTokenizer::write_unbatched(const char* data, size_t length) {
    for (size_t i = 0; i < length;) {
        if (step(static_cast<unsigned char>(data[i]))) ++i;
    }
}

// Handles one byte in the current state. True means the byte is used up; false means the state
// changed and the caller must pass the same byte again.
bool SgmlTokenizer::step(unsigned char c) {
    switch (state_) {
        case State::Text:
            // An "&" opens an entity only where the element on top of the stack takes text, which every
            // element that goes on the stack does.
            if (c == '&') {
                buffer_.clear();
                state_ = State::EntityOpen;
            } else if (c == '<') {
                buffer_.clear();
                state_ = State::Tag;
            } else if (c == '\n') {
                // The newline is held back until the next bytes show whether an end tag follows.
                // For 3, a newline and the end tag of A, the states run Newline, NewlineTag, Tag,
                // EndTag and the newline is not passed on; before a start tag or plain text it is.
                state_ = State::Newline;
            } else {
                target_.put_character(static_cast<char>(c));
            }
            return true;

        case State::Newline:
            if (c != '<') {
                target_.put_character('\n');
                state_ = State::Text;
                return false;
            }
            buffer_.clear();
            state_ = State::NewlineTag;
            return true;

        case State::NewlineTag:
            // A newline just before an end tag is dropped.
            if (c != '/') target_.put_character('\n');
            state_ = State::Tag;
            return false;

        case State::Tag:
            if (is_name_char(c)) {
                buffer_.put(static_cast<char>(c));
            } else if (c == '/') {
                state_ = State::EndTag;
            } else {
                start_tag_name_ended(buffer_.view(), c);
            }
            return true;

        case State::TagGap:
            if (is_space(c)) return true;
            if (c == '>') {
                complete_start_tag();
            } else {
                buffer_.put(static_cast<char>(c));
                state_ = State::Attribute;
            }
            return true;

        case State::Attribute:
            if (is_space(c) || c == '>' || c == '=') {
                attribute_name_ended();
                if (c == '>') {
                    complete_start_tag();
                } else if (c == '=') {
                    state_ = State::Equals;
                } else {
                    state_ = State::AttributeGap;
                }
            } else {
                buffer_.put(static_cast<char>(c));
            }
            return true;

        case State::AttributeGap:
            // Blanks may stand between a name and its equals sign, so the attribute just named
            // stays current until another byte decides.
            if (is_space(c)) return true;
            if (c == '>') {
                complete_start_tag();
            } else if (c == '=') {
                state_ = State::Equals;
            } else {
                buffer_.put(static_cast<char>(c));
                state_ = State::Attribute;
            }
            return true;

        case State::Equals:
            if (is_space(c)) return true;
            // The tag ends with the attribute present but without a value; an empty pair of quotes
            // instead stores an empty value.
            if (c == '>') {
                complete_start_tag();
            } else if (c == '\'') {
                state_ = State::SingleQuoted;
            } else if (c == '"') {
                state_ = State::DoubleQuoted;
            } else {
                buffer_.put(static_cast<char>(c));
                state_ = State::Value;
            }
            return true;

        case State::Value:
            if (is_space(c) || c == '>') {
                store_value();
                buffer_.clear();
                if (c == '>') {
                    complete_start_tag();
                } else {
                    state_ = State::TagGap;
                }
            } else {
                buffer_.put(static_cast<char>(c));
            }
            return true;

        case State::SingleQuoted:
        case State::DoubleQuoted:
            // Handled in bulk by write(); kept here so every state reads the same way.
            if (c == (state_ == State::SingleQuoted ? '\'' : '"')) {
                store_value();
                buffer_.clear();
                state_ = State::TagGap;
            } else {
                buffer_.put(static_cast<char>(c));
            }
            return true;

        case State::AfterOpen:
            // Set first, because both ways out lead to Text. One newline right after the start tag
            // of an element with content is swallowed; other bytes, and a newline after an EMPTY
            // element, are offered to Text.
            state_ = State::Text;
            if (c == '\n' && html_elements()[current_element_].content != Content::EMPTY) return true;
            return false;

        case State::EndTag:
            if (is_name_char(c)) {
                buffer_.put(static_cast<char>(c));
            } else {
                end_tag_name_ended(buffer_.view(), c);
            }
            return true;

        case State::Junk:
            // The first > ends the skipping, even one inside quotes or a comment.
            if (c == '>') state_ = State::Text;
            return true;

        case State::EntityOpen:
            if (c == '#') {
                state_ = State::CharacterReference;
                return true;
            }
            state_ = State::Entity;
            return false;

        case State::Entity:
            if (is_name_char(c)) {
                buffer_.put(static_cast<char>(c));
            } else {
                entity_ended(c);
            }
            return true;

        case State::CharacterReference:
            if (is_name_char(c)) {
                buffer_.put(static_cast<char>(c));
            } else {
                character_reference_ended();
            }
            return true;
    }
    return true;
}

void SgmlTokenizer::start_tag_name_ended(std::string_view name, unsigned char c) {
    // name may be a view into buffer_, so the lookup has to come before the buffer is cleared.
    int element = find_element(name);
    if (element < 0) {
        // Unknown, or no name at all as in "<!" and "< ".
        state_ = c == '>' ? State::Text : State::Junk;
        return;
    }
    current_element_ = element;
    // Clears no more than the present flags of this element's slots. has_value and value may still
    // hold an earlier tag's data, so readers must test present first.
    for (int i = 0; i < html_elements()[element].attribute_count; ++i) attributes_[i].present = false;
    buffer_.clear();
    current_attribute_ = -1;
    if (c == '>') {
        complete_start_tag();
    } else {
        state_ = State::TagGap;
    }
}

void SgmlTokenizer::attribute_name_ended() {
    int attribute = find_attribute(current_element_, buffer_.view());
    current_attribute_ = attribute;
    if (attribute >= 0) {
        attributes_[attribute].present = true;
        // Resets what an earlier tag, or the same attribute earlier in this tag, left behind. With
        // HREF given twice the later one counts, even if it has no value.
        attributes_[attribute].has_value = false;
    }
    buffer_.clear();
}

void SgmlTokenizer::store_value() {
    // A value belongs to the attribute named just before it; an unknown one's value is dropped.
    if (current_attribute_ != -1) {
        AttributeSlot& slot = attributes_[current_attribute_];
        slot.value.assign(buffer_);
        slot.has_value = true;
    }
    current_attribute_ = -1;
}

void SgmlTokenizer::complete_start_tag() {
    // The start is reported before the element goes on the stack. EMPTY elements are not pushed,
    // so target_ gets no end_element call for them.
    target_.start_element(current_element_, attributes_);
    if (html_elements()[current_element_].content != Content::EMPTY) push(current_element_);
    state_ = State::AfterOpen;
}

void SgmlTokenizer::end_tag_name_ended(std::string_view name, unsigned char c) {
    int element;
    if (name.empty()) {
        // "</>" closes whatever is open innermost.
        element = stack_.size() > 0 ? static_cast<unsigned char>(stack_.data()[stack_.size() - 1]) : -1;
    } else {
        element = find_element(name);
    }
    if (element >= 0) {
        current_element_ = element;
        close_element(element);
    }
    buffer_.clear();
    current_attribute_ = -1;
    // Whatever follows the name in an end tag is skipped up to its >.
    state_ = c == '>' ? State::Text : State::Junk;
}

void SgmlTokenizer::close_element(int element) {
    if (html_elements()[element].content == Content::EMPTY) return;
    if (open_count_[element] == 0) return;  // not open: the end tag means nothing
    // The count checked above ensures that element is on the stack, so the loop stops before the
    // stack runs empty. With DL, H1 and A open, the end tag of DL ends A, then H1, then DL.
    for (;;) {
        int popped = pop();
        target_.end_element(popped);
        if (popped == element) return;
    }
}

// A known entity uses up its terminator, so &amp; gives a single character. A lone & before a
// blank arrives here with an empty name, which is not found, and comes out as & and the blank.
void SgmlTokenizer::entity_ended(unsigned char terminator) {
    int entity = find_entity(buffer_.view());
    if (entity >= 0) {
        target_.put_entity(entity);
    } else {
        // Not an entity after all: the text stands as it was written, terminator included.
        target_.put_character('&');
        for (char ch : buffer_.view()) target_.put_character(ch);
        target_.put_character(static_cast<char>(terminator));
    }
    state_ = State::Text;
}

void SgmlTokenizer::character_reference_ended() {
    // Only a decimal number counts ("&#x41;" gives nothing); its low byte is the character.
    std::string_view digits = buffer_.view();
    if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9') {
        unsigned low_byte = 0;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') break;
            // Keeping the low byte at each step gives the same result as reducing the whole number
            // at the end, and no count of digits can overflow. For 321 the values are 3, 32 and
            // 321 & 0xFF = 65, the letter A.
            low_byte = (low_byte * 10 + static_cast<unsigned>(ch - '0')) & 0xFFu;
        }
        // Goes through put_character, so a blank written as &#32; folds like a typed one.
        target_.put_character(static_cast<char>(low_byte));
    }
    state_ = State::Text;
}

void SgmlTokenizer::push(int element) {
    // A full stack leaves the element out of both stack_ and open_count_, which keeps each count
    // equal to the number of that element's entries on the stack.
    if (stack_.size() >= kMaxStackDepth - 1) return;
    stack_.put(static_cast<char>(element));
    ++open_count_[element];
}

int SgmlTokenizer::pop() {
    // Needs a stack that is not empty. An entry is one byte holding an element index, read before
    // truncate() drops it.
    int element = static_cast<unsigned char>(stack_.data()[stack_.size() - 1]);
    stack_.truncate(stack_.size() - 1);
    --open_count_[element];
    return element;
}

}  // namespace orvix::webnav
