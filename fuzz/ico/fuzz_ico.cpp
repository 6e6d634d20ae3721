// Outside bytes as an .ico file and as a packed DIB: decoding must stay inside the bytes given.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/dib.h"
#include "platform/gdi/emulated_gdi.h"

namespace {

orvix::EmulatedGdi& gdi() {
    // No window has a drawing target here, so all drawing goes to memory contexts. The object
    // outlives a run, so what a run creates must be deleted again.
    static orvix::EmulatedGdi g([](orvix::Hwnd, bool) { return std::optional<orvix::WindowDcTarget>{}; });
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvix;
    const std::span<const uint8_t> bytes(data, size);
    EmulatedGdi& g = gdi();
    // Made on the first run and kept: one context with a 48 by 48 bitmap as the target.
    static const Hdc dc = [&] {
        const Hdc d = g.create_compatible_dc(0);
        g.select_object(d, g.create_compatible_bitmap(0, 48, 48));
        return d;
    }();
    if (const Hicon icon = g.create_icon_from_ico(bytes, 32, 32)) {
        g.draw_icon(dc, 0, 0, icon);
        g.draw_icon_ex(dc, 4, 4, icon, 20, 13, 0, 0, DI_NORMAL);
        g.destroy_icon(icon);
    }
    if (const auto dib = parse_packed_dib(bytes)) {
        const BITMAPINFO& info = dib->info;
        const int w = dib->format.width, h = dib->format.height;
        if (const Hbitmap bm =
                g.create_di_bitmap(dc, &info.bmiHeader, CBM_INIT, dib->bits.data(), &info, DIB_RGB_COLORS))
            g.delete_object(bm);
        // Squeezes or stretches the whole picture onto the target.
        g.stretch_di_bits(dc, 0, 0, 48, 48, 0, 0, w, h, dib->bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        // The negative width mirrors the picture leftwards from x = 40, and rows 40 to 48 pass the
        // target's last row, 47. The source starts inside the picture but keeps its full size, so
        // it overruns too.
        g.stretch_di_bits(dc, 40, 40, -17, 9, w / 2, h / 3, w, h, dib->bits.data(), &info, DIB_PAL_COLORS,
                          SRCCOPY);
        g.set_di_bits_to_device(dc, 0, 0, w, h, 0, 0, 0, static_cast<uint32_t>(h), dib->bits.data(), &info,
                                DIB_RGB_COLORS);
    }
    return 0;
}
