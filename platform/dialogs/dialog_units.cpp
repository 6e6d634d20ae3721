/*
 * Does the dialog manager's arithmetic and text reading with no state kept between calls. Both
 * rectangle conversions go through mul_div, so its rounding decides where each edge lands.
 * parse_item_int and format_item_int carry signed numbers as their 32-bit pattern, so a value must
 * be formatted with the is_signed it was parsed with.
 */
#include "platform/dialogs/dialog_units.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace orvix {

int mul_div(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // Half the divisor is added to the magnitude before the truncating division, and the sign goes
    // on last: 5 * 6 / 4 gives (30 + 2) / 4 = 8, and -5 gives -8.
    const int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

Rect dialog_units_to_pixels(const Rect& units, int base_x, int base_y) {
    return Rect{mul_div(units.left, base_x, 4), mul_div(units.top, base_y, 8),
                mul_div(units.right, base_x, 4), mul_div(units.bottom, base_y, 8)};
}

Rect template_rect_to_pixels(int x, int y, int cx, int cy, int base_x, int base_y) {
    // With base_x 6, x = 1 and cx = 1 give left 2 and right 2 + 2 = 4; converting the edge at 2
    // units would give 3.
    const int left = mul_div(x, base_x, 4);
    const int top = mul_div(y, base_y, 8);
    return Rect{left, top, left + mul_div(cx, base_x, 4), top + mul_div(cy, base_y, 8)};
}

std::optional<uint32_t> parse_item_int(std::string_view text, bool is_signed) {
    size_t i = 0;
    const auto blank = [&] { return i < text.size() && (text[i] == ' ' || text[i] == '\t'); };
    while (blank()) ++i;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        if (!is_signed) return std::nullopt;
        negative = true;
        ++i;
    }
    const size_t digits_from = i;
    uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after each digit, so value cannot wrap however long the text is.
        if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    }
    if (i == digits_from) return std::nullopt;
    while (blank()) ++i;
    if (i != text.size()) return std::nullopt;
    if (!is_signed) return static_cast<uint32_t>(value);
    // The negative side reaches one further: -2147483648 passes as 0x80000000, while 2147483648 is
    // refused.
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (value > limit) return std::nullopt;
    const int64_t signed_value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return static_cast<uint32_t>(static_cast<int32_t>(signed_value));
}

std::string format_item_int(uint32_t value, bool is_signed) {
    return is_signed ? std::to_string(static_cast<int32_t>(value)) : std::to_string(value);
}

std::optional<char> mnemonic_of(std::string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;  // a plain ampersand
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return std::nullopt;
}

}  // namespace orvix
