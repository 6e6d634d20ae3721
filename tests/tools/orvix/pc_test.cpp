// The assembled PC: drives, storage and media working together as programs see them.
#include "tools/orvix/pc.h"

#include <gtest/gtest.h>

#include "platform/media/media.h"
#include "platform/storage/file_system.h"
#include "tests/platform/core/test_programs.h"

namespace orvix {
namespace {

// Boots a fresh PC for each test and puts an empty C:\TEST\PROBE.EXE on its disk. The file only
// provides the path that shell_execute names; what the program does comes from the body a test
// registers under the same name with test::add_program.
struct PcFixture : ::testing::Test {
    std::unique_ptr<Pc> pc;
    void SetUp() override {
        auto booted = Pc::boot(PcConfig{});
        // A failed ASSERT leaves SetUp here, before booted is dereferenced.
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        pc->machine().files().create_directory("C:\\TEST", "C:\\");
        write_file(pc->machine().files(), "C:\\TEST\\PROBE.EXE", "C:\\", "");
    }
    // Matches a complete transcript line, the time at its start included, so a line with the right
    // words at another time does not count.
    bool has_line(const std::string& line) {
        const auto& lines = pc->machine().transcript().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(PcFixture, CurrentFolderMustExistAndBareNamesStartFromIt) {
    Machine& m = pc->machine();
    // A disc's own setup program, started by its bare name from the disc's root.
    ASSERT_TRUE(pc->bay().insert('E', "data"));
    m.run_for(3000);
    std::vector<std::string> got;
    test::add_program(m, "PROBE.EXE", [&](const StartInfo&) {
        Processes& p = sys().processes();
        struct Case {
            const char* folder;
            bool ok;
        };
        for (const Case& c :
             {Case{"C:\\NOWHERE", false}, Case{"C:\\TEST", true}, Case{"F:\\", false}, Case{"E:\\", true}}) {
            const bool ok = p.set_current_directory(c.folder);
            got.push_back(std::string(c.folder) + (ok ? " ok" : " refused") + (ok == c.ok ? "" : " (wrong)"));
        }
        EXPECT_EQ(p.get_current_directory(), "E:\\");
        return 0;
    });
    m.shell_execute("C:\\TEST\\PROBE.EXE");
    m.run_for(10);
    EXPECT_EQ(got,
              (std::vector<std::string>{"C:\\NOWHERE refused", "C:\\TEST ok", "F:\\ refused", "E:\\ ok"}));
    // A bare name is found in the starting program's current folder first, else where it is installed.
    std::vector<std::string> started_from;
    // Registers the name again with another body. Given 0, get_module_file_name reports the path
    // of the running program itself, which shows which copy was started.
    test::add_program(m, "PROBE.EXE", [&](const StartInfo&) {
        started_from.push_back(sys().modules().get_module_file_name(0));
        return 0;
    });
    test::add_program(m, "LAUNCH.EXE", [&](const StartInfo&) {
        for (const char* folder : {"C:\\DISC", "C:\\"}) {
            sys().processes().set_current_directory(folder);
            sys().processes().create_process("PROBE.EXE", SW_SHOWNORMAL);
        }
        return 0;
    });
    write_file(m.files(), "C:\\TEST\\LAUNCH.EXE", "C:\\", "");
    m.files().create_directory("C:\\DISC", "C:\\");
    write_file(m.files(), "C:\\DISC\\PROBE.EXE", "C:\\", "");
    m.shell_execute("C:\\TEST\\LAUNCH.EXE");
    m.run_for(10);
    EXPECT_EQ(started_from, (std::vector<std::string>{"C:\\DISC\\PROBE.EXE", "C:\\TEST\\PROBE.EXE"}));
}

TEST_F(PcFixture, CdAudioPlaysTheDiscInTheDriveAndHearsTheTrayOpenedByHand) {
    Machine& m = pc->machine();
    ASSERT_TRUE(pc->bay().insert('E', "audio"));
    m.run_for(3000);  // spun up
    std::vector<std::string> log;
    uint32_t tracks = 0, mode_after_open = 0;
    test::add_program(m, "PROBE.EXE", [&](const StartInfo&) {
        const Hwnd h = test::make_window(
            "Probe", "Probe", test::proc_with([&](Hwnd, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                // For MM_MCINOTIFY the word parameter holds the reason code, such as finished or
                // aborted.
                if (msg == MM_MCINOTIFY) log.push_back("notify " + std::to_string(wp));
                // In this event the long parameter points to a volume record whose mask has one
                // bit for each drive letter, starting with A: as bit 0. E: is bit 4, so the logged
                // number is 1 << 4 = 16.
                if (msg == WM_DEVICECHANGE && wp == DBT_DEVICEREMOVECOMPLETE)
                    log.push_back("removed " +
                                  std::to_string(reinterpret_cast<DevBroadcastVolume*>(lp)->dbcv_unitmask));
                return -2;
            }));
        Mci& mci = sys().mci();
        MciOpenParms open;
        // With MCI_OPEN_TYPE_ID the device type is a number carried in the pointer field, not the
        // address of a string, hence the cast.
        open.lpstrDeviceType = reinterpret_cast<const char*>(uintptr_t{MCI_DEVTYPE_CD_AUDIO});
        open.lpstrElementName = "E:";
        // A nonzero result is an error. Leaving here keeps tracks at 0, which fails the check on
        // it below.
        if (mci.send_command(
                0, MCI_OPEN,
                MCI_OPEN_TYPE_ID | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE | MCI_WAIT, &open))
            return 1;
        MciStatusParms st;
        st.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
        mci.send_command(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &st);
        tracks = static_cast<uint32_t>(st.dwReturn);
        MciPlayParms play;
        play.dwCallback = h;
        // Without MCI_WAIT the command returns while the disc plays, and the outcome comes later
        // as a message to the window in dwCallback. The message loop has to run for it to arrive.
        mci.send_command(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, &play);
        test::message_loop();
        st.dwItem = MCI_STATUS_MODE;
        mci.send_command(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &st);
        mode_after_open = static_cast<uint32_t>(st.dwReturn);
        return 0;
    });
    m.shell_execute("C:\\TEST\\PROBE.EXE");
    // 3000 ms of spinning up and these 1000 ms put the clock at 4000, the time expected on the
    // tray line below.
    m.run_for(1000);
    EXPECT_EQ(pc->bay().drives().find('E')->medium_state(), drive::MediumState::playing);
    ASSERT_TRUE(pc->bay().tray('E', true));
    m.run_for(10);
    EXPECT_GT(tracks, 0u);
    // The order is checked too: the play is reported aborted before the volume is reported
    // removed.
    EXPECT_EQ(log, (std::vector<std::string>{"notify " + std::to_string(MCI_NOTIFY_ABORTED), "removed 16"}));
    EXPECT_TRUE(has_line("4000 tray E: open"));
    m.shutdown();
    // The program stores this value only after its message loop has returned, so it is checked
    // after the shutdown and not with the others.
    EXPECT_EQ(mode_after_open, MCI_MODE_OPEN);
}

TEST_F(PcFixture, TheDiscsFilesAppearAtTheDriveLetterWhileTheTrayIsClosedOnIt) {
    Machine& m = pc->machine();
    FileSystem& files = m.files();
    EXPECT_FALSE(file_exists(files, "E:\\VCD\\INFO.VCD", "C:\\"));
    ASSERT_TRUE(pc->bay().insert('E', "videocd"));
    // No machine time passes after the insertion, so the files must be there as soon as insert
    // returns.
    EXPECT_TRUE(file_exists(files, "E:\\vcd\\info.vcd", "C:\\"));
    EXPECT_EQ(files.drive_type("E:\\"), DRIVE_CDROM);
    EXPECT_NE(write_file(files, "E:\\NEW.TXT", "C:\\", "x"), ERROR_SUCCESS);  // read-only
    ASSERT_TRUE(pc->bay().tray('E', true));
    EXPECT_FALSE(file_exists(files, "E:\\vcd\\info.vcd", "C:\\"));
}

TEST(Pc, ButtonFilesAreInstalledAndDriveLinesShapeTheMachine) {
    PcConfig config;
    config.drives.push_back(*drive::drive_config_for('G', "KX3310B"));
    auto booted = Pc::boot(config);
    ASSERT_TRUE(booted) << booted.error();
    Machine& m = (*booted)->machine();
    EXPECT_TRUE(file_exists(m.files(), "C:\\ORVIX\\VT12X.RCB", "C:\\"));
    EXPECT_TRUE(file_exists(m.files(), "C:\\ORVIX\\vt16x.rcb", "C:\\"));
    EXPECT_EQ(m.files().drive_type("G:\\"), DRIVE_CDROM);
    EXPECT_EQ(m.files().drive_type("E:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_TRUE((*booted)->bay().remote_button("Play", 200));
    EXPECT_FALSE((*booted)->bay().remote_button("NoSuchButton", 200));
}

}  // namespace
}  // namespace orvix
