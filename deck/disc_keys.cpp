/*
 * Builds the names of stored albums: identity digits are folded into a 32-bit number and printed
 * in hexadecimal, or a total is printed behind a fixed prefix.
 */
#include "deck/disc_keys.h"

#include <cstdio>

namespace orvix::deck {

namespace {

std::string hex(uint32_t value, bool upper) {
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%X" : "%x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

uint32_t identity_value(std::string_view identity) {
    uint32_t value = 0;
    for (char c : identity) {
        if (c < '0' || c > '9') break;
        // Unsigned arithmetic wraps, so "4294967297" gives 1 and shares its section name with "1".
        value =
            value * 10 + static_cast<uint32_t>(c - '0');  // kept to 32 bits, as the section name always was
    }
    return value;
}

std::string cd_section_name(std::string_view identity) {
    return hex(identity_value(identity), true);
}

std::string video_cd_key(uint32_t total) {
    return "Video" + hex(total, false);
}

std::string vmcd_key(uint32_t total) {
    return "VMCD" + hex(total, false);
}

}  // namespace orvix::deck
