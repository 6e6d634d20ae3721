// Property sheets: lazy pages, what pages hear as a person moves between them, applies and cancels, the
// button sets, help, and the modal sheet's hold on its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/commctl/sheet_pc.h"
#include "tests/platform/commctl/sheet_test_ids.h"

namespace orvix {
namespace {

using Log = std::vector<std::string>;

struct SheetFixture : ::testing::Test {
    test::SheetPc pc;
    Windows& win() { return pc.machine().windows(); }
    Hwnd current() { return static_cast<Hwnd>(pc.send(pc.sheet(), PSM_GETCURRENTPAGEHWND)); }
    int tab() { return static_cast<int>(pc.send(pc.item(IDC_SHEET_TABS), TCM_GETCURSEL)); }
};

TEST_F(SheetFixture, OpensOnItsStartPageAndMakesPagesWhenFirstShown) {
    pc.start_page = 1;
    pc.start();
    const Hwnd sheet = pc.sheet();
    ASSERT_NE(sheet, 0u) << "the caption comes from the string resource";
    EXPECT_EQ(win().get_class_name(sheet), "#32770");
    EXPECT_EQ(pc.take_log(), (Log{"INIT 1", "SETACTIVE 1"}));
    EXPECT_EQ(current(), pc.page(1));
    EXPECT_EQ(tab(), 1);
    EXPECT_FALSE(win().is_window_enabled(pc.owner));
    EXPECT_EQ(pc.records("dialog"), (Log{"sheettest open \"Sheet test\""}));

    // One tab per page: the template's caption, or the title string the page names.
    const Hwnd tabs = pc.item(IDC_SHEET_TABS);
    EXPECT_EQ(pc.send(tabs, TCM_GETITEMCOUNT), 3);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        char text[32] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        pc.send(tabs, TCM_GETITEM, static_cast<Wparam>(i), reinterpret_cast<Lparam>(&item));
        titles.push_back(text);
    }
    EXPECT_EQ(titles, (Log{"General", "Sound", "Advanced"}));

    // The sheet's own controls first, then the one page made so far with its controls; the page lies within
    // the tab control, below the tabs.
    std::vector<Hwnd> direct;
    for (Hwnd h : win().enum_child_windows(sheet))
        if (win().get_parent(h) == sheet) direct.push_back(h);
    EXPECT_EQ(direct,
              (std::vector<Hwnd>{tabs, pc.item(IDOK), pc.item(IDCANCEL), pc.item(ID_APPLY_NOW), pc.page(1)}));
    const Rect page = pc.in_sheet(pc.page(1));
    const Rect frame = pc.in_sheet(tabs);
    EXPECT_GT(page.top, frame.top + 16);
    EXPECT_GE(page.left, frame.left);
    EXPECT_LE(page.right, frame.right);
    EXPECT_LE(page.bottom, frame.bottom);
    // The largest page fits: Sound is 210 x 130 dialog units.
    EXPECT_GE(page.width(), 210 * 6 / 4);
    EXPECT_GE(page.height(), 130 * 13 / 8);

    pc.send(sheet, PSM_SETTITLE, 0, reinterpret_cast<Lparam>("Renamed"));
    EXPECT_EQ(win().get_window_text(sheet), "Renamed");
}

TEST_F(SheetFixture, PagesByHandleAndAStartPageByTitle) {
    pc.use_handles = true;
    pc.start_title = "Advanced";
    pc.start();
    EXPECT_EQ(pc.take_log(), (Log{"INIT 2", "SETACTIVE 2"}));
    // PSM_SETCURSEL may name the page by its handle instead of its index.
    EXPECT_TRUE(pc.send(pc.sheet(), PSM_SETCURSEL, 1, static_cast<Lparam>(pc.handles[0])));
    EXPECT_EQ(current(), pc.page(0));
    pc.key(VK_ESCAPE);
    EXPECT_EQ(pc.result, 0);
    // Each handle is destroyed once; a second time fails.
    EXPECT_EQ(pc.destroyed, (std::vector<bool>{true, true, true, false}));
}

TEST_F(SheetFixture, ASheetThatCannotBeMadeAnswersMinusOne) {
    struct Case {
        uint32_t pages;
        uint16_t missing_template;
    };
    // No pages; a template that is not there; a first page whose control cannot be made.
    for (const Case& c : {Case{0, 0}, Case{3, 99}, Case{1, IDD_BROKEN}}) {
        SCOPED_TRACE(c.pages);
        test::SheetPc sheet_pc;
        sheet_pc.pages = c.pages;
        sheet_pc.missing_template = c.missing_template;
        sheet_pc.start();
        EXPECT_TRUE(sheet_pc.returned);
        EXPECT_EQ(sheet_pc.result, -1);
        EXPECT_TRUE(sheet_pc.log.empty());
        EXPECT_TRUE(sheet_pc.records("dialog").empty());
        EXPECT_TRUE(sheet_pc.machine().windows().is_window_enabled(sheet_pc.owner));
    }
}

TEST(SheetPlacement, CentredOverAVisibleOwnerElseOnTheWorkArea) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden owner" : "visible owner");
        test::SheetPc sheet_pc;
        sheet_pc.hidden_owner = hidden;
        sheet_pc.start();
        Windows& win = sheet_pc.machine().windows();
        const Rect work = win.get_work_area();
        const Rect around = hidden ? work : win.get_window_rect(sheet_pc.owner);
        const Rect r = win.get_window_rect(sheet_pc.sheet());
        const int left = around.left + (around.width() - r.width()) / 2;
        const int top = around.top + (around.height() - r.height()) / 2;
        EXPECT_EQ(r.left, std::clamp(left, work.left, work.right - r.width()));
        EXPECT_EQ(r.top, std::clamp(top, work.top, work.bottom - r.height()));
    }
}

