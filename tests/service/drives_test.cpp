// Drive discovery, the settings and the button map, and disc classification, against the virtual drives.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/drive/drive_set.h"
#include "service_fixture.h"

namespace orvix::rclk::test {
namespace {

class Drives : public ServiceFixture {};

TEST_F(Drives, TwoDrivesWithAutoInsertOnAskOnceWriteBothAndRestart) {
    boot([](PcConfig& c) {
        for (char letter : {'E', 'F'}) {
            auto d = *drive::drive_config_for(letter, "KX3710B");
            d.auto_insert_notification = true;
            c.drives.push_back(d);
        }
    });
    start_probe();
    EXPECT_EQ(lines_with("msgbox").size(), 1u);
    EXPECT_EQ(lines_with(" reboot").size(), 1u);
    EXPECT_TRUE(machine().reboot_requested());
    // The load was refused: the probe ended, and with it every trace of the service.
    EXPECT_EQ(lines_with("exit 1 probe " + std::to_string(STATUS_DLL_INIT_FAILED)).size(), 1u);
    for (const char* hw : {"HA1&T0&L0", "HA1&T1&L0"}) {
        auto value = read_registry_value(machine().registry(), HKEY_LOCAL_MACHINE,
                                         std::string("Enum\\SCSI\\VANTORELKX3710B_________\\") + hw,
                                         "AutoInsertNotification");
        ASSERT_TRUE(value) << hw;
        EXPECT_EQ(value->data, std::vector<uint8_t>{0}) << hw;
    }
}

TEST_F(Drives, TwoLettersOfOneDeviceAreBothSupported) {
    boot();
    // The device answers at two letters (as a drive with two partitions would).
    write_registry_value(machine().registry(), HKEY_LOCAL_MACHINE,
                         "Enum\\SCSI\\VANTORELKX3710B_________\\HA1&T0&L0", "CurrentDriveLetterAssignment",
                         REG_SZ, reg_sz_data("EF"));
    pc->storage().files().set_cdrom('F', std::nullopt);
    start_probe();
    EXPECT_STREQ(block().supportedLetters, "EF");
    EXPECT_EQ(+block().supportedDriveCount, 2);
    EXPECT_EQ(+block().drives['F' - 'A'].hostAdapter, +block().drives['E' - 'A'].hostAdapter);
    EXPECT_EQ(+block().state.drive, 'E' - 'A');
}

TEST_F(Drives, ADriveWhoseFirstSetupPageReadFailsIsStillSupported) {
    boot();
    // A disc that became ready before the service starts: the drive's first command answers "medium may
    // have changed", which is a transport error, not "unsupported".
    ASSERT_TRUE(pc->bay().insert('E', "audio"));
    machine().run_for(3000);
    start_probe();
    EXPECT_STREQ(block().supportedLetters, "E");
}

TEST_F(Drives, APlainDriveIsNotSupported) {
    boot([](PcConfig& c) { c.drives.push_back(*drive::drive_config_for('D', "KX2400A")); });
    start_probe(8000);  // the drive is asked ten times, half a second apart, before it counts as unsupported
    EXPECT_EQ(+block().supportedDriveCount, 0);
    uint32_t status = 0;
    in_probe([&] {
        uint16_t message = 0;
        uint32_t id = 7;
        status = rclkRegisterApp(probe, &message, &id);
        EXPECT_EQ(id, 0u);
    });
    EXPECT_EQ(status, RCLK_ERR_NOT_READY);
}

TEST_F(Drives, ButtonFilePathsAreNormalised) {
    boot();
    start_probe();
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"remote.txt", "C:\\ORVIX\\remote.rcb"},           {"remote", "C:\\ORVIX\\remote.rcb"},
        {"sub\\remote.RCB", "C:\\ORVIX\\sub\\remote.rcb"}, {"\\keys\\my.rcb", "C:\\keys\\my.rcb"},
        {"D:\\keys\\my.ini", "D:\\keys\\my.rcb"},          {"D:my.rcb", "D:\\ORVIX\\my.rcb"},
    };
    for (const auto& c : cases) {
        std::string got;
        in_probe([&] {
            copy_text(shared().buttonFile, sizeof shared().buttonFile, c.path);
            normalise_button_file_path();
            got = shared().buttonFile;
        });
        EXPECT_EQ(got, c.want) << c.path;
    }
}

TEST_F(Drives, IrCodesMatchTheFirstButtonWithTheModeBit) {
    boot();
    start_probe();
    const uint8_t code[6] = {0xA1, 0xB2, 0x33, 0x44, 0x55, 0x66};
    std::vector<uint16_t> got;
    in_probe([&] {
        SharedBlock& s = shared();
        for (auto& b : s.buttons) b = ButtonRecord{};
        // "0402A1B2" under Play: mouse mode only, two bytes; Stop and Pause share a code in normal mode.
        s.buttons[EV_PLAY - kFirstButton] = ButtonRecord{0x04, 2, {0xA1, 0xB2}};
        s.buttons[EV_STOP - kFirstButton] = ButtonRecord{0x01, 6, {0xA1, 0xB2, 0x33, 0x44, 0x55, 0x66}};
        s.buttons[EV_PAUSE - kFirstButton] = ButtonRecord{0x01, 6, {0xA1, 0xB2, 0x33, 0x44, 0x55, 0x66}};
        // A stated length above six compares the six bytes a report carries, never more.
        s.buttons[EV_EJECT - kFirstButton] =
            ButtonRecord{0x02, 200, {0xA1, 0xB2, 0x33, 0x44, 0x55, 0x66, 0x77}};
        got = {match_ir_code(code, 0x04), match_ir_code(code, 0x01), match_ir_code(code, 0x02),
               match_ir_code(code, 0x20)};
    });
    EXPECT_EQ(got, (std::vector<uint16_t>{EV_PLAY, EV_STOP, EV_EJECT, 0xFFFF}));
}

