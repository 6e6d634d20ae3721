/*
 * Plays a fake three-track disc through MCI commands and checks the notices, modes and positions
 * that come back, all on the machine's own clock, so times can be compared exactly. The fixture's
 * run() starts a program that makes a window, runs the test's body and then stays in a message
 * loop, where MM_MCINOTIFY messages are collected with their times. Commands are sent inside the
 * body, because they go through sys(). The results are kept in variables of the test and mostly
 * checked after run() returns. Positions are in track, minute, second and frame, so set_tmsf() has
 * to come before play_track().
 */
#include <gtest/gtest.h>

#include "fake_drive.h"
#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "test_programs.h"

namespace orvix {
namespace {

using test::FakeCdDrive;

// One MM_MCINOTIFY message: the machine time in milliseconds when the window got it, and its
// wParam, which tells how the play ended.
struct Notice {
    uint64_t at;
    Wparam flag;
};

// A program with a window that records MCI notices, running `body` after its window exists.
struct CdFixture : ::testing::Test {
    Machine m;
    // Declared before `media`, which is given a pointer to it, so the drive is destroyed after it.
    FakeCdDrive drive = test::three_track_disc();
    Media media;
    std::vector<Notice> notices;
    Hwnd window = 0;

    void SetUp() override { media = install_media(m, MediaConfig{true, {}, {&drive}}); }

    // Returns after `ms` of machine time, which must cover the sleeps in `body` and any notice
    // that is awaited after it.
    void run(std::function<void()> body, uint64_t ms) {
        test::add_program(m, "CDTEST.EXE", [this, body](const StartInfo&) {
            window = test::make_window(
                "CdTest", "CdTest", test::proc_with([this](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                    if (msg != MM_MCINOTIFY) return -2;
                    notices.push_back({m.clock().now(), wp});
                    return 0;
                }));
            // Runs after the window exists, since play_track() names that window as the one to
            // notify.
            body();
            // Keeps the program alive to receive notices that come after the body has ended, such
            // as one at 60 s when the body is done at 30 s.
            return test::message_loop();
        });
        m.shell_execute("CDTEST.EXE");
        m.run_for(ms);
    }

    MciDeviceId open_cd(bool shareable = true, MciError* error = nullptr) {
        MciOpenParms open;
        // The type is a number carried in the pointer field. MCI_OPEN_TYPE_ID has to go with it,
        // or the number would be taken for the address of a string.
        open.lpstrDeviceType = reinterpret_cast<const char*>(uintptr_t{MCI_DEVTYPE_CD_AUDIO});
        open.lpstrElementName = "E:";
        const MciError e = sys().mci().send_command(0, MCI_OPEN,
                                                    MCI_OPEN_TYPE_ID | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT |
                                                        MCI_WAIT | (shareable ? MCI_OPEN_SHAREABLE : 0),
                                                    &open);
        if (error) *error = e;
        // 0 stands for a failed open, and `error` tells why if the caller asks.
        return e ? 0 : open.wDeviceID;
    }

    // Track 0 asks about the disc as a whole. A failed command gives 0xFFFFFFFF, so that it does
    // not pass for a real value.
    uint32_t status(MciDeviceId id, uint32_t item, uint32_t track = 0) {
        MciStatusParms s;
        s.dwItem = item;
        s.dwTrack = track;
        const MciError e = sys().mci().send_command(id, MCI_STATUS,
                                                    MCI_STATUS_ITEM | MCI_WAIT | (track ? MCI_TRACK : 0), &s);
        return e ? 0xFFFFFFFF : static_cast<uint32_t>(s.dwReturn);
    }

    void set_tmsf(MciDeviceId id) {
        MciSetParms set;
        set.dwTimeFormat = MCI_FORMAT_TMSF;
        sys().mci().send_command(id, MCI_SET, MCI_SET_TIME_FORMAT, &set);
    }

