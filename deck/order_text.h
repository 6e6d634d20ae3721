// The play-order texts both album stores keep: numbers separated by single blanks.
//
// Pieces are read like the C library's atoi (leading blanks, a sign, digits; a word reads as 0), but a
// number too large for 32 bits reads as nullopt instead of wrapping into a valid-looking track.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvix::deck {

// The text split at every single blank: "4 0 2" gives three pieces, "2 1 " gives "2", "1" and "".
std::vector<std::string_view> split_order(std::string_view order);
std::optional<int64_t> order_number(std::string_view piece);
// Text with its line breaks turned into blanks, so a stored value cannot start entries of its own.
std::string one_line(std::string_view text);

}  // namespace orvix::deck
