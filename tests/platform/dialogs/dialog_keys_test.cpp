// The keyboard interface of a modal dialog, driven by a person's keys.
#include "dialog_fixture.h"

namespace orvix::test {
namespace {

TEST_F(DialogTest, TabWalksTheTabStopsSkippingHiddenAndDisabledOnesAndShiftTabWalksBack) {
    start_app();
    ASSERT_NE(pick, 0u);
    EXPECT_EQ(focus_id(), kEditId) << "WM_INITDIALOG answered TRUE: the first tab stop has the focus";
    std::vector<int> forward;
    for (int i = 0; i < 4; ++i) {
        key(VK_TAB);
        forward.push_back(focus_id());
    }
    EXPECT_EQ(forward, (std::vector<int>{kRedId, IDOK, IDCANCEL, kEditId}));
    key_with(VK_SHIFT, VK_TAB);
    EXPECT_EQ(focus_id(), IDCANCEL);
    key_with(VK_SHIFT, VK_TAB);
    EXPECT_EQ(focus_id(), IDOK);
    EXPECT_GE(seen.sets_selected, 1) << "text tabbed into is selected";
    EXPECT_FALSE(returned);
}

TEST_F(DialogTest, F1SendsHelpAboutTheFocusedControlUpFromAPageThatLeavesIt) {
    // A page inside Pick (DS_CONTROL) with one edit; its procedure handles nothing, so help goes on to Pick.
    Hwnd page = 0;
    on_init = [&page](Hwnd dlg) {
        DialogTemplate t;
        t.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
        t.x = 100, t.y = 20, t.cx = 80, t.cy = 30;
        t.controls = {control(kEditAtom, "", 501, WS_VISIBLE | WS_TABSTOP, 4, 4, 60, 12)};
        page = sys().dialogs().create_dialog_indirect_param(
            t, dlg, [](Hwnd, uint32_t, Wparam, Lparam) { return FALSE; }, 0);
    };
    start_app();
    ASSERT_NE(page, 0u);
    key(VK_F1);
    ASSERT_EQ(seen.helps.size(), 1u);
    const Hwnd edit = dialogs.get_dlg_item(pick, kEditId);
    EXPECT_EQ(seen.helps[0].cbSize, sizeof(HELPINFO));
    EXPECT_EQ(seen.helps[0].iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(seen.helps[0].iCtrlId, kEditId);
    EXPECT_EQ(seen.helps[0].hItemHandle, edit);
    EXPECT_EQ(seen.helps[0].dwContextId, 0u);

    const Hwnd inner = dialogs.get_dlg_item(page, 501);
    send(pick, WM_NEXTDLGCTL, static_cast<Wparam>(inner), 1);
    ASSERT_EQ(machine.windows().get_focus(), inner);
    key(VK_F1);
    ASSERT_EQ(seen.helps.size(), 2u);
    EXPECT_EQ(seen.helps[1].iCtrlId, 501);
    EXPECT_EQ(seen.helps[1].hItemHandle, inner);
    EXPECT_FALSE(returned);
}

TEST_F(DialogTest, ArrowsMoveWithinTheRadioGroupCheckingAutomaticButtonsAndSkippingDisabledOnes) {
    start_app();
    key(VK_TAB);
    ASSERT_EQ(focus_id(), kRedId);
    struct Step {
        uint8_t vk;
        int focus;
    };
    const Step steps[] = {
        {VK_DOWN, kGreenId}, {VK_RIGHT, kBlueId}, {VK_DOWN, kRedId}, {VK_UP, kBlueId}, {VK_LEFT, kGreenId}};
    for (const Step& s : steps) {
        key(s.vk);
        EXPECT_EQ(focus_id(), s.focus) << "key " << int(s.vk);
        EXPECT_TRUE(checked(s.focus)) << "moving onto an automatic radio button chooses it";
    }
    EXPECT_FALSE(checked(kGrayId));
    key(VK_RETURN);
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, kGreenId) << "Enter is the default button's command; the dialog ended with the choice";
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonOrTheDefaultOneChangedByDmSetDefId) {
    start_app();
    ASSERT_EQ(send(pick, DM_GETDEFID) & 0xFFFF, IDOK);
    // Cancel becomes the default: the old default button is told to look ordinary, the new one heavy.
    send(pick, DM_SETDEFID, IDCANCEL);
    EXPECT_EQ(seen.restyled,
              (std::vector<std::pair<int, Wparam>>{{IDOK, BS_PUSHBUTTON}, {IDCANCEL, BS_DEFPUSHBUTTON}}));
    EXPECT_EQ(send(pick, DM_GETDEFID), static_cast<Lresult>((DC_HASDEFID << 16) | IDCANCEL));
    refuse_cancel = true;
    key(VK_RETURN);  // focus in the edit: the default button
    key(VK_TAB);
    key(VK_TAB);  // OK has the focus: Enter presses it
    ASSERT_EQ(focus_id(), IDOK);
    key(VK_RETURN);
    EXPECT_EQ(seen.commands, (std::vector<int>{IDCANCEL, IDOK}));
    EXPECT_EQ(result, 0) << "no colour was checked";
}

TEST_F(DialogTest, EscapeCanBeRefusedByTheDialogProcedure) {
    start_app();
    refuse_cancel = true;
    key(VK_ESCAPE);
    send(pick, WM_CLOSE);  // the close box is cancelling too
    EXPECT_EQ(seen.commands, (std::vector<int>{IDCANCEL, IDCANCEL}));
    EXPECT_FALSE(returned);
    EXPECT_TRUE(machine.windows().is_window(pick));
    refuse_cancel = false;
    key(VK_ESCAPE);
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(machine.windows().is_window(pick));
}

TEST_F(DialogTest, MnemonicsTakeAltLettersAlwaysAndPlainLettersWhenTheFocusDoesNotWantCharacters) {
    start_app();
    ASSERT_EQ(focus_id(), kEditId);
    key('G');  // the edit wants characters: a plain letter is typed
    EXPECT_EQ(seen.typed, "g");
    EXPECT_FALSE(checked(kGreenId));
    key_with(VK_MENU, 'G');  // Alt+G clicks &Green
    EXPECT_EQ(focus_id(), kGreenId);
    EXPECT_TRUE(checked(kGreenId));
    key('B');  // a radio button wants no characters: B alone clicks &Blue
    EXPECT_EQ(focus_id(), kBlueId);
    EXPECT_TRUE(checked(kBlueId));
    key('A');  // Gr&ay is disabled
    EXPECT_EQ(focus_id(), kBlueId);
    key('N');  // a label's mnemonic focuses the control after it
    EXPECT_EQ(focus_id(), kEditId);
    EXPECT_EQ(seen.typed, "g") << "letters taken as mnemonics do not reach the edit";
    EXPECT_EQ(seen.commands, (std::vector<int>{kGreenId, kBlueId}));
}

TEST_F(DialogTest, TheFocusedPushButtonLooksLikeTheDefaultAndTheDialogsDefaultComesBackAfter) {
    start_app();
    key(VK_TAB);
    key(VK_TAB);  // OK, the default already: nothing changes
    EXPECT_TRUE(seen.restyled.empty());
    key(VK_TAB);  // Cancel
    EXPECT_EQ(seen.restyled,
              (std::vector<std::pair<int, Wparam>>{{IDOK, BS_PUSHBUTTON}, {IDCANCEL, BS_DEFPUSHBUTTON}}));
    seen.restyled.clear();
    key(VK_TAB);  // the edit: OK is the default again
    EXPECT_EQ(seen.restyled,
              (std::vector<std::pair<int, Wparam>>{{IDOK, BS_DEFPUSHBUTTON}, {IDCANCEL, BS_PUSHBUTTON}}));
    EXPECT_EQ(send(pick, DM_GETDEFID), static_cast<Lresult>((DC_HASDEFID << 16) | IDOK));
}

}  // namespace
}  // namespace orvix::test
