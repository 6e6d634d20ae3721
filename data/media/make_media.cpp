// orvix-media OUTPUT.cpp [FOLDER]: makes the sample media and writes them as a C++ source of byte arrays
// (the sample_media() table), and, when a folder is given, as files in it too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/media/film_encoder.h"
#include "platform/media/midi_file.h"
#include "platform/media/wave.h"

namespace {

using orvix::media::FilmSpec;
using Bytes = std::vector<uint8_t>;

// A short tune: a rising phrase over a bass line, in two parts.
Bytes theme() {
    orvix::MidiWriter w(480);
    w.track();
    w.tempo(0, 600000);
    w.text(0, 3, "Orvix theme");
    w.track();
    w.event(0, 0xC0, 11);  // a vibraphone
    const uint8_t melody[] = {64, 67, 71, 72, 71, 67, 64, 62};
    for (int i = 0; i < 8; ++i) w.note(static_cast<uint32_t>(i) * 240, 220, 0, melody[i], 96);
    w.track();
    w.event(0, 0xC1, 32);  // a bass
    for (int i = 0; i < 4; ++i) w.note(static_cast<uint32_t>(i) * 480, 460, 1, i % 2 ? 43 : 40, 80);
    return w.finish(2400);
}

// A soft two-note chime, 8-bit mono at 22050 Hz.
Bytes chime() {
    constexpr uint32_t rate = 22050;
    std::vector<uint8_t> samples(rate * 6 / 5);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch = t < 0.4 ? 880.0 : 660.0;
        const double fade = 1.0 - t / 1.2;
        samples[i] = static_cast<uint8_t>(128 + 60 * fade * (static_cast<int>(t * pitch * 2) % 2 ? 1 : -1) *
                                                    (0.5 + 0.5 * fade));
    }
    return orvix::make_wave(rate, 8, 1, samples);
}

Bytes film(const orvix::Result<Bytes, std::string>& made) {
    if (!made) {
        std::fprintf(stderr, "orvix-media: %s\n", made.error().c_str());
        std::exit(1);
    }
    return *made;
}

struct Made {
    const char* name;
    std::function<Bytes()> make;
};

const std::vector<Made>& table() {
    static const std::vector<Made> made{
        {"MUSIC01.DAT",
         [] {
             return orvix::media::wrap_cdxa(
                 film(orvix::media::encode_mpeg(FilmSpec{"MUSIC01", 352, 240, 30000, 1001, 4000, 30, true})));
         }},
        {"MUSIC02.DAT",
         [] {
             return orvix::media::wrap_cdxa(film(
                 orvix::media::encode_mpeg(FilmSpec{"MUSIC02", 352, 240, 30000, 1001, 3000, 280, true})));
         }},
        {"FILM.MPG",
         [] {
             return film(orvix::media::encode_mpeg(FilmSpec{"FILM.MPG", 352, 240, 25, 1, 3000, 150, true}));
         }},
        {"INTRO.AVI",
         [] {
             return film(orvix::media::encode_avi(FilmSpec{"INTRO.AVI", 160, 120, 15, 1, 3000, 200, true}));
         }},
        {"THEME.MID", theme},
        {"THEME.RMI", [] { return orvix::wrap_rmid(theme()); }},
        {"INTRO.WAV", chime},
    };
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: orvix-media OUTPUT.cpp [FOLDER]\n");
        return 2;
    }
    std::string source =
        "// Made by orvix-media; do not edit.\n#include \"data/media/sample_media.h\"\n\n#include <array>\n\n"
        "namespace orvix::media {\n\nnamespace {\n\n";
    std::string entries;
    int n = 0;
    for (const Made& m : table()) {
        const Bytes bytes = m.make();
        if (argc == 3) {
            std::ofstream(std::filesystem::path(argv[2]) / m.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        const std::string array = "kFile" + std::to_string(n++);
        source += "const uint8_t " + array + "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i % 24 == 0) source += "\n";
            source += std::to_string(bytes[i]) + ",";
        }
        source += "\n};\n\n";
        entries += "        SampleMediaFile{\"" + std::string(m.name) + "\", " + array + "},\n";
    }
    source += "const std::array<SampleMediaFile, " + std::to_string(n) + "> kFiles{\n" + entries + "};\n\n";
    source +=
        "}  // namespace\n\nstd::span<const SampleMediaFile> sample_media() {\n    return kFiles;\n}\n\n}  "
        "// namespace orvix::media\n";
    const std::string temp = std::string(argv[1]) + ".tmp";
    std::ofstream(temp, std::ios::binary) << source;
    std::filesystem::rename(temp, argv[1]);
    return 0;
}
