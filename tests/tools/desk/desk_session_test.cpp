/*
 * Drives a desk session without its window and checks that what a person does becomes scenario
 * text that can be replayed. A session is started first, then takes acts, holds and advances of
 * virtual time, and refuses further lines once finished. Calls that take a line return nothing on
 * success and an error otherwise. The pointer test covers the step before that, from screen points
 * to scenario lines, and the last test checks that quoted words survive being written and read
 * back.
 */
#include "tools/desk/desk_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/core/machine.h"
#include "tools/desk/desk_pointer.h"
#include "tools/orvix/pc.h"

namespace orvix::desk {
namespace {

size_t count_containing(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(text) != l.npos; }));
}

// Adds the lines taken to so_far and returns a copy, so the call can stand inside a failure
// message. gtest evaluates such a message only when the check fails.
std::vector<std::string> all_lines(DeskSession& session, std::vector<std::string>& so_far) {
    for (auto& l : session.take_transcript()) so_far.push_back(std::move(l));
    return so_far;
}

// A person's session: a start-up script, the Run key's control panel, a disc, a long and a short press of
// the remote, a click into the launcher. The saved scenario must replay to exactly the same transcript.
TEST(DeskSession, SavedScenarioReplaysToTheSameTranscript) {
    DeskSession session({});
    ASSERT_EQ(session.start("start.scn", "# set-up first\ndrive E: KX3710B\nwait 500\n"), std::nullopt);
    std::vector<std::string> live;
    session.advance(3000);
    ASSERT_EQ(session.act("disc E: audio"), std::nullopt);
    session.advance(2000);
    ASSERT_EQ(session.hold("remote Menu"), std::nullopt);
    session.advance(230);  // in steps of a frame, as the window does
    session.release("remote Menu");
    session.advance(1000);
    Machine& m = *session.machine();
    const Hwnd menu = m.find_top_level("Rclk Detector");
    ASSERT_NE(menu, 0u) << session.saved_scenario() << testing::PrintToString(all_lines(session, live));
    const Rect r = m.windows().get_window_rect(menu);
    // The window's centre is given in screen coordinates; click_line turns it into a line that
    // names the window, and gives nothing if no window is there.
    auto click = click_line(m, {r.left + r.width() / 2, r.top + r.height() / 2}, Press::single);
    ASSERT_TRUE(click.has_value());
    EXPECT_EQ(session.act(*click), std::nullopt);
    session.advance(700);
    ASSERT_EQ(session.hold("remote Cancel"), std::nullopt);
    session.advance(16);
    session.release("remote Cancel");  // shorter than a press: the press keeps its own length
    for (int frame = 0; frame < 100; ++frame) session.advance(16);
    EXPECT_EQ(session.finish(), 0);
    // Taken after finish, so that lines written while the PC shuts down are part of the comparison
    // too.
    all_lines(session, live);

    // The text given to start has no run line: the session adds the one for the control panel
    // after it, and the first advance becomes wait 3000.
    const std::string saved = session.saved_scenario();
    EXPECT_NE(
        saved.find("drive E: KX3710B\nwait 500\nrun C:\\ORVIX\\DETECTOR.EXE\nwait 3000\ndisc E: audio\n"),
        std::string::npos)
        << saved;
    // The long hold: pressed again every refresh until the mouse let go; the short one is one press.
    EXPECT_NE(saved.find("remote Menu 80\nwait 40\nremote Menu 80\n"), std::string::npos) << saved;
    // Commands take no time themselves, and a held button is pressed again every 40 ms: at 0, 40,
    // 80, 120, 160 and 200 for a hold of 230. The 30 ms left over and the advance of 1000 make the
    // wait of 1030.
    EXPECT_NE(saved.find("wait 40\nremote Menu 80\nwait 1030\nclick"), std::string::npos) << saved;
    // Released after 16 ms, before the first refresh at 40, so there is one press. The wait is 16
    // + 100 * 16 = 1616.
    EXPECT_NE(saved.find("remote Cancel 80\nwait 1616\n"), std::string::npos) << saved;

    ASSERT_FALSE(live.empty());
    EXPECT_NE(live.front().find("start 1 Detector"), std::string::npos);
    // Each press lasts 80 ms and is renewed after 40, so the button is never seen as up between
    // them.
    EXPECT_EQ(count_containing(live, "event 1024 Menu"), 1u) << "a held button is one press";
    EXPECT_EQ(count_containing(live, " Cancel Detector="), 1u);

    std::ostringstream out, err;
    Scenario replay(out, err);
    EXPECT_EQ(replay.run_text("saved.scn", saved), 0) << err.str();
    // Equality covers the times at the start of the lines as well as their text, so the saved
    // waits must add up exactly.
    EXPECT_EQ(replay.transcript(), live);
}

