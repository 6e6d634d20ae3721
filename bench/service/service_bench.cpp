// The cost of the running service in host time: an idle emulated hour (a key-page read every 200 ms, no
// key), and a key delivered to two clients (the hook and an application).
#include <benchmark/benchmark.h>

#include "tools/orvix/pc.h"

namespace orvix {
namespace {

constexpr uint64_t kHourMs = 3600 * 1000;

std::unique_ptr<Pc> running_service(bool two_clients) {
    auto pc = std::move(*Pc::boot(PcConfig{}));
    pc->bay().insert('E', "data");
    pc->machine().shell_execute(two_clients ? "C:\\ORVIX\\RCLKMON.EXE /hook" : "C:\\ORVIX\\RCLKMON.EXE");
    if (two_clients) pc->machine().shell_execute("C:\\ORVIX\\RCLKMON.EXE");
    pc->machine().run_for(10000);  // started, disc classified and announced
    return pc;
}

void IdleHourOfTheService(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pc = running_service(false);
        state.ResumeTiming();
        pc->machine().run_for(kHourMs);
        state.PauseTiming();
        pc.reset();
        state.ResumeTiming();
    }
    state.counters["ticks"] =
        benchmark::Counter(kHourMs / 200.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["us_per_tick"] = benchmark::Counter(
        kHourMs / 200.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(IdleHourOfTheService)->Unit(benchmark::kMillisecond)->Iterations(3);

void KeyDeliveredToTwoClients(benchmark::State& state) {
    auto pc = running_service(true);
    const char* keys[] = {"Button1", "Button2"};  // alternate, so that no press is taken for a held key
    int i = 0;
    for (auto _ : state) {
        pc->bay().remote_button(keys[i++ & 1], 100);
        pc->machine().run_for(400);  // two ticks: the delivery and an idle one
    }
    state.counters["deliveries"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(KeyDeliveredToTwoClients)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvix
