// Modal and modeless dialogs: the owner, the loop, the result, the geometry, the items and the records.
#include "dialog_fixture.h"

namespace orvix::test {
namespace {

// The state is checked in two halves, split by the WM_END send: while the dialog is open the owner
// is disabled and Pick is in front; after it the window is gone and both are undone.
TEST_F(DialogTest, AModalDialogDisablesItsOwnerAnswersSendsWhileOpenAndReturnsEndDialogsResult) {
    start_app();
    ASSERT_NE(pick, 0u);
    Windows& win = machine.windows();
    EXPECT_FALSE(win.is_window_enabled(main));
    EXPECT_EQ(win.get_foreground_window(), pick);
    EXPECT_EQ(win.get_owner(pick), main);
    // Sends reach both the dialog and its disabled owner while the dialog's loop runs.
    EXPECT_EQ(send(pick, WM_ASK), 42) << "a handled message answers with DWLP_MSGRESULT";
    EXPECT_EQ(send(main, WM_GETTEXTLENGTH), 4);
    // A click on the disabled owner does nothing.
    machine.click_window("Main", 10, 10, false);
    // The machine has to run for the click to be delivered, or the two checks after it would pass
    // without testing anything.
    machine.run_for(10);
    EXPECT_TRUE(win.is_window(pick));
    EXPECT_FALSE(returned);

    // The 77 sent as the wparam is what the modal call must hand back. The machine then runs on,
    // so the program gets the time to leave the dialog's loop before the result is read.
    send(pick, WM_END, 77);
    machine.run_for(10);
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, 77);
    EXPECT_FALSE(win.is_window(pick));
    EXPECT_TRUE(win.is_window_enabled(main));
    EXPECT_EQ(win.get_foreground_window(), main);
    EXPECT_EQ(records("dialog"), (std::vector<std::string>{"APP open \"Pick\"", "APP close \"Pick\""}));
}

// The expected pixels follow from base units of 6 by 13: a horizontal unit is 6/4 of a pixel and a
// vertical one 13/8, halves rounded up for these positive values. So 100 units of height are 1300
// / 8 = 162.5, hence 163.
TEST_F(DialogTest, TemplateUnitsBecomePixelsRelativeToTheOwnersClientArea) {
    start_app();
    Windows& win = machine.windows();
    // 200 x 100 units: 300 x 162.5 pixels, rounded as the platform rounds.
    const Rect client = win.get_client_rect(pick);
    EXPECT_EQ(client.width(), 300);
    EXPECT_EQ(client.height(), 163);
    // Both client origins are taken to the screen and subtracted, so the checks hold wherever the
    // owner itself was placed.
    Point dialog_origin, owner_origin;
    win.client_to_screen(pick, &dialog_origin);
    win.client_to_screen(main, &owner_origin);
    EXPECT_EQ(dialog_origin.x - owner_origin.x, 15);  // 10 units
    EXPECT_EQ(dialog_origin.y - owner_origin.y, 33);  // 20 units: 32.5
    // The frame is outside the client area.
    const Rect frame = win.get_window_rect(pick);
    EXPECT_LT(frame.top, dialog_origin.y);
    // Controls in the dialog's client coordinates: the edit at (40, 7) 100 x 12 units.
    Point edit{0, 0};
    // The edit's own client origin is mapped into Pick's client area: 40 * 6 / 4 = 60 across, and
    // 7 * 13 / 8 = 11.375 down, rounded to 11.
    win.map_window_points(win.find_window_ex(pick, 0, "Edit", std::nullopt), pick, &edit, 1);
    EXPECT_EQ(edit.x, 60);
    EXPECT_EQ(edit.y, 11);  // 7 units: 11.375
    // The client area has the full converted size, so the edit used here loses no pixels to a
    // border; one with a border would come out smaller than 150 by 20.
    const Rect edit_rect = win.get_client_rect(win.find_window_ex(pick, 0, "Edit", std::nullopt));
    EXPECT_EQ(edit_rect.width(), 150);
    EXPECT_EQ(edit_rect.height(), 20);  // 12 units: 19.5
}

// The margins on opposite sides may differ by one pixel, because an odd remainder cannot be
// halved: 501 spare pixels, for example, split into 250 and 251.
TEST_F(DialogTest, ACenteredDialogSitsInTheMiddleOfTheWorkArea) {
    DialogTemplate t = pick_template();
    t.style |= DS_CENTER;
    start_app(t);
    Windows& win = machine.windows();
    const Rect area = win.get_work_area();
    const Rect r = win.get_window_rect(pick);
    EXPECT_LE(std::abs((r.left - area.left) - (area.right - r.right)), 1);
    EXPECT_LE(std::abs((r.top - area.top) - (area.bottom - r.bottom)), 1);
}

// Reading goes from text to number and writing from number to text, both through the same edit.
// The calls use sys(), so they are made from a task on the machine rather than from the test body.
TEST_F(DialogTest, ItemNumbersAreReadAndWrittenThroughTheControlsText) {
    start_app();
    struct Case {
        std::string text;
        bool is_signed;
        bool translated;
        uint32_t value;
    };
    // A failed read gives 0 together with a false flag, so a caller has to look at the flag to
    // tell it from a real zero. The same "-17" is a number when read as signed and a failure when
    // read as unsigned.
    const Case cases[] = {
        {"-17", true, true, static_cast<uint32_t>(-17)},
        {"-17", false, false, 0},
        {" 42 ", false, true, 42},
        {"4x", true, false, 0},
        {"", true, false, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start with values no case expects, 99 and the opposite flag, so a call that
        // left either one untouched would fail the checks.
        uint32_t value = 99;
        bool translated = !c.translated;
        ASSERT_TRUE(machine.run_task(
            "int",
            [&] {
                Dialogs& d = sys().dialogs();
                d.set_dlg_item_text(pick, kEditId, c.text);
                value = d.get_dlg_item_int(pick, kEditId, &translated, c.is_signed);
            },
            100));
        EXPECT_EQ(translated, c.translated) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    std::string text;
    ASSERT_TRUE(machine.run_task(
        "set int",
        [&] {
            Dialogs& d = sys().dialogs();
            // The cast turns -5 into 4294967291; the final true has it written as a signed number
            // again. With false the edit would show the large one.
            d.set_dlg_item_int(pick, kEditId, static_cast<uint32_t>(-5), true);
            text = d.get_dlg_item_text(pick, kEditId);
        },
        100));
    EXPECT_EQ(text, "-5");
    // The text is read once more from the window itself, to show that the number went into the
    // control.
    EXPECT_EQ(
        machine.windows().get_window_text(machine.windows().find_window_ex(pick, 0, "Edit", std::nullopt)),
        "-5");
}

// Two modeless dialogs are made under Main: a visible child page and a hidden popup. The popup is
// recorded when it is shown, not when it is created, and the page is not recorded at its creation,
// on show or at its end.
TEST_F(DialogTest, OnlyTopLevelModelessDialogsAreRecordedAsTheyShowAndGo) {
    DialogTemplate page;
    page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    page.cx = 100, page.cy = 50;
    page.caption = "Page";
    DialogTemplate tool;
    tool.style = WS_POPUP | WS_CAPTION;  // hidden at first
    tool.cx = 80, tool.cy = 40;
    tool.caption = "Tools";
    Hwnd page_dlg = 0, tool_dlg = 0;
    // The test body sends these to Main so that the showing and destroying are done by the
    // program's own window procedure.
    constexpr uint32_t WM_SHOW_TOOLS = WM_USER + 1, WM_CLOSE_ALL = WM_USER + 2;
    // The program captures the test's local variables by reference: it writes the two dialog
    // handles there and its window procedure reads them back later, so they are declared before
    // it.
    add_program(machine, "APP.EXE", [&](const StartInfo&) {
        register_stand_ins();
        main = make_window("MainClass", "Main", proc_with([&](Hwnd, uint32_t m, Wparam, Lparam) -> Lresult {
                               Windows& w = sys().windows();
                               if (m == WM_SHOW_TOOLS) w.show_window(tool_dlg, SW_SHOWNORMAL);
                               if (m == WM_CLOSE_ALL) {
                                   w.destroy_window(page_dlg);
                                   w.destroy_window(tool_dlg);
                               }
                               return -2;
                           }));
        sys().windows().show_window(main, SW_SHOWNORMAL);
        // Both dialogs get an empty dialog procedure, so what is checked below is the dialog
        // manager's own doing.
        page_dlg = sys().dialogs().create_dialog_indirect_param(page, main, {}, 0);
        tool_dlg = sys().dialogs().create_dialog_indirect_param(tool, main, {}, 0);
        return message_loop();
    });
    machine.shell_execute("APP.EXE");
    machine.run_for(10);
    Windows& win = machine.windows();
    ASSERT_NE(page_dlg, 0u);
    ASSERT_NE(tool_dlg, 0u);
    EXPECT_EQ(win.get_parent(page_dlg), main);
    // The template asks for no extended style here; DS_CONTROL pages get WS_EX_CONTROLPARENT when
    // they are created, which lets Tab enter them.
    EXPECT_TRUE(win.get_window_long(page_dlg, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_TRUE(win.is_window_visible(page_dlg));
    EXPECT_TRUE(records("dialog").empty()) << "neither a page nor a hidden dialog is a dialog a person sees";
    send(main, WM_SHOW_TOOLS);
    machine.run_for(10);
    EXPECT_EQ(records("dialog"), (std::vector<std::string>{"APP open \"Tools\""}));
    send(main, WM_CLOSE_ALL);
    machine.run_for(10);
    // Both dialogs were destroyed, yet the only new record is the close of Tools: a dialog whose
    // opening was not recorded leaves no close either.
    EXPECT_EQ(records("dialog"), (std::vector<std::string>{"APP open \"Tools\"", "APP close \"Tools\""}));
    EXPECT_FALSE(dialogs.is_dialog(tool_dlg));
}

// Focus is put on OK, taken away by activating Main, and must return to OK when Pick is activated
// again. The program runs its own message loop, as there is no modal loop to do it.
TEST_F(DialogTest, AModelessDialogKeepsItsFocusedControlWhileAnotherWindowIsActive) {
    add_program(machine, "APP.EXE", [this](const StartInfo&) {
        register_stand_ins();
        main = make_window("MainClass", "Main", proc_with([](Hwnd, uint32_t, Wparam, Lparam) { return -2; }));
        sys().windows().move_window(main, 0, 0, 300, 200, false);
        sys().windows().show_window(main, SW_SHOWNORMAL);
        DialogTemplate t = pick_template();
        // 250 units are 375 pixels, past the 300 that Main is wide, so the click at (20, 20) in
        // Main is not covered by Pick.
        t.x = 250;  // beside Main
        sys().dialogs().create_dialog_indirect_param(
            t, main, [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return pick_proc(h, m, wp, lp); }, 0);
        Windows& win = sys().windows();
        Msg msg;
        // The dialog manager sees each message first. One it has handled must not be translated
        // and dispatched as well, or a Tab would move the focus and also arrive at the control.
        while (win.get_message(&msg))
            if (!sys().dialogs().is_dialog_message(pick, &msg)) {
                win.translate_message(msg);
                win.dispatch_message(msg);
            }
        return 0;
    });
    machine.shell_execute("APP.EXE");
    machine.run_for(10);
    ASSERT_NE(pick, 0u);
    Windows& win = machine.windows();
    EXPECT_TRUE(win.is_window_enabled(main)) << "a modeless dialog leaves its owner alone";
    // The first Tab goes from the edit to the radio group, the second to OK, which is not where
    // the focus starts; a dialog that merely focused its first control again would be noticed.
    key(VK_TAB);
    key(VK_TAB);
    ASSERT_EQ(focus_id(), IDOK);
    machine.click_window("Main", 20, 20, false);
    machine.run_for(10);
    ASSERT_EQ(win.get_foreground_window(), main);
    EXPECT_NE(focus_id(), IDOK);
    // The point hits no control, so the focus on OK afterwards comes from the activation and not
    // from the click.
    machine.click_window("Pick", 295, 3, false);  // on the dialog's face
    machine.run_for(10);
    EXPECT_EQ(win.get_foreground_window(), pick);
    EXPECT_EQ(focus_id(), IDOK);
}

// The class procedure stands in front of the dialog manager: it answers WM_OWN with 5 and passes
// the rest to def_dlg_proc, through which WM_ASK still reaches the dialog procedure and gives 42.
TEST_F(DialogTest, ADialogOfAProgramsOwnClassPassesWhatItLeavesToTheDialogManager) {
    constexpr uint32_t WM_OWN = WM_USER + 3;
    // The class has to be registered before the dialog is created, since the template refers to it
    // by name.
    before_dialog = [] {
        WindowClass own;
        own.name = "OwnDialog";
        // A dialog class must reserve these extra window bytes; the dialog manager keeps its
        // per-dialog values in them, DWLP_MSGRESULT among others.
        own.wnd_extra = DLGWINDOWEXTRA;
        own.proc = [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
            return m == WM_OWN ? 5 : sys().dialogs().def_dlg_proc(h, m, wp, lp);
        };
        sys().windows().register_class(own);
    };
    DialogTemplate t = pick_template();
    t.window_class = std::string("OwnDialog");
    start_app(t);
    ASSERT_NE(pick, 0u) << "the dialog procedure got WM_INITDIALOG";
    EXPECT_EQ(machine.windows().get_class_name(pick), "OwnDialog");
    EXPECT_EQ(send(pick, WM_OWN), 5);
    EXPECT_EQ(send(pick, WM_ASK), 42);
    key(VK_ESCAPE);
    EXPECT_EQ(result, IDCANCEL);
}

// The page's controls 501 and 502 follow Pick's own in the tab order because the page is created
// after them.
TEST_F(DialogTest, APageInsideADialogLendsItsControlsToTheTabOrderAndIsNoDialogOfItsOwn) {
    on_init = [](Hwnd dlg) {
        DialogTemplate page;
        page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
        page.x = 60, page.y = 20, page.cx = 120, page.cy = 50;
        page.caption = "Page";
        page.controls = {control(kEditAtom, "", 501, WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 12),
                         control(kButtonAtom, "&Page", 502, WS_VISIBLE | WS_TABSTOP, 5, 20, 60, 14)};
        sys().dialogs().create_dialog_indirect_param(page, dlg, {}, 0);
    };
    start_app();
    ASSERT_EQ(focus_id(), kEditId);
    std::vector<int> order;
    // There are six tab stops in all, four of Pick's and two of the page's, so the sixth Tab is
    // back at the edit where the walk began.
    for (int i = 0; i < 6; ++i) {
        key(VK_TAB);
        order.push_back(focus_id());
    }
    EXPECT_EQ(order, (std::vector<int>{kRedId, IDOK, IDCANCEL, 501, 502, kEditId}));
    // Alt is needed because the focus is in an edit, which would take a plain P as text.
    key_with(VK_MENU, 'P');
    EXPECT_EQ(focus_id(), 502) << "mnemonics reach into the page";
    EXPECT_EQ(records("dialog"), (std::vector<std::string>{"APP open \"Pick\""}));
}

}  // namespace
}  // namespace orvix::test
