/*
 * Turns filter text into masks, a folder into list entries and a chain of ancestors, and a path
 * into its parts. The masks from parse_filter or split_masks are what folder_items matches file
 * names against, and item_name takes off the brackets folder_items puts round a folder. The
 * functions keep no state between calls; those that need the disk ask the FileSystem passed in.
 * Paths are handled as text whose first three characters are the drive's root.
 */
#include "platform/dialogs/file_dialog_list.h"

#include <algorithm>

#include "platform/core/win32_codes.h"
#include "platform/storage/file_system.h"
#include "platform/storage/registry.h"

namespace orvix {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Sorted without regard to case, then by bytes, without repeats.
void sort_names(std::vector<std::string>& names) {
    // Equal names get equal keys and so end up side by side, which std::unique needs. It compares
    // exactly, so names differing only in case both stay.
    auto key = [](const std::string& s) { return std::make_pair(fold_name(s), s); };
    std::sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace

std::vector<FileFilter> parse_filter(const char* filter) {
    std::vector<FileFilter> out;
    if (!filter) return out;
    std::vector<std::string> parts;
    size_t at = 0;
    // An empty part ends the block, so a description followed by an empty pattern ends it too and
    // is then dropped as unpaired.
    while (at < kMaxFilterBytes && filter[at] != '\0' && parts.size() < 2 * kMaxFilters) {
        std::string part;
        while (at < kMaxFilterBytes && filter[at] != '\0') part += filter[at++];
        if (at >= kMaxFilterBytes) break;  // no end within the bound: the cut part is dropped
        parts.push_back(std::move(part));
        ++at;  // past the part's zero; a second zero ends the block
    }
    // Written as i + 1 so that an empty list cannot wrap below zero; three parts give one pair.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], split_masks(parts[i + 1])});
    return out;
}

std::vector<std::string> split_masks(std::string_view patterns) {
    std::vector<std::string> masks;
    while (!patterns.empty()) {
        const size_t semi = patterns.find(';');
        // Without a semicolon semi is npos, and substr then takes the whole rest.
        const std::string_view mask = trim(patterns.substr(0, semi));
        if (!mask.empty()) masks.emplace_back(mask);
        if (semi == std::string_view::npos) break;
        patterns.remove_prefix(semi + 1);
    }
    return masks;
}

bool has_wildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> folder_items(FileSystem& fs, const std::string& folder,
                                      const std::vector<std::string>& masks) {
    std::vector<std::string> folders, files;
    // Asks for "*" and applies the masks below, so sub-folders are listed whatever the filter is.
    // A failed search gives an empty list.
    if (auto all = fs.find_files(join_path(folder, "*"), folder)) {
        for (const DirEntry& e : *all) {
            // The limit counts entries kept, before sorting: files that match no mask use up none
            // of it, and the order of find_files decides which get in.
            if (folders.size() + files.size() >= kMaxListed) break;
            if (e.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                folders.push_back("[" + e.name + "]");
            } else if (std::any_of(masks.begin(), masks.end(),
                                   [&](const std::string& m) { return matches_pattern(e.name, m); })) {
                files.push_back(e.name);
            }
        }
    }
    sort_names(folders);
    sort_names(files);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

std::string item_name(std::string_view item, bool* is_folder) {
    // The size test keeps a lone "[" or an empty item from counting as a folder.
    const bool folder = item.size() >= 2 && item.front() == '[' && item.back() == ']';
    if (is_folder) *is_folder = folder;
    return std::string(folder ? item.substr(1, item.size() - 2) : item);
}

std::vector<std::string> look_in_folders(FileSystem& fs, const std::string& folder) {
    std::vector<std::string> out;
    if (folder.size() < 3) return out;
    out.push_back(folder.substr(0, 3));
    for (size_t at = 3; at < folder.size(); ++at)
        if (folder[at] == '\\') out.push_back(folder.substr(0, at));
    // A root is already in the list from above and must not appear twice.
    if (folder.size() > 3) out.push_back(folder);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root{letter, ':', '\\'};
        // The comparison is exact, so the folder is expected to start with a capital drive letter.
        if (letter != folder[0] && fs.drive_type(root) != DRIVE_NO_ROOT_DIR) out.push_back(root);
    }
    return out;
}

std::string parent_folder(const std::string& folder) {
    const size_t slash = folder.find_last_of('\\');
    if (slash == std::string::npos || folder.size() <= 3) return folder;
    return folder.substr(0, slash == 2 ? 3 : slash);  // "C:\A" goes up to "C:\"
}

std::string join_path(const std::string& folder, std::string_view name) {
    return folder.ends_with('\\') ? folder + std::string(name) : folder + "\\" + std::string(name);
}

size_t name_offset(std::string_view path) {
    // The colon counts as well, so "C:SONG.MID" has its name at 2.
    const size_t slash = path.find_last_of("\\:");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

size_t extension_offset(std::string_view path) {
    const size_t dot = path.find_last_of('.');
    // A dot in a folder's name is no extension: in "C:\A.B\SONG" the dot is at 4 and the name at
    // 7, so the answer is the length, 11.
    if (dot == std::string_view::npos || dot < name_offset(path)) return path.size();
    return dot + 1;
}

}  // namespace orvix
