// The scans that find a file-based disc's files and add up the total that names its album.
//
// Rules it keeps:
// - files are listed folder by folder in the order the listing gives them, stored as upper-case full paths;
// - only files (never folders) whose upper-case name ends in the folder's extension count;
// - the total follows DiscTotal's arithmetic exactly, since it names albums written by earlier runs;
// - a folder that cannot be entered adds nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::deck {

struct ScanResult {
    int count = 0;
    uint32_t total = 0;
};

// One folder of a multimedia disc: its name and its files' extension (without the dot).
struct VmcdFolder {
    std::string folder;
    std::string extension;
    int kind = 0;
};

// "\MPEGAV\*.DAT" of the drive ("E:"), appended to `files`.
ScanResult scan_video_cd_files(const std::string& drive, std::vector<std::string>& files);
// The four folders in the order given, appended to `files`.
ScanResult scan_vmcd_files(const std::string& drive, const std::array<VmcdFolder, 4>& folders,
                           std::vector<std::string>& files);

}  // namespace orvix::deck
