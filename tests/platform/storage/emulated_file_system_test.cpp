/*
 * Plants real files in a host folder that stands for drive C:, addresses them through DOS-style
 * paths, and checks both the answers and what is left on the host. The drive is opened over that
 * folder together with a database kept beside it, outside the drive. A test may call open() again
 * to restart on the same folder, which shows whether state was stored or merely remembered.
 */
#include "platform/storage/emulated_file_system.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

namespace fs = std::filesystem;

// Writes past the emulated drive, so the exact host spelling is under the test's control. The
// parent folders come first because a stream does not create them; binary mode keeps \r\n as
// given.
void host_write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(c_);
        open();
    }
    // Serves as first start and as restart. The old file system goes before the database it was
    // opened with, and both before the reopening. A failed ASSERT leaves only this helper: during
    // SetUp that stops the test, but a later call returns to a test body that goes on.
    void open() {
        files_.reset();
        db_.reset();
        auto db = Database::open(folder_.path() / "machine.db");
        ASSERT_TRUE(db) << db.error().message;
        db_ = *db;
        auto files = EmulatedFileSystem::open(c_, db_);
        ASSERT_TRUE(files) << files.error().message;
        files_ = std::move(*files);
    }

    testing::TestFolder folder_;
    // Built from folder_, so it must stay declared after it.
    fs::path c_ = folder_.path() / "c";
    std::shared_ptr<Database> db_;
    std::unique_ptr<EmulatedFileSystem> files_;
};

