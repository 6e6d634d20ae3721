/*
 * Reads and writes the keys of one section in either of two stores. IniSection passes each call on
 * with its section and file names, while DocumentSection works on a document object and parses
 * numbers here with profile_number.
 */
#include "deck/profile_section.h"

namespace orvix::deck {

// Reads leading digits and stops at the first other character: " 12ab" gives 12, "+7" gives 7, and
// "-5", "ab" and empty text give 0. Values beyond 32 bits wrap round, so 4294967296 gives 0.
uint32_t profile_number(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (!v.empty() && v[0] == '-') return 0;
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    uint32_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    return n;
}

std::string IniSection::text(std::string_view key, std::string_view default_value) const {
    return ini_.get_string(section_, key, default_value, file_);
}

uint32_t IniSection::number(std::string_view key, uint32_t default_value) const {
    return ini_.get_int(section_, key, default_value, file_);
}

bool IniSection::write(std::string_view key, std::optional<std::string_view> value) {
    return ini_.write_string(section_, key, value, file_);
}

std::string DocumentSection::text(std::string_view key, std::string_view default_value) const {
    auto value = doc_.get(section_, key);
    return value ? *value : std::string(default_value);
}

uint32_t DocumentSection::number(std::string_view key, uint32_t default_value) const {
    auto value = doc_.get(section_, key);
    // The default serves only for a missing key; a key whose text is not a number gives 0.
    return value ? profile_number(*value) : default_value;
}

// Passing no value removes the key, which differs from storing an empty text.
bool DocumentSection::write(std::string_view key, std::optional<std::string_view> value) {
    if (value) {
        doc_.set(section_, key, *value);
    } else {
        doc_.remove_key(section_, key);
    }
    return true;
}

}  // namespace orvix::deck
