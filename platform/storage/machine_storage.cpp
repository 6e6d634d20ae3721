/*
 * Opens or creates the host folder behind one emulated PC and wires its storage objects together.
 * The folder and its c subfolder are settled first, then the database, then the registry and the
 * file system, which share that one database object, and last the initialisation files, which work
 * through the file system. The first failing step ends the opening with an error.
 */
#include "platform/storage/machine_storage.h"

#include "platform/storage/installation.h"

namespace orvix {

Result<std::unique_ptr<MachineStorage>, StorageError> MachineStorage::open(
    const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // This test also covers a failed create_directories, whose error code is not looked at: only
    // an existing folder passes.
    if (!std::filesystem::is_directory(folder, ec)) {
        return unexpected(StorageError{"machine folder " + folder.string() + " is not a folder"});
    }
    std::filesystem::path c = folder / "c";
    if (std::filesystem::exists(c, ec) && !std::filesystem::is_directory(c, ec)) {
        return unexpected(
            StorageError{"machine folder " + folder.string() + ": drive C: (c) is not a folder"});
    }
    std::filesystem::create_directory(c, ec);
    if (ec) return unexpected(StorageError{"cannot create " + c.string() + ": " + ec.message()});

    std::unique_ptr<MachineStorage> machine(new MachineStorage());
    machine->folder_ = folder;
    std::filesystem::path db_file = folder / "machine.db";
    // Must be asked before Database::open, which creates a missing file and would make a new
    // machine look like an existing one.
    machine->created_ = !std::filesystem::exists(db_file, ec);
    auto db = Database::open(db_file);
    if (!db) return unexpected(StorageError{"machine folder " + folder.string() + ": " + db.error().message});
    machine->db_ = *db;
    auto registry = EmulatedRegistry::open(machine->db_);
    if (!registry)
        return unexpected(
            StorageError{"machine folder " + folder.string() + ": " + registry.error().message});
    machine->registry_ = std::move(*registry);
    auto files = EmulatedFileSystem::open(c, machine->db_);
    if (!files)
        return unexpected(StorageError{"machine folder " + folder.string() + ": " + files.error().message});
    machine->files_ = std::move(*files);
    machine->ini_ = std::make_unique<IniFiles>(*machine->files_, kWindowsFolder);
    return machine;
}

}  // namespace orvix
