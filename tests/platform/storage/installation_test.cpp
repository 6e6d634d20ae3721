/*
 * Installs the suite into a machine storage kept in a fresh temporary folder and checks what that
 * leaves in the registry, the files and SYSTEM.INI. The fixture opens the storage and runs
 * install_suite before each test, so a test body starts from an installed machine. One test reads
 * the results back value by value; the other installs a second time over the first result and
 * looks for differences.
 */
#include "platform/storage/installation.h"

#include <gtest/gtest.h>

#include "platform/storage/machine_storage.h"
#include "platform/storage/reg_lines.h"
#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

class InstallationTest : public ::testing::Test {
  protected:
    // A failed assertion here is fatal, so Google Test skips the test body and machine_ is not
    // used while it is null.
    void SetUp() override {
        auto machine = MachineStorage::open(folder_.path());
        ASSERT_TRUE(machine) << machine.error().message;
        machine_ = std::move(*machine);
        auto installed = install_suite(machine_->registry(), machine_->files());
        ASSERT_TRUE(installed) << installed.error();
    }
    // Gives "<missing>" both for an absent value and for one whose type is not REG_SZ, so an
    // expected empty string passes only when a string value really exists.
    std::string text(HKEY root, const std::string& path, const char* name) {
        auto value = read_registry_value(machine_->registry(), root, path, name);
        return value && value->type == REG_SZ ? reg_sz_text(value->data) : "<missing>";
    }
    // Declared before machine_, so it is destroyed after it: the storage goes first, then the
    // folder under it is removed.
    testing::TestFolder folder_;
    std::unique_ptr<MachineStorage> machine_;
};

TEST_F(InstallationTest, LaysOutTheSuitesKeysFilesAndDevices) {
    const std::string suite = "SOFTWARE\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";
    EXPECT_EQ(text(HKEY_CURRENT_USER, suite, "AppPath"), "C:\\ORVIX");
    EXPECT_EQ(text(HKEY_CURRENT_USER, suite, "WavePath"), "C:\\ORVIX\\WAVE");
    struct Player {
        const char* type_key;
        const char* deck_switch;
    };
    for (auto [type_key, deck_switch] :
         {Player{"AudioCD", "/cda"}, Player{"MixedModeCD", "/mix"}, Player{"VideoCD", "/dat"},
          Player{"VMCD", "/vmcd"}, Player{"CDI", "/cdi"}, Player{"CDExtra", "/cde"},
          Player{"PregapCD", "/pre"}}) {
        // For CDI this is C:\ORVIX\MDECK.EXE /play /cdi %1. The same text must stand in the
        // detector's Path and in the class's play command, which is its key's default value and is
        // therefore read with an empty name.
        std::string command = std::string("C:\\ORVIX\\MDECK.EXE /play ") + deck_switch + " %1";
        EXPECT_EQ(text(HKEY_CURRENT_USER, suite + "\\Detector\\" + type_key + "\\Default", "Path"), command);
        EXPECT_EQ(text(HKEY_CURRENT_USER, suite + "\\Detector\\" + type_key + "\\Default", "Name"),
                  "oRVIX Multimedia Deck");
        EXPECT_EQ(text(HKEY_CLASSES_ROOT, std::string(type_key) + "\\shell\\play\\command", ""), command);
    }
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, "SoundRec\\shell\\open\\command", ""), "C:\\ORVIX\\MDECK.EXE -play %1");
    EXPECT_EQ(text(HKEY_CLASSES_ROOT, ".rmi", ""), "midfile");
    EXPECT_EQ(text(HKEY_CURRENT_USER, suite + "\\Detector\\Launch\\App0", "Parameters"), "");
    EXPECT_EQ(text(HKEY_CURRENT_USER, suite + "\\Detector\\Launch\\App1", "Command line"),
              "C:\\ORVIX\\MDECK.EXE");
    EXPECT_EQ(text(HKEY_CURRENT_USER, suite + "\\appBrowser", "TypeUsed"), "01,02,00");
    EXPECT_EQ(text(HKEY_CURRENT_USER, suite + "\\appBrowser\\02", "ServerPath"),
              "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE");
    auto mixed =
        read_registry_value(machine_->registry(), HKEY_CURRENT_USER, suite + "\\Detector", "Mixed Mode Disc");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->type, REG_BINARY);
    // The test fixes the type and the length of this value, not the byte itself.
    EXPECT_EQ(mixed->data.size(), 1u);
    // The control panel's status window is shown: four bytes of binary zero.
    auto statusbar =
        read_registry_value(machine_->registry(), HKEY_CURRENT_USER, suite + "\\Detector", "Statusbar");
    ASSERT_TRUE(statusbar);
    EXPECT_EQ(statusbar->type, REG_BINARY);
    EXPECT_EQ(statusbar->data, std::vector<uint8_t>(4, 0));

    auto& files = machine_->files();
    for (const char* program : {"C:\\ORVIX\\ORVIXHLP.EXE", "C:\\ORVIX\\DETECTOR.EXE", "C:\\ORVIX\\MDECK.EXE",
                                "C:\\ORVIX\\WEBNAV.EXE", "C:\\ORVIX\\REGBAK.EXE", "C:\\ORVIX\\RCLKMON.EXE",
                                "C:\\WINDOWS\\REGEDIT.EXE"}) {
        EXPECT_TRUE(file_exists(files, program, "C:\\")) << program;
    }
    // Compared as a whole, so the folder may carry no attribute besides the directory bit.
    EXPECT_EQ(*files.get_attributes("C:\\ORVIX\\WAVE", "C:\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(machine_->ini().get_string("mci", "cdaudio", "", "system.ini"), "mcicda.drv");
    EXPECT_EQ(machine_->ini().get_string("mci", "mpegvideo", "", "system.ini"), "softpeg.drv");
}

TEST_F(InstallationTest, InstallingAgainChangesNothing) {
    auto before = dump_registry(machine_->registry(), "HKCU\\Software");
    // The different content makes an overwrite visible: if the second installation wrote the
    // program file again, this text would be gone.
    ASSERT_TRUE(write_file(machine_->files(), "C:\\ORVIX\\MDECK.EXE", "C:\\", "real program") ==
                ERROR_SUCCESS);
    ASSERT_TRUE(install_suite(machine_->registry(), machine_->files()));
    EXPECT_EQ(*dump_registry(machine_->registry(), "HKCU\\Software"), *before);
    EXPECT_EQ(*read_file(machine_->files(), "C:\\ORVIX\\MDECK.EXE", "C:\\"), "real program");
    auto system_ini = read_file(machine_->files(), "C:\\WINDOWS\\SYSTEM.INI", "C:\\");
    ASSERT_TRUE(system_ini);
    // Equal first and last positions show that the second run did not add another cdaudio entry.
    EXPECT_EQ(system_ini->find("cdaudio"), system_ini->rfind("cdaudio"));
}

}  // namespace
}  // namespace orvix
