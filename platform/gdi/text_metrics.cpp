/*
 * Turns a requested font into pixel metrics and an advance for each byte value, by integer
 * arithmetic on a fixed width table. font_metrics settles the em and the cell height first, then
 * the weight, since the advances depend on both, and last takes the average and maximum widths
 * from the rounded advances. width_of and text_metric read the filled structure, so measured text
 * and reported metrics agree.
 */
#include "platform/gdi/text_metrics.h"

#include <algorithm>

namespace orvix {

namespace {

// Advances of the regular weight in thousandths of an em, for ' ' (0x20) to '~' (0x7E).
constexpr std::array<int16_t, 95> kWidths = {
    280, 280, 360, 560, 560, 880, 670,  190, 330, 330, 390, 580, 280, 330, 280, 280,  // ' ' .. '/'
    560, 560, 560, 560, 560, 560, 560,  560, 560, 560,                                // '0' .. '9'
    280, 280, 580, 580, 580, 560, 1000,                                               // ':' .. '@'
    670, 670, 720, 720, 670, 610, 780,  720, 280, 500, 670, 560, 830,                 // 'A' .. 'M'
    720, 780, 670, 780, 720, 670, 610,  720, 670, 940, 670, 670, 610,                 // 'N' .. 'Z'
    280, 280, 280, 470, 560, 330,                                                     // '[' .. '`'
    560, 560, 500, 560, 560, 280, 560,  560, 220, 220, 500, 220, 830,                 // 'a' .. 'm'
    560, 560, 560, 560, 330, 500, 280,  560, 500, 720, 500, 500, 500,                 // 'n' .. 'z'
    330, 260, 330, 580};                                                              // '{' .. '~'
// Bold glyphs are wider by this much, in thousandths of an em.
constexpr int kBoldExtra = 60;
// Internal leading and descent as fractions of the character height and of the cell.
constexpr int kLeadingPerEm = 2, kEmUnit = 11;
constexpr int kDescentPerCell = 2, kCellUnit = 13;

// Rounds to the nearest whole number, halves upward: 7 / 2 gives (7 + 1) / 2 = 4. This holds for a
// non-negative num and a positive den, which is what the callers here pass.
int round_div(long num, long den) {
    return static_cast<int>((num + den / 2) / den);
}

}  // namespace

int table_width(char c, bool bold) {
    // Where char is signed, bytes from 0x80 up are negative; the cast makes them 128 to 255, so
    // the range test rejects them before kWidths is indexed.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return -1;
    return kWidths[u - 0x20] + (bold ? kBoldExtra : 0);
}

FontMetrics font_metrics(const LOGFONT& font) {
    FontMetrics m;
    const int requested = font.lfHeight == 0 ? kDefaultGuiFontHeight : font.lfHeight;
    // The default of -11 gives em 11, leading 22 / 11 = 2, height 13, descent 26 / 13 = 2 and
    // ascent 11.
    if (requested < 0) {
        m.em = std::min(-requested, 1000);
        m.internal_leading = round_div(static_cast<long>(m.em) * kLeadingPerEm, kEmUnit);
        m.height = m.em + m.internal_leading;
    } else {
        m.height = std::min(requested, 1200);
        // A cell of 16 gives em 176 / 13, rounded to 14, and leading 2. Taking the leading as the
        // remainder keeps em plus leading equal to the height.
        m.em = std::max(1, round_div(static_cast<long>(m.height) * kEmUnit, kCellUnit));
        m.internal_leading = m.height - m.em;
    }
    m.descent = round_div(static_cast<long>(m.height) * kDescentPerCell, kCellUnit);
    m.ascent = m.height - m.descent;
    m.weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
    m.bold = m.weight >= 600;
    m.italic = font.lfItalic != 0;
    m.underline = font.lfUnderline != 0;
    m.strikeout = font.lfStrikeOut != 0;

    // Natural advances first; a requested width scales them so the average matches it.
    auto natural = [&](char c) { return round_div(static_cast<long>(table_width(c, m.bold)) * m.em, 1000); };
    int letters = 0;
    for (char c = 'A'; c <= 'Z'; ++c) letters += natural(c) + natural(static_cast<char>(c + 32));
    // Held at 1 or more because it is a divisor below.
    const int natural_ave = std::max(1, round_div(letters, 52));
    const long num = font.lfWidth > 0 ? font.lfWidth : 1;
    const long den = font.lfWidth > 0 ? natural_ave : 1;
    for (int b = 0; b < 256; ++b) {
        const int w = table_width(static_cast<char>(b), m.bold);
        const int units = w >= 0 ? w : table_width('n', m.bold);
        // Scales from table units in one step, so rounding happens once. For 'n' at em 11, 6160 /
        // 1000 gives 6; with a requested width of 12 and a natural average of 6, 73920 / 6000
        // gives 12.
        m.advance[b] = static_cast<int16_t>(round_div(units * m.em * num, 1000 * den));
    }
    // Averaged again from the final advances, since rounding each one can move the average off the
    // requested width.
    letters = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += m.advance[static_cast<unsigned char>(c)] + m.advance[static_cast<unsigned char>(c + 32)];
    m.ave_char_width = round_div(letters, 52);
    m.max_char_width = *std::max_element(m.advance.begin() + 0x20, m.advance.begin() + 0x7F);
    return m;
}

int FontMetrics::width_of(std::string_view text) const {
    int w = 0;
    for (char c : text) w += advance[static_cast<unsigned char>(c)];
    return w;
}

TEXTMETRIC FontMetrics::text_metric() const {
    TEXTMETRIC tm;
    tm.tmHeight = height;
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmInternalLeading = internal_leading;
    tm.tmAveCharWidth = ave_char_width;
    tm.tmMaxCharWidth = max_char_width;
    tm.tmWeight = weight;
    tm.tmItalic = italic;
    tm.tmUnderlined = underline;
    tm.tmStruckOut = strikeout;
    tm.tmPitchAndFamily = 0x21;  // sans-serif family; bit 0 set means variable pitch
    return tm;
}

}  // namespace orvix
