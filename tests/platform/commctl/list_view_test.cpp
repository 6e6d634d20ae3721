// The list view: columns, items and sub-items, states and their notifications, a person's clicks and keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/keyboard.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

using test::ControlPc;

// Drives two list views through messages, clicks and keys, then checks the answers, the states and
// the notifications their parent recorded. The fixture makes a report list with single selection
// and a plain list without it. SetUp gives the report list two columns and three rows and then
// empties the event log, so a test counts only what it caused itself. Steps within a test build on
// the state left by the earlier ones.
struct ListFixture : ::testing::Test {
    ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        c["list"] = test::make_child(frame, "SysListView32", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                     Rect{10, 10, 310, 110}, 200);
        c["multi"] = test::make_child(frame, "SysListView32", LVS_LIST, Rect{10, 120, 310, 220}, 201);
    }};
    Hwnd list = 0;
    void SetUp() override {
        list = pc["list"];
        add_column(0, "Name", 100);
        add_column(1, "Size", 60);
        // 99 is past the end, so each name is appended: alpha 0, beta 1, gamma 2.
        for (const char* name : {"alpha", "beta", "gamma"}) insert(list, 99, name);
        LVITEM sub;
        sub.iSubItem = 1;
        sub.pszText = const_cast<char*>("12 KB");
        pc.send(list, LVM_SETITEMTEXT, 1, reinterpret_cast<Lparam>(&sub));
        pc.events.clear();
    }
    void add_column(int at, const char* text, int width) {
        LVCOLUMN col;
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<char*>(text);
        col.cx = width;
        EXPECT_EQ(pc.send(list, LVM_INSERTCOLUMN, static_cast<Wparam>(at), reinterpret_cast<Lparam>(&col)),
                  at);
    }
    int insert(Hwnd to, int at, const char* text) {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<char*>(text);
        item.lParam = 100 + at;
        return static_cast<int>(pc.send(to, LVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&item)));
    }
    std::string text(int index, int sub) {
        // Starts as zeros, so a message that writes nothing reads back as an empty string.
        char buf[16] = {};
        LVITEM item;
        item.iSubItem = sub;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        pc.send(list, LVM_GETITEMTEXT, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&item));
        return buf;
    }
    // Changes only the bits in mask; false means the change was not made. An index of -1 addresses
    // every item.
    bool set_state(Hwnd to, int index, uint32_t state, uint32_t mask) {
        LVITEM item;
        item.state = state;
        item.stateMask = mask;
        return pc.send(to, LVM_SETITEMSTATE, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&item));
    }
    // The search starts after `from`, so -1 begins at the first item; -1 comes back when nothing
    // matches.
    int next(Hwnd to, int from, uint32_t flags) {
        return static_cast<int>(
            pc.send(to, LVM_GETNEXTITEM, static_cast<Wparam>(from), static_cast<Lparam>(flags)));
    }
};

