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
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace orvix