TEST_F(SheetFixture, APageThatCannotBeMadeLeavesTheCurrentOne) {
    pc.missing_template = IDD_BROKEN;
    pc.start();
    pc.take_log();
    pc.click_tab(2);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0"}));
    EXPECT_EQ(current(), pc.page(0));
    EXPECT_EQ(tab(), 0);
    EXPECT_FALSE(pc.send(pc.sheet(), PSM_SETCURSEL, 2));
    EXPECT_EQ(current(), pc.page(0));
}

TEST_F(SheetFixture, SwitchingByTabAndByCtrlTabAsksTheOldPageThenTellsTheNew) {
    pc.start();
    pc.take_log();
    pc.click_tab(2);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0", "INIT 2", "SETACTIVE 2"}));
    EXPECT_EQ(current(), pc.page(2));
    EXPECT_TRUE(win().is_window_visible(pc.page(2)));
    EXPECT_FALSE(win().is_window_visible(pc.page(0)));

    pc.ctrl_tab();  // wraps to the first page, already made
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 2", "SETACTIVE 0"}));
    EXPECT_EQ(tab(), 0);
    pc.ctrl_tab(true);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0", "SETACTIVE 2"}));
    EXPECT_EQ(tab(), 2);
    EXPECT_TRUE(pc.send(pc.sheet(), PSM_SETCURSEL, 1));
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 2", "INIT 1", "SETACTIVE 1"}));
    EXPECT_EQ(tab(), 1);

    // Every notification came from the sheet with idFrom 0.
    for (Hwnd from : pc.notifiers) EXPECT_EQ(from, pc.sheet());
}

TEST_F(SheetFixture, TabWalksTheSheetsButtonsAndTheCurrentPagesControls) {
    pc.start();
    EXPECT_EQ(win().get_focus(), pc.item(IDC_SHEET_TABS));
    // The grey Apply button is passed over; the hidden pages' controls are not reached.
    std::vector<int> walk;
    for (int i = 0; i < 7; ++i) {
        pc.key(VK_TAB);
        walk.push_back(static_cast<int>(win().get_window_long(win().get_focus(), GWL_ID)));
    }
    EXPECT_EQ(walk, (std::vector<int>{IDOK, IDCANCEL, IDC_NAME, IDC_LOOP, 207, 208, IDC_SHEET_TABS}));
    pc.key(VK_TAB, true);
    EXPECT_EQ(win().get_window_long(win().get_focus(), GWL_ID), 208);
}

TEST_F(SheetFixture, APageRefusingToBeLeftStaysCurrent) {
    pc.refuse_kill[0] = true;
    pc.start();
    pc.take_log();
    pc.click_tab(1);
    pc.ctrl_tab();
    EXPECT_FALSE(pc.send(pc.sheet(), PSM_SETCURSEL, 2));
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0", "KILLACTIVE 0", "KILLACTIVE 0"}));
    EXPECT_EQ(current(), pc.page(0));
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(pc.page(1), 0u);  // never made

    // OK asks the page too, and the sheet stays open.
    pc.key(VK_RETURN);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0"}));
    EXPECT_FALSE(pc.returned);
}

TEST_F(SheetFixture, ApplyRefusalsKeepTheSheetOpenUntilOkSucceeds) {
    pc.start();
    pc.click_tab(1);
    pc.take_log();

    // PSNRET_INVALID keeps the sheet open on the current page.
    pc.apply_answer[0] = PSNRET_INVALID;
    pc.click_item(IDOK);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 1", "APPLY 0"}));
    EXPECT_FALSE(pc.returned);
    EXPECT_EQ(current(), pc.page(1));

    // PSNRET_INVALID_NOCHANGEPAGE brings the page that refused forward.
    pc.apply_answer[0] = PSNRET_INVALID_NOCHANGEPAGE;
    pc.key(VK_RETURN);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 1", "APPLY 0", "SETACTIVE 0"}));
    EXPECT_FALSE(pc.returned);
    EXPECT_EQ(current(), pc.page(0));
    EXPECT_EQ(tab(), 0);

    // Only made pages are told to apply; then the sheet closes with 1 and gives the owner back.
    pc.apply_answer[0] = PSNRET_NOERROR;
    pc.key(VK_RETURN);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0", "APPLY 0", "APPLY 1"}));
    EXPECT_TRUE(pc.returned);
    EXPECT_EQ(pc.result, 1);
    EXPECT_EQ(pc.sheet(), 0u);
    EXPECT_TRUE(win().is_window_enabled(pc.owner));
    EXPECT_EQ(pc.records("dialog"), (Log{"sheettest open \"Sheet test\"", "sheettest close \"Sheet test\""}));
}

TEST_F(SheetFixture, CancelAsksTheCurrentPageThenResetsMadePagesOnly) {
    pc.refuse_cancel = true;
    pc.start();
    pc.click_tab(1);
    pc.take_log();
    pc.key(VK_ESCAPE);
    EXPECT_EQ(pc.take_log(), (Log{"QUERYCANCEL 1"}));
    EXPECT_FALSE(pc.returned);

    pc.refuse_cancel = false;
    pc.click_item(IDCANCEL);
    EXPECT_EQ(pc.take_log(), (Log{"QUERYCANCEL 1", "RESET 0", "RESET 1"}));
    EXPECT_TRUE(pc.returned);
    EXPECT_EQ(pc.result, 0);
    EXPECT_TRUE(win().is_window_enabled(pc.owner));
}

TEST_F(SheetFixture, ButtonSetsFollowTheFlags) {
    struct Case {
        uint32_t flags;
        std::vector<int> buttons;  // left to right
    };
    const Case cases[] = {
        {0, {IDOK, IDCANCEL, ID_APPLY_NOW}},
        {PSH_NOAPPLYNOW, {IDOK, IDCANCEL}},
        {PSH_HASHELP, {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}},
        {PSH_HASHELP | PSH_NOAPPLYNOW, {IDOK, IDCANCEL, IDHELP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        test::SheetPc sheet_pc;
        sheet_pc.flags = c.flags;
        sheet_pc.start();
        Windows& w = sheet_pc.machine().windows();
        const Rect client = w.get_client_rect(sheet_pc.sheet());
        const Rect tabs = sheet_pc.in_sheet(sheet_pc.item(IDC_SHEET_TABS));
        int left = -1;
        for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
            const bool wanted = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
            EXPECT_EQ(sheet_pc.item(id) != 0, wanted) << id;
        }
        for (int id : c.buttons) {
            const Rect r = sheet_pc.in_sheet(sheet_pc.item(id));
            EXPECT_GT(r.left, left) << id;
            EXPECT_GT(r.top, tabs.bottom) << id;
            left = r.left;
        }
        // Along the bottom right, with a small margin.
        const Rect last = sheet_pc.in_sheet(sheet_pc.item(c.buttons.back()));
        EXPECT_GT(last.right, client.right - 12);
        EXPECT_GT(last.bottom, client.bottom - 12);
        const std::string names[] = {"OK", "Cancel", "&Apply", "Help"};
        const int ids[] = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
        for (int i = 0; i < 4; ++i)
            if (const Hwnd b = sheet_pc.item(ids[i])) {
                EXPECT_EQ(w.get_window_text(b), names[i]);
            }
    }
}

TEST_F(SheetFixture, ApplyWaitsForAChangeAndHelpForAPageWithHelp) {
    pc.flags = PSH_HASHELP;
    pc.start();
    const Hwnd apply = pc.item(ID_APPLY_NOW);
    const Hwnd help = pc.item(IDHELP);
    EXPECT_FALSE(win().is_window_enabled(apply));
    EXPECT_FALSE(win().is_window_enabled(help));  // General has no help
    pc.send(pc.sheet(), PSM_CHANGED, static_cast<Wparam>(pc.page(0)));
    EXPECT_TRUE(win().is_window_enabled(apply));
    pc.send(pc.sheet(), PSM_UNCHANGED, static_cast<Wparam>(pc.page(0)));
    EXPECT_FALSE(win().is_window_enabled(apply));

    pc.click_tab(1);
    EXPECT_TRUE(win().is_window_enabled(help));
    pc.take_log();
    pc.click_item(IDHELP);
    EXPECT_EQ(pc.take_log(), (Log{"HELP 1"}));

    // Apply tells every made page without closing, and goes grey again.
    pc.send(pc.sheet(), PSM_CHANGED, static_cast<Wparam>(pc.page(1)));
    pc.click_item(ID_APPLY_NOW);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 1", "APPLY 0", "APPLY 1", "SETACTIVE 1"}));
    EXPECT_FALSE(win().is_window_enabled(apply));
    EXPECT_FALSE(pc.returned);

    // PSM_PRESSBUTTON presses like a person; the tab control is the sheet's.
    EXPECT_EQ(static_cast<Hwnd>(pc.send(pc.sheet(), PSM_GETTABCONTROL)), pc.item(IDC_SHEET_TABS));
    pc.send(pc.sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL);
    pc.machine().run_for(10);
    EXPECT_TRUE(pc.returned);
    EXPECT_EQ(pc.result, 0);
}

TEST_F(SheetFixture, F1OnAPageControlSendsTheHelpInfoToThePage) {
    pc.start_page = 1;
    pc.start();
    const Hwnd volume = pc.machine().dialogs().get_dlg_item(pc.page(1), IDC_VOLUME);
    ASSERT_NE(volume, 0u);
    const Rect r = pc.in_sheet(volume);
    pc.click(Point{r.left + 3, r.top + 3});
    ASSERT_EQ(win().get_focus(), volume);
    pc.key(VK_F1);
    EXPECT_EQ(pc.help_page, 1);
    EXPECT_EQ(pc.help.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(pc.help.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(pc.help.iCtrlId, IDC_VOLUME);
    EXPECT_EQ(pc.help.hItemHandle, volume);
    EXPECT_EQ(pc.help.dwContextId, static_cast<uint32_t>(HELP_VOLUME));
    EXPECT_EQ(pc.help.MousePos.x, win().get_cursor_pos().x);
    EXPECT_EQ(pc.help.MousePos.y, win().get_cursor_pos().y);
}

TEST_F(SheetFixture, AModelessSheetReturnsItsWindowAndLeavesTheOwnerEnabled) {
    pc.flags = PSH_MODELESS;
    pc.start();
    ASSERT_NE(pc.sheet(), 0u);
    EXPECT_EQ(static_cast<Hwnd>(pc.result), pc.sheet());
    EXPECT_TRUE(win().is_window_enabled(pc.owner));
    pc.take_log();
    pc.ctrl_tab();  // through PSM_ISDIALOGMESSAGE in the program's loop
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 0", "INIT 1", "SETACTIVE 1"}));
    const Hwnd sheet = pc.sheet();
    pc.key(VK_RETURN);
    EXPECT_EQ(pc.take_log(), (Log{"KILLACTIVE 1", "APPLY 0", "APPLY 1"}));
    EXPECT_EQ(pc.send(sheet, PSM_GETCURRENTPAGEHWND), 0);  // closed: its program destroys it
}

// A sheet of two pages over the desktop, for a person to look at (property_sheet.png in the test's build
// folder), with spot checks of its frame.
TEST_F(SheetFixture, Snapshot) {
    pc.pages = 2;
    pc.flags = PSH_HASHELP;
    pc.start();
    // General's name edit reaches further right than Sound's volume edit: once Sound is shown, the part
    // only General covered must be the page's face again.
    const Hwnd name = pc.machine().dialogs().get_dlg_item(pc.page(0), IDC_NAME);
    const Rect name_rect = pc.in_sheet(name);
    Point only_general{name_rect.right - 4, name_rect.top + 4};
    pc.click_tab(1);
    pc.machine().run_for(50);
    const std::vector<uint8_t> png = pc.pc().desktop().snapshot_png();
    const std::string path = std::string(ORVIX_TEST_OUTPUT_DIR) + "/property_sheet.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_GT(png.size(), 1000u);

    const Canvas& screen = pc.pc().desktop().compose();
    const auto sys_pixel = [](int index) {
        const COLORREF c = get_sys_color(index);
        return make_pixel(get_r_value(c), get_g_value(c), get_b_value(c));
    };
    const auto at = [&](Point p) {
        win().client_to_screen(pc.sheet(), &p);
        return screen.pixel(p.x, p.y);
    };
    EXPECT_EQ(at(only_general), sys_pixel(COLOR_BTNFACE));
    const Hwnd volume = pc.machine().dialogs().get_dlg_item(pc.page(1), IDC_VOLUME);
    const Rect volume_rect = pc.in_sheet(volume);
    EXPECT_EQ(at(Point{volume_rect.right - 4, volume_rect.top + 4}), sys_pixel(COLOR_WINDOW));
    // The tab control's raised frame: white just inside its left edge below the tabs, dark along its bottom.
    const Rect tabs = pc.in_sheet(pc.item(IDC_SHEET_TABS));
    EXPECT_EQ(at(Point{tabs.left + 1, tabs.top + 40}), sys_pixel(COLOR_BTNHIGHLIGHT));
    EXPECT_NE(at(Point{tabs.left + 40, tabs.bottom - 1}), sys_pixel(COLOR_BTNFACE));
}

}  // namespace
}  // namespace orvix
