// The paint of a deck-like window (one stretched 8-bit DIB and twenty small blits from a memory DC), and
// encoding a screen-sized canvas to PNG, as a snapshot does.
#include <benchmark/benchmark.h>

#include "platform/gdi/emulated_gdi.h"
#include "platform/gdi/png.h"

namespace orvix {
namespace {

constexpr Hwnd kDeck = 1;

std::optional<WindowDcTarget> deck_window(Hwnd h, bool) {
    if (h != kDeck) return std::nullopt;
    return WindowDcTarget{kDeck, 486, 88, {3, 19}, {3, 19, 483, 85}};
}

void PaintDeckWindow(benchmark::State& state) {
    EmulatedGdi gdi(deck_window);
    // The panel: a 240 x 33 8-bit DIB with a grey ramp table and a pattern of stripes.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 240;
    info.bmiHeader.biHeight = 33;
    info.bmiHeader.biBitCount = 8;
    for (int i = 0; i < 256; ++i)
        info.bmiColors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                             0};
    std::vector<uint8_t> bits(240 * 33);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7);
    // The lamps: a 16 x 16 bitmap in a memory DC.
    const Hdc screen = gdi.get_dc(0);
    const Hdc lamps = gdi.create_compatible_dc(screen);
    gdi.select_object(lamps, gdi.create_compatible_bitmap(screen, 160, 16));
    gdi.select_object(lamps, gdi.get_stock_object(DKGRAY_BRUSH));
    gdi.ellipse(lamps, 0, 0, 16, 16);
    for (auto _ : state) {
        const Hdc dc = gdi.get_dc(kDeck);
        gdi.stretch_di_bits(dc, 0, 0, 480, 66, 0, 0, 240, 33, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        for (int i = 0; i < 20; ++i)
            gdi.bit_blt(dc, 8 + i * 23, 40, 16, 16, lamps, (i % 10) * 16, 0, SRCCOPY);
        gdi.release_dc(kDeck, dc);
    }
    benchmark::DoNotOptimize(gdi.window_canvas(kDeck));
}
BENCHMARK(PaintDeckWindow)->Unit(benchmark::kMicrosecond);

void EncodeScreenPng(benchmark::State& state) {
    // A desktop-like picture: flat areas, a few windows, some noise where text would be.
    Canvas c(1024, 768, make_pixel(0, 128, 128));
    for (int w = 0; w < 6; ++w) {
        c.fill({40 + w * 120, 40 + w * 70, 440 + w * 90, 360 + w * 60}, make_pixel(192, 192, 192));
        c.fill({40 + w * 120, 40 + w * 70, 440 + w * 90, 58 + w * 70}, make_pixel(0, 0, 128));
        for (int y = 80 + w * 70; y < 300 + w * 60; y += 16)
            for (int x = 60 + w * 120; x < 400 + w * 90; ++x)
                if ((x * 31 + y * 17) % 5 < 2) c.set_pixel(x, y + (x % 7), 0);
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = encode_png(c, static_cast<int>(state.range(0))).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeScreenPng)->Arg(1)->Arg(kPngFastLevel)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix
