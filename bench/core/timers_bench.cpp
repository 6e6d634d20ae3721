// One emulated hour of two timer-driven processes (200 ms and 400 ms): how much faster than real time the
// emulated PC runs when the work is scheduling, context switches and message dispatch.
#include <benchmark/benchmark.h>

#include "platform/core/machine.h"

namespace orvix {
namespace {

int timer_program(uint32_t period, long* ticks) {
    Windows& win = sys().windows();
    win.register_class(WindowClass{"Ticker",
                                   [ticks](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                       if (m == WM_TIMER) {
                                           ++*ticks;
                                           return 0;
                                       }
                                       return sys().windows().def_window_proc(h, m, wp, lp);
                                   },
                                   0});
    CreateWindowArgs args;
    args.class_name = "Ticker";
    const Hwnd h = win.create_window(args);
    win.set_timer(h, 1, period);
    Msg msg;
    while (win.get_message(&msg)) win.dispatch_message(msg);
    return 0;
}

void EmulatedHourOfTwoTimers(benchmark::State& state) {
    constexpr uint64_t kHourMs = 3600 * 1000;
    long ticks = 0;
    for (auto _ : state) {
        Machine m;
        m.add_program(Program{
            "FAST.EXE", "fast", "C:\\", {}, [&](const StartInfo&) { return timer_program(200, &ticks); }});
        m.add_program(Program{
            "SLOW.EXE", "slow", "C:\\", {}, [&](const StartInfo&) { return timer_program(400, &ticks); }});
        m.shell_execute("FAST.EXE");
        m.shell_execute("SLOW.EXE");
        m.run_for(kHourMs);
    }
    state.counters["timer_messages"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
    // Emulated milliseconds per wall millisecond: the speed-up over real time.
    state.counters["speedup"] = benchmark::Counter(static_cast<double>(kHourMs) / 1000.0 * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(EmulatedHourOfTwoTimers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix
