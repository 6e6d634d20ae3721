// The fixed text metrics table: what programs lay text out with.
//
// Every font of the emulated PC is the one sans-serif family in two weights. Its metrics (cell height,
// ascent, descent, internal leading, average and maximum width, the advance of every character) come from
// the table in text_metrics.cpp, scaled to the requested size and rounded, never from a font file, so layout
// is the same on every machine whatever font file draws the glyphs. docs/gdi.md lists the table.
//
// Sizes: a negative requested height is the character (em) height in pixels, a positive one the cell height
// (em plus internal leading), 0 the default of 11 px em / 13 px cell. Weights from 600 up are bold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/gdi_types.h"

namespace orvix {

// The classic 8-point dialog font at 96 dpi, and the dialog base units it gives.
inline constexpr int kDefaultGuiFontHeight = -11;
inline constexpr int kDefaultGuiFontCell = 13;
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;
// The system font (the font a new DC starts with): bold, 16 px cell.
inline constexpr int kSystemFontHeight = 16;

struct FontMetrics {
    int em = 0;  // character height in pixels
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
    int weight = FW_NORMAL;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::array<int16_t, 256> advance{};  // by byte value; bytes outside the table take the width of 'n'

    int width_of(std::string_view text) const;
    TEXTMETRIC text_metric() const;
};

// The width of `c` in thousandths of an em, or -1 outside the table (printable ASCII).
int table_width(char c, bool bold);
FontMetrics font_metrics(const LOGFONT& font);

}  // namespace orvix
