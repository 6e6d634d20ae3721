// MachineStorage: the durable state of one emulated PC, kept in a host folder.
//
// Layout of the machine folder:
//   machine.db (with machine.db-wal, machine.db-shm)  the registry and the file-attribute side table (SQLite)
//   c/                                                  drive C:
// Opening creates what is missing. A folder whose database is not one, or whose c is not a folder, gives a
// StorageError that says which, never a crash. CD-ROM drives are attached afterwards with
// files().set_cdrom(letter, disc folder).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/result.h"
#include "platform/storage/emulated_file_system.h"
#include "platform/storage/emulated_registry.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/sqlite_db.h"

namespace orvix {

class MachineStorage {
  public:
    static Result<std::unique_ptr<MachineStorage>, StorageError> open(const std::filesystem::path& folder);

    EmulatedRegistry& registry() { return *registry_; }
    EmulatedFileSystem& files() { return *files_; }
    IniFiles& ini() { return *ini_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Whether this open created the machine (its database did not exist): the caller then installs.
    bool created() const { return created_; }

  private:
    MachineStorage() = default;
    std::filesystem::path folder_;
    bool created_ = false;
    std::shared_ptr<Database> db_;
    std::unique_ptr<EmulatedRegistry> registry_;
    std::unique_ptr<EmulatedFileSystem> files_;
    std::unique_ptr<IniFiles> ini_;
};

}  // namespace orvix
