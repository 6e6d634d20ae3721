// Arbitrary bytes as a wave file: the parser must refuse or describe them without reading past the end, and
// whatever it accepts must mix into a recording safely.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    auto info = orvix::parse_wave(bytes);
    if (!info) return 0;
    if (info->data_offset + info->data_size > size) __builtin_trap();  // the data chunk lies inside the file
    if (info->data_size > 64 * 1024 || info->sample_rate > 200000) return 0;  // keep each run quick
    orvix::SoundRecorder recorder;
    recorder.add(10, *info, bytes);
    recorder.finish();
    return 0;
}
