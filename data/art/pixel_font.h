// A tiny pixel font for the labels printed on the pictures: capitals, digits and a few signs, each glyph 3
// pixels wide (a few 5) and 5 high, one pixel apart. Ours, drawn here by hand.
//
// Characters the font lacks are drawn as blanks, so a label never shows a stray mark.
#pragma once

#include <string_view>

#include "data/art/image.h"

namespace orvix::art {

inline constexpr int kGlyphHeight = 5;

// Width in pixels of `text` as label() draws it at scale 1 (glyphs and the one-pixel gaps between them).
int label_width(std::string_view text);
// Draws a picture given as rows of text, '#' being ink, with its top left corner at (x, y).
void pattern(Image& image, const char* const* rows, int count, int x, int y, Rgb colour);
// Draws `text` with its top left corner at (x, y), each font pixel `scale` × `scale` pixels.
void label(Image& image, std::string_view text, int x, int y, Rgb colour, int scale = 1);
// Draws `text` centred in the box (x, y, w, h).
void label_centred(Image& image, std::string_view text, int x, int y, int w, int h, Rgb colour);

}  // namespace orvix::art
