/*
 * Cuts play-order text into pieces, reads a piece as a number and flattens text to a single line.
 */
#include "deck/order_text.h"

namespace orvix::deck {

// The pieces are views into `order`, so they are valid only while its text lives.
std::vector<std::string_view> split_order(std::string_view order) {
    std::vector<std::string_view> pieces;
    if (order.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        size_t blank = order.find(' ', start);
        if (blank == std::string_view::npos) {
            pieces.push_back(order.substr(start));
            return pieces;
        }
        pieces.push_back(order.substr(start, blank - start));
        start = blank + 1;
    }
}

std::optional<int64_t> order_number(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t')) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    int64_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        // Checked after each digit, so the 64-bit value itself cannot overflow. The sign is
        // applied afterwards, so "-2147483648" is also refused.
        if (value > INT32_MAX) return std::nullopt;
    }
    return negative ? -value : value;
}

std::string one_line(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

}  // namespace orvix::deck
