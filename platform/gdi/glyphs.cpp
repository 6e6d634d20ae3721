/*
 * Turns a character, size and style into a grey coverage bitmap, using FreeType faces opened once
 * when the cache is built. A request goes to the cache first and is rendered only on a miss; the
 * face is squeezed or stretched towards the wanted advance and sheared for italic. Where there is
 * no usable face, no glyph for the character or a failed render, a hollow box takes its place, so
 * callers get a Glyph in each case.
 */
#include "platform/gdi/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>

namespace orvix {

namespace {

// Where Debian's fonts-dejavu-core puts its files (and a few other places the same files are found).
constexpr std::array<const char*, 3> kRegularPaths = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                                                      "/usr/local/share/fonts/DejaVuSans.ttf"};
constexpr std::array<const char*, 3> kBoldPaths = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                   "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                                                   "/usr/local/share/fonts/DejaVuSans-Bold.ttf"};
// The cache is bounded: beyond this many glyphs it starts over.
constexpr size_t kMaxCachedGlyphs = 8192;
// Italic is a shear of this much (x per y).
constexpr double kItalicShear = 0.2;

// Returns the first face that opens, so the order of the paths is their priority; null when none
// does.
FT_Face open_face(FT_Library lib, const std::array<const char*, 3>& paths) {
    for (const char* p : paths) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, p, 0, &face) == 0) return face;
    }
    return nullptr;
}

// The box is one pixel narrower than the advance so that neighbours stay apart, and 7/10 of the em
// high: em 20 and advance 10 give 9 by 14. Both sides are at least 1, even for a zero em or
// advance.
Glyph box_glyph(int em, int advance) {
    Glyph g;
    g.width = std::max(advance - 1, 1);
    g.height = std::max(em * 7 / 10, 1);
    g.left = 0;
    g.top = g.height;
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1)
                g.coverage[static_cast<size_t>(y) * g.width + x] = 255;
    return g;
}

}  // namespace

struct GlyphCache::Fonts {
    FT_Library lib = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns and a
    // later FT_Done_Face would free them twice.
    ~Fonts() {
        if (bold) FT_Done_Face(bold);
        if (regular) FT_Done_Face(regular);
        if (lib) FT_Done_FreeType(lib);
    }
};

GlyphCache::GlyphCache() : fonts_(std::make_unique<Fonts>()) {
    if (FT_Init_FreeType(&fonts_->lib) != 0) {
        fonts_->lib = nullptr;
        return;
    }
    fonts_->regular = open_face(fonts_->lib, kRegularPaths);
    fonts_->bold = open_face(fonts_->lib, kBoldPaths);
}

// Defaulted here, where Fonts is a complete type, since unique_ptr needs that to delete it.
GlyphCache::~GlyphCache() = default;

bool GlyphCache::has_font() const {
    return fonts_->regular != nullptr;
}

// The reference points into cache_ and lasts until a miss on a full cache clears it, so use or
// copy the glyph before asking for more.
const Glyph& GlyphCache::glyph(unsigned char c, int em, int advance, bool bold, bool italic) {
    const auto key = std::make_tuple(em, advance, bold, italic, c);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    if (cache_.size() >= kMaxCachedGlyphs) cache_.clear();
    return cache_.emplace(key, render(c, em, advance, bold, italic)).first->second;
}

Glyph GlyphCache::render(unsigned char c, int em, int advance, bool bold, bool italic) {
    // Without a bold file, bold text uses the regular face.
    FT_Face face = bold && fonts_->bold ? fonts_->bold : fonts_->regular;
    if (!face || em <= 0) return box_glyph(em, advance);
    if (c == ' ' || c < 0x20) return Glyph{};
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return box_glyph(em, advance);
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0) return box_glyph(em, advance);

    // The font's own advance decides how much to squeeze the glyph into the table's advance.
    double scale = 1.0;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0 && face->glyph->advance.x > 0) {
        const double natural = face->glyph->advance.x / 64.0;
        // advance.x is in 1/64 pixel. A natural advance of 10 fitted to 8 scales by 0.8; fitted to
        // 4 it stops at 0.6, so the glyph stays legible but may overrun its cell.
        scale = std::clamp(advance / natural, 0.6, 1.2);
    }
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(scale * 65536));
    m.xy = italic ? static_cast<FT_Fixed>(std::lround(kItalicShear * 65536)) : 0;
    m.yx = 0;
    m.yy = 0x10000;
    FT_Set_Transform(face, &m, nullptr);
    const FT_Error err = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
    // The face is shared by later calls, so the transform is reset before the error check.
    FT_Set_Transform(face, nullptr, nullptr);
    if (err != 0) return box_glyph(em, advance);

    const FT_Bitmap& bm = face->glyph->bitmap;
    Glyph g;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
    }
    return g;
}

}  // namespace orvix
