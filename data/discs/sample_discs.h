// The sample discs: one disc of each kind the suite tells apart, made by code at run time.
//
// Each sample is written as a manifest and a file tree and goes through the same parser as a disc-image
// folder, so a sample is exactly what the folder format can say. Each is built so that the disc-type rules
// the service applies (the drive's hint, the characteristic files, the table of contents, data sector 16)
// give its kind: audio 4, mixed 5, cdextra 6, pregap 7, cdi 8, videocd 9, photocd 1, vmcd 12, data 0.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/result.h"
#include "platform/drive/disc_image.h"

namespace orvix::drive {

std::span<const std::string_view> sample_disc_names();
bool is_sample_disc_name(std::string_view name);

// The manifest text and the file tree of a sample (for writing it out as a folder, or for reading).
struct SampleDiscSource {
    std::string manifest;
    std::vector<DiscEntry> files;
};
Result<SampleDiscSource, std::string> sample_disc_source(std::string_view name);

// A sample disc by name; an error for an unknown name.
Result<DiscImage, std::string> sample_disc(std::string_view name);

}  // namespace orvix::drive
