/*
 * Builds each record as one text line, appends it to the stored list and then hands that stored
 * line to the sink, if one is set. Fields are copied as given, so callers pass free text through
 * the stateless quote() first.
 */
#include "platform/core/transcript.h"

namespace orvix {

void Transcript::record(uint64_t time, std::string_view kind, std::string_view fields) {
    std::string line = std::to_string(time);
    line += ' ';
    line += kind;
    if (!fields.empty()) {
        line += ' ';
        line += fields;
    }
    lines_.push_back(line);
    if (sink_) sink_(lines_.back());
}

std::string Transcript::quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // One record is one line: control characters are written as escapes too.
    for (char c : text) {
        switch (c) {
            case '"':
            case '\\':
                out += '\\';
                out += c;
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Plain char may be signed, so without the cast a byte such as 0xC3 would count as
                // below 0x20. Byte 0x1B becomes \x1B, while bytes from 0x80 up are copied
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static const char kHex[] = "0123456789ABCDEF";
                    out += "\\x";
                    out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                    out += kHex[static_cast<unsigned char>(c) & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace orvix
