// Wave files and sound output: synchronous playback by path, the "waveaudio" MCI device, and an optional
// recording of everything a run plays.
//
// A wave file plays for exactly the duration its RIFF header gives (data bytes / bytes a second, rounded up),
// in virtual time: the caller blocks while other processes go on. Each play is a `voice` transcript record;
// a missing, truncated or non-RIFF file is a `voice-failed` record and a failure to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/media/mci.h"

namespace orvix {

struct WaveInfo {
    uint16_t format_tag = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t sample_rate = 0;
    uint32_t byte_rate = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;
    size_t data_offset = 0;
    size_t data_size = 0;
    uint64_t duration_ms = 0;
};

// Reads the RIFF header and finds the format and data chunks; the reason on failure.
Result<WaveInfo, std::string> parse_wave(std::span<const uint8_t> bytes);

// Builds a PCM wave file (used by generators and tests).
std::vector<uint8_t> make_wave(uint32_t sample_rate, uint16_t bits, uint16_t channels,
                               std::span<const uint8_t> samples);

// Reads a file of the emulated PC by its path (drive letters, backslashes); nothing when it cannot be read.
using FileReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

class Sound {
  public:
    virtual ~Sound() = default;
    // Plays a wave file synchronously, with no default sound on failure.
    virtual bool play_sync(std::string_view path) = 0;
};

class Machine;

// Mixes everything played into one mono 16-bit wave at a fixed rate, positioned by virtual time.
class SoundRecorder {
  public:
    static constexpr uint32_t kRate = 22050;
    void add(uint64_t at_ms, const WaveInfo& info, std::span<const uint8_t> file);
    // Sound already mono at kRate (rendered music, a film's sound track); its number, for cutting it short.
    size_t add_pcm(uint64_t at_ms, std::vector<int16_t> samples);
    // Sound number `id` stops at `at_ms` (its play was stopped or paused before its end).
    void cut(size_t id, uint64_t at_ms);
    std::vector<uint8_t> finish() const;
    // Samples [first, first + count) of the mix so far (silence where nothing plays), for live output.
    std::vector<int16_t> mix_range(size_t first, size_t count) const;
    // Live output has played everything before sample `first`: its memory goes (it reads as silence after),
    // so a long session's mix stays bounded.
    void forget_before(size_t first);

  private:
    struct Segment {
        size_t first;  // sample index of its start
        std::vector<int16_t> samples;
    };
    std::vector<int32_t> mix_;  // from sample mix_base_ on
    size_t mix_base_ = 0;
    std::vector<Segment> segments_;
};

class SoundSystem final : public Sound {
  public:
    SoundSystem(Machine& machine, FileReader reader);
    bool play_sync(std::string_view path) override;

    // Loads and checks a wave file, writing `voice` or `voice-failed`; the caller then lets its duration
    // pass.
    std::optional<WaveInfo> start_play(std::string_view path);
    void record_into(std::shared_ptr<SoundRecorder> recorder) { recorder_ = std::move(recorder); }
    // What the recording gets in place of a played file (a host that speaks the prompts aloud): a whole wave
    // file, or nothing to record the played file itself. The PC still takes the played file's time.
    using HostSound = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;
    void set_host_sound(HostSound sound) { host_sound_ = std::move(sound); }
    // The recording of the run, or null when nothing is recorded.
    SoundRecorder* recorder() const { return recorder_.get(); }
    Machine& machine() const { return machine_; }
    const FileReader& reader() const { return reader_; }

  private:
    Machine& machine_;
    FileReader reader_;
    std::shared_ptr<SoundRecorder> recorder_;
    HostSound host_sound_;
};

// Registers the "waveaudio" device type (type id 522): a file element, played in milliseconds.
void install_wave_audio(MciSystem& mci, SoundSystem& sound);

}  // namespace orvix
