// Arbitrary bytes as a film: probing must describe or refuse them, and a picture asked of whatever opens must
// come back the size the film says, or not at all.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/media_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;  // keep each run quick
    const std::span<const uint8_t> bytes(data, size);
    const auto probe = orvix::probe_media(bytes);
    if (!probe || !probe->video || probe->width * probe->height > 1024 * 1024) return 0;
    auto decoder = orvix::VideoDecoder::open(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!decoder) return 0;
    if (const orvix::VideoFrame* f = (*decoder)->frame_at(500))
        if (f->rgb.size() != size_t{f->width} * f->height * 3) __builtin_trap();
    return 0;
}
