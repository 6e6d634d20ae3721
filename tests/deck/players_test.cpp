// The players and the disc scans on a booted PC with the sample discs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deck/disc_keys.h"
#include "deck/disc_scan.h"
#include "deck/media_kind.h"
#include "deck/players/cd_audio_player.h"
#include "deck/players/sound_file_players.h"
#include "deck/players/video_players.h"
#include "platform/core/machine.h"
#include "platform/storage/file_system.h"
#include "platform/storage/ini_file.h"
#include "test_programs.h"
#include "tools/orvix/pc.h"

namespace orvix::deck {
namespace {

// Boots a new PC for each test and runs the CD, MPEG, AVI, wave and MIDI players and the disc
// scans inside programs on it. A test inserts its disc if it needs one, then hands its body to
// run(), which starts that body as a program and lets machine time pass. Results leave the body
// through locals captured by reference, or through `notices`, and most of them are checked after
// run() has returned. Many of those locals start with a value the check would reject, so a body
// that stopped early or never ran is noticed.
struct DeckPc : ::testing::Test {
    std::unique_ptr<Pc> pc;
    std::vector<Wparam> notices;
    // Gives each run() of a test its own program name, DECKTEST1.EXE, then DECKTEST2.EXE, so a
    // later body is not mistaken for an earlier one.
    int runs = 0;

