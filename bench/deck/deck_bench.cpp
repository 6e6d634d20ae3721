// The cost of the whole suite in host time for an emulated hour: the control panel running, the deck
// playing the audio sample disc with its 400 ms poll, the service ticking every 200 ms. Target: under 1 s.
#include <benchmark/benchmark.h>

#include "tools/orvix/pc.h"

namespace orvix {
namespace {

constexpr uint64_t kHourMs = 3600 * 1000;

std::unique_ptr<Pc> deck_playing() {
    auto pc = std::move(*Pc::boot(PcConfig{}));
    pc->machine().shell_execute("C:\\ORVIX\\DETECTOR.EXE");
    pc->machine().run_for(3000);
    // The control panel starts the deck for the disc, which plays it from its first track.
    pc->bay().insert('E', "audio");
    pc->machine().run_for(10000);
    return pc;
}

void HourOfTheDeckPlaying(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pc = deck_playing();
        state.ResumeTiming();
        pc->machine().run_for(kHourMs);
        state.PauseTiming();
        pc.reset();
        state.ResumeTiming();
    }
    state.counters["polls"] =
        benchmark::Counter(kHourMs / 400.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(HourOfTheDeckPlaying)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvix
