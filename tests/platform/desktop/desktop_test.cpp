// The desktop: a test program's tray icon, menu and painted bitmap through a whole scenario, and the
// composed screen's pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/machine.h"
#include "platform/desktop/desktop.h"
#include "platform/gdi/gdi_types.h"
#include "platform/storage/file_system.h"
#include "tests/platform/desktop/form_demo.h"
#include "tests/platform/desktop/media_demo.h"
#include "tests/platform/desktop/sheet_demo.h"
#include "tests/platform/desktop/tray_demo.h"
#include "tools/orvix/pc.h"
#include "tools/orvix/scenario.h"

namespace orvix {
namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TrayDemo, IconMenuAndPictureThroughAScenario) {
    // The scenario, with a snapshot at its end into the build folder for a person to look at.
    const std::string snapshot = std::string(ORVIX_TEST_OUTPUT_DIR) + "/tray_demo.png";
    const std::string text =
        read_text(std::string(ORVIX_TEST_SOURCE_DIR) + "/tray_demo.scn") + "snapshot \"" + snapshot + "\"\n";
    std::ostringstream out, err;
    ScenarioOptions options;
    options.install = add_tray_demo;
    Scenario scenario(out, err, options);
    ASSERT_EQ(scenario.run_text("tray_demo.scn", text), 0) << err.str() << out.str();
    EXPECT_GT(read_text(snapshot).size(), 1000u);
    // At the end of the scenario the program is closed with the PC and takes its icon along.
    EXPECT_NE(out.str().find("trayicon traydemo delete"), std::string::npos) << out.str();
}

// Runs a scenario text with both test programs added; the exit status, and what it printed.
struct ScenarioRun {
    int status;
    std::string out, err;
};
ScenarioRun run_scenario(const std::string& name, const std::string& text) {
    std::ostringstream out, err;
    ScenarioOptions options;
    options.install = [](Machine& m) {
        add_tray_demo(m);
        add_form_demo(m);
        add_sheet_demo(m);
        add_media_demo(m);
    };
    Scenario scenario(out, err, options);
    const int status = scenario.run_text(name, text);
    return {status, out.str(), err.str()};
}

TEST(FormDemo, APersonFillsInADialog) {
    // With a snapshot of the filled-in form before OK, for a person to look at.
    std::string text = read_text(std::string(ORVIX_TEST_SOURCE_DIR) + "/form_demo.scn");
    const std::string snapshot = std::string(ORVIX_TEST_OUTPUT_DIR) + "/form_demo.png";
    text.replace(text.find("press \"Form demo\" OK"), 0, "snapshot \"" + snapshot + "\"\n");
    const ScenarioRun run = run_scenario("form_demo.scn", text);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_GT(read_text(snapshot).size(), 1000u);
}

TEST(SheetDemo, APersonUsesAPropertySheet) {
    // With a snapshot of the sheet on its second page, for a person to look at.
    std::string text = read_text(std::string(ORVIX_TEST_SOURCE_DIR) + "/sheet_demo.scn");
    const std::string snapshot = std::string(ORVIX_TEST_OUTPUT_DIR) + "/sheet_demo.png";
    text.replace(text.find("press \"Sheet demo\" Help"), 0, "snapshot \"" + snapshot + "\"\n");
    const ScenarioRun run = run_scenario("sheet_demo.scn", text);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_GT(read_text(snapshot).size(), 1000u);
}

TEST(MediaDemo, EachSampleMediumPlaysToItsOwnEnd) {
    // With a snapshot of the film half way through, for a person to look at.
    std::string text = read_text(std::string(ORVIX_TEST_SOURCE_DIR) + "/media_demo.scn");
    const std::string snapshot = std::string(ORVIX_TEST_OUTPUT_DIR) + "/media_demo.png";
    text.replace(text.find("dump windows"), 0, "snapshot \"" + snapshot + "\"\n");
    const ScenarioRun run = run_scenario("media_demo.scn", text);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_GT(read_text(snapshot).size(), 1000u);
}

