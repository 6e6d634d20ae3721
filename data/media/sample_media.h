// The sample media files laid onto the sample discs and drive C: films, music and sounds made at build time
// by orvix-media (films drawn by our own code and encoded with FFmpeg's encoders, music written as MIDI).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvix::media {

struct SampleMediaFile {
    std::string_view name;  // upper case, as on the discs: "MUSIC01.DAT", "INTRO.AVI", ...
    std::span<const uint8_t> bytes;
};

// Every sample file, in the order orvix-media made them.
std::span<const SampleMediaFile> sample_media();
// One of them by name; empty when there is none of that name.
std::span<const uint8_t> sample_media_file(std::string_view name);

}  // namespace orvix::media
