/*
 * Checks the MCI devices that show films: which files they accept, the window they make, and the
 * notice and sound of a play. Two clips, one AVI and one MPEG, are encoded during setup and served
 * under several paths through the base fixture's map. The test programs send commands from inside
 * run and copy results into locals, which are compared once run returns. A device gives out its
 * window through a status item, and the tests then inspect it with the ordinary window calls.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/media/film_encoder.h"
#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "platform/media/video.h"
#include "player_fixture.h"

namespace orvix {
namespace {

using media::FilmSpec;

// Encodes a 160 by 120 clip of 2000 ms. A failure is reported with EXPECT, since ASSERT cannot
// leave a function that returns a value, and gives empty bytes; made.error() is read only when the
// check fails.
std::vector<uint8_t> film(bool avi) {
    const FilmSpec clip{"CLIP", 160, 120, avi ? 10 : 25, 1, 2000, 90, !avi};
    auto made = avi ? media::encode_avi(clip) : media::encode_mpeg(clip);
    EXPECT_TRUE(made) << made.error();
    return made ? *made : std::vector<uint8_t>{};
}

// The film devices over a few films and a file that is none.
struct VideoFixture : test::PlayerFixture {
    void SetUp() override {
        const auto avi = film(true), mpeg = film(false);
        files = {{"C:\\FILMS\\CLIP.AVI", avi},
                 {"C:\\FILMS\\CLIP.MPG", mpeg},
                 {"C:\\FILMS\\CLIP.DAT", media::wrap_cdxa(mpeg)},
                 {"E:\\CDI\\MOVIE.MPG", mpeg},
                 {"C:\\FILMS\\NOTE.TXT", {'h', 'i'}}};
        PlayerFixture::SetUp();
    }
};

TEST_F(VideoFixture, EachDeviceTypeOpensTheFilmsItPlays) {
    struct Case {
        const char* type;
        const char* element;
        MciError error;
        const char* title;
    };
    // The title is the file's name without its folder. For a drive it is the name of the film
    // found there, so E: gives MOVIE.MPG. Refused cases have no title to compare.
    const Case cases[] = {
        {"avivideo", "C:\\FILMS\\CLIP.AVI", 0, "CLIP.AVI"},
        {"avivideo", "C:\\FILMS\\CLIP.MPG", MCIERR_INVALID_FILE, nullptr},
        {"avivideo", "C:\\FILMS\\NONE.AVI", MCIERR_FILE_NOT_FOUND, nullptr},
        {"mpegvideo", "C:\\FILMS\\CLIP.DAT", 0, "CLIP.DAT"},
        {"mpegvideo", "C:\\FILMS\\CLIP.AVI", MCIERR_INVALID_FILE, nullptr},
        {"mpegvideocd", "C:\\FILMS\\NOTE.TXT", MCIERR_INVALID_FILE, nullptr},
        {"mpegvideocd", "E:", 0, "MOVIE.MPG"},  // the software decoder opens a CD-i by its drive too
        {"ACTIVEMOVIE", "C:\\FILMS\\CLIP.AVI", 0, "CLIP.AVI"},
        {"ACTIVEMOVIE", "C:\\FILMS\\CLIP.MPG", 0, "CLIP.MPG"},
        {"CDIVideo", "E:", 0, "MOVIE.MPG"},
        {"CDIVideo", "F:", MCIERR_FILE_NOT_FOUND, nullptr},
    };
    struct Seen {
        MciError error = 0;
        uint32_t length = 0;
        std::string title, cls;
        // Starts as true, so a reading that was never taken fails the check for a hidden window.
        bool visible = true;
        Rect client;
    };
    std::vector<Seen> seen;
    run(
        [&] {
            Windows& w = sys().windows();
            for (const Case& c : cases) {
                Seen s;
                MciDeviceId id = 0;
                s.error = open(c.type, c.element, &id);
                if (!s.error) {
                    s.length = status(id, MCI_STATUS_LENGTH);
                    const auto window = static_cast<Hwnd>(status(id, MCI_DGV_STATUS_HWND));
                    s.title = w.get_window_text(window);
                    s.cls = w.get_class_name(window);
                    s.visible = w.is_window_visible(window);
                    s.client = w.get_client_rect(window);
                    sys().mci().send_command(id, MCI_CLOSE, MCI_WAIT, nullptr);
                }
                seen.push_back(s);
            }
        },
        100);
    // Keeps the indexing below valid: seen and cases must run in step.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].type) + " " + cases[i].element);
        EXPECT_EQ(seen[i].error, cases[i].error);
        if (cases[i].error) continue;
        EXPECT_NEAR(seen[i].length, 2000.0, 100.0);  // a stream's length is estimated from its times
        EXPECT_EQ(seen[i].title, cases[i].title);
        EXPECT_EQ(seen[i].cls, kVideoWindowClass);
        EXPECT_FALSE(seen[i].visible);  // until a play shows it
        EXPECT_EQ(seen[i].client.width(), 160);
        EXPECT_EQ(seen[i].client.height(), 120);
    }
}

TEST_F(VideoFixture, APlayShowsTheWindowWhichTheProgramMovesAndRetitles) {
    Hwnd video = 0;
    bool shown = false, gone = false;
    Rect placed;
    std::string title;
    // The starting values are the opposite of the expected outcomes, so a load that was never sent
    // cannot pass.
    MciError load_avi = 0, load_same = 1, load_other = 0, load_drive = 1;
    uint32_t length = 0;
    run(
        [&] {
            Windows& w = sys().windows();
            Mci& mci = sys().mci();
            MciDeviceId id = 0;
            open("avivideo", "C:\\FILMS\\CLIP.AVI", &id);
            length = status(id, MCI_STATUS_LENGTH);
            video = static_cast<Hwnd>(status(id, MCI_DGV_STATUS_HWND));
            MciDgvRectParms put;
            // The last two fields carry a size and not an edge: the window covers 30 to 230 across
            // and 40 to 190 down.
            put.rc = Rect{30, 40, 200, 150};  // left, top, width, height
            mci.send_command(id, MCI_PUT, MCI_DGV_PUT_WINDOW | MCI_DGV_RECT | MCI_WAIT, &put);
            placed = w.get_window_rect(video);
            MciDgvWindowParms text;
            text.lpstrText = "Intro";
            mci.send_command(id, MCI_WINDOW, MCI_DGV_WINDOW_TEXT | MCI_WAIT, &text);
            title = w.get_window_text(video);
            MciPlayParms play;
            play.dwCallback = window;
            mci.send_command(id, MCI_PLAY, MCI_NOTIFY, &play);
            // Read before time is pumped, so the play must show the window before its command
            // returns.
            shown = w.is_window_visible(video);
            MciLoadParms load;
            load.lpfilename = "C:\\FILMS\\CLIP.AVI";
            // The AVI device does not know the load command, even for its own file. The refusal
            // leaves the play running, as its notice still comes at the end.
            load_avi = mci.send_command(id, MCI_LOAD, MCI_LOAD_FILE | MCI_WAIT, &load);
            MciDeviceId vcd = 0;
            open("mpegvideocd", "C:\\FILMS\\CLIP.DAT", &vcd);
            load.lpfilename = "C:\\FILMS\\CLIP.DAT";
            // Loading what the device already has open succeeds, here by path and below by drive,
            // while a different film is refused.
            load_same = mci.send_command(vcd, MCI_LOAD, MCI_LOAD_FILE | MCI_WAIT, &load);
            load.lpfilename = "C:\\FILMS\\CLIP.MPG";
            load_other = mci.send_command(vcd, MCI_LOAD, MCI_LOAD_FILE | MCI_WAIT, &load);
            MciDeviceId cdi = 0;
            open("mpegvideocd", "E:", &cdi);
            load.lpfilename = "E:";
            load_drive = mci.send_command(cdi, MCI_LOAD, MCI_LOAD_FILE | MCI_WAIT, &load);
            // Long enough for the film to end, so the notice comes from the end and not from the
            // close.
            test::pump_for(3000);
            mci.send_command(id, MCI_CLOSE, MCI_WAIT, nullptr);
            gone = !w.is_window(video);
        },
        4000);
    EXPECT_EQ(placed.left, 30);
    EXPECT_EQ(placed.top, 40);
    EXPECT_EQ(placed.width(), 200);
    EXPECT_EQ(placed.height(), 150);
    EXPECT_EQ(title, "Intro");
    EXPECT_TRUE(shown);
    EXPECT_EQ(load_avi, MCIERR_UNRECOGNIZED_COMMAND);
    EXPECT_EQ(load_same, 0u);
    EXPECT_EQ(load_other, MCIERR_UNSUPPORTED_FUNCTION);
    EXPECT_EQ(load_drive, 0u);
    EXPECT_TRUE(gone);
    ASSERT_EQ(notices.size(), 1u);
    // Nothing before the play lets virtual time pass, so it starts at 0 and the notice's time
    // equals the length.
    EXPECT_EQ(notices[0].at, length);  // the film's end, at its own length
    EXPECT_EQ(notices[0].flag, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(VideoFixture, ARecordedFilmGivesItsSoundUntilItStops) {
    auto recorder = std::make_shared<SoundRecorder>();
    media.sound->record_into(recorder);
    run(
        [&] {
            MciDeviceId id = 0;
            open("mpegvideo", "C:\\FILMS\\CLIP.MPG", &id);
            MciPlayParms play;
            sys().mci().send_command(id, MCI_PLAY, 0, &play);
            test::pump_for(1000);
            sys().mci().send_command(id, MCI_STOP, 0, nullptr);
        },
        2500);
    const auto wave = recorder->finish();
    // Both ranges stay 100 ms clear of the stop at 1000 ms. The second reaches to the film's
    // natural end, so a stop without effect would be heard there.
    EXPECT_GT(test::loudest(wave, 100, 900), 1000);  // the film's tone
    EXPECT_LT(test::loudest(wave, 1100, 2000), 50);  // nothing after the stop
}

}  // namespace
}  // namespace orvix