TEST(FormDemo, LinesThatCannotBeCarriedOutStopTheRun) {
    const std::string start = "file C:\\TEST\\FORMDEMO.EXE x\nrun C:\\TEST\\FORMDEMO.EXE\nwait 100\n";
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"press Nowhere OK", "bad.scn:4: press: no visible window titled \"Nowhere\""},
        {"press \"Form demo\" Nothing", "bad.scn:4: press: no control Nothing in Form demo"},
        {"select \"Form demo\" #203 \"Track 9\"", "bad.scn:4: select: no item Track 9 in #203"},
        {"select \"Form demo\" #201 x", "bad.scn:4: select: #201 (class Edit) has no items to pick"},
        {"check \"Form demo\" Loop 2", "bad.scn:4: check needs 0 or 1 last"},
        {"select \"Form demo\" #211 Laserdisc", "bad.scn:4: select: no item Laserdisc in #211"},
        {"select \"Form demo\" #212 #3", "bad.scn:4: select: no item #3 in #212"},
        {"slide \"Form demo\" #201 3",
         "bad.scn:4: slide: #201 (class Edit) is not a trackbar, scroll bar or up-down control"},
        {"slide \"Form demo\" #213 21", "bad.scn:4: slide: 21 is outside the scroll bar's range"},
        {"slide \"Form demo\" #215 11", "bad.scn:4: slide: 11 is outside the up-down control's range"},
        {"slide \"Form demo\" #210 up", "bad.scn:4: slide: a trackbar takes a position"},
    };
    for (const auto& c : cases) {
        const ScenarioRun run = run_scenario("bad.scn", start + c.line + "\npress \"Form demo\" OK\n");
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("msgbox"), std::string::npos) << "nothing after the bad line runs";
    }
}

// Boots a PC with the tray demo running, for looking at pixels.
struct DemoPc {
    std::unique_ptr<Pc> pc;
    DemoPc() {
        PcConfig config;
        config.machine.screen_width = 640;
        config.machine.screen_height = 480;
        auto booted = Pc::boot(config);
        EXPECT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        add_tray_demo(pc->machine());
        pc->machine().run_task(
            "install",
            [] {
                sys().files().create_directory("C:\\TEST", "C:\\");
                write_file(sys().files(), "C:\\TEST\\TRAYDEMO.EXE", "C:\\", "x");
            },
            10);
        pc->machine().shell_execute("C:\\TEST\\TRAYDEMO.EXE");
        pc->machine().run_for(100);
    }
    Pixel at(int x, int y) { return pc->desktop().compose().pixel(x, y); }
};

Pixel sys_pixel(int index) {
    const COLORREF c = get_sys_color(index);
    return make_pixel(get_r_value(c), get_g_value(c), get_b_value(c));
}

TEST(Desktop, ComposesWindowsFramesAndTheTaskBar) {
    DemoPc demo;
    // The window is at 120,90 (360 × 240): frame, active caption, client area with the picture inset 8 px.
    EXPECT_EQ(demo.at(5, 5), sys_pixel(COLOR_BACKGROUND));
    EXPECT_EQ(demo.at(120 + 200, 90 + 12), sys_pixel(COLOR_ACTIVECAPTION));
    EXPECT_EQ(demo.at(120 + 4 + 3, 90 + 22 + 3), sys_pixel(COLOR_BTNFACE));      // the erased background
    EXPECT_NE(demo.at(120 + 4 + 100, 90 + 22 + 100), sys_pixel(COLOR_BTNFACE));  // the bitmap
    // The task bar along the bottom, the tray at its right with the program's icon in it.
    EXPECT_EQ(demo.at(300, 480 - 14), sys_pixel(COLOR_BTNFACE));
    // The tray box holds one icon and the clock: 68 px wide, 2 px from the right; the icon 4 px into it.
    const int icon_left = 640 - 2 - 68 + 4;
    bool icon_drawn = false;
    for (int x = icon_left; x < icon_left + 16 && !icon_drawn; ++x)
        for (int y = 480 - 22; y < 480 - 6; ++y)
            icon_drawn = icon_drawn || demo.at(x, y) != sys_pixel(COLOR_BTNFACE);
    EXPECT_TRUE(icon_drawn);
    // Minimised, the window is only a button of the task bar.
    demo.pc->machine().run_task(
        "minimise",
        [] { sys().windows().show_window(sys().windows().find_window("TrayDemoClass", {}), SW_MINIMIZE); },
        10);
    demo.pc->machine().run_for(10);
    EXPECT_EQ(demo.at(120 + 200, 90 + 12), sys_pixel(COLOR_BACKGROUND));
}

}  // namespace
}  // namespace orvix
