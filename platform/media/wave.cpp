/*
 * Reads and writes RIFF wave files, mixes the run's sounds into one recording and plays wave files
 * in virtual time. The recorder places everything by absolute sample index at kRate: wave files
 * are added into mix_, while rendered music stays in separate segments that can still be cut. Both
 * are summed and clamped only when samples are asked for. SoundSystem::start_play() reads and
 * parses a file, notes it in the transcript and hands it to the recorder; play_sync() and the
 * "waveaudio" device both go through it.
 */
#include "platform/media/wave.h"

#include "platform/media/file_device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/media/timeline.h"

namespace orvix {

namespace {

// Neither this nor le16() checks bounds, so the caller must know that the bytes are there.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// Walks the chunks and stops at the first data chunk, so the format chunk must come before it.
// Chunks of other kinds are skipped by their size. The length in the RIFF header is not consulted;
// the real number of bytes is the limit.
Result<WaveInfo, std::string> parse_wave(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return unexpected(std::string("not a RIFF wave file"));
    WaveInfo info;
    bool have_format = false, have_data = false;
    size_t at = 12;
    while (at + 8 <= bytes.size() && !have_data) {
        const uint32_t size = le32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees that body is within the file, so the subtraction cannot
        // wrap, as adding a huge size to body might.
        if (size > bytes.size() - body) {
            if (std::memcmp(bytes.data() + at, "data", 4) == 0)
                return unexpected(std::string("truncated data chunk"));
            return unexpected(std::string("truncated chunk"));
        }
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            // The fields read below take 16 bytes; a longer format chunk is accepted and its extra
            // bytes are ignored.
            if (size < 16) return unexpected(std::string("format chunk too short"));
            info.format_tag = le16(bytes, body);
            info.channels = le16(bytes, body + 2);
            info.sample_rate = le32(bytes, body + 4);
            info.byte_rate = le32(bytes, body + 8);
            info.block_align = le16(bytes, body + 12);
            info.bits_per_sample = le16(bytes, body + 14);
            have_format = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            info.data_offset = body;
            info.data_size = size;
            have_data = true;
        }
        // An odd chunk is followed by a padding byte that its size leaves out: a body at 20 with
        // size 5 puts the next chunk at 26.
        at = body + size + (size & 1);  // chunks are word aligned
    }
    if (!have_format) return unexpected(std::string("no format chunk"));
    if (!have_data) return unexpected(std::string("no data chunk"));
    // The byte rate divides just below, and the channel count goes into the frame size
    // SoundRecorder::add() divides by.
    if (info.byte_rate == 0 || info.channels == 0)
        return unexpected(std::string("format chunk gives no byte rate"));
    // Rounded up, so that even one byte at 8000 bytes a second lasts (1000 + 7999) / 8000 = 1 ms.
    // The product is taken in 64 bits because a large data size times 1000 does not fit in 32.
    info.duration_ms = (uint64_t{info.data_size} * 1000 + info.byte_rate - 1) / info.byte_rate;
    return info;
}

std::vector<uint8_t> make_wave(uint32_t sample_rate, uint16_t bits, uint16_t channels,
                               std::span<const uint8_t> samples) {
    std::vector<uint8_t> out;
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The 36 bytes are "WAVE" (4), the whole format chunk (24) and the data chunk's header (8).
    // The padding byte counts here but not in the data size: 5 sample bytes give 42 here and 5
    // there.
    put32(out, static_cast<uint32_t>(36 + samples.size() + (samples.size() & 1)));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    // Format tag 1 is plain PCM.
    put16(out, 1);
    put16(out, channels);
    put32(out, sample_rate);
    put32(out, sample_rate * block);
    put16(out, block);
    put16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1) out.push_back(0);
    return out;
}

