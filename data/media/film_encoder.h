// Sample films made with FFmpeg's encoders: a small AVI with sound, and MPEG-1 program streams as a Video CD
// carries them (packs of one sector's payload, wrapped in RIFF "CDXA" with raw 2352-byte sectors).
//
// Encoding is single-threaded and bit-exact, so the same build makes the same files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace orvix::media {

struct FilmSpec {
    std::string name;  // shown in the frames
    int width = 160;
    int height = 120;
    int fps_num = 15;
    int fps_den = 1;
    uint32_t length_ms = 3000;
    int hue = 200;
    bool sound = true;
};

// An AVI of picture frames (a simple codec of the era when the libraries have it) and 8-bit mono sound.
Result<std::vector<uint8_t>, std::string> encode_avi(const FilmSpec& film);
// An MPEG-1 program stream with MPEG audio, in packs of 2324 bytes.
Result<std::vector<uint8_t>, std::string> encode_mpeg(const FilmSpec& film);
// A program stream laid into Form 2 sectors of a RIFF "CDXA" file, as a Video CD's MPEGAV\*.DAT.
std::vector<uint8_t> wrap_cdxa(std::span<const uint8_t> program_stream);

}  // namespace orvix::media