    void SetUp() override {
        auto booted = Pc::boot({});
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        // run() puts its program files in this folder.
        pc->machine().files().create_directory("C:\\TEST", "C:\\");
    }
    // The three seconds after the insert are machine time, in which the PC can notice the disc
    // before a body opens it.
    void insert(const char* image) {
        auto done = pc->bay().insert('E', image);
        ASSERT_TRUE(done) << done.error();
        pc->machine().run_for(3000);
    }
    // Runs `body` in a program whose window hears the MCI notices, then lets `ms` pass.
    void run(const std::function<void(Hwnd)>& body, uint64_t ms = 500) {
        const std::string exe = "DECKTEST" + std::to_string(++runs) + ".EXE";
        // `body` is captured by copy because the program outlives this statement: it runs later,
        // while the machine runs. What the body itself captures by reference belongs to the test,
        // so `ms` must cover all the time the body pumps; otherwise the checks would read results
        // not yet written.
        test::add_program(pc->machine(), exe, [this, body](const StartInfo&) {
            const Hwnd window =
                test::make_window("DeckTest", "DeckTest",
                                  test::proc_with([this](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                                      if (msg != MM_MCINOTIFY) return -2;
                                      // For MM_MCINOTIFY the wParam is the outcome of the command,
                                      // such as MCI_NOTIFY_SUCCESSFUL.
                                      notices.push_back(wp);
                                      return 0;
                                  }));
            // The window lives exactly as long as the body, so a notice is only heard if the body
            // is still pumping messages when it comes.
            body(window);
            sys().windows().destroy_window(window);
            return 0;
        });
        // The file is empty; it gives the shell a path to start, while the code comes from the
        // program registered above under the same name.
        write_file(pc->machine().files(), "C:\\TEST\\" + exe, "C:\\", "");
        auto started = pc->machine().shell_execute("C:\\TEST\\" + exe);
        ASSERT_TRUE(started) << started.error();
        pc->machine().run_for(ms);
    }
};

TEST_F(DeckPc, CdPlayerPlaysATrackToItsEnd) {
    insert("audio");
    int tracks = 0, length1 = 0, length9 = 0;
    std::optional<uint32_t> mode_playing, mode_after;
    std::optional<Counter> during, after;
    std::string identity;
    run(
        [&](Hwnd window) {
            CdAudioPlayer cd;
            ASSERT_EQ(cd.open("E:"), 0u);
            tracks = cd.track_count();
            length1 = cd.track_length(1, false);
            length9 = cd.track_length(9, false);
            MciError error = 0;
            identity = cd.media_identity(&error).value_or("");
            // Track 9 from 4:25: it ends at its own end (4:28), not with the disc's.
            ASSERT_EQ(cd.play_from(window, 9, 4, 25), 0u);
            mode_playing = cd.mode();
            test::pump_for(1000);
            during = cd.position();
            // About 3.7 seconds of the track were left at the start of play, so one second plus
            // these four go past its end.
            test::pump_for(4000);
            mode_after = cd.mode();
            after = cd.position();
            cd.close();
        },
        6000);
    EXPECT_EQ(tracks, 10);
    // Lengths are whole seconds at 75 frames each, with the rest dropped: 15840 / 75 = 211.2 gives
    // 211, and 20150 / 75 = 268.67 gives 268.
    EXPECT_EQ(length1, 211);  // 15840 frames: 3:31
    EXPECT_EQ(length9, 268);  // 20150 frames: 4:28
    EXPECT_FALSE(identity.empty());
    EXPECT_EQ(mode_playing, MCI_MODE_PLAY);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->track, 9);
    EXPECT_EQ(during->minutes, 4);
    // One second of play after the start at 4:25.
    EXPECT_EQ(during->seconds, 26);
    EXPECT_EQ(mode_after, MCI_MODE_STOP);
    ASSERT_TRUE(after);
    // Stopped at the end of track 9, the position already reads as the start of track 10.
    EXPECT_EQ(after->track, 10);
    EXPECT_EQ(after->minutes, 0);
    // Exactly one notice: the play reports its end once, and closing the player afterwards adds no
    // second one.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(DeckPc, CdPlayerOnAnEmptyDriveHasNoTracksAndReadsNothing) {
    MciError error = 1;
    int tracks = -1, length = -1;
    bool position_read = true;
    run([&](Hwnd) {
        CdAudioPlayer cd;
        error = cd.open("E:");
        tracks = cd.track_count();
        length = cd.track_length(1, false);
        position_read = cd.position().has_value();
    });
    EXPECT_EQ(error, 0u);  // the device opens; the start routine refuses a disc without tracks
    EXPECT_EQ(tracks, 0);
    EXPECT_EQ(length, 0);  // a failed length query counts as 0
    EXPECT_FALSE(position_read);
}

TEST_F(DeckPc, VideoDriverComesFromSystemIni) {
    struct Case {
        const char* mpegvideo;
        const char* mpegvideocd;
        const char* active_movie;
        int video_cd;
        int cdi;
    };
    // The first two kinds of row show that SoftPEG is found in either letter case and answers 1,
    // and another decoder answers 2. The last row shows the order for a Video CD: mpegvideo is
    // present, so the result is 2 although ActiveMovie is set too. The CD-i stays at 0 there, as
    // mpegvideocd is absent.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0, 0},
        {"SoftPEG.drv", "softpeg cd", nullptr, 1, 1},
        {"mciqtz.drv", "mpegcd.drv", nullptr, 2, 2},
        {nullptr, nullptr, "mciqtz.drv", 3, 0},  // only ActiveMovie: a Video CD uses it, a CD-i does not
        {"", nullptr, "x", 2, 0},                // a present but empty value still names a decoder
    };
    std::vector<std::pair<int, int>> seen;
    run([&](Hwnd) {
        IniFiles& ini = sys().ini();
        for (const Case& c : cases) {
            auto put = [&](const char* key, const char* value) {
                // Null becomes nullopt, meaning no entry, while "" is written as an empty value;
                // the last case rests on that difference. All three keys are put for every case,
                // so nothing carries over from the case before.
                ini.write_string("mci", key, value ? std::optional<std::string_view>(value) : std::nullopt,
                                 "system.ini");
            };
            put("mpegvideo", c.mpegvideo);
            put("mpegvideocd", c.mpegvideocd);
            put("ActiveMovie", c.active_movie);
            seen.emplace_back(choose_video_driver(kKindVideoCd), choose_video_driver(kKindCdi));
        }
    });
    // Asserted before the loop, which uses the index of `seen` for `cases` as well.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, cases[i].video_cd) << i;
        EXPECT_EQ(seen[i].second, cases[i].cdi) << i;
    }
    EXPECT_EQ(mpeg_device_name(kKindVideoCd, 3), "ACTIVEMOVIE");
    EXPECT_EQ(mpeg_device_name(kKindVideoCd, 1), "mpegvideo");
    EXPECT_EQ(mpeg_device_name(kKindCdi, 1), "mpegvideocd");
    // For a CD-i only driver 1 changes the device name; 2 and 0 share the same one.
    EXPECT_EQ(mpeg_device_name(kKindCdi, 2), "CDIVideo");
    EXPECT_EQ(mpeg_device_name(kKindCdi, 0), "CDIVideo");
}

