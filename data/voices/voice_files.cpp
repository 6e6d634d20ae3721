#include "data/voices/voice_files.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "service/voice_table.h"

namespace orvix {

namespace {

// Equal-tempered semitones from 440 Hz, in millihertz, so the synthesis needs no floating point.
constexpr std::array<uint32_t, 29> kSemitoneMilliHz = {
    440000,  466164,  493883,  523251,  554365,  587330,  622254,  659255,  698456,  739989,
    783991,  830609,  880000,  932328,  987767,  1046502, 1108731, 1174659, 1244508, 1318510,
    1396913, 1479978, 1567982, 1661219, 1760000, 1864655, 1975533, 2093005, 2217461};

// A major pentatonic scale over two octaves: any sequence of its notes sounds consonant.
constexpr std::array<int, 10> kPentatonic = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
constexpr int kTranspositions = 8;
static_assert(kTranspositions - 1 + kPentatonic.back() < static_cast<int>(kSemitoneMilliHz.size()));

constexpr uint32_t kMsPerLetter = 20;
constexpr uint32_t kBaseMs = 160;
constexpr uint32_t kMsPerNote = 130;
constexpr int kMaxNotes = 5;
constexpr uint32_t kAttackSamples = kVoiceFileRate * 4 / 1000;
constexpr int64_t kPeak = 96;  // of 127: loud enough to hear, with room for the overtone

uint32_t fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// How long saying the prompt takes, from the letters of its name: "One" is short, "Media is AudioCD" long.
uint32_t prompt_ms(std::string_view voice_name) {
    const auto letters =
        static_cast<uint32_t>(std::count_if(voice_name.begin(), voice_name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }));
    return std::clamp(kBaseMs + kMsPerLetter * letters, kVoiceFileMinMs, kVoiceFileMaxMs);
}

// A sine of a 32-bit phase, scaled to `peak`, by Bhaskara's rational approximation (error below 0.2 %).
int64_t sine(uint32_t phase, int64_t peak) {
    const int64_t half = 32768;
    const int64_t x = (phase >> 16) & 0x7FFF;
    const int64_t arc = x * (half - x);
    const int64_t value = 4 * arc * peak / (5 * half * half / 4 - arc);
    return (phase & 0x80000000u) ? -value : value;
}

// Plucked notes: a short rise, then a linear fall to silence at the note's end, so notes never click.
void add_note(std::vector<uint8_t>& samples, size_t first, size_t count, uint32_t milli_hz) {
    const auto step = static_cast<uint32_t>((uint64_t{milli_hz} << 32) / (uint64_t{kVoiceFileRate} * 1000));
    uint32_t phase = 0;
    for (size_t i = 0; i < count; ++i, phase += step) {
        const int64_t envelope = i < kAttackSamples ? int64_t(i) * 1024 / kAttackSamples
                                                    : int64_t(count - i) * 1024 / int64_t(count);
        const int64_t tone = sine(phase, kPeak) + sine(phase * 2, kPeak / 5);
        const int64_t value = 128 + tone * envelope / 1024;
        samples[first + i] = static_cast<uint8_t>(std::clamp<int64_t>(value, 1, 255));
    }
}

// A tone pattern: the notes in turn, as semitones above 440 Hz. Distinct patterns sound different.
using Pattern = std::vector<int>;

// A transposed run of scale notes, taken from the file name's hash; a pattern another file already took sends
// the search on to the next hash, so no two files sound alike. Files are made in voice table order, so the
// choice is fixed.
Pattern choose_pattern(std::string_view file, uint32_t ms, std::set<Pattern>& taken) {
    const int notes = std::clamp(static_cast<int>(ms / kMsPerNote), 2, kMaxNotes);
    uint32_t h = fnv1a(folded(file));
    for (;;) {
        const int transposition = static_cast<int>(h % kTranspositions);
        Pattern p;
        for (int i = 0; i < notes; ++i)
            p.push_back(transposition + kPentatonic[(h >> (3 + 4 * i)) % kPentatonic.size()]);
        if (taken.insert(p).second) return p;
        h = h * 16777619u + 1;
    }
}

std::vector<uint8_t> tone_pattern(const Pattern& pattern, uint32_t ms) {
    std::vector<uint8_t> samples(size_t{kVoiceFileRate} * ms / 1000, 128);
    const size_t note_samples = samples.size() / pattern.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t first = i * note_samples;
        // The last note rings to the end of the file.
        const size_t count = i + 1 == pattern.size() ? samples.size() - first : note_samples;
        add_note(samples, first, count, kSemitoneMilliHz[static_cast<size_t>(pattern[i])]);
    }
    return samples;
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}
void put_tag(std::vector<uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// RIFF "WAVE" with a 16-byte PCM format chunk and the data chunk (padded to an even size, as chunks are).
std::vector<uint8_t> wave_file(const std::vector<uint8_t>& samples) {
    constexpr uint16_t kChannels = 1, kBits = 8, kBlockAlign = kChannels * kBits / 8;
    const auto data_size = static_cast<uint32_t>(samples.size());
    const uint32_t padded = data_size + (data_size & 1);
    std::vector<uint8_t> out;
    out.reserve(44 + padded);
    put_tag(out, "RIFF");
    put32(out, 4 + (8 + 16) + (8 + padded));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, kVoiceFileRate);
    put32(out, kVoiceFileRate * kBlockAlign);
    put16(out, kBlockAlign);
    put16(out, kBits);
    put_tag(out, "data");
    put32(out, data_size);
    out.insert(out.end(), samples.begin(), samples.end());
    if (data_size & 1) out.push_back(128);
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> voice_files() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::set<std::string> made;
    std::set<Pattern> taken;
    for (const rclk::VoiceEntry& voice : rclk::voice_table()) {
        if (voice.file == rclk::kNoVoiceFile || !made.insert(folded(voice.file)).second) continue;
        const uint32_t ms = prompt_ms(voice.name);
        files.emplace_back(std::string(voice.file),
                           wave_file(tone_pattern(choose_pattern(voice.file, ms, taken), ms)));
    }
    return files;
}

}  // namespace orvix
