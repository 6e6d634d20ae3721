/*
 * Checks that a machine folder is created on first opening, keeps its registry and files for the
 * next opening, and is refused with a telling message when its contents are damaged. The damage
 * cases run from a table: each spoils its own fresh folder, opens it and looks for a piece of the
 * error text.
 */
#include "platform/storage/machine_storage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

TEST(MachineStorageTest, CreatesTheLayoutAndKeepsStateAcrossOpens) {
    testing::TestFolder folder;
    // This subfolder does not exist yet, so open has to create it.
    auto machine_folder = folder.path() / "pc";
    {
        // The inner scope destroys the first storage before the folder is opened again, so the
        // second one can only get the state from disk.
        auto machine = MachineStorage::open(machine_folder);
        ASSERT_TRUE(machine) << machine.error().message;
        EXPECT_TRUE((*machine)->created());
        ASSERT_EQ(write_registry_value((*machine)->registry(), HKEY_LOCAL_MACHINE, "Kept", "v", REG_SZ,
                                       reg_sz_data("yes")),
                  ERROR_SUCCESS);
        ASSERT_EQ(write_file((*machine)->files(), "C:\\KEPT.TXT", "C:\\", "yes"), ERROR_SUCCESS);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(machine_folder / "machine.db"));
    EXPECT_TRUE(std::filesystem::is_regular_file(machine_folder / "c" / "KEPT.TXT"));
    auto machine = MachineStorage::open(machine_folder);
    ASSERT_TRUE(machine);
    EXPECT_FALSE((*machine)->created());
    // The key and the value were written as "Kept" and "v"; reading them in other letter case also
    // checks that names match regardless of case.
    auto value = read_registry_value((*machine)->registry(), HKEY_LOCAL_MACHINE, "kept", "V");
    ASSERT_TRUE(value);
    EXPECT_EQ(reg_sz_text(value->data), "yes");
}

TEST(MachineStorageTest, ACorruptMachineFolderGivesAClearError) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. A failed ASSERT
        // inside one returns from that lambda alone.
        void (*spoil)(const std::filesystem::path&);
        const char* message;
    };
    const Case cases[] = {
        {"garbage database",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / "machine.db") << std::string(4096, 'x');
         },
         "not a usable database"},
        {"database of another program",
         [](const std::filesystem::path& dir) {
             auto db = Database::open(dir / "machine.db");
             ASSERT_TRUE(db);
             // The table has a name the registry uses but other columns, so its mere presence must
             // not be enough.
             ASSERT_TRUE((*db)->exec("CREATE TABLE reg_keys(something_else TEXT)"));
         },
         "registry"},
        {"key without a parent",
         [](const std::filesystem::path& dir) {
             {
                 // Opening once creates the tables; the scope then closes the storage before the
                 // row is inserted directly. No key has the id 999, so the new row's parent is
                 // missing.
                 auto machine = MachineStorage::open(dir);
                 ASSERT_TRUE(machine);
             }
             auto db = Database::open(dir / "machine.db");
             ASSERT_TRUE(db);
             ASSERT_TRUE((*db)->exec("INSERT INTO reg_keys(parent, name, fold) VALUES(999, 'x', 'X')"));
         },
         "inconsistent"},
        {"drive C: is a file",
         [](const std::filesystem::path& dir) { std::ofstream(dir / "c") << "not a folder"; }, "drive C:"},
    };
    for (const auto& c : cases) {
        testing::TestFolder folder;
        c.spoil(folder.path());
        auto machine = MachineStorage::open(folder.path());
        ASSERT_FALSE(machine) << c.what;
        EXPECT_NE(machine.error().message.find(c.message), std::string::npos)
            << c.what << ": " << machine.error().message;
    }
}

}  // namespace
}  // namespace orvix
