/*
 * Finds a sample by exact, case-sensitive name, taking the first match in table order.
 */
#include "data/media/sample_media.h"

namespace orvix::media {

std::span<const uint8_t> sample_media_file(std::string_view name) {
    for (const SampleMediaFile& f : sample_media())
        if (f.name == name) return f.bytes;
    return {};
}

}  // namespace orvix::media