TEST_F(DeckPc, MpegPlayerOpensVideoCdFilesAndCdiDiscs) {
    insert("cdi");
    struct Seen {
        MciError error = 1;
        int length = 0;
        std::string title;
    };
    Seen soft, device;
    run([&](Hwnd) {
        // Opens the same disc with driver 1 and then with driver 0. Each player is closed before
        // the next one opens the drive.
        for (int driver : {1, 0}) {
            MpegPlayer mpeg;
            Seen& s = driver == 1 ? soft : device;
            s.error = mpeg.open("E:", kKindCdi, driver, &s.length);
            // Read before the close, while the player still has its window.
            s.title = sys().windows().get_window_text(mpeg.window());
            mpeg.close(nullptr);
        }
    });
    EXPECT_EQ(soft.error, 0u);
    EXPECT_EQ(device.error, 0u);
    EXPECT_EQ(soft.title, "CD-I movie");
    EXPECT_EQ(device.title, "CD-I movie");
    EXPECT_GT(device.length, 0);
}

TEST_F(DeckPc, FilmWindowsKeepTheirPlaceAndZoom) {
    insert("vmcd");
    Rect kept, zoomed;
    // Starts as true, so the false expected below can only come from the window being hidden after
    // open.
    bool shown_before = true, shown_after_zoom = false;
    MciError opened = 1;
    run(
        [&](Hwnd window) {
            AviPlayer avi;
            int length = 0;
            opened = avi.open("E:\\AVI\\INTRO.AVI", &length);
            shown_before = sys().windows().is_window_visible(avi.window());
            avi.play(window, Rect{40, 50, 240, 200}, false);
            test::pump_for(500);
            // Moves the window away from the rectangle given to play, so the close can be seen to
            // return the latest place (left 341) and not the first one (left 40).
            zoomed = avi.zoom_rect(1);
            shown_after_zoom = sys().windows().is_window_visible(avi.window());
            avi.close(&kept);
        },
        1000);
    EXPECT_EQ(opened, 0u);
    EXPECT_FALSE(shown_before);
    EXPECT_TRUE(shown_after_zoom);  // placing the window does not hide it
    EXPECT_EQ(zoomed.left, 341);
    EXPECT_EQ(zoomed.right, 682);
    EXPECT_EQ(kept.left, zoomed.left);  // the close hands back where the window was
    EXPECT_EQ(kept.bottom, zoomed.bottom);
}

