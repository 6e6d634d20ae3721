// What the film devices cost in wall time: opening (probing) each sample file, an emulated hour of a playing
// film that nobody looks at, and the picture of one moment of a Video CD film.
#include <benchmark/benchmark.h>

#include <map>

#include "data/media/sample_media.h"
#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "platform/media/media_probe.h"

namespace orvix {
namespace {

void ProbeSampleFile(benchmark::State& state, const char* name) {
    const auto bytes = media::sample_media_file(name);
    for (auto _ : state) benchmark::DoNotOptimize(probe_media(bytes));
}
BENCHMARK_CAPTURE(ProbeSampleFile, music01_dat, "MUSIC01.DAT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProbeSampleFile, intro_avi, "INTRO.AVI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProbeSampleFile, film_mpg, "FILM.MPG")->Unit(benchmark::kMillisecond);

// A film played over and over for an hour of virtual time, its window never painted.
void HourOfAPlayingFilm(benchmark::State& state) {
    for (auto _ : state) {
        Machine m;
        MediaConfig config;
        config.reader = [](const std::string&) -> std::optional<std::vector<uint8_t>> {
            const auto bytes = media::sample_media_file("INTRO.AVI");
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        };
        install_media(m, config);
        m.add_program(Program{"LOOP.EXE", "loop", "C:\\TEST", {}, [](const StartInfo&) {
                                  Mci& mci = sys().mci();
                                  MciOpenParms open;
                                  open.lpstrDeviceType = "avivideo";
                                  open.lpstrElementName = "C:\\INTRO.AVI";
                                  mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT,
                                                   &open);
                                  MciPlayParms play;
                                  for (int i = 0; i < 1200; ++i)  // 1200 plays of 3 s
                                      mci.send_command(open.wDeviceID, MCI_PLAY, MCI_FROM | MCI_WAIT, &play);
                                  return 0;
                              }});
        m.shell_execute("LOOP.EXE");
        m.run_for(3600 * 1000 + 1000);
    }
}
BENCHMARK(HourOfAPlayingFilm)->Unit(benchmark::kMillisecond);

// The picture of a moment of a 352 × 240 film, from a decoder already open: what one paint decodes.
void PictureOfAMoment(benchmark::State& state) {
    const auto bytes = media::sample_media_file("MUSIC01.DAT");
    auto decoder = VideoDecoder::open(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    uint64_t ms = 0;
    for (auto _ : state) {
        ms = (ms + 1700) % 3800;  // forward and, now and then, back to an earlier key frame
        benchmark::DoNotOptimize((*decoder)->frame_at(ms));
    }
}
BENCHMARK(PictureOfAMoment)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix
