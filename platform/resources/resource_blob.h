// A compact binary form of a ResourceSet: what the resource compiler embeds in a program and the emulated PC
// decodes once at start-up.
//
// The form is our own: the magic "ORVXRES", a version byte, then each table in a fixed order with
// little-endian counts and lengths. The reader checks every length against the bytes that are left, bounds
// counts and nesting, and answers an error (with the offset where it stopped) for anything short, long or
// malformed; it never reads past the end or trusts a count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/resources/resource_types.h"

namespace orvix {

inline constexpr uint8_t kResourceBlobVersion = 1;

std::vector<uint8_t> write_resource_blob(const ResourceSet& set);
Result<ResourceSet, std::string> read_resource_blob(std::span<const uint8_t> bytes);

}  // namespace orvix