TEST_F(DeckPc, SoundFilePlayersStepInsideTheFile) {
    insert("vmcd");
    int wave_length = -1;
    uint32_t forward = 0, back = 0;
    MciError missing = 0;
    run([&](Hwnd) {
        WavePlayer wave;
        ASSERT_EQ(wave.open("E:\\WAVE\\INTRO.WAV", kKindWaveFile, &wave_length), 0u);
        uint32_t p = 0;
        wave.seek_forward(p, true);  // 10 s is past a 1.2 s file: stays
        forward = p;
        p = 900;
        wave.seek_backward(p);
        back = p;
        MidiPlayer midi;
        missing = midi.open("E:\\MIDI\\NONE.MID", kKindMidiFile, nullptr);
    });
    // The 1.2 second file counts as one whole second.
    EXPECT_EQ(wave_length, 1);
    EXPECT_EQ(forward, 0u);
    // A step back that would land before the start leaves the position at 900 instead of moving it
    // to 0.
    EXPECT_EQ(back, 900u);
    EXPECT_EQ(missing, 1u);  // the file players answer 1 after their message
}

TEST_F(DeckPc, ScansListTheDiscsFilesAndTheirTotals) {
    insert("videocd");
    std::vector<std::string> video_files;
    ScanResult video;
    run([&](Hwnd) { video = scan_video_cd_files("E:", video_files); });
    EXPECT_EQ(video.count, 2);
    EXPECT_EQ(video_files, (std::vector<std::string>{"E:\\MPEGAV\\MUSIC01.DAT", "E:\\MPEGAV\\MUSIC02.DAT"}));

    // Two multimedia discs alike but for one file's size are two albums.
    const std::array<VmcdFolder, 4> folders{{{"WAVE", "WAV", kKindWaveFile},
                                             {"MIDI", "MID", kKindMidiFile},
                                             {"RMID", "RMI", kKindRmiFile},
                                             {"AVI", "AVI", kKindAviFile}}};
    std::vector<std::string> one, two;
    ScanResult first, second, none;
    run([&](Hwnd) {
        FileSystem& fs = sys().files();
        auto make = [&](const std::string& path, size_t size) {
            auto h = fs.open(path, "C:\\", FileOpen::CreateAlways);
            ASSERT_TRUE(h);
            std::string bytes(size, 'x');
            (void)fs.write(*h, bytes.data(), static_cast<uint32_t>(bytes.size()));
            fs.close(*h);
        };
        // Builds two trees that differ only in the size of b.avi, 200 bytes against 201. Neither
        // has a MIDI or RMID folder, so the scan must also cope with folders that are absent.
        for (const char* disc : {"C:\\DISC1", "C:\\DISC2"}) {
            const std::string d = disc;
            (void)fs.create_directory(d, "C:\\");
            (void)fs.create_directory(d + "\\WAVE", "C:\\");
            (void)fs.create_directory(d + "\\AVI", "C:\\");
            (void)fs.create_directory(d + "\\AVI\\SUB.AVI", "C:\\");  // a folder is never a file
            make(d + "\\WAVE\\A.WAV", 100);
            // Has no matching extension, so neither its name nor its 7 bytes may show up in the
            // result.
            make(d + "\\WAVE\\notes.txt", 7);
            make(d + "\\AVI\\b.avi", d == "C:\\DISC1" ? 200 : 201);
        }
        first = scan_vmcd_files("C:\\DISC1", folders, one);
        second = scan_vmcd_files("C:\\DISC2", folders, two);
        std::vector<std::string> nothing;
        none = scan_vmcd_files("C:\\NODISC", folders, nothing);
    });
    EXPECT_EQ(first.count, 2);
    // The list follows the order of `folders`, WAVE before AVI, and b.avi comes back in capitals.
    EXPECT_EQ(one, (std::vector<std::string>{"C:\\DISC1\\WAVE\\A.WAV", "C:\\DISC1\\AVI\\B.AVI"}));
    // Sizes, then the running count after each folder that listed something: 100 + 1, + 200 (+ folder) + 2.
    EXPECT_EQ(first.total, 100u + 1 + 200 + 2);
    // The second disc totals 100 + 1 + 201 + 2 = 304 against 303, and that one byte must be enough
    // to change the key.
    EXPECT_NE(vmcd_key(first.total), vmcd_key(second.total));
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.total, 0u);
}

}  // namespace
}  // namespace orvix::deck
