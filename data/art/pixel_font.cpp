/*
 * Turns text into pixels from a table of glyphs drawn as strings, where a '#' is ink and other
 * marks leave the image as it was. Both measuring and drawing go through the same lookup, so a
 * character takes the same room in label_width as in label. label_centred relies on that: it
 * measures the text first, then hands a computed corner to label. pattern draws any picture given
 * in the same string form without using the table.
 */
#include "data/art/pixel_font.h"

#include <cstring>

namespace orvix::art {

namespace {

struct Glyph {
    char c;
    // Widths are not stored: they come from the length of the strings, so a wider glyph needs only
    // longer rows.
    const char* rows[kGlyphHeight];  // '#' is ink; every row of a glyph has the same width
};

// clang-format off
const Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}}, {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'.', {".", ".", ".", ".", "#"}},           {':', {".", "#", ".", "#", "."}},
    {'_', {"...", "...", "...", "...", "###"}}, {' ', {"..", "..", "..", "..", ".."}},
};
// clang-format on

const Glyph& glyph(char c) {
    // Small letters share the capitals' glyphs: 'c' is 2 past 'a' and becomes 'C'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g;
    // The fallback is the table's last entry, whatever it is, so new glyphs must go in before the
    // blank.
    return kGlyphs[sizeof kGlyphs / sizeof kGlyphs[0] - 1];  // the blank
}

// Only the first row is measured; a longer row further down would run into the next glyph.
int glyph_width(const Glyph& g) {
    return static_cast<int>(std::strlen(g.rows[0]));
}

}  // namespace

// Each character adds its width and a gap, and the gap after the last is taken off again: "42"
// gives 3 + 1 + 3 + 1 - 1 = 7. Empty text gives 0, not -1.
int label_width(std::string_view text) {
    int w = 0;
    for (char c : text) w += glyph_width(glyph(c)) + 1;
    return w > 0 ? w - 1 : 0;
}

// `rows` must hold at least `count` strings, each ending in a null; they may differ in length,
// since each row stops at its own end.
void pattern(Image& image, const char* const* rows, int count, int x, int y, Rgb colour) {
    for (int row = 0; row < count; ++row)
        for (int col = 0; rows[row][col] != '\0'; ++col)
            if (rows[row][col] == '#') image.set(x + col, y + row, colour);
}

void label(Image& image, std::string_view text, int x, int y, Rgb colour, int scale) {
    for (char c : text) {
        const Glyph& g = glyph(c);
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; g.rows[row][col] != '\0'; ++col)
                if (g.rows[row][col] == '#')
                    fill_rect(image, x + col * scale, y + row * scale, scale, scale, colour);
        // The gap is scaled with the glyph: at scale 2 a 3-pixel glyph moves the next one on by 8.
        x += (glyph_width(g) + 1) * scale;
    }
}

// An odd spare pixel falls to the right or below: "42" in a 20 x 10 box starts 6 in and 2 down.
// Text wider than the box gets a negative offset and sticks out on both sides.
void label_centred(Image& image, std::string_view text, int x, int y, int w, int h, Rgb colour) {
    label(image, text, x + (w - label_width(text)) / 2, y + (h - kGlyphHeight) / 2, colour);
}

}  // namespace orvix::art
