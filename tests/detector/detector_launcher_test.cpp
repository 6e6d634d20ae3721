// The launcher menu as a person sees it: events sent to the hook as the service sends them, mouse messages
// as the window gets them, and the lines checked on the composed screen by their colours.
#include <gtest/gtest.h>

#include "data/art/launcher_art.h"
#include "platform/desktop/desktop.h"
#include "platform/drive/cd_drive.h"
#include "platform/gdi/canvas.h"
#include "platform/storage/registry.h"
#include "tests/detector/detector_pc.h"

namespace orvix::detector {
namespace {

constexpr Pixel kOrange = make_pixel(255, 128, 0);
constexpr Pixel kBlue = make_pixel(0, 0, 255);
constexpr int kTextLeft = 36;  // the 26-point bold font's widest character at 96 dpi
const std::string kLaunch = "SOFTWARE\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\\Launch\\App";

struct Launcher : DetectorPc {
    Point origin;  // the menu's client area on the screen

    explicit Launcher(const PcConfig& config = {}) : DetectorPc(config) {
        EXPECT_EQ(event(rclk::EV_MENU), 1);
        run([&] { sys().windows().client_to_screen(menu, &origin); });
    }
    bool visible() {
        bool v = false;
        run([&] { v = sys().windows().is_window_visible(menu); });
        return v;
    }
    Pixel at(int x, int y) { return pc->desktop().compose().pixel(origin.x + x, origin.y + y); }
    // Pixels of the row band [top, top + 40) of the client area that pass `test`.
    int count_in_row(int top, const std::function<bool(Pixel)>& test) {
        const Canvas& screen = pc->desktop().compose();
        int n = 0;
        for (int y = top; y < top + art::kLauncherRowPitch; ++y)
            for (int x = 0; x < art::kLauncherWidth; ++x)
                if (test(screen.pixel(origin.x + x, origin.y + y))) ++n;
        return n;
    }
    int count_colour(int top, Pixel colour) {
        return count_in_row(top, [&](Pixel p) { return p == colour; });
    }
    std::vector<Pixel> row_pixels(int top) {
        std::vector<Pixel> pixels;
        count_in_row(top, [&](Pixel p) {
            pixels.push_back(p);
            return false;
        });
        return pixels;
    }
    static int apps_row(int k) { return art::kLauncherAppsTop + k * art::kLauncherRowPitch; }
    static int drives_row(int k) { return art::kLauncherDrivesTop + k * art::kLauncherRowPitch; }
    void mouse(uint32_t message, int x, int y) {
        run([&] {
            sys().windows().send_message(menu, message, 0, static_cast<Lparam>((y << 16) | (x & 0xFFFF)));
        });
        pc->machine().run_for(50);
    }
    Point cursor() {
        Point p;
        run([&] { p = sys().windows().get_cursor_pos(); });
        return p;
    }
    void set_value(int app, const char* name, const std::string& text) {
        run([&] {
            write_registry_value(sys().registry(), HKEY_CURRENT_USER, kLaunch + std::to_string(app), name,
                                 REG_SZ, reg_sz_data(text));
        });
    }
    // The selected application line, read from the screen: -1 when none is orange, -2 when several are.
    int orange_row() {
        int found = -1;
        for (int k = 0; k < 9; ++k) {
            if (count_colour(apps_row(k), kOrange) == 0) continue;
            found = found == -1 ? k : -2;
        }
        return found;
    }
};

TEST(DetectorLauncher, ShowsTheInstalledListOnTheDesktopCentreWithLineOneSelected) {
    Launcher d;
    Rect r;
    d.run([&] { r = sys().windows().get_window_rect(d.menu); });
    EXPECT_EQ(r.left, (1024 - 640) / 2);
    EXPECT_EQ(r.top, (768 - 480) / 2);
    EXPECT_EQ(r.width(), 640);
    EXPECT_EQ(r.height(), 480);
    // App0 to App3: four lines, line 1 orange, the others blue, the remaining rows empty plates.
    EXPECT_EQ(d.orange_row(), 0);
    for (int k = 1; k < 4; ++k) EXPECT_GT(d.count_colour(Launcher::apps_row(k), kBlue), 50) << k;
    for (int k = 4; k < 9; ++k) {
        EXPECT_EQ(d.count_colour(Launcher::apps_row(k), kBlue), 0) << k;
        EXPECT_EQ(d.at(300, Launcher::apps_row(k) + 20),
                  make_pixel(art::kLauncherPlate.r, art::kLauncherPlate.g, art::kLauncherPlate.b))
            << k;
    }
    // The text starts one widest character in.
    for (int y = Launcher::apps_row(0); y < Launcher::apps_row(1); ++y)
        for (int x = 0; x < kTextLeft; ++x) EXPECT_NE(d.at(x, y), kOrange);
}

TEST(DetectorLauncher, NumberButtonsSelectDrawnLinesAndMoveThePointerThere) {
    Launcher d;
    d.run([&] { sys().windows().set_cursor_pos(5, 5); });
    EXPECT_EQ(d.event(rclk::EV_BUTTON0 + 3), 1);
    EXPECT_EQ(d.orange_row(), 2);
    const Point corner = d.cursor();
    EXPECT_EQ(corner.x, d.origin.x + kTextLeft);
    EXPECT_EQ(corner.y, d.origin.y + Launcher::apps_row(2));

    // No fifth line: Button5 changes nothing; Button3 again neither (the pointer stays where it was put).
    d.run([&] { sys().windows().set_cursor_pos(5, 5); });
    EXPECT_EQ(d.event(rclk::EV_BUTTON0 + 5), 1);
    EXPECT_EQ(d.event(rclk::EV_BUTTON0 + 3), 1);
    EXPECT_EQ(d.orange_row(), 2);
    EXPECT_EQ(d.cursor().x, 5);

    // A hidden menu takes no number; reopened, it shows the line selected last.
    d.event(rclk::EV_BUTTON0);
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(d.event(rclk::EV_BUTTON0 + 4), 2);
    d.event(rclk::EV_MENU);
    EXPECT_EQ(d.orange_row(), 2);
}

TEST(DetectorLauncher, HoverSelectsTheDrawnLineUnderThePointerAndRepaintsBoth) {
    Launcher d;
    d.mouse(WM_MOUSEMOVE, 100, Launcher::apps_row(1) + 10);
    EXPECT_EQ(d.orange_row(), 1);
    // Both lines look exactly as a full repaint draws them: no edges of the old colour left.
    const auto line1 = d.row_pixels(Launcher::apps_row(0)), line2 = d.row_pixels(Launcher::apps_row(1));
    d.run([&] { sys().windows().invalidate_rect(d.menu, nullptr, false); });
    d.pc->machine().run_for(100);
    EXPECT_TRUE(line1 == d.row_pixels(Launcher::apps_row(0)));
    EXPECT_TRUE(line2 == d.row_pixels(Launcher::apps_row(1)));
    EXPECT_GT(d.count_colour(Launcher::apps_row(0), kBlue), 50);
    // Below the last line, left of the text and between no lines: nothing changes.
    for (Point p :
         {Point{100, Launcher::apps_row(6) + 10}, Point{10, Launcher::apps_row(3) + 10}, Point{630, 470}}) {
        d.mouse(WM_MOUSEMOVE, p.x, p.y);
        EXPECT_EQ(d.orange_row(), 1) << p.x << "," << p.y;
    }
}

TEST(DetectorLauncher, EnterOnLineOneOpensTheDrivePageAndMenuReturnsToTheApplications) {
    Launcher d;
    const Pixel disc_hub = make_pixel(0, 0, 0);
    EXPECT_NE(d.at(492, 262), disc_hub);
    EXPECT_EQ(d.event(rclk::EV_ENTER), 1);  // it did not act, but the menu shows
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(d.at(492, 262), disc_hub);
    // "1. E : ", the service's drive, selected; no second drive.
    EXPECT_GT(d.count_colour(art::kLauncherDrivesTop, kOrange), 50);
    EXPECT_EQ(d.count_colour(art::kLauncherDrivesTop + art::kLauncherRowPitch, kBlue), 0);
    // Menu on the drive page shows the applications page again, so picture and state agree.
    EXPECT_EQ(d.event(rclk::EV_MENU), 1);
    EXPECT_NE(d.at(492, 262), disc_hub);
    EXPECT_EQ(d.orange_row(), 0);
    EXPECT_EQ(d.event(rclk::EV_ENTER), 1);
    EXPECT_EQ(d.at(492, 262), disc_hub);
    // Enter there keeps the drive and closes the menu, which reopens on the applications page.
    EXPECT_EQ(d.event(rclk::EV_ENTER), 1);
    EXPECT_FALSE(d.visible());
    d.event(rclk::EV_MENU);
    EXPECT_NE(d.at(492, 262), disc_hub);
}

TEST(DetectorLauncher, TheDrivePageSwitchesTheServiceAndShowsItsDriveWhenReopened) {
    PcConfig config;
    for (char letter : {'E', 'F'}) config.drives.push_back(*drive::drive_config_for(letter, "KX3710B"));
    Launcher d(config);
    d.event(rclk::EV_ENTER);
    EXPECT_GT(d.count_colour(Launcher::drives_row(0), kOrange), 50);  // E:, the service's drive
    EXPECT_GT(d.count_colour(Launcher::drives_row(1), kBlue), 50);
    EXPECT_EQ(d.count_colour(Launcher::drives_row(2), kBlue), 0);
    EXPECT_EQ(d.event(rclk::EV_BUTTON0 + 3), 1);  // no third drive
    EXPECT_EQ(d.event(rclk::EV_BUTTON0 + 2), 1);
    EXPECT_GT(d.count_colour(Launcher::drives_row(1), kOrange), 50);
    EXPECT_EQ(d.count_colour(Launcher::drives_row(0), kOrange), 0);
    EXPECT_EQ(d.event(rclk::EV_ENTER), 1);
    EXPECT_FALSE(d.visible());
    // Reopened, the drive page marks F:, which the service now uses.
    d.event(rclk::EV_MENU);
    d.event(rclk::EV_ENTER);
    EXPECT_GT(d.count_colour(Launcher::drives_row(1), kOrange), 50);
    EXPECT_EQ(d.count_colour(Launcher::drives_row(0), kOrange), 0);
    // Button0 hides the menu; Menu shows the applications page again.
    EXPECT_EQ(d.event(rclk::EV_BUTTON0), 2);
    EXPECT_FALSE(d.visible());
    d.event(rclk::EV_MENU);
    EXPECT_EQ(d.orange_row(), 0);
}

TEST(DetectorLauncher, AnEntryThatCannotBeReadIsNotActedOn) {
    Launcher d;
    d.run([&] {
        HKEY key = 0;
        ASSERT_EQ(sys().registry().open_key(HKEY_CURRENT_USER, kLaunch + "1", KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        sys().registry().delete_value(key, "Parameters");
        sys().registry().close_key(key);
    });
    d.event(rclk::EV_BUTTON0 + 2);
    EXPECT_EQ(d.event(rclk::EV_ENTER), 1);
    EXPECT_TRUE(d.visible());
    EXPECT_FALSE(d.transcript_has("MDECK.EXE"));
    EXPECT_EQ(d.orange_row(), 1);
    // The state stayed on the applications page: another line still starts.
    d.event(rclk::EV_BUTTON0 + 3);
    EXPECT_EQ(d.event(rclk::EV_ENTER), 1);
    EXPECT_FALSE(d.visible());
    EXPECT_TRUE(d.transcript_has("\"C:\\\\ORVIX\\\\WEBNAV.EXE \""));
}

TEST(DetectorLauncher, DoubleClickStartsTheSelectedCommandLineAlone) {
    Launcher d;
    // Line 1 as installed has no command line: nothing to start, the menu stays.
    d.mouse(WM_LBUTTONDBLCLK, 100, Launcher::apps_row(0) + 10);
    EXPECT_TRUE(d.visible());
    EXPECT_FALSE(d.transcript_has("launch-failed"));
    d.set_value(0, "Command line", "C:\\ORVIX\\MDECK.EXE");
    d.set_value(0, "Parameters", "/play");
    d.mouse(WM_LBUTTONDBLCLK, 100, Launcher::apps_row(0) + 10);
    EXPECT_FALSE(d.visible());
    EXPECT_TRUE(d.transcript_has("\"C:\\\\ORVIX\\\\MDECK.EXE\""));
    EXPECT_FALSE(d.transcript_has("/play"));
}

TEST(DetectorLauncher, ReturnActsAndEscapeCloses) {
    Launcher d;
    d.event(rclk::EV_BUTTON0 + 2);
    d.run([&] { sys().windows().send_message(d.menu, WM_KEYUP, VK_RETURN, 0); });
    d.pc->machine().run_for(100);
    EXPECT_FALSE(d.visible());
    EXPECT_TRUE(d.transcript_has("MDECK.EXE"));
    d.event(rclk::EV_MENU);
    d.run([&] { sys().windows().send_message(d.menu, WM_KEYUP, VK_ESCAPE, 0); });
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(d.event(rclk::EV_PLAY), 2);
}

}  // namespace
}  // namespace orvix::detector
