// Tooltips: tools, the hover delay in virtual time, the transcript record, and what hides a tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/commctl/commctl_codes.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

using test::ControlPc;

struct TipFixture : ::testing::Test {
    ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        CreateWindowArgs a;
        a.class_name = "tooltips_class32";
        a.style = WS_POPUP;
        a.ex_style = WS_EX_TOPMOST;
        a.parent = frame;
        c["tip"] = sys().windows().create_window(a);
        c["button"] = test::make_child(frame, "SysTabControl32", 0, Rect{200, 200, 260, 230}, 600);
        TOOLINFO area;
        area.hwnd = frame;
        area.uId = 1;
        area.rect = Rect{0, 0, 100, 100};
        area.lpszText = "Play the disc";
        sys().windows().send_message(c["tip"], TTM_ADDTOOL, 0, reinterpret_cast<Lparam>(&area));
        TOOLINFO whole;
        whole.uFlags = TTF_IDISHWND;
        whole.hwnd = frame;
        whole.uId = c["button"];
        whole.lpszText = "Tabs";
        sys().windows().send_message(c["tip"], TTM_ADDTOOL, 0, reinterpret_cast<Lparam>(&whole));
        // A window that relays nothing: the tooltip watches the pointer for it.
        c["panel"] = test::make_child(frame, "SysTabControl32", 0, Rect{300, 200, 360, 230}, 601);
        TOOLINFO watched;
        watched.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        watched.hwnd = frame;
        watched.uId = c["panel"];
        watched.lpszText = "Watched";
        sys().windows().send_message(c["tip"], TTM_ADDTOOL, 0, reinterpret_cast<Lparam>(&watched));
    }};
    size_t records() {
        const auto& lines = pc.machine().transcript().lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find(" tooltip ") != std::string::npos;
        }));
    }
    std::string last_record() {
        for (auto it = pc.machine().transcript().lines().rbegin();
             it != pc.machine().transcript().lines().rend(); ++it)
            if (it->find(" tooltip ") != std::string::npos) return it->substr(it->find("tooltip"));
        return {};
    }
    bool shown() {
        bool visible = false;
        pc.run([&] { visible = sys().windows().is_window_visible(pc["tip"]); });
        return visible;
    }
};

TEST_F(TipFixture, ShowsAfterTheHoverDelayAndPopsByItself) {
    EXPECT_EQ(pc.send(pc["tip"], TTM_GETTOOLCOUNT, 0, 0), 3);
    ASSERT_TRUE(pc.machine().hover_window("Controls", 50, 50));
    pc.machine().run_for(450);
    EXPECT_EQ(records(), 0u);
    EXPECT_FALSE(shown());
    pc.machine().run_for(100);
    EXPECT_EQ(last_record(), "tooltip ctltest \"Play the disc\"");
    EXPECT_TRUE(shown());
    bool topmost = false;
    pc.run([&] { topmost = sys().windows().is_topmost(pc["tip"]); });
    EXPECT_TRUE(topmost);
    // Resting on the same tool shows it once; after the auto-pop delay it hides.
    pc.machine().hover_window("Controls", 55, 52);
    pc.machine().run_for(4000);
    EXPECT_TRUE(shown());
    pc.machine().run_for(1500);
    EXPECT_FALSE(shown());
    EXPECT_EQ(records(), 1u);
}

TEST_F(TipFixture, ButtonPressesPopAndOutsideToolsNothingShows) {
    pc.machine().hover_window("Controls", 50, 50);
    pc.machine().run_for(600);
    ASSERT_TRUE(shown());
    pc.machine().click_window("Controls", 50, 50, false);
    pc.machine().run_for(1);
    EXPECT_FALSE(shown());
    // Away from every tool the timer is dropped.
    pc.machine().hover_window("Controls", 150, 150);
    pc.machine().run_for(1000);
    EXPECT_FALSE(shown());
    EXPECT_EQ(records(), 1u);
    // TTM_POP hides at once; a deactivated tooltip shows nothing.
    pc.machine().hover_window("Controls", 40, 40);
    pc.machine().run_for(600);
    ASSERT_TRUE(shown());
    pc.send(pc["tip"], TTM_POP, 0, 0);
    EXPECT_FALSE(shown());
    pc.send(pc["tip"], TTM_ACTIVATE, 0, 0);
    pc.machine().hover_window("Controls", 20, 20);
    pc.machine().run_for(600);
    EXPECT_FALSE(shown());
}

TEST_F(TipFixture, WindowToolsDelaysUpdatesAndDeletion) {
    const Hwnd tip = pc["tip"];
    pc.send(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 100);
    EXPECT_EQ(pc.send(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 100);
    // A tool that is a whole window, relayed by the program for it.
    TOOLINFO update;
    update.hwnd = pc.frame();
    update.uId = pc["button"];
    update.lpszText = "Pages";
    pc.send(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<Lparam>(&update));
    Msg move{pc["button"], WM_MOUSEMOVE, 0, make_long(5, 5), 0};
    pc.send(tip, TTM_RELAYEVENT, 0, reinterpret_cast<Lparam>(&move));
    pc.machine().run_for(150);
    EXPECT_EQ(last_record(), "tooltip ctltest \"Pages\"");
    pc.send(tip, TTM_DELTOOL, 0, reinterpret_cast<Lparam>(&update));
    EXPECT_FALSE(shown());
    EXPECT_EQ(pc.send(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
}

TEST_F(TipFixture, SubclassedToolsNeedNoRelay) {
    // The watch looks every 50 ms, so the tip shows between 500 and 550 ms after the pointer arrives. (The
    // pointer starts in the middle of the screen, over the panel: it goes away first.)
    pc.machine().hover_window("Controls", 250, 150);
    pc.machine().run_for(100);
    EXPECT_FALSE(shown());
    ASSERT_TRUE(pc.machine().hover_window("Controls", 320, 210));
    pc.machine().run_for(450);
    EXPECT_EQ(records(), 0u);
    pc.machine().run_for(150);
    EXPECT_EQ(last_record(), "tooltip ctltest \"Watched\"");
    EXPECT_TRUE(shown());
    // Leaving the window hides it at the next look.
    pc.machine().hover_window("Controls", 250, 150);
    pc.machine().run_for(100);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace orvix