    void play_track(MciDeviceId id, uint32_t t, bool to_next) {
        MciPlayParms play;
        play.dwCallback = window;
        play.dwFrom = mci_make_tmsf(t, 0, 0, 0);
        // Filled in either way but valid only with MCI_TO. The last track has no next one to stop
        // at, so track 3 is played without it.
        play.dwTo = mci_make_tmsf(t + 1, 0, 0, 0);
        ASSERT_EQ(
            sys().mci().send_command(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | (to_next ? MCI_TO : 0), &play),
            0u);
    }
};

TEST_F(CdFixture, PlayingATrackToItsEndNotifiesAtTheRightTime) {
    uint32_t mode_while_playing = 0, position_at_30s = 0, tracks = 0, length2 = 0;
    MciDeviceId id = 0;
    run(
        [&] {
            id = open_cd();
            set_tmsf(id);
            tracks = status(id, MCI_STATUS_NUMBER_OF_TRACKS);
            length2 = status(id, MCI_STATUS_LENGTH, 2);
            play_track(id, 1, true);
            sys().time().sleep(30000);
            mode_while_playing = status(id, MCI_STATUS_MODE);
            position_at_30s = status(id, MCI_STATUS_POSITION);
        },
        70000);
    EXPECT_EQ(tracks, 3u);
    // Track 2 runs from frame 4650 to 13650. That is 9000 frames at 75 a second, or 2:00, and a
    // length has no track part even when the time format is TMSF.
    EXPECT_EQ(length2, mci_make_msf(2, 0, 0));
    EXPECT_EQ(mode_while_playing, MCI_MODE_PLAY);
    EXPECT_EQ(position_at_30s, mci_make_tmsf(1, 0, 30, 0));
    ASSERT_EQ(notices.size(), 1u);
    // Track 1 has 4500 frames, 60 s at 75 a second, and the play began at time 0.
    EXPECT_EQ(notices[0].at, 60000u);
    EXPECT_EQ(notices[0].flag, MCI_NOTIFY_SUCCESSFUL);
    // The drive is told once that sound starts and once that it ends. The status calls in between
    // do not reach it.
    EXPECT_EQ(drive.states, (std::vector<CdAudioDrive::AudioState>{CdAudioDrive::AudioState::playing,
                                                                   CdAudioDrive::AudioState::idle}));
}

TEST_F(CdFixture, StopAbortsAndANewPlaySupersedes) {
    uint32_t mode_after_stop = 0;
    run(
        [&] {
            const MciDeviceId id = open_cd();
            set_tmsf(id);
            play_track(id, 2, true);
            sys().time().sleep(1000);
            play_track(id, 3, false);  // supersedes the first play's notice
            sys().time().sleep(1000);
            sys().mci().send_command(id, MCI_STOP, MCI_WAIT, nullptr);
            mode_after_stop = status(id, MCI_STATUS_MODE);
        },
        5000);
    // The first play's notice comes when the second replaces it, the second's when the stop cuts
    // it off after two sleeps of 1000 ms.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].flag, MCI_NOTIFY_SUPERSEDED);
    EXPECT_EQ(notices[1].flag, MCI_NOTIFY_ABORTED);
    EXPECT_EQ(notices[1].at, 2000u);
    EXPECT_EQ(mode_after_stop, MCI_MODE_STOP);
}

TEST_F(CdFixture, DoorOpenedWhilePlayingStopsAndReportsOpen) {
    std::vector<uint32_t> modes;
    run(
        [&] {
            const MciDeviceId id = open_cd();
            set_tmsf(id);
            play_track(id, 1, true);
            sys().time().sleep(500);
            drive.open_tray();  // by hand
            modes.push_back(status(id, MCI_STATUS_MODE));
            drive.close_tray();
            // Closing the tray does not resume the play: the device is stopped.
            modes.push_back(status(id, MCI_STATUS_MODE));
            MciSetParms set;
            sys().mci().send_command(id, MCI_SET, MCI_SET_DOOR_OPEN, &set);  // by command
            modes.push_back(status(id, MCI_STATUS_MODE));
        },
        70000);
    EXPECT_EQ(modes, (std::vector<uint32_t>{MCI_MODE_OPEN, MCI_MODE_STOP, MCI_MODE_OPEN}));
    // Only the first opening interrupts a play, so there is one notice. The run goes on past the
    // 60 s at which the track would have ended, so a late success notice would be counted here.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].flag, MCI_NOTIFY_ABORTED);
}

TEST_F(CdFixture, ShareableRulesAndClosedDevices) {
    MciError exclusive_after_shared = 0, closed_status = 0, no_drive = 0;
    run(
        [&] {
            const MciDeviceId shared = open_cd(true);
            // Refused because the device is already open, even though that first open was
            // shareable.
            open_cd(false, &exclusive_after_shared);
            sys().mci().send_command(shared, MCI_CLOSE, MCI_WAIT, nullptr);
            MciStatusParms s;
            s.dwItem = MCI_STATUS_MODE;
            closed_status = sys().mci().send_command(shared, MCI_STATUS, MCI_STATUS_ITEM, &s);
            MciOpenParms open;
            // Here the type is a string, so MCI_OPEN_TYPE_ID is not among the flags.
            open.lpstrDeviceType = "cdaudio";
            open.lpstrElementName = "Q:";
            no_drive = sys().mci().send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open);
        },
        10);
    EXPECT_EQ(exclusive_after_shared, MCIERR_MUST_USE_SHAREABLE);
    EXPECT_EQ(closed_status, MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(no_drive, MCIERR_INVALID_DEVICE_NAME);
    // Room for 15 characters and the terminator, less than the message needs.
    char text[16];
    EXPECT_TRUE(media.mci->get_error_string(MCIERR_MUST_USE_SHAREABLE, text, sizeof text));
    EXPECT_EQ(std::string(text).size(), 15u);  // cut to the buffer, terminated
}

TEST_F(CdFixture, ADeviceIdBelongsToTheProcessThatOpenedIt) {
    MciDeviceId id = 0;
    MciError from_other = 0;
    // The program stays in its message loop after the body, so the device is still open when the
    // other one tries its id.
    run([&] { id = open_cd(); }, 10);
    test::add_program(m, "OTHER.EXE", [&](const StartInfo&) {
        from_other = sys().mci().send_command(id, MCI_STOP, MCI_WAIT, nullptr);
        return 0;
    });
    m.shell_execute("OTHER.EXE");
    m.run_for(10);
    // Without a real id, the refusal below would prove nothing.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(from_other, MCIERR_INVALID_DEVICE_ID);
}

TEST(CdAudio, MediaIdentityIsStableForADiscAndDiffersForAnother) {
    const auto a = test::three_track_disc();
    const auto b = test::three_track_disc();
    // Its two tracks start where the first two of the other disc do. The missing third track and
    // the earlier lead-out make the difference.
    FakeCdDrive other({{1, true, 150}, {2, true, 150 + 4500}}, 150 + 9000);
    EXPECT_EQ(cd_media_identity(a.tracks(), a.lead_out()), cd_media_identity(b.tracks(), b.lead_out()));
    EXPECT_NE(cd_media_identity(a.tracks(), a.lead_out()),
              cd_media_identity(other.tracks(), other.lead_out()));
    const std::string id = cd_media_identity(a.tracks(), a.lead_out());
    // The identity is written in decimal digits alone.
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace orvix
