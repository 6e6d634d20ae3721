/*
 * Looks up a packed bitmap by number and checks that its header, colour table and rows fit in the
 * resource's bytes before using them. A failed check returns before the palette or the device
 * context is touched. The table then feeds a palette kept in the shared state, and the pixels are
 * stretched straight from the resource's bytes, described by the copied header.
 */
#include "detector/bitmap_drawing.h"

#include <cstring>
#include <string>

#include "detector/detector_state.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix::detector {

bool draw_resource_bitmap(uintptr_t hdc, int number, const Rect& destination) {
    DetectorState& s = state();
    if (!s.resources) return false;
    // Windows names a numbered resource by text of this form, so 300 is asked for as "#300".
    const std::string name = "#" + std::to_string(number);
    const std::vector<uint8_t>* bits =
        sys().resources().bitmap_bits(s.resources, ResourceId(std::string_view(name)));
    if (!bits || bits->size() < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, bits->data(), sizeof info.bmiHeader);
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > bits->size() || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biCompression != 0)
        return false;
    // The table holds what the header says it uses, never more than the bit count allows: a short table
    // is not read past its end.
    const uint32_t table_limit = h.biBitCount <= 8 ? 1u << h.biBitCount : 0;
    const uint32_t colours = h.biClrUsed != 0 && h.biClrUsed < table_limit ? h.biClrUsed : table_limit;
    const size_t table_bytes = size_t{colours} * sizeof(RGBQUAD);
    // A negative height marks a top-down bitmap; widening first keeps the negation of the lowest
    // 32-bit value from overflowing.
    const size_t rows = static_cast<size_t>(h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight);
    // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2, so 8 bytes.
    const size_t row_bytes = ((size_t{static_cast<uint32_t>(h.biWidth)} * h.biBitCount + 31) / 32) * 4;
    if (h.biSize + table_bytes + row_bytes * rows > bits->size()) return false;
    std::memcpy(info.bmiColors, bits->data() + h.biSize, table_bytes);
    const uint8_t* pixels = bits->data() + h.biSize + table_bytes;

    Gdi& gdi = sys().gdi();
    // Without a table no palette is selected, and the previous one stays in the state.
    if (colours > 0) {
        LOGPALETTE log;
        log.palNumEntries = static_cast<uint16_t>(colours);
        for (uint32_t i = 0; i < colours; ++i)
            log.palPalEntry[i] = {info.bmiColors[i].rgbRed, info.bmiColors[i].rgbGreen,
                                  info.bmiColors[i].rgbBlue, 0};
        // The new palette goes into the context before the old one is deleted, which may still be there.
        const Hpalette previous = s.palette;
        s.palette = gdi.create_palette(&log);
        gdi.select_palette(hdc, s.palette, false);
        gdi.realize_palette(hdc);
        if (previous) gdi.delete_object(previous);
    }
    gdi.stretch_di_bits(hdc, destination.left, destination.top, destination.right - destination.left,
                        destination.bottom - destination.top, 0, 0, h.biWidth, static_cast<int>(rows), pixels,
                        &info, DIB_RGB_COLORS, SRCCOPY);
    return true;
}

}  // namespace orvix::detector
