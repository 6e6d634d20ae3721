// The tab control: its messages, and a person's clicks and arrows with the parent's say.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/keyboard.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

using test::ControlPc;

// Each test gets its own PC with one tab control holding General, Sound and Advanced. Events are
// cleared after the filling, so a test sees only the notifications it causes.
struct TabFixture : ::testing::Test {
    ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        c["tabs"] = test::make_child(frame, "SysTabControl32", 0, Rect{10, 10, 310, 160}, 300);
    }};
    Hwnd tabs = 0;
    void SetUp() override {
        tabs = pc["tabs"];
        // 99 is past the end, so each name is appended and the tabs get indexes 0, 1 and 2.
        for (const char* name : {"General", "Sound", "Advanced"}) insert(99, name);
        pc.events.clear();
    }
    int insert(int at, const char* text) {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(text);
        item.lParam = at;
        return static_cast<int>(
            pc.send(tabs, TCM_INSERTITEM, static_cast<Wparam>(at), reinterpret_cast<Lparam>(&item)));
    }
    // Gives "(none)" when the control has no such tab. The buffer holds 15 characters and the
    // terminator, enough for the names used here.
    std::string text(int index) {
        char buf[16] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        if (!pc.send(tabs, TCM_GETITEM, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&item)))
            return "(none)";
        return buf;
    }
    Rect rect(int index) {
        Rect r;
        pc.send(tabs, TCM_GETITEMRECT, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&r));
        return r;
    }
};

TEST_F(TabFixture, Messages) {
    EXPECT_EQ(pc.send(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), 0);  // the first tab is selected once there is one
    EXPECT_EQ(text(2), "Advanced");
    EXPECT_EQ(text(3), "(none)");
    // Tabs stand side by side, left to right.
    EXPECT_EQ(rect(0).right, rect(1).left);
    EXPECT_GT(rect(2).left, rect(1).left);
    struct Case {
        Point pt;
        int want;
    };
    // The points are just inside tab 1, beside the last tab at the same height, and down in the
    // page area; only the first is on a tab.
    for (const Case& c :
         {Case{{rect(1).left + 2, 8}, 1}, Case{{rect(2).right + 5, 8}, -1}, Case{{20, 80}, -1}}) {
        TCHITTESTINFO info;
        info.pt = c.pt;
        EXPECT_EQ(pc.send(tabs, TCM_HITTEST, 0, reinterpret_cast<Lparam>(&info)), c.want);
        EXPECT_EQ(info.flags, c.want < 0 ? TCHT_NOWHERE : TCHT_ONITEM);
    }
    // Setting the selection quietly returns the previous one; out of range fails.
    EXPECT_EQ(pc.send(tabs, TCM_SETCURSEL, 2, 0), 0);
    // The failed call must leave the selection of 2 in place, as the next line checks.
    EXPECT_EQ(pc.send(tabs, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(pc.send(tabs, TCM_GETCURFOCUS, 0, 0), 2);
    // Selecting by message notifies nobody, unlike the click and arrow in the next test.
    EXPECT_TRUE(pc.events.empty());
    // The page's rectangle and back.
    Rect r{0, 0, 300, 150};
    // With 0 the window's rectangle shrinks to the page area below the tabs; with 1 the same
    // margins are added back, so the original edges return.
    pc.send(tabs, TCM_ADJUSTRECT, 0, reinterpret_cast<Lparam>(&r));
    EXPECT_GT(r.top, 16);
    EXPECT_LT(r.right, 300);
    pc.send(tabs, TCM_ADJUSTRECT, 1, reinterpret_cast<Lparam>(&r));
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 300);
    // Deleting before the selection keeps the same tab selected.
    EXPECT_TRUE(pc.send(tabs, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text(1), "Advanced");
    TCITEM rename;
    rename.mask = TCIF_TEXT;
    rename.pszText = const_cast<char*>("Extra");
    EXPECT_TRUE(pc.send(tabs, TCM_SETITEM, 1, reinterpret_cast<Lparam>(&rename)));
    EXPECT_EQ(text(1), "Extra");
    EXPECT_TRUE(pc.send(tabs, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), -1);
}

TEST_F(TabFixture, APersonClicksATabAndTheParentMayKeepTheOld) {
    pc.click(tabs, {rect(2).left + 5, 10});
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), 2);
    ASSERT_EQ(pc.events.size(), 3u);  // changing, change, click
    EXPECT_EQ(pc.events[0].code, TCN_SELCHANGING);
    EXPECT_EQ(pc.events[1].code, TCN_SELCHANGE);
    EXPECT_EQ(pc.events[2].code, NM_CLICK);
    pc.key(VK_LEFT);
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), 1);
    // From here the parent refuses every change. The click aims at tab 0 and the arrow at tab 2,
    // so each asks once, tab 1 stays selected and no TCN_SELCHANGE follows.
    pc.refuse = {TCN_SELCHANGING};
    pc.events.clear();
    pc.click(tabs, {rect(0).left + 5, 10});
    pc.key(VK_RIGHT);
    EXPECT_EQ(pc.send(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(pc.of(TCN_SELCHANGING).size(), 2u);
    EXPECT_TRUE(pc.of(TCN_SELCHANGE).empty());
}

}  // namespace
}  // namespace orvix
