// FileSystem: drive letters and files of the emulated PC, as a service facade.
//
// Paths are the platform's: a drive letter, backslashes (a forward slash is read as one), names matched
// without regard to case (ASCII letters) and kept as first written. A relative path is resolved against the
// current directory the caller passes ("C:\ORVIX"), since the current directory belongs to a process. A path
// never reaches outside the machine's own folders: ".." components, links and names the platform forbids are
// refused. Attributes are the platform's (normal, read-only, hidden, directory); a read-only file can be
// neither written nor deleted. A directory lists in name order, without regard to case (then byte order), and
// never lists "." or "..". Every failure is a Win32 error number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/win32_codes.h"

namespace orvix {

using FileHandle = uint32_t;

enum class FileOpen {
    Read,          // an existing file, for reading
    ReadWrite,     // an existing file, for reading and writing
    CreateAlways,  // a new or emptied file, for reading and writing
    OpenAlways,    // an existing or new file, kept as it is, for reading and writing
};

enum class SeekFrom { Begin, Current, End };

struct DirEntry {
    std::string name;  // as stored
    uint32_t attributes = 0;
    uint64_t size = 0;
};

// Longest full path ("C:\..." with its terminating zero), as on the platform.
inline constexpr size_t kMaxPath = 260;

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // DRIVE_FIXED, DRIVE_CDROM (also while the tray is empty) or DRIVE_NO_ROOT_DIR, for "E:\", "E:" or "E".
    virtual uint32_t drive_type(std::string_view root) = 0;
    // The full path "C:\DIR\NAME" a path names, as the caller wrote it, without touching the disk.
    virtual Result<std::string, WinError> full_path(std::string_view path, std::string_view cwd) = 0;

    virtual Result<FileHandle, WinError> open(std::string_view path, std::string_view cwd, FileOpen mode) = 0;
    // Reads up to size bytes; 0 at the end of the file.
    virtual Result<uint32_t, WinError> read(FileHandle file, void* buffer, uint32_t size) = 0;
    virtual Result<uint32_t, WinError> write(FileHandle file, const void* data, uint32_t size) = 0;
    virtual Result<uint64_t, WinError> seek(FileHandle file, int64_t offset, SeekFrom from) = 0;
    virtual Result<uint64_t, WinError> size(FileHandle file) = 0;
    virtual WinError close(FileHandle file) = 0;

    // The attributes of a file or folder (FILE_ATTRIBUTE_...); ERROR_FILE_NOT_FOUND when missing.
    virtual Result<uint32_t, WinError> get_attributes(std::string_view path, std::string_view cwd) = 0;
    // Sets read-only, hidden, system and archive; FILE_ATTRIBUTE_NORMAL clears them.
    virtual WinError set_attributes(std::string_view path, std::string_view cwd, uint32_t attributes) = 0;
    virtual WinError delete_file(std::string_view path, std::string_view cwd) = 0;
    virtual WinError create_directory(std::string_view path, std::string_view cwd) = 0;
    virtual WinError remove_directory(std::string_view path, std::string_view cwd) = 0;
    // The entries of a folder matching the last component's pattern ('*' any run, '?' one character; a
    // pattern ending in ".*" also matches names without a dot). ERROR_FILE_NOT_FOUND when none matches.
    virtual Result<std::vector<DirEntry>, WinError> find_files(std::string_view pattern,
                                                               std::string_view cwd) = 0;
};

// Whether a pattern matches a name, without regard to case.
bool matches_pattern(std::string_view name, std::string_view pattern);

// Conveniences over the interface.
bool file_exists(FileSystem& fs, std::string_view path, std::string_view cwd);  // a file or a folder
Result<uint64_t, WinError> file_size(FileSystem& fs, std::string_view path, std::string_view cwd);
// Reads a whole file of at most max_bytes (a larger one answers ERROR_NOT_ENOUGH_MEMORY).
Result<std::string, WinError> read_file(FileSystem& fs, std::string_view path, std::string_view cwd,
                                        uint64_t max_bytes = 16 * 1024 * 1024);
// Creates or replaces a file with the given contents.
WinError write_file(FileSystem& fs, std::string_view path, std::string_view cwd, std::string_view contents);

}  // namespace orvix
