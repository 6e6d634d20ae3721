// Disc images: what a disc in the emulated drive holds, and the folder format that describes one.
//
// A disc image is its table of contents (audio and data tracks with their MSF starts, and the lead-out), the
// content of data sector 16, the media identity (volume label and serial number), the disc-type hint the
// drive reports for it, and the files of its data track. On the host an image is a folder holding the text
// manifest "disc.txt" and, for discs with a data track, a folder of the data track's files (docs/drive.md
// gives the format). Manifests and folders are outside input: the parser checks every line and every bound,
// and a malformed image is refused with a message that names the file and the problem. Nothing is read
// except through the reader the caller hands in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/drive/scsi.h"

namespace orvix::drive {

inline constexpr int kSectorSize = 2048;
inline constexpr char kManifestName[] = "disc.txt";

struct DiscTrack {
    uint8_t number = 0;  // 1..99
    bool data = false;   // data track (control 4) or audio track (control 0)
    Msf start;
};

// One file or folder of the data track; the path uses backslashes and has no leading one ("VCD\INFO.VCD").
struct DiscEntry {
    std::string path;
    bool directory = false;
    std::vector<uint8_t> bytes;
};

// How data sector 16 is made: an ISO 9660 primary volume descriptor derived from the label and the table of
// contents, all zero bytes, or given bytes. `none` when logical block 16 is not in a data track.
enum class Sector16Kind { none, iso, zero, hex };

// A manifest, checked: tracks numbered from 1, starts rising, the lead-out after the last start.
struct DiscManifest {
    std::string label;    // media identity: volume label (may be empty) ...
    uint32_t serial = 0;  // ... and volume serial number
    uint8_t hint = 15;
    std::vector<DiscTrack> tracks;
    Msf leadout;
    Sector16Kind sector16 = Sector16Kind::none;
    std::vector<uint8_t> sector16_bytes;  // for `hex`: the given bytes (the rest of the sector is zero)
    std::string files_folder;             // folder of the data track's files, relative to the image folder
};

struct DiscImage {
    std::string name;  // as the transcript names it: the sample's name or the folder as given
    std::string label;
    uint32_t serial = 0;
    uint8_t hint = 15;
    std::vector<DiscTrack> tracks;
    Msf leadout;
    std::vector<uint8_t> sector16;  // 2048 bytes when logical block 16 is in a data track, else empty
    std::vector<DiscEntry> files;   // sorted by path, folders before their contents

    // The track holding a logical block (blocks before track 1 belong to its pre-gap), or nullptr past the
    // lead-out or before the disc's first block.
    const DiscTrack* track_of_lba(int32_t lba) const;
    // An entry by path, compared without regard to case; '/' and '\' both separate.
    const DiscEntry* find(std::string_view path) const;
    bool has_data_track() const;
    bool has_audio_track() const;
};

// Parses a manifest. `file_name` only names the file in messages ("disc.txt:4: ...").
Result<DiscManifest, std::string> parse_disc_manifest(std::string_view text, std::string_view file_name);

// Assembles an image from a checked manifest and its file tree (sector 16 is derived here).
DiscImage build_disc_image(std::string name, const DiscManifest& manifest, std::vector<DiscEntry> files);

// A host folder entry as the reader lists it.
struct FolderEntry {
    std::string name;
    bool directory = false;
};

// How a disc-image folder is read. Paths are the folder given to load_disc_image_folder joined with '/'.
class DiscFolderReader {
  public:
    virtual ~DiscFolderReader() = default;
    // At most max_bytes bytes; a larger file is an error.
    virtual Result<std::vector<uint8_t>, std::string> read_file(const std::string& path,
                                                                size_t max_bytes) = 0;
    virtual Result<std::vector<FolderEntry>, std::string> list_folder(const std::string& path) = 0;
};

// Reads host folders through std::filesystem. Symbolic links are refused, so an image cannot pull in files
// from outside its folder.
std::unique_ptr<DiscFolderReader> make_host_folder_reader();

// Bounds on an image's file tree.
inline constexpr size_t kMaxDiscEntries = 4096;
inline constexpr int kMaxDiscDepth = 16;
inline constexpr size_t kMaxDiscFileBytes = 16u << 20;
inline constexpr size_t kMaxDiscTotalBytes = 64u << 20;

// Loads the image in `folder`: its manifest, then the file tree of its files folder.
Result<DiscImage, std::string> load_disc_image_folder(const std::string& folder, DiscFolderReader& reader);

// ISO 9660 primary volume descriptor for a label and a volume size in blocks.
std::vector<uint8_t> iso_primary_volume_descriptor(std::string_view label, uint32_t blocks);

}  // namespace orvix::drive
