// What the file-open dialog shows, worked out without windows: the filter's parts, the list of a folder's
// sub-folders and matching files, the folders of the "Look in" box, and where a path's name and extension
// start.
//
// Rules it keeps:
// - a filter is read up to its double zero, at most kMaxFilterBytes and kMaxFilters pairs (a filter without
//   its end is cut there, never read past);
// - folders are listed first as "[name]", then the files matching any of the masks, each part sorted without
//   regard to case and without repeats;
// - paths are the platform's: a drive letter, a colon, backslashes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvix {

class FileSystem;

struct FileFilter {
    std::string description;
    std::vector<std::string> masks;  // the pattern's ';'-separated parts, blanks around them dropped
};

inline constexpr size_t kMaxFilterBytes = 4096;
inline constexpr size_t kMaxFilters = 64;
// A folder shows at most this many entries; the rest are left out.
inline constexpr size_t kMaxListed = 2000;

// The pairs of a filter block; an unpaired last description is dropped. Null gives none.
std::vector<FileFilter> parse_filter(const char* filter);
// The masks of a text such as "*.wav; *.mid".
std::vector<std::string> split_masks(std::string_view patterns);
bool has_wildcard(std::string_view name);

// "[sub]" for each sub-folder, then the files matching any mask.
std::vector<std::string> folder_items(FileSystem& fs, const std::string& folder,
                                      const std::vector<std::string>& masks);
// The name an item stands for, and whether it is a folder: "[WAVE]" is the folder WAVE.
std::string item_name(std::string_view item, bool* is_folder);

// "C:\A\B" → "C:\", "C:\A", "C:\A\B"; then the roots of the other drives that exist, in letter order.
std::vector<std::string> look_in_folders(FileSystem& fs, const std::string& folder);
// The folder above; a root is its own parent.
std::string parent_folder(const std::string& folder);
// A folder and a name joined with one backslash.
std::string join_path(const std::string& folder, std::string_view name);
// Where the name of a full path starts, and where its extension does (after the dot; the end without one).
size_t name_offset(std::string_view path);
size_t extension_offset(std::string_view path);

}  // namespace orvix
