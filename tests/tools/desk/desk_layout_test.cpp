/*
 * Checks where the desk's panel puts its buttons, which commands they send, and how the frame
 * draws them around the PC's desktop. Buttons are looked up by kind and name and clicked at the
 * centre of their own rectangles, so the layout can move without breaking the tests. One test
 * feeds the panel's commands to a running session, which ties the picture to what the PC accepts.
 * Drawing is judged mainly by comparing two compositions that differ in one part of the state.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/drive/remote.h"
#include "tools/desk/desk_frame.h"
#include "tools/desk/desk_session.h"
#include "tools/desk/remote_panel.h"

namespace orvix::desk {
namespace {

Point centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(RemotePanel, HasEveryButtonOnceWhereTheMouseFindsIt) {
    const RemotePanel panel(1024, 768, 'E');
    std::set<std::string> remote;
    for (const auto& item : panel.items()) {
        // Compares addresses, so hit must return the panel's own item and not an equal one
        // elsewhere.
        EXPECT_EQ(panel.hit(centre(item.rect)), &item) << item.label;
        for (const auto& other : panel.items())
            if (&other != &item) {
                EXPECT_FALSE(overlap(item.rect, other.rect)) << item.label << " / " << other.label;
            }
        EXPECT_TRUE(item.rect.left >= panel.bounds().left && item.rect.right <= panel.bounds().right &&
                    item.rect.bottom <= panel.bounds().bottom)
            << item.label;
        if (item.kind == ItemKind::remote) {
            // A negative index means that the drive's button mapping does not know the name.
            EXPECT_GE(drive::mapping_button_index(item.name), 0) << item.name;
            remote.insert(item.name);
        }
    }
    EXPECT_EQ(remote.size(), drive::kButtonCount);
    EXPECT_EQ(panel.hit({10, 10}), nullptr);
    EXPECT_EQ(panel.command(*panel.find(ItemKind::panel_key, "Play")), "panel E: Play");
    EXPECT_EQ(panel.command(*panel.find(ItemKind::remote, "Menu")), "remote Menu");
    // Help belongs to the desk and has no command for the PC; the next test relies on this to skip
    // such items.
    EXPECT_EQ(panel.command(*panel.find(ItemKind::help)), std::nullopt);
}

// Every button of the picture is one the PC understands: a misspelt name would fail only when pressed.
TEST(RemotePanel, EveryButtonIsACommandThePcTakes) {
    DeskSession session({});
    ASSERT_EQ(session.start("s.scn", ""), std::nullopt);
    const RemotePanel panel(1024, 768, 'E');
    for (const auto& item : panel.items()) {
        if (auto command = panel.command(item)) {
            EXPECT_EQ(session.act(*command + " 10"), std::nullopt) << *command;
        }
        // Time moves on by 20 after a press given a length of 10, so one button is up again before
        // the next goes down.
        session.advance(20);
    }
    for (const auto& disc : sample_disc_names()) {
        EXPECT_EQ(session.act("disc E: " + disc), std::nullopt) << disc;
    }
}

TEST(DeskFrame, DrawsHeldButtonsSunkenAndOffersTheSampleDiscs) {
    DeskFrame frame(640, 480, 'E');
    const Canvas desktop(640, 480, 0x008080);
    FrameState state;
    const PanelItem& menu = *frame.panel().find(ItemKind::remote, "Menu");
    const Point c = centre(menu.rect);
    // The same pixel is read before and after, so only the entry in the pressed set can account
    // for a change. That entry is the full command text, "remote Menu", not the bare button name.
    const Pixel up = frame.compose(desktop, state).pixel(menu.rect.left + 3, c.y);
    state.pressed.insert("remote Menu");
    const Pixel down = frame.compose(desktop, state).pixel(menu.rect.left + 3, c.y);
    EXPECT_NE(up, down);
    EXPECT_EQ(frame.compose(desktop, state).pixel(100, 100), 0x008080u) << "the desktop shows as it is";

    EXPECT_EQ(frame.disc_menu_hit(c), std::nullopt);
    const Rect disc = frame.panel().find(ItemKind::disc_menu)->rect;
    std::vector<std::string> found;
    // Walks down one pixel at a time from the disc button's lower edge and records a name only
    // when it changes. This gives the entries from top to bottom without knowing their height,
    // provided the list fits into 400 pixels.
    for (int y = disc.bottom; y < disc.bottom + 400; ++y)
        if (auto name = frame.disc_menu_hit({disc.left + 5, y});
            name && (found.empty() || found.back() != *name))
            found.push_back(*name);
    EXPECT_EQ(found, sample_disc_names());

    // The transcript pane shows the newest lines: a pane full of text differs from an empty one.
    FrameState with_text = state;
    for (int i = 0; i < 50; ++i) with_text.pane.push_back("1000 event 1024 Menu Detector=1");
    const Canvas empty = frame.compose(desktop, state);
    const Canvas full = frame.compose(desktop, with_text);
    int differ = 0;
    // The desktop is 480 pixels high, so the rows from 480 on lie below it and its contents cannot
    // affect the count.
    for (int y = 480; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) differ += empty.pixel(x, y) != full.pixel(x, y);
    EXPECT_GT(differ, 1000);
}

TEST(DeskFrame, PaneCountsRepeatedRecordsAndStaysBounded) {
    std::deque<std::string> pane;
    for (const char* line :
         {"100 mci cdaudio play 0 from=1", "500 mci cdaudio status 0", "900 mci cdaudio status 0",
          "1300 mci cdaudio status 0", "1300 event 1028 Play mdeck=1", "1700 mci cdaudio status 0"})
        add_pane_line(pane, line);
    // The status records at 500, 900 and 1300 differ only in time, so they fold into one line with
    // the newest time and (x3). The play event ends that run, so the same record at 1700 starts a
    // new line.
    const std::deque<std::string> expected = {"100 mci cdaudio play 0 from=1",
                                              "1300 mci cdaudio status 0 (x3)",
                                              "1300 event 1028 Play mdeck=1", "1700 mci cdaudio status 0"};
    EXPECT_EQ(pane, expected);
    // The number is repeated after the time because lines that differ only in time would fold into
    // one and never fill the pane. Ten lines beyond the limit must push out the oldest and keep
    // the newest at the back.
    for (size_t i = 0; i < kPaneLines + 10; ++i)
        add_pane_line(pane, std::to_string(i) + " line " + std::to_string(i));
    EXPECT_EQ(pane.size(), kPaneLines);
    EXPECT_EQ(pane.back(), std::to_string(kPaneLines + 9) + " line " + std::to_string(kPaneLines + 9));
}

}  // namespace
}  // namespace orvix::desk