TEST_F(FileSystemTest, PathsResolveWithoutRegardToCaseAgainstTheCurrentDirectory) {
    host_write(c_ / "Orvix" / "Wave" / "hello.wav", "RIFF");
    struct Case {
        const char* path;
        const char* cwd;
    };
    // A drive letter without a following backslash is still relative: "C:wave\hello.wav" from
    // C:\ORVIX means C:\ORVIX\wave\hello.wav. In the last case the dot after WAVE and the blank
    // after the file name do not count.
    const Case cases[] = {
        {"C:\\ORVIX\\WAVE\\HELLO.WAV", "C:\\WINDOWS"},
        {"wave\\Hello.Wav", "C:\\orvix"},
        {"\\orvix\\wave\\hello.wav", "C:\\WINDOWS"},
        {"c:/orvix/wave/hello.wav", "C:\\"},
        {"C:wave\\hello.wav", "C:\\ORVIX"},
        {".\\WAVE\\.\\hello.wav", "C:\\ORVIX\\"},
        {"C:\\ORVIX\\WAVE.\\hello.wav ", "C:\\"},
    };
    for (const auto& c : cases) {
        auto text = read_file(*files_, c.path, c.cwd);
        ASSERT_TRUE(text) << c.path << " answered " << text.error();
        EXPECT_EQ(*text, "RIFF") << c.path;
    }
    // No such file exists: the path is only joined, keeping the caller's spelling ORVIX rather
    // than the host's Orvix.
    EXPECT_EQ(*files_->full_path("wave\\x.wav", "C:\\ORVIX"), "C:\\ORVIX\\wave\\x.wav");
    // A new file keeps the case it was written with, inside the existing folder's host spelling.
    ASSERT_EQ(write_file(*files_, "C:\\ORVIX\\NewFile.Txt", "C:\\", "x"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(c_ / "Orvix" / "NewFile.Txt"));
    EXPECT_EQ(read_file(*files_, "C:\\ORVIX\\MISSING.TXT", "C:\\").error(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read_file(*files_, "C:\\NOWHERE\\X.TXT", "C:\\").error(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileSystemTest, PathsThatWouldLeaveTheMachineAreRefused) {
    host_write(folder_.path() / "secret.txt", "outside");
    host_write(c_ / "ORVIX" / "inside.txt", "inside");
    // Both links sit inside the drive and their paths look ordinary, so checking the path text
    // alone would let them through to the outside.
    fs::create_directory_symlink(folder_.path(), c_ / "LINKDIR");
    fs::create_symlink(folder_.path() / "secret.txt", c_ / "LINK.TXT");
    const std::string host_path = (folder_.path() / "secret.txt").string();
    struct Case {
        const char* path;
        WinError error;
    };
    // With C:\ORVIX as current directory, "..\secret.txt" would still lie on the drive, as
    // C:\secret.txt, yet it is denied just like the paths that climb above the root.
    const Case cases[] = {
        {"..\\secret.txt", ERROR_ACCESS_DENIED},
        {"C:\\..\\secret.txt", ERROR_ACCESS_DENIED},
        {"C:\\ORVIX\\..\\..\\secret.txt", ERROR_ACCESS_DENIED},
        {"C:\\LINKDIR\\secret.txt", ERROR_ACCESS_DENIED},
        {"C:\\LINK.TXT", ERROR_ACCESS_DENIED},
        {host_path.c_str(), ERROR_PATH_NOT_FOUND},  // a host path is just a C: path
        {"\\\\server\\share\\secret.txt", ERROR_BAD_PATHNAME},
        {"C:\\ORVIX\\in<side.txt", ERROR_INVALID_NAME},
        {"C:\\ORVIX\\inside.txt\\..", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        auto text = read_file(*files_, c.path, "C:\\ORVIX");
        ASSERT_FALSE(text) << c.path << " was read: " << *text;
        EXPECT_EQ(text.error(), c.error) << c.path;
        // The write need only fail; its error may differ from the read's.
        EXPECT_NE(write_file(*files_, c.path, "C:\\ORVIX", "overwritten"), ERROR_SUCCESS) << c.path;
    }
    EXPECT_EQ(files_->delete_file("C:\\LINK.TXT", "C:\\"), ERROR_ACCESS_DENIED);
    // Read on the host side, to show that no write or delete went through the link.
    std::ifstream secret(folder_.path() / "secret.txt");
    std::string text;
    secret >> text;
    EXPECT_EQ(text, "outside");
    // Links are not listed either.
    auto listing = files_->find_files("C:\\*", "C:\\");
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->size(), 1u);
    EXPECT_EQ((*listing)[0].name, "ORVIX");
}

TEST_F(FileSystemTest, ReadOnlyFilesCanBeNeitherWrittenNorDeletedAndAttributesPersist) {
    ASSERT_EQ(write_file(*files_, "C:\\BACKUP.RBK", "C:\\", "REGEDIT4"), ERROR_SUCCESS);
    EXPECT_EQ(*files_->get_attributes("C:\\backup.rbk", "C:\\"), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(
        files_->set_attributes("C:\\BACKUP.RBK", "C:\\", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
        ERROR_SUCCESS);
    open();
    EXPECT_EQ(*files_->get_attributes("c:\\Backup.Rbk", "C:\\"),
              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(files_->delete_file("C:\\BACKUP.RBK", "C:\\"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(write_file(*files_, "C:\\BACKUP.RBK", "C:\\", "changed"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(files_->open("C:\\BACKUP.RBK", "C:\\", FileOpen::ReadWrite).error(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(*read_file(*files_, "C:\\BACKUP.RBK", "C:\\"), "REGEDIT4");
    auto listing = files_->find_files("C:\\*.RBK", "C:\\");
    ASSERT_TRUE(listing);
    EXPECT_EQ((*listing)[0].attributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);

    // Setting NORMAL clears the read-only bit, which makes the delete below possible.
    ASSERT_EQ(files_->set_attributes("C:\\BACKUP.RBK", "C:\\", FILE_ATTRIBUTE_NORMAL), ERROR_SUCCESS);
    EXPECT_EQ(files_->delete_file("C:\\BACKUP.RBK", "C:\\"), ERROR_SUCCESS);
    EXPECT_FALSE(file_exists(*files_, "C:\\BACKUP.RBK", "C:\\"));
    // A new file of the same name starts normal.
    ASSERT_EQ(write_file(*files_, "C:\\BACKUP.RBK", "C:\\", "new"), ERROR_SUCCESS);
    EXPECT_EQ(*files_->get_attributes("C:\\BACKUP.RBK", "C:\\"), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileSystemTest, PatternsListInNameOrder) {
    for (const char* name : {"music02.dat", "MUSIC01.DAT", "MUSIC1.DAT", "MUSIC100.DAT", "MUSIC01.TXT",
                             "AVSEQ01.DAT", "README"}) {
        host_write(c_ / "MPEGAV" / name, name);
    }
    fs::create_directory(c_ / "MPEGAV" / "SUB");
    // A failed search and an empty one both come out as an empty list; the error codes are checked
    // separately below.
    auto names = [&](const char* pattern) {
        std::vector<std::string> out;
        auto listing = files_->find_files(pattern, "C:\\");
        if (listing) {
            for (auto& e : *listing) out.push_back(e.name);
        }
        return out;
    };
    // Each ? takes exactly one character here, so MUSIC1 and MUSIC100 drop out.
    EXPECT_EQ(names("C:\\MPEGAV\\MUSIC??.DAT"), (std::vector<std::string>{"MUSIC01.DAT", "music02.dat"}));
    // The order ignores case, or music02.dat would come last. It compares characters, not numbers:
    // 02 precedes 1 because '0' is below '1', and MUSIC1.DAT precedes MUSIC100.DAT because '.' is
    // below '0'.
    EXPECT_EQ(names("mpegav\\*.dat"), (std::vector<std::string>{"AVSEQ01.DAT", "MUSIC01.DAT", "music02.dat",
                                                                "MUSIC1.DAT", "MUSIC100.DAT"}));
    EXPECT_EQ(names("C:\\MPEGAV\\*.*").size(), 8u);  // "*.*" also lists README and SUB
    EXPECT_EQ(names("C:\\MPEGAV\\R*.*"), std::vector<std::string>{"README"});
    EXPECT_EQ(files_->find_files("C:\\MPEGAV\\*.XYZ", "C:\\").error(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(files_->find_files("C:\\MISSING\\*.*", "C:\\").error(), ERROR_PATH_NOT_FOUND);
    // Without a wildcard the folder itself is found, not its contents.
    auto sub = files_->find_files("C:\\MPEGAV\\SUB", "C:\\");
    ASSERT_TRUE(sub);
    EXPECT_EQ((*sub)[0].attributes, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FileSystemTest, CdromDrivesFollowTheTrayAndAreReadOnly) {
    fs::path disc = folder_.path() / "disc";
    host_write(disc / "AUTORUN.INF", "[AutoRun]\r\nopen=setup.exe\r\n");
    EXPECT_EQ(files_->drive_type("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(files_->drive_type("E:\\"), DRIVE_NO_ROOT_DIR);
    // No disc gives a drive that exists but is not ready, unlike the unknown E: before it.
    ASSERT_EQ(files_->set_cdrom('E', std::nullopt), ERROR_SUCCESS);
    EXPECT_EQ(files_->drive_type("e:"), DRIVE_CDROM);
    EXPECT_EQ(read_file(*files_, "E:\\autorun.inf", "C:\\").error(), ERROR_NOT_READY);
    EXPECT_EQ(files_->set_cdrom('C', disc), ERROR_INVALID_DRIVE);

    ASSERT_EQ(files_->set_cdrom('E', disc), ERROR_SUCCESS);
    EXPECT_EQ(*read_file(*files_, "E:\\autorun.inf", "C:\\"), "[AutoRun]\r\nopen=setup.exe\r\n");
    EXPECT_EQ(*read_file(*files_, "autorun.inf", "E:\\"), "[AutoRun]\r\nopen=setup.exe\r\n");
    EXPECT_EQ(*files_->get_attributes("E:\\AUTORUN.INF", "C:\\"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(write_file(*files_, "E:\\AUTORUN.INF", "C:\\", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(write_file(*files_, "E:\\NEW.TXT", "C:\\", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(files_->delete_file("E:\\AUTORUN.INF", "C:\\"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(files_->create_directory("E:\\DIR", "C:\\"), ERROR_ACCESS_DENIED);

    // A handle opened before the disc leaves stays allocated: reading fails, but closing works
    // once, and only the second close finds the handle invalid.
    auto open_file = files_->open("E:\\AUTORUN.INF", "C:\\", FileOpen::Read);
    ASSERT_TRUE(open_file);
    ASSERT_EQ(files_->set_cdrom('E', std::nullopt), ERROR_SUCCESS);  // the disc is taken out
    char byte;
    EXPECT_EQ(files_->read(*open_file, &byte, 1).error(), ERROR_NOT_READY);
    EXPECT_EQ(files_->close(*open_file), ERROR_SUCCESS);
    EXPECT_EQ(files_->close(*open_file), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace orvix
