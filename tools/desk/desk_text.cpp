/*
 * Draws text one byte at a time by mixing glyph coverage into the canvas. Measuring and drawing
 * take each character's advance from the same function, so centred text lands where its measured
 * width says. The glyph cache is the only state kept between calls.
 */
#include "tools/desk/desk_text.h"

#include "platform/gdi/text_metrics.h"

namespace orvix::desk {

namespace {

int advance_of(char c, int em, bool bold) {
    // Table widths are in thousandths of the em and the result is rounded: 556 at em 11 is 6116,
    // which gives 6 pixels. A character the table lacks takes the width of n.
    int w = table_width(c, bold);
    if (w < 0) w = table_width('n', bold);
    return (w * em + 500) / 1000;
}

// Coverage 0 keeps the lower pixel and 255 gives the upper one; 200 over 0 at coverage 128 gives
// 100. Each of the three colour bytes is mixed by itself.
Pixel blend(Pixel under, Pixel over, int coverage) {
    auto channel = [&](int shift) {
        const int a = (under >> shift) & 0xFF;
        const int b = (over >> shift) & 0xFF;
        return static_cast<Pixel>((a * (255 - coverage) + b * coverage) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

int TextPainter::width(std::string_view text, int em, bool bold) const {
    int w = 0;
    for (char c : text) w += advance_of(c, em, bold);
    return w;
}

int TextPainter::draw(Canvas& canvas, int x, int y, std::string_view text, Pixel colour, int em, bool bold,
                      const Rect* clip) {
    // The caller's clip is cut to the canvas, so no pixel is read or written outside it.
    const Rect limit = clip ? intersect(*clip, canvas.bounds()) : canvas.bounds();
    const int baseline = y + em;
    int pen = x;
    for (char c : text) {
        const int advance = advance_of(c, em, bold);
        // The cast keeps bytes above 127 from becoming negative character codes.
        const Glyph& g = glyphs_.glyph(static_cast<unsigned char>(c), em, advance, bold, false);
        for (int gy = 0; gy < g.height; ++gy) {
            const int py = baseline - g.top + gy;
            if (py < limit.top || py >= limit.bottom) continue;
            for (int gx = 0; gx < g.width; ++gx) {
                const int px = pen + g.left + gx;
                if (px < limit.left || px >= limit.right) continue;
                const int coverage = g.coverage[static_cast<size_t>(gy * g.width + gx)];
                if (coverage) canvas.set_pixel(px, py, blend(canvas.pixel(px, py), colour, coverage));
            }
        }
        pen += advance;
    }
    // Clipped characters count as well, so the answer equals width() for the same text.
    return pen - x;
}

void TextPainter::draw_centred(Canvas& canvas, const Rect& r, std::string_view text, Pixel colour, int em,
                               bool bold) {
    // Text wider than the rectangle starts left of it and is cut at both sides by the clip.
    const int w = width(text, em, bold);
    draw(canvas, r.left + (r.width() - w) / 2, r.top + (r.height() - line_height(em)) / 2 + 1, text, colour,
         em, bold, &r);
}

}  // namespace orvix::desk