// Resamples the file to kRate and adds it to the mix at its start time. The info must come from
// parsing these same bytes, since its offsets are used without further checks.
void SoundRecorder::add(uint64_t at_ms, const WaveInfo& info, std::span<const uint8_t> file) {
    if (info.format_tag != 1 || (info.bits_per_sample != 8 && info.bits_per_sample != 16) ||
        info.sample_rate == 0)
        return;  // only plain PCM is mixed; other formats still take their time
    const size_t frame_bytes = size_t{info.channels} * info.bits_per_sample / 8;
    // A partial frame at the end of the data is dropped.
    const size_t frames = info.data_size / frame_bytes;
    const size_t first = static_cast<size_t>(at_ms * kRate / 1000);
    // As long as the play lasts, never longer (a tiny sample rate would otherwise ask for a huge mix).
    const size_t count = static_cast<size_t>(
        std::min<uint64_t>(uint64_t{frames} * kRate / info.sample_rate, info.duration_ms * kRate / 1000 + 1));
    if (first + count <= mix_base_) return;  // wholly in what live output has played already
    // mix_ starts at absolute sample mix_base_, so each index into it is taken relative to that.
    if (mix_.size() < first + count - mix_base_) mix_.resize(first + count - mix_base_, 0);
    // When the sound began before mix_base_, the part already forgotten is skipped.
    for (size_t i = first < mix_base_ ? mix_base_ - first : 0; i < count; ++i) {
        // Takes the source frame at or before the moment, without interpolation: a file at half of
        // kRate has each frame used twice.
        const size_t src = static_cast<size_t>(uint64_t{i} * info.sample_rate / kRate);
        const size_t at = info.data_offset + src * frame_bytes;  // the first channel stands for all
        // 8-bit samples are unsigned around 128, so 128 becomes 0, 0 becomes -32768 and 255
        // becomes 32512; 16-bit samples are signed already.
        const int32_t sample = info.bits_per_sample == 8 ? (int32_t{file[at]} - 128) * 256
                                                         : static_cast<int16_t>(le16(file, at));
        mix_[first + i - mix_base_] += sample;
    }
}

// The samples must already be mono at kRate. The returned index stays valid because segments are
// emptied but never removed.
size_t SoundRecorder::add_pcm(uint64_t at_ms, std::vector<int16_t> samples) {
    segments_.push_back({static_cast<size_t>(at_ms * kRate / 1000), std::move(samples)});
    return segments_.size() - 1;
}

void SoundRecorder::cut(size_t id, uint64_t at_ms) {
    if (id >= segments_.size()) return;
    Segment& s = segments_[id];
    const auto end = static_cast<size_t>(at_ms * kRate / 1000);
    // A cut only shortens: a segment of 500 samples starting at 1000 keeps 200 when cut at 1200,
    // none when cut at 900, and all when cut at 1500 or later.
    if (end < s.first + s.samples.size()) s.samples.resize(end > s.first ? end - s.first : 0);
}

std::vector<uint8_t> SoundRecorder::finish() const {
    // Silence stands in for the forgotten part, so that indexes into this mix are absolute again.
    std::vector<int32_t> mix(mix_base_, 0);
    mix.insert(mix.end(), mix_.begin(), mix_.end());
    for (const Segment& s : segments_) {
        if (mix.size() < s.first + s.samples.size()) mix.resize(s.first + s.samples.size(), 0);
        for (size_t i = 0; i < s.samples.size(); ++i) mix[s.first + i] += s.samples[i];
    }
    std::vector<uint8_t> pcm;
    pcm.reserve(mix.size() * 2);
    for (int32_t s : mix) {
        // Sounds are summed in 32 bits and limited only here, so that loud overlaps flatten
        // instead of wrapping round.
        const auto clamped = static_cast<int16_t>(std::clamp(s, -32768, 32767));
        pcm.push_back(static_cast<uint8_t>(clamped));
        pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(clamped) >> 8));
    }
    return make_wave(kRate, 16, 1, pcm);
}

// Gives exactly count samples from absolute index first, with silence wherever nothing was
// recorded or the mix has been forgotten.
std::vector<int16_t> SoundRecorder::mix_range(size_t first, size_t count) const {
    std::vector<int32_t> mix(count, 0);
    for (size_t i = std::max(first, mix_base_); i < std::min(first + count, mix_base_ + mix_.size()); ++i)
        mix[i - first] = mix_[i - mix_base_];
    for (const Segment& s : segments_) {
        const size_t from = std::max(first, s.first);
        const size_t to = std::min(first + count, s.first + s.samples.size());
        for (size_t i = from; i < to; ++i) mix[i - first] += s.samples[i - s.first];
    }
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
    return out;
}

