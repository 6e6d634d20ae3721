// A fresh emulated registry and C: drive (with its Windows folder) per test, for the deck's stores.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/emulated_file_system.h"
#include "platform/storage/emulated_registry.h"
#include "platform/storage/ini_file.h"
#include "tests/platform/storage/test_folder.h"

namespace orvix::deck::test {

// The members are destroyed in reverse order of declaration, so ini_ goes before the files_ it was
// built on, and folder_ goes last, after the stores that were opened inside it. Keep folder_
// first.
class DeckStorageTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so tests may use the pointers
    // without checking them.
    void SetUp() override {
        // The folder "c" becomes the root of drive C: below, and its WINDOWS folder must exist
        // before cdplayer.ini can be written there.
        std::filesystem::create_directories(folder_.path() / "c" / "WINDOWS");
        auto db = Database::open(folder_.path() / "machine.db");
        ASSERT_TRUE(db) << db.error().message;
        auto registry = EmulatedRegistry::open(*db);
        ASSERT_TRUE(registry) << registry.error().message;
        registry_ = std::move(*registry);
        auto files = EmulatedFileSystem::open(folder_.path() / "c", *db);
        ASSERT_TRUE(files) << files.error().message;
        files_ = std::move(*files);
        ini_ = std::make_unique<IniFiles>(*files_);
    }

    void write_cdplayer_ini(std::string_view text) {
        ASSERT_EQ(write_file(*files_, "C:\\WINDOWS\\cdplayer.ini", "C:\\", text), ERROR_SUCCESS);
    }
    // A file that cannot be read comes back as empty text, so a test's searches fail with a
    // message instead of dereferencing an error.
    std::string cdplayer_ini() {
        auto text = read_file(*files_, "C:\\WINDOWS\\cdplayer.ini", "C:\\");
        return text ? *text : std::string();
    }

    orvix::testing::TestFolder folder_;
    std::unique_ptr<EmulatedRegistry> registry_;
    std::unique_ptr<EmulatedFileSystem> files_;
    std::unique_ptr<IniFiles> ini_;
};

}  // namespace orvix::deck::test
