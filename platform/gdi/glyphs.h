// Glyphs: grey-level coverage bitmaps of characters, rasterised with FreeType from the installed free font.
//
// The font files are looked for at a fixed list of paths; without one every glyph is a hollow box, so text
// still shows where it is. A glyph is scaled horizontally to the advance the metrics table gives it, so the
// picture follows the table's layout. Rendered glyphs are cached by size, style and character.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace orvix {

struct Glyph {
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, 0..255
};

class GlyphCache {
  public:
    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Whether a font file was found (otherwise glyphs are boxes).
    bool has_font() const;
    // The glyph of byte `c` (Latin-1) at `em` pixels, fitted to `advance` pixels.
    const Glyph& glyph(unsigned char c, int em, int advance, bool bold, bool italic);

  private:
    struct Fonts;
    Glyph render(unsigned char c, int em, int advance, bool bold, bool italic);

    std::unique_ptr<Fonts> fonts_;
    std::map<std::tuple<int, int, bool, bool, unsigned char>, Glyph> cache_;
};

}  // namespace orvix
