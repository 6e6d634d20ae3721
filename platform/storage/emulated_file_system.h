// EmulatedFileSystem: the emulated PC's drives, backed by host folders.
//
// C: is a folder of the machine; each CD-ROM letter shows a disc's file tree (a host folder) while a disc is
// in the drive, and answers ERROR_NOT_READY while the tray is open or empty; discs are read-only. Each path
// component is looked up without regard to case in the host folder, step by step from the drive's root
// through open directory descriptors that refuse links, so neither "..", nor a link, nor a host path can lead
// outside. Host names that the platform could not spell (with ':' '*' '?' '"' '<' '>' '|' '\' or control
// characters) are invisible. Attributes of C: files live in a side table of the machine database, since host
// files cannot carry them portably; disc files are always read-only. Open files of a disc that was taken out
// answer ERROR_NOT_READY.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/storage/file_system.h"
#include "platform/storage/sqlite_db.h"

namespace orvix {

class EmulatedFileSystem final : public FileSystem {
  public:
    // Open files per machine; more answer ERROR_TOO_MANY_OPEN_FILES.
    static constexpr size_t kMaxOpenFiles = 512;

    // host_c must be an existing folder. Attributes are kept in db (created when missing); without a
    // database they live only as long as this object.
    static Result<std::unique_ptr<EmulatedFileSystem>, StorageError> open(std::filesystem::path host_c,
                                                                          std::shared_ptr<Database> db);
    ~EmulatedFileSystem() override;

    // Makes letter a CD-ROM drive showing disc_root, or an empty drive without it. C: cannot be one.
    WinError set_cdrom(char letter, std::optional<std::filesystem::path> disc_root);

    uint32_t drive_type(std::string_view root) override;
    Result<std::string, WinError> full_path(std::string_view path, std::string_view cwd) override;
    Result<FileHandle, WinError> open(std::string_view path, std::string_view cwd, FileOpen mode) override;
    Result<uint32_t, WinError> read(FileHandle file, void* buffer, uint32_t size) override;
    Result<uint32_t, WinError> write(FileHandle file, const void* data, uint32_t size) override;
    Result<uint64_t, WinError> seek(FileHandle file, int64_t offset, SeekFrom from) override;
    Result<uint64_t, WinError> size(FileHandle file) override;
    WinError close(FileHandle file) override;
    Result<uint32_t, WinError> get_attributes(std::string_view path, std::string_view cwd) override;
    WinError set_attributes(std::string_view path, std::string_view cwd, uint32_t attributes) override;
    WinError delete_file(std::string_view path, std::string_view cwd) override;
    WinError create_directory(std::string_view path, std::string_view cwd) override;
    WinError remove_directory(std::string_view path, std::string_view cwd) override;
    Result<std::vector<DirEntry>, WinError> find_files(std::string_view pattern,
                                                       std::string_view cwd) override;

    // The host file an existing emulated path names (for host-side tools such as media decoders).
    Result<std::filesystem::path, WinError> host_path(std::string_view path, std::string_view cwd);

    struct ParsedPath {
        char drive = 'C';
        std::vector<std::string> parts;
        std::string text() const;  // "C:\A\B"
    };
    // Resolves path against cwd in the emulated name space only; the last component may hold wildcards
    // when allowed.
    static Result<ParsedPath, WinError> parse_path(std::string_view path, std::string_view cwd,
                                                   bool wildcards_in_last = false);

  private:
    struct Drive {
        uint32_t type = DRIVE_NO_ROOT_DIR;
        std::optional<std::filesystem::path> root;
        uint64_t generation = 0;  // counts disc changes
    };
    struct OpenFile {
        int fd;
        char drive;
        uint64_t generation;
        bool writable;
    };
    struct Location;

    EmulatedFileSystem() = default;
    Result<Location, WinError> locate(const ParsedPath& path);
    Result<OpenFile*, WinError> handle(FileHandle file);
    uint32_t stored_attributes(const ParsedPath& path) const;
    WinError store_attributes(const ParsedPath& path, uint32_t attributes);

    std::array<Drive, 26> drives_{};
    std::unordered_map<FileHandle, OpenFile> files_;
    FileHandle next_file_ = 1;
    std::shared_ptr<Database> db_;
    std::unordered_map<std::string, uint32_t> attributes_;  // folded full path -> attributes (C: only)
};

}  // namespace orvix