TEST_F(ListFixture, ColumnsItemsAndSubItems) {
    EXPECT_EQ(pc.send(list, LVM_GETITEMCOUNT, 0, 0), 3);
    struct Case {
        int index, sub;
        const char* want;
    };
    // Gamma has no size and there is no row 5; both read as empty.
    const Case cases[] = {{0, 0, "alpha"}, {1, 0, "beta"}, {1, 1, "12 KB"}, {2, 1, ""}, {5, 0, ""}};
    for (const auto& c : cases) EXPECT_EQ(text(c.index, c.sub), c.want) << c.index << "/" << c.sub;
    char buf[16] = {};
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = buf;
    col.cchTextMax = sizeof buf;
    ASSERT_TRUE(pc.send(list, LVM_GETCOLUMN, 1, reinterpret_cast<Lparam>(&col)));
    EXPECT_STREQ(buf, "Size");
    EXPECT_EQ(col.cx, 60);
    pc.send(list, LVM_SETCOLUMNWIDTH, 1, 80);
    EXPECT_EQ(pc.send(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
    // Item rectangles follow the header row and the columns.
    Rect r;
    // The message reads the wanted part from left and then overwrites it with the rectangle.
    r.left = LVIR_BOUNDS;
    ASSERT_TRUE(pc.send(list, LVM_GETITEMRECT, 1, reinterpret_cast<Lparam>(&r)));
    EXPECT_EQ(r.right, 180);
    EXPECT_GT(r.top, 16);
    LVHITTESTINFO hit;
    hit.pt = {r.left + 20, r.top + 2};
    EXPECT_EQ(pc.send(list, LVM_HITTEST, 0, reinterpret_cast<Lparam>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
    // Sub-item columns answer hits only with full-row select.
    hit.pt = {140, r.top + 2};
    // x = 140 lies in the Size column, which now runs from 100 to 180.
    EXPECT_EQ(pc.send(list, LVM_HITTEST, 0, reinterpret_cast<Lparam>(&hit)), -1);
    pc.send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    EXPECT_EQ(pc.send(list, LVM_HITTEST, 0, reinterpret_cast<Lparam>(&hit)), 1);
    // Deleting a column takes its sub-items; deleting items tells the parent of each.
    EXPECT_TRUE(pc.send(list, LVM_DELETECOLUMN, 1, 0));
    EXPECT_EQ(text(1, 1), "");
    EXPECT_TRUE(pc.send(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(text(0, 0), "beta");
    EXPECT_TRUE(pc.send(list, LVM_DELETEALLITEMS, 0, 0));
    // One from the single delete and two from deleting the rest.
    EXPECT_EQ(pc.of(LVN_DELETEITEM).size(), 3u);
    EXPECT_EQ(pc.send(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListFixture, StatesAskTellAndFollowSingleSelection) {
    // Single selection: selecting beta after alpha clears alpha.
    EXPECT_TRUE(set_state(list, 0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(set_state(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(pc.send(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(next(list, -1, LVNI_SELECTED), 1);
    EXPECT_EQ(next(list, -1, LVNI_FOCUSED), 1);
    EXPECT_EQ(next(list, 1, LVNI_SELECTED), -1);
    EXPECT_EQ(pc.send(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), static_cast<Lresult>(LVIS_SELECTED));
    // The changes carry old and new states.
    const auto changed = pc.of(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 3u);  // alpha on, alpha off, beta on
    // a is the item, b its old state and c its new one: alpha goes from selected to 0 before beta
    // is set. Beta's selection and focus arrive in one event.
    EXPECT_EQ(changed[1].a, 0);
    EXPECT_EQ(changed[1].b, static_cast<intptr_t>(LVIS_SELECTED));
    EXPECT_EQ(changed[1].c, 0);
    EXPECT_EQ(changed[2].a, 1);
    EXPECT_EQ(changed[2].c, static_cast<intptr_t>(LVIS_SELECTED | LVIS_FOCUSED));
    // A refused change leaves the state.
    pc.refuse = {LVN_ITEMCHANGING};
    // The frame now answers LVN_ITEMCHANGING with nonzero, which vetoes the change before it is
    // made.
    EXPECT_FALSE(set_state(list, 2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(pc.send(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), 0);
    // Left in place, the refusal would also block the selections in the other list.
    pc.refuse.clear();
    // Without LVS_SINGLESEL several items are selected; -1 sets every item.
    const Hwnd multi = pc["multi"];
    for (const char* name : {"a", "b", "c", "d"}) insert(multi, 99, name);
    set_state(multi, -1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(pc.send(multi, LVM_GETSELECTEDCOUNT, 0, 0), 4);
    EXPECT_EQ(next(multi, 1, LVNI_SELECTED), 2);
}

TEST_F(ListFixture, APersonClicksARowAndUsesTheArrows) {
    Rect r;
    r.left = LVIR_LABEL;
    pc.send(list, LVM_GETITEMRECT, 2, reinterpret_cast<Lparam>(&r));
    pc.click(list, {r.left + 5, r.top + 4});
    EXPECT_EQ(next(list, -1, LVNI_SELECTED), 2);
    EXPECT_EQ(next(list, -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(pc.of(NM_CLICK).size(), 1u);
    struct Step {
        uint8_t vk;
        int selected;
    };
    // From row 2: up to 1, up to 0, and a third up stays at 0 without wrapping; End and Home jump
    // to 2 and 0.
    for (const Step& s :
         {Step{VK_UP, 1}, Step{VK_UP, 0}, Step{VK_UP, 0}, Step{VK_END, 2}, Step{VK_HOME, 0}}) {
        pc.key(s.vk);
        EXPECT_EQ(next(list, -1, LVNI_SELECTED), s.selected) << int(s.vk);
        EXPECT_EQ(pc.send(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    }
    EXPECT_EQ(pc.of(LVN_KEYDOWN).size(), 5u);
    // The three rows fit without scrolling, so the rectangle read earlier still holds.
    pc.click(list, {r.left + 5, r.top + 4}, true);
    EXPECT_EQ(pc.of(NM_DBLCLK).size(), 1u);
}

TEST_F(ListFixture, LongListsScrollUnderTheHeader) {
    // 100 px less the 18 px header: five rows of 16 px show.
    for (int i = 0; i < 9; ++i) insert(list, 99, ("more " + std::to_string(i)).c_str());
    // Nine added to the three from SetUp make 12 rows, 0 to 11; inserting them does not scroll.
    EXPECT_EQ(pc.send(list, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(pc.send(list, LVM_ENSUREVISIBLE, 11, 0));
    // Row 11 becomes the last of the five shown: 11 - 5 + 1 = 7.
    EXPECT_EQ(pc.send(list, LVM_GETTOPINDEX, 0, 0), 7);
    Rect r;
    r.left = LVIR_BOUNDS;
    pc.send(list, LVM_GETITEMRECT, 7, reinterpret_cast<Lparam>(&r));
    EXPECT_EQ(r.top, 18);
    // The scroll bar's arrows: down stops at the end, up moves a row.
    pc.click(list, {300 - 8, 100 - 4});
    // 12 rows less the 5 shown leaves 7 as the last possible top row, so the click changes
    // nothing.
    EXPECT_EQ(pc.send(list, LVM_GETTOPINDEX, 0, 0), 7);
    // The up arrow sits just below the header, not at the control's top edge.
    pc.click(list, {300 - 8, 18 + 4});
    EXPECT_EQ(pc.send(list, LVM_GETTOPINDEX, 0, 0), 6);
    // The keys bring the selection into view.
    pc.key(VK_HOME);
    EXPECT_EQ(pc.send(list, LVM_GETTOPINDEX, 0, 0), 0);
    pc.key(VK_NEXT);
    // Page Down moves five rows, from 0 to 5; the view then shows rows 1 to 5, so the top is 1.
    EXPECT_EQ(next(list, -1, LVNI_SELECTED), 5);
    EXPECT_EQ(pc.send(list, LVM_GETTOPINDEX, 0, 0), 1);
}

}  // namespace
}  // namespace orvix
