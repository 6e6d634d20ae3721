// Buttons: their messages and notifications, and a person's clicks and keys.
#include <gtest/gtest.h>

#include "tests/platform/controls/control_host.h"

namespace orvix::test {
namespace {

// The control ids, counted up from 1. The tests name a control by its id when sending, clicking or
// reading what the parent was told.
enum { kOk = 1, kCancel, kLoop, kShuffle, kRed, kGreen, kBlue, kOther, kDrawn, kManual, kGroup };

// Creates the controls in an order that matters: a radio group runs from a control with WS_GROUP
// up to the next one that has it. Red, Green and Blue form one group and Other begins the next, so
// a control put between them, or a dropped WS_GROUP, changes which buttons clear each other.
void build(Hwnd h) {
    make_control(h, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, kOk, 10, 10, 80, 24);
    make_control(h, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, kCancel, 100, 10, 80, 24);
    make_control(h, "Button", "Loop", BS_AUTOCHECKBOX, kLoop, 10, 44, 100, 18);
    make_control(h, "Button", "Shuffle", BS_AUTO3STATE, kShuffle, 120, 44, 100, 18);
    make_control(h, "Button", "Red", BS_AUTORADIOBUTTON | WS_GROUP, kRed, 10, 70, 80, 18);
    make_control(h, "Button", "Green", BS_AUTORADIOBUTTON, kGreen, 10, 90, 80, 18);
    make_control(h, "Button", "Blue", BS_AUTORADIOBUTTON, kBlue, 10, 110, 80, 18);
    make_control(h, "Button", "Other", BS_AUTORADIOBUTTON | WS_GROUP, kOther, 10, 130, 80, 18);
    make_control(h, "Button", "", BS_OWNERDRAW, kDrawn, 200, 70, 60, 24);
    make_control(h, "Button", "Manual", BS_CHECKBOX, kManual, 120, 90, 80, 18);
    make_control(h, "Button", "Group", BS_GROUPBOX | WS_GROUP, kGroup, 300, 10, 150, 100);
}

// Drives the buttons by message alone. The steps share one host and build on each other: Loop ends
// up clear because an earlier step checked it and the click toggled it back, and the image handed
// back is the one set two steps before.
TEST(Button, MessagesAndNotifications) {
    ControlHost host(build);
    const std::vector<uint32_t> clicked{BN_CLICKED}, none{};
    // Each row gives a label, the control, the message with its two parameters, the wanted result
    // and the wanted notifications. Other is checked before Green and Blue are clicked, so that a
    // click reaching past its own group would show up as a cleared Other. Shuffle needs three
    // clicks to come round: checked, indeterminate, clear.
    run_steps(
        host,
        {
            {"a new check box is clear", kLoop, BM_GETCHECK, 0, 0, BST_UNCHECKED, none},
            {"a program's check tells nothing", kLoop, BM_SETCHECK, BST_CHECKED, 0, 0, none},
            {"the check is kept", kLoop, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"a click of an automatic box toggles it", kLoop, BM_CLICK, 0, 0, 0, clicked},
            {"toggled off", kLoop, BM_GETCHECK, 0, 0, BST_UNCHECKED, none},
            {"a two-state box takes indeterminate as checked", kManual, BM_SETCHECK, BST_INDETERMINATE, 0, 0,
             none},
            {"checked", kManual, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"a plain check box is clicked but not changed", kManual, BM_CLICK, 0, 0, 0, clicked},
            {"still checked", kManual, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"three states: first click checks", kShuffle, BM_CLICK, 0, 0, 0, clicked},
            {"checked", kShuffle, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"second click: indeterminate", kShuffle, BM_CLICK, 0, 0, 0, clicked},
            {"indeterminate", kShuffle, BM_GETCHECK, 0, 0, BST_INDETERMINATE, none},
            {"third click clears", kShuffle, BM_CLICK, 0, 0, 0, clicked},
            {"clear", kShuffle, BM_GETCHECK, 0, 0, BST_UNCHECKED, none},
            {"the other group's radio is set", kOther, BM_SETCHECK, BST_CHECKED, 0, 0, none},
            {"a radio click", kGreen, BM_CLICK, 0, 0, 0, clicked},
            {"checks it", kGreen, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"another radio of the group", kBlue, BM_CLICK, 0, 0, 0, clicked},
            {"clears the first", kGreen, BM_GETCHECK, 0, 0, BST_UNCHECKED, none},
            {"and checks itself", kBlue, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"but not a radio of the next group", kOther, BM_GETCHECK, 0, 0, BST_CHECKED, none},
            {"a push button has no check", kCancel, BM_SETCHECK, BST_CHECKED, 0, 0, none},
            {"none", kCancel, BM_GETCHECK, 0, 0, BST_UNCHECKED, none},
            {"pushed in by a program", kCancel, BM_SETSTATE, 1, 0, 0, none},
            {"shows as pushed", kCancel, BM_GETSTATE, 0, 0, BST_PUSHED, none},
            {"let out", kCancel, BM_SETSTATE, 0, 0, 0, none},
            {"not pushed", kCancel, BM_GETSTATE, 0, 0, 0, none},
            {"the default button", kOk, WM_GETDLGCODE, 0, 0, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, none},
            {"a plain push button", kCancel, WM_GETDLGCODE, 0, 0, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, none},
            {"a radio button", kRed, WM_GETDLGCODE, 0, 0, DLGC_BUTTON | DLGC_RADIOBUTTON, none},
            {"a check box", kLoop, WM_GETDLGCODE, 0, 0, DLGC_BUTTON, none},
            {"a group box is like a static", kGroup, WM_GETDLGCODE, 0, 0, DLGC_STATIC, none},
            {"made the default", kCancel, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1, 0, none},
            {"answers as the default", kCancel, WM_GETDLGCODE, 0, 0, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, none},
            {"an image set", kDrawn, BM_SETIMAGE, IMAGE_BITMAP, 1234, 0, none},
            {"is given back", kDrawn, BM_GETIMAGE, IMAGE_BITMAP, 0, 1234, none},
            {"only for its kind", kDrawn, BM_GETIMAGE, IMAGE_ICON, 0, 0, none},
            {"a new image gives the old", kDrawn, BM_SETIMAGE, IMAGE_BITMAP, 0, 1234, none},
        });
}

// Uses the mouse and the keyboard instead of messages, so presses, releases and focus take part.
// The state carries over from one block to the next, while the record of notifications is cleared
// where a block must count its own.
TEST(Button, APersonClicksPressesSpaceAndPicksARadio) {
    ControlHost host(build);
    host.click(kCancel, 40, 12);
    EXPECT_EQ(host.codes(kCancel), std::vector<uint32_t>{BN_CLICKED});
    // Compared as a whole value: BST_PUSHED left over from the click would make it fail, as would
    // a missing focus.
    EXPECT_EQ(host.send(kCancel, BM_GETSTATE), BST_FOCUS) << "let out again, with the focus";

    // Pressed on the button and let go elsewhere: no click.
    host.told.clear();
    // Cancel is 24 high, so a point 80 below its top lies well outside it, while the press at 12
    // is in its middle.
    const Point from = host.at(kCancel, 40, 12), to = host.at(kCancel, 40, 80);
    host.machine().drag_window("Controls", from.x, from.y, to.x, to.y);
    host.machine().run_for(50);
    EXPECT_TRUE(host.codes(kCancel).empty());
    // Masked because the focus bit may rightly be set here; just the pushed bit is in question.
    EXPECT_EQ(host.send(kCancel, BM_GETSTATE) & BST_PUSHED, 0);

    // The space bar clicks the focused check box.
    host.focus(kLoop);
    // Cleared after the focus moves, so that the list holds what the space bar caused and nothing
    // from the focus change.
    host.told.clear();
    host.key(VK_SPACE);
    EXPECT_EQ(host.codes(kLoop), std::vector<uint32_t>{BN_CLICKED});
    EXPECT_EQ(host.send(kLoop, BM_GETCHECK), BST_CHECKED);

    // A click on a radio button checks it and clears the rest of its group.
    host.send(kBlue, BM_SETCHECK, BST_CHECKED);
    host.click(kRed, 5, 9);
    EXPECT_EQ(host.send(kRed, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(host.send(kBlue, BM_GETCHECK), BST_UNCHECKED);

    // A double click: a radio button tells it as such, a push button as two clicks.
    const std::pair<int, std::vector<uint32_t>> doubles[] = {
        {kGreen, {BN_CLICKED, BN_DOUBLECLICKED}},
        {kCancel, {BN_CLICKED, BN_CLICKED}},
    };
    // The point 5, 9 lies inside both kinds, which are 18 and 24 high. Clearing in each round
    // keeps the clicks of earlier blocks on the same button out of the comparison.
    for (const auto& [id, codes] : doubles) {
        host.told.clear();
        host.click(id, 5, 9, true);
        EXPECT_EQ(host.codes(id), codes) << id;
    }
}

// Checks the state flags the parent receives with WM_DRAWITEM, which is its sole hint of how the
// button should look. Each change must cause a drawing without the test asking for one.
TEST(Button, AnOwnerDrawnButtonAsksItsParentToDrawItInEachState) {
    ControlHost host(build);
    ASSERT_FALSE(host.codes(kDrawn, WM_DRAWITEM).empty()) << "drawn when first shown";
    // Neither focused, pushed nor disabled, so no flag is set.
    EXPECT_EQ(host.codes(kDrawn, WM_DRAWITEM).back(), 0u);
    // The changes add up, so the order counts: focus, then pushed while focused, then disabled.
    // The last expects ODS_DISABLED by itself, which shows that the two earlier flags have both
    // gone.
    const std::pair<std::function<void()>, uint32_t> cases[] = {
        {[&] { host.focus(kDrawn); }, ODS_FOCUS},
        {[&] { host.send(kDrawn, BM_SETSTATE, 1); }, ODS_FOCUS | ODS_SELECTED},
        // Disabled, it loses the focus and is let out.
        {[&] { host.outside([&] { sys().windows().enable_window(host.control(kDrawn), false); }); },
         ODS_DISABLED},
    };
    for (const auto& [change, state] : cases) {
        // Without this, a drawing from the previous state could satisfy the check for a new one.
        host.told.clear();
        change();
        ASSERT_FALSE(host.codes(kDrawn, WM_DRAWITEM).empty()) << state;
        // One change may lead to several drawings on the way; the last one shows where the button
        // settled.
        EXPECT_EQ(host.codes(kDrawn, WM_DRAWITEM).back(), state);
    }
}

}  // namespace
}  // namespace orvix::test
