// Any bytes may reach the blob reader: it answers a set or an error, never reads out of bounds, and a set it
// accepts writes back to the very bytes it came from (the form has one encoding per set).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/resources/resource_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto set = orvix::read_resource_blob(std::span(data, size));
    if (!set) return 0;
    const auto blob = orvix::write_resource_blob(*set);
    if (!std::equal(blob.begin(), blob.end(), data, data + size)) std::abort();
    return 0;
}