TEST(DeskSession, BadLinesAreRefusedAndNotSaved) {
    DeskSession session({});
    EXPECT_NE(session.start("s.scn", "drive E: NOSUCHMODEL\n"), std::nullopt);

    // A second session is needed because the first one was refused at its start.
    DeskSession running({});
    ASSERT_EQ(running.start("s.scn", ""), std::nullopt);
    running.advance(100);
    EXPECT_NE(running.act("remote NoSuchButton"), std::nullopt);
    EXPECT_NE(running.act("screen 800 600"), std::nullopt) << "set-up after boot";
    EXPECT_NE(running.hold("remote Nope"), std::nullopt);
    // A refused hold must leave nothing held, or later advances would go on pressing an unknown
    // button.
    EXPECT_FALSE(running.held("remote Nope"));
    running.finish();
    const std::string saved = running.saved_scenario();
    // A refused line in the saved text would make its replay fail, so only accepted lines may be
    // kept.
    EXPECT_EQ(saved.find("NoSuchButton"), std::string::npos);
    EXPECT_EQ(saved.find("screen"), std::string::npos);
    EXPECT_NE(running.act("remote Menu"), std::nullopt) << "the PC is off";
}

TEST(DeskPointer, PointsBecomeClientCoordinatesOfTheWindowUnderThem) {
    DeskSession session({});
    ASSERT_EQ(session.start("s.scn", ""), std::nullopt);
    session.advance(3000);
    ASSERT_EQ(session.act("remote Menu"), std::nullopt);
    session.advance(1000);
    Machine& m = *session.machine();
    const Hwnd menu = m.find_top_level("Rclk Detector");
    ASSERT_NE(menu, 0u);
    Point origin{0, 0};
    m.windows().client_to_screen(menu, &origin);
    const Rect r = m.windows().get_window_rect(menu);
    // Counted from the client area's origin, so the expected 30 40 holds wherever the window
    // stands and however thick its frame is.
    const Point inside{origin.x + 30, origin.y + 40};
    EXPECT_EQ(window_at(m, inside), menu);
    EXPECT_EQ(click_line(m, inside, Press::double_click), "click \"Rclk Detector\" 30 40 double");
    EXPECT_EQ(click_line(m, inside, Press::right), "click \"Rclk Detector\" 30 40 right");
    EXPECT_EQ(hover_line(m, inside), "hover \"Rclk Detector\" 30 40");
    // Over the frame the client coordinates are negative; a drag ends where the pointer moved to.
    EXPECT_EQ(click_line(m, {r.left + 1, r.top + 1}, Press::single),
              "click \"Rclk Detector\" " + std::to_string(r.left + 1 - origin.x) + " " +
                  std::to_string(r.top + 1 - origin.y));
    // Both ends are client coordinates of the window where the drag began: 30 + 15 = 45 and 40 - 7
    // = 33.
    EXPECT_EQ(drag_line(m, inside, {inside.x + 15, inside.y - 7}), "drag \"Rclk Detector\" 30 40 45 33");
    // The bare desktop takes nothing.
    EXPECT_EQ(window_at(m, {r.left - 5, r.top - 5}), 0u);
    EXPECT_EQ(click_line(m, {r.left - 5, r.top - 5}, Press::single), std::nullopt);
    EXPECT_EQ(drag_line(m, {r.left - 5, r.top - 5}, inside), std::nullopt);
    // Keys go to the foreground window.
    EXPECT_EQ(key_line(m, 0x0D), "key \"Rclk Detector\" 0D");

    // The notification area: the control panel's icon is on the task bar, where the task bar draws it.
    const Rect screen = m.windows().get_desktop_rect();
    const int bar_y = screen.bottom - 14;
    std::vector<std::string> icons;
    // Tries every x along the task bar and drops repeats of the same line, so an icon counts once
    // whatever its width. A second icon would add a second line.
    for (int x = 0; x < screen.right; ++x)
        if (auto line = tray_icon_line(*session.pc(), {x, bar_y}, Press::double_click))
            if (icons.empty() || icons.back() != *line) icons.push_back(*line);
    EXPECT_EQ(icons, std::vector<std::string>{"trayicon Detector dblclick"});
    EXPECT_EQ(tray_icon_line(*session.pc(), {20, bar_y}, Press::single), std::nullopt) << "the start button";
    EXPECT_EQ(tray_icon_line(*session.pc(), inside, Press::single), std::nullopt);
}

TEST(DeskSession, ScenarioWordsSplitBackToTheirText) {
    // These texts need care in a scenario: spaces split words, a hash can start a comment, quotes
    // and backslashes need escaping, and an empty word would vanish without quotes.
    const char* const texts[] = {"Menu", "Rclk Detector", "say \"hi\"",  "C:\\ORVIX\\A B.EXE",
                                 "",     "#hash",         "back\\slash", "tab\there"};
    for (const char* text : texts) {
        ScenarioLine line;
        std::string error;
        // The word "end" shows that the quoted text stops where it should; a quote left open would
        // swallow it and leave fewer than two arguments.
        ASSERT_TRUE(split_scenario_line("cmd " + scenario_word(text) + " end", line, error)) << text;
        ASSERT_EQ(line.args.size(), 2u) << text;
        EXPECT_EQ(line.args[0], text);
    }
}

}  // namespace
}  // namespace orvix::desk
