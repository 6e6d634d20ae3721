// Text on the desk's own parts (the remote's labels, the transcript pane, the help and the menus), drawn with
// the emulated PC's glyphs and its width table, so the desk needs no font code of its own.
#pragma once

#include <string_view>

#include "platform/gdi/canvas.h"
#include "platform/gdi/glyphs.h"

namespace orvix::desk {

class TextPainter {
  public:
    // Draws `text` with its top-left corner at (x, y), clipped to `clip`; answers the width drawn.
    int draw(Canvas& canvas, int x, int y, std::string_view text, Pixel colour, int em = 11,
             bool bold = false, const Rect* clip = nullptr);
    int width(std::string_view text, int em = 11, bool bold = false) const;
    // Centred in the rectangle.
    void draw_centred(Canvas& canvas, const Rect& r, std::string_view text, Pixel colour, int em = 11,
                      bool bold = false);
    static int line_height(int em) { return em + em / 3 + 2; }

  private:
    GlyphCache glyphs_;
};

}  // namespace orvix::desk