void SoundRecorder::forget_before(size_t first) {
    if (first > mix_base_) {
        // The minimum covers a first beyond the end of the stored mix, where everything goes.
        mix_.erase(mix_.begin(),
                   mix_.begin() + static_cast<std::ptrdiff_t>(std::min(first - mix_base_, mix_.size())));
        mix_base_ = first;
    }
    for (Segment& s : segments_) {
        // A segment is emptied only when it lies wholly before first, and its slot stays so that
        // the indexes held by devices do not shift.
        if (s.first + s.samples.size() <= first && !s.samples.empty()) s.samples = {};
    }
}

SoundSystem::SoundSystem(Machine& machine, FileReader reader)
    : machine_(machine), reader_(std::move(reader)) {}

// A file that cannot be read and one that does not parse fail alike, with one "voice-failed" line.
// Success returns the file's info whether or not the run is recorded.
std::optional<WaveInfo> SoundSystem::start_play(std::string_view path) {
    const std::string p(path);
    auto bytes = reader_ ? reader_(p) : std::nullopt;
    std::optional<WaveInfo> info;
    if (bytes) {
        auto parsed = parse_wave(*bytes);
        if (parsed) info = *parsed;
    }
    if (!info) {
        machine_.record("voice-failed", Transcript::quote(path));
        return std::nullopt;
    }
    machine_.record("voice", Transcript::quote(path));
    if (recorder_) {
        bool substituted = false;
        // The host may supply other sound to be heard in the file's place. It changes only the
        // recording: the info returned, and so the play's length, remains that of the file asked
        // for. Without a substitute that parses, the file itself is recorded.
        if (auto heard = host_sound_ ? host_sound_(path) : std::nullopt) {
            if (auto parsed = parse_wave(*heard)) {
                recorder_->add(machine_.clock().now(), *parsed, *heard);
                substituted = true;
            }
        }
        if (!substituted) recorder_->add(machine_.clock().now(), *info, *bytes);
    }
    return info;
}

bool SoundSystem::play_sync(std::string_view path) {
    auto info = start_play(path);
    if (!info) return false;
    // The caller sleeps for the sound's length on the machine's time; a failed play returns at
    // once.
    machine_.time().sleep(static_cast<uint32_t>(info->duration_ms));
    return true;
}

namespace {

// A wave file's sound starts with each play; the shared file device does the rest.
class WaveAudioDevice final : public FileMediaDevice {
  public:
    WaveAudioDevice(MciSystem& mci, SoundSystem& sound, MciDeviceId id, std::string path,
                    const WaveInfo& info)
        : FileMediaDevice(mci, id, static_cast<uint32_t>(info.duration_ms)),
          sound_(sound),
          path_(std::move(path)) {}

  private:
    // start_play() reads the file again for each play, so every play gets its own transcript line.
    void on_play(uint32_t, uint32_t) override { sound_.start_play(path_); }

    SoundSystem& sound_;
    std::string path_;
};

}  // namespace

void install_wave_audio(MciSystem& mci, SoundSystem& sound) {
    mci.add_device_type(
        MCI_DEVTYPE_WAVEFORM_AUDIO, {"waveaudio"},
        [&mci, &sound](const MciOpenRequest& r, MciError* error) -> std::unique_ptr<MciDevice> {
            auto bytes = read_element(r.element, sound.reader(), error);
            if (!bytes) return nullptr;
            // Parsed on opening for the device's length, and so that an invalid file fails here
            // and not at its first play.
            auto info = parse_wave(*bytes);
            if (!info) {
                *error = MCIERR_INVALID_FILE;
                return nullptr;
            }
            return std::make_unique<WaveAudioDevice>(mci, sound, r.id, r.element, *info);
        });
}

}  // namespace orvix
