// What a film or sound file holds, read with FFmpeg's libraries: its length, its picture and its sound.
//
// Files come as bytes from the emulated PC's disks and are read from memory, never from the host. A Video
// CD's ".DAT" file (RIFF "CDXA": raw 2352-byte sectors) is first unwrapped to the MPEG program stream its
// sectors carry. Outside input: a file the libraries cannot make sense of is a reason, never a crash, and
// the libraries' own logging is kept quiet.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace orvix {

struct MediaProbe {
    std::string container;  // the libraries' short name: "avi", "mpeg", ...
    uint32_t length_ms = 0;
    bool video = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frame_rate_milli = 0;  // frames a second × 1000
    bool audio = false;
    uint32_t audio_rate = 0;
    uint32_t audio_channels = 0;
};

Result<MediaProbe, std::string> probe_media(std::span<const uint8_t> bytes);

// The MPEG stream inside a RIFF "CDXA" file, or nothing when the bytes are not one.
std::optional<std::vector<uint8_t>> unwrap_cdxa(std::span<const uint8_t> bytes);

// A film's sound from `from_ms` to `to_ms` (at most half an hour of it), mono 16-bit at `rate`, for the
// run's recording; silence where the film has none, empty when the file cannot be read.
std::vector<int16_t> decode_audio(std::span<const uint8_t> bytes, uint32_t from_ms, uint32_t to_ms,
                                  uint32_t rate);

// A picture of a film: 24-bit RGB, rows top to bottom.
struct VideoFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t at_ms = 0;  // the time the picture stands for
    std::vector<uint8_t> rgb;
};

// Decodes the picture of a film at a time, on demand: seeks to the key frame before it and decodes up to it.
// Holds the open file and at most one decoded frame.
class VideoDecoder {
  public:
    static Result<std::unique_ptr<VideoDecoder>, std::string> open(std::vector<uint8_t> bytes);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The picture shown at `ms`; the last decoded one when the film cannot be read further.
    const VideoFrame* frame_at(uint64_t ms);

  private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace orvix
