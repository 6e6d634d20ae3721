// A snapshot of a 1024 × 768 desktop with five painted windows: composing the screen, and composing and
// encoding it as PNG (what `snapshot` does).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/machine.h"
#include "platform/desktop/desktop.h"
#include "platform/gdi/gdi.h"
#include "platform/storage/file_system.h"
#include "tools/orvix/pc.h"

namespace orvix {
namespace {

// Five overlapping windows of a program that fills each with a gradient of bands and a line of text.
std::unique_ptr<Pc> desk_with_five_windows() {
    auto booted = Pc::boot(PcConfig{});
    if (!booted) return nullptr;
    std::unique_ptr<Pc> pc = std::move(*booted);
    Machine& m = pc->machine();
    m.add_program(Program{"FIVE.EXE", "five", "C:\\WINDOWS", {}, [](const StartInfo&) {
                              Windows& w = sys().windows();
                              WindowClass wc{
                                  "Five", [](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                                      if (msg != WM_PAINT)
                                          return sys().windows().def_window_proc(h, msg, wp, lp);
                                      Gdi& g = sys().gdi();
                                      PaintStruct ps;
                                      const Hdc hdc = sys().windows().begin_paint(h, &ps);
                                      const Rect c = sys().windows().get_client_rect(h);
                                      // Bands are 8 pixels high and take their green from y, so
                                      // the one at y = 40 is rgb(0, 40, 160); the cast would start
                                      // again at 0 from y = 256. The last band reaches past
                                      // c.bottom when the height is no multiple of 8.
                                      for (int y = 0; y < c.bottom; y += 8) {
                                          const Hbrush b =
                                              g.create_solid_brush(rgb(0, static_cast<uint8_t>(y), 160));
                                          g.fill_rect(hdc, {0, y, c.right, y + 8}, b);
                                          // Without this, each paint would leave one brush per
                                          // band behind.
                                          g.delete_object(b);
                                      }
                                      // Lets the bands show between the letters instead of a box
                                      // in the background colour.
                                      g.set_bk_mode(hdc, TRANSPARENT);
                                      g.text_out(hdc, 10, 10, "The quick brown fox jumps over the lazy dog");
                                      sys().windows().end_paint(h, ps);
                                      return 0;
                                  }};
                              wc.background = COLOR_WINDOW + 1;
                              w.register_class(wc);
                              for (int i = 0; i < 5; ++i) {
                                  CreateWindowArgs a;
                                  a.class_name = "Five";
                                  a.title = "Window " + std::to_string(i + 1);
                                  a.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
                                  // Each window lies 120 right of and 90 below the one before, so
                                  // neighbours share 300 x 210 pixels. The last spans (520, 390)
                                  // to (940, 690), still inside the 1024 x 768 screen.
                                  a.x = 40 + i * 120;
                                  a.y = 30 + i * 90;
                                  a.width = 420;
                                  a.height = 300;
                                  w.create_window(a);
                              }
                              Msg msg;
                              while (w.get_message(&msg)) w.dispatch_message(msg);
                              return 0;
                          }});
    // The file goes in before shell_execute asks for that path. Its one byte has no part in what
    // runs, which is the lambda registered above.
    m.run_task(
        "install", [] { write_file(sys().files(), "C:\\WINDOWS\\FIVE.EXE", "C:\\", "x"); }, 10);
    m.shell_execute("C:\\WINDOWS\\FIVE.EXE");
    // Gives the program time to create its windows and paint them before anything is measured.
    m.run_for(100);
    return pc;
}

void BM_ComposeDesktop(benchmark::State& state) {
    auto pc = desk_with_five_windows();
    // The desktop is set up once, outside the loop, so only composing is timed; reading a pixel
    // keeps the result in use.
    for (auto _ : state) benchmark::DoNotOptimize(pc->desktop().compose().pixel(10, 10));
}
BENCHMARK(BM_ComposeDesktop)->Unit(benchmark::kMillisecond);

void BM_Snapshot(benchmark::State& state) {
    auto pc = desk_with_five_windows();
    // Taking the size keeps the encoded image in use without writing it anywhere.
    for (auto _ : state) benchmark::DoNotOptimize(pc->desktop().snapshot_png().size());
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix
