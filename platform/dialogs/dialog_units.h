// Pure helpers of the dialog manager: dialog units to pixels, the numbers of get/set_dlg_item_int, and
// mnemonics ('&' markers) in control texts. No window is touched here.
//
// Rules: conversions round as the platform's multiply-then-divide does (half away from zero); a number's text
// is blanks, an optional minus (signed only), digits and blanks, within the 32-bit range, or it is not one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace orvix {

// a * b / c rounded half away from zero; -1 when c is 0.
int mul_div(int a, int b, int c);

// Dialog units to pixels with base units (x, y): x * bx / 4, y * by / 8, each edge on its own.
Rect dialog_units_to_pixels(const Rect& units, int base_x, int base_y);
// A template's position and size, each converted on its own as the platform does (so a size does not depend
// on where the item sits): the result's right/bottom are left + width, top + height.
Rect template_rect_to_pixels(int x, int y, int cx, int cy, int base_x, int base_y);

// The number a control's text holds, as get_dlg_item_int reads it; none when it holds no number.
std::optional<uint32_t> parse_item_int(std::string_view text, bool is_signed);
std::string format_item_int(uint32_t value, bool is_signed);

// The character following the text's '&' marker ("&&" is a plain ampersand), folded to lower case; none
// when the text has no marker.
std::optional<char> mnemonic_of(std::string_view text);

}  // namespace orvix
