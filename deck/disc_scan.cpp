#include "deck/disc_scan.h"

#include <algorithm>
#include <cctype>

#include "deck/disc_keys.h"
#include "platform/core/system.h"
#include "platform/storage/file_system.h"

namespace orvix::deck {

namespace {

constexpr uint32_t kDirectory = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Lists `pattern` in `folder` and appends the files whose upper-case path ends in `suffix`; whether the
// listing found any entry. The folder is made current first, as the listing is relative to it.
bool list_folder(const std::string& folder, const std::string& pattern, const std::string& suffix,
                 std::vector<std::string>& files, DiscTotal& total) {
    Processes& processes = sys().processes();
    if (!processes.set_current_directory(folder)) return false;
    auto entries = sys().files().find_files(pattern, processes.get_current_directory());
    if (!entries || entries->empty()) return false;
    for (const DirEntry& e : *entries) {
        if (e.attributes & kDirectory) continue;
        std::string path = folder;
        if (path.empty() || path.back() != '\\') path += '\\';
        path = upper(path + e.name);
        if (!ends_with(path, suffix)) continue;
        files.push_back(path);
        total.add_file(e.size);
    }
    return true;
}

}  // namespace

ScanResult scan_video_cd_files(const std::string& drive, std::vector<std::string>& files) {
    DiscTotal total;
    list_folder(drive + "\\MPEGAV", "*.DAT", ".DAT", files, total);
    // The count is added even when the listing found nothing: it then adds 0.
    total.end_listing(true);
    return {static_cast<int>(total.count()), total.total()};
}

ScanResult scan_vmcd_files(const std::string& drive, const std::array<VmcdFolder, 4>& folders,
                           std::vector<std::string>& files) {
    DiscTotal total;
    for (const VmcdFolder& f : folders) {
        const bool found =
            list_folder(drive + "\\" + f.folder, "*." + f.extension, "." + upper(f.extension), files, total);
        total.end_listing(found);
    }
    return {static_cast<int>(total.count()), total.total()};
}

}  // namespace orvix::deck
