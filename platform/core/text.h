// Small text helpers shared by the emulated PC: the platform compares names without regard to case (ASCII).
#pragma once

#include <string>
#include <string_view>

namespace orvix {

// Only the 26 ASCII capitals change, so 'Q' gives 'q' and bytes from 0x80 up pass through,
// whatever the locale.
inline char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string to_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

inline std::string to_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

inline bool iequals(std::string_view a, std::string_view b) {
    // Unequal lengths end here, which also keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

inline bool icontains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    if (needle.size() > haystack.size()) return false;
    // The sum on the left avoids subtracting unsigned sizes. A two-character needle in "abcd" is
    // tried at i = 0, 1 and 2; an empty needle has already matched.
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i)
        if (iequals(haystack.substr(i, needle.size()), needle)) return true;
    return false;
}

}  // namespace orvix