TEST_F(Drives, TheModelsButtonFileProgramsTheDrive) {
    boot();
    start_probe();
    EXPECT_STREQ(block().buttonFile, "C:\\ORVIX\\vt16x.rcb");
    EXPECT_STREQ(block().control.make, "Vantorel");
    const ButtonRecord& play = block().buttons[EV_PLAY - kFirstButton];
    EXPECT_EQ(play.modeMask, 0x01);
    EXPECT_EQ(play.codeLength, 6);
    // The StandardMode block carries the Play button's code bytes 3..6 at bytes 6..9, then the first two
    // code bytes of Play, swapped, at bytes 10 and 11.
    EXPECT_EQ(0, std::memcmp(block().control.standardMode + 5, play.code + 2, 4));
    EXPECT_EQ(+block().control.standardMode[9], play.code[1]);
    EXPECT_EQ(+block().control.standardMode[10], play.code[0]);
    drive::CdDrive* d = pc->bay().drives().find('E');
    EXPECT_TRUE(d->programmed());
    EXPECT_TRUE(d->reporting_on());
    const auto setup = d->page_data(drive::PAGE_REMOTE_SETUP);  // page bytes 2 onward
    ASSERT_GE(setup.size(), 28u);
    EXPECT_EQ(setup[0], +block().control.standardMode[0]);
    EXPECT_EQ(0, std::memcmp(setup.data() + 4, block().control.standardMode + 4, 24));
}

struct DiscCase {
    const char* image;
    uint16_t type;
};

TEST_F(Drives, EverySampleDiscIsClassifiedAsItsType) {
    const DiscCase cases[] = {{"audio", DISC_AUDIO},   {"mixed", DISC_MIXED}, {"cdextra", DISC_EXTRA},
                              {"pregap", DISC_PREGAP}, {"cdi", DISC_CDI},     {"videocd", DISC_VIDEO},
                              {"photocd", DISC_PHOTO}, {"vmcd", DISC_VMCD},   {"data", DISC_PROGRAM}};
    boot([](PcConfig& c) { c.machine.uptime_ms = 100000; });
    start_probe();
    for (const auto& c : cases) {
        ASSERT_TRUE(pc->bay().insert('E', c.image));
        machine().run_for(6000);
        EXPECT_EQ(+block().state.discType, c.type) << c.image;
        ASSERT_TRUE(pc->bay().tray('E', true));
        machine().run_for(1000);
        EXPECT_EQ(+block().state.discType, DISC_NONE) << c.image;
    }
}

// A Video CD is known by its info file's version bytes (2,0 or 1,1); another version is not one, and without
// the info file the MPEGAV folder with MUSIC??.DAT and the cdi folder make it one.
TEST_F(Drives, TheVideoCdTestReadsTheVersionBytes) {
    struct Case {
        const char* name;
        std::string info;  // empty: no info file, the folders instead
        uint16_t type;
    };
    const Case cases[] = {
        {"v20", std::string("VIDEO_CD\x02\x00", 10), DISC_VIDEO},
        {"v11", std::string("VIDEO_CD\x01\x01", 10), DISC_VIDEO},
        {"v30", std::string("VIDEO_CD\x03\x00", 10), DISC_PROGRAM},
        {"folders", std::string(), DISC_VIDEO},
    };
    const auto root = std::filesystem::temp_directory_path() / ("orvix-vcd-" + std::to_string(::getpid()));
    boot([](PcConfig& c) { c.machine.uptime_ms = 100000; });
    start_probe();
    for (const auto& c : cases) {
        const auto image = root / c.name;
        std::filesystem::create_directories(image / "files");
        std::ofstream(image / "disc.txt")
            << "orvix-disc 1\nhint 0\ntrack 1 data 00:02:00\nleadout 20:00:00\nfiles files\n";
        if (!c.info.empty()) {
            std::filesystem::create_directories(image / "files" / "VCD");
            std::ofstream(image / "files" / "VCD" / "INFO.VCD", std::ios::binary) << c.info;
        } else {
            std::filesystem::create_directories(image / "files" / "CDI");
            std::filesystem::create_directories(image / "files" / "MPEGAV");
            std::ofstream(image / "files" / "MPEGAV" / "MUSIC01.DAT") << "mpeg";
        }
        ASSERT_TRUE(pc->bay().insert('E', image.string())) << c.name;
        machine().run_for(6000);
        EXPECT_EQ(+block().state.discType, c.type) << c.name;
        ASSERT_TRUE(pc->bay().tray('E', true));
        machine().run_for(1000);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orvix::rclk::test
