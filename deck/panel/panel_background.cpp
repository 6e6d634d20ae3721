/*
 * Paints the face in one pass: find the bitmap, parse it, select a palette if its depth calls for
 * one, stretch the picture to the face's size, then restore the old palette. A failed lookup or
 * parse returns before the device context is touched.
 */
#include "deck/panel/panel_background.h"

#include "deck/panel/panel_layout.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix::deck {

bool draw_panel_background(Hdc hdc, ModuleHandle resources) {
    const std::vector<uint8_t>* bytes =
        sys().resources().bitmap_bits(resources, ResourceId(kBackgroundBitmap));
    if (!bytes) return false;
    const auto dib = parse_packed_dib(*bytes);
    if (!dib) return false;
    const BITMAPINFOHEADER& h = dib->info.bmiHeader;
    Gdi& gdi = sys().gdi();
    Hpalette palette = 0, previous = 0;
    // A palette for the bitmap's own colours: 2^depth entries for 8 bits or fewer, none for deeper ones.
    if (h.biBitCount <= 8) {
        LOGPALETTE log;
        log.palVersion = 0x300;
        // A depth of 4 gives 16 entries, a depth of 8 gives 256.
        log.palNumEntries = static_cast<uint16_t>(1u << h.biBitCount);
        for (uint32_t i = 0; i < log.palNumEntries; ++i) {
            const RGBQUAD& q = dib->info.bmiColors[i];
            log.palPalEntry[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
        }
        palette = gdi.create_palette(&log);
        previous = gdi.select_palette(hdc, palette, false);
        gdi.realize_palette(hdc);
    }
    // A negative height marks a bitmap stored top row first; the row count itself must be
    // positive.
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    gdi.stretch_di_bits(hdc, 0, 0, kFaceWidth, kFaceHeight, 0, 0, h.biWidth, rows, dib->bits.data(),
                        &dib->info, DIB_RGB_COLORS, SRCCOPY);
    if (palette) {
        // The palette has to leave the device context before it can be deleted.
        gdi.select_palette(hdc, previous, false);
        gdi.delete_object(palette);
    }
    return true;
}

}  // namespace orvix::deck
