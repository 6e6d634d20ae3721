// The drop-down list combo box: its messages and notifications, and a person dropping it down and choosing.
#include <gtest/gtest.h>

#include "tests/platform/controls/control_host.h"

namespace orvix::test {
namespace {

enum { kDrive = 1 };

// Makes a combo box with three items. Without CBS_SORT they keep the order of adding, so D, E and
// F stand at 0, 1 and 2, and the tests rely on those indexes.
void build(Hwnd h) {
    const Hwnd combo =
        make_control(h, "ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, kDrive, 10, 10, 120, 100);
    for (const char* t : {"Drive D:", "Drive E:", "Drive F:"})
        sys().windows().send_message(combo, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(t));
}

// The steps form one story, each starting from the list the last one left. Drive E: is chosen at
// 1; inserting Drive C: at 0 pushes it to 2; deleting 2 removes the chosen item itself, which
// leaves three items and no choice. Exact search ignores case, so "drive f:" is found, but wants
// the whole text, so "Drive" is not.
TEST(ComboBox, MessagesAndNotifications) {
    ControlHost host(build);
    const std::vector<uint32_t> none{};
    run_steps(host,
              {
                  {"items added", kDrive, CB_GETCOUNT, 0, 0, 3, none},
                  {"nothing chosen yet", kDrive, CB_GETCURSEL, 0, 0, CB_ERR, none},
                  {"a program's choice tells nothing", kDrive, CB_SETCURSEL, 1, 0, 1, none},
                  {"is read back", kDrive, CB_GETCURSEL, 0, 0, 1, none},
                  {"an item's text length", kDrive, CB_GETLBTEXTLEN, 2, 0, 8, none},
                  {"a missing item's", kDrive, CB_GETLBTEXTLEN, 3, 0, CB_ERR, none},
                  {"found exactly", kDrive, CB_FINDSTRINGEXACT, static_cast<Wparam>(-1), text_arg("drive f:"),
                   2, none},
                  {"not found", kDrive, CB_FINDSTRINGEXACT, static_cast<Wparam>(-1), text_arg("Drive"),
                   CB_ERR, none},
                  {"data kept", kDrive, CB_SETITEMDATA, 2, 42, CB_OKAY, none},
                  {"and given back", kDrive, CB_GETITEMDATA, 2, 0, 42, none},
                  {"inserted first", kDrive, CB_INSERTSTRING, 0, text_arg("Drive C:"), 0, none},
                  {"the choice moves along", kDrive, CB_GETCURSEL, 0, 0, 2, none},
                  {"closed", kDrive, CB_GETDROPPEDSTATE, 0, 0, 0, none},
                  {"dropped down by a program", kDrive, CB_SHOWDROPDOWN, 1, 0, 1, {CBN_DROPDOWN}},
                  {"is open", kDrive, CB_GETDROPPEDSTATE, 0, 0, 1, none},
                  {"closed again", kDrive, CB_SHOWDROPDOWN, 0, 0, 1, {CBN_CLOSEUP}},
                  {"the chosen one deleted", kDrive, CB_DELETESTRING, 2, 0, 3, none},
                  {"leaves no choice", kDrive, CB_GETCURSEL, 0, 0, CB_ERR, none},
                  {"the dialog code", kDrive, WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS | DLGC_WANTCHARS, none},
                  {"emptied", kDrive, CB_RESETCONTENT, 0, 0, CB_OKAY, none},
                  {"empty", kDrive, CB_GETCOUNT, 0, 0, 0, none},
              });
}

TEST(ComboBox, TheClosedBoxShowsTheChosenItemsText) {
    ControlHost host(build);
    host.send(kDrive, CB_SETCURSEL, 2);
    EXPECT_EQ(host.text(kDrive), "Drive F:");
    // CB_GETLBTEXT is told no buffer size, so the caller must bring enough room: 8 characters and
    // the closing zero fit in 16. The returned length leaves out the zero.
    char buffer[16] = {};
    EXPECT_EQ(host.send(kDrive, CB_GETLBTEXT, 0, reinterpret_cast<Lparam>(buffer)), 8);
    EXPECT_STREQ(buffer, "Drive D:");
    Rect box{};
    host.outside([&] { box = sys().windows().get_window_rect(host.control(kDrive)); });
    EXPECT_EQ(box.height(), 21) << "one line high, whatever height it was made with";
}

// Follows the list from opening to choosing by mouse, then tries the keys on the closed box. The
// keys start from the item the mouse chose, so the two halves cannot be swapped.
TEST(ComboBox, APersonDropsTheListDownAndChoosesAnItem) {
    ControlHost host(build);
    host.click(kDrive, 60, 10);
    EXPECT_EQ(host.send(kDrive, CB_GETDROPPEDSTATE), 1);
    // The focus comes first: the click that opens the list also gives the box the focus.
    EXPECT_EQ(host.codes(kDrive), (std::vector<uint32_t>{CBN_SETFOCUS, CBN_DROPDOWN}));

    // The list lies under the box; a person clicks its second item where a person would see it.
    Rect list{};
    host.send(kDrive, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<Lparam>(&list));
    Rect box{};
    host.outside([&] { box = sys().windows().get_window_rect(host.control(kDrive)); });
    EXPECT_EQ(list.top, box.bottom);
    EXPECT_EQ(list.left, box.left);
    host.told.clear();
    const Hwnd popup = host.machine().find_top_level("@ctltest");
    // The click below finds its window by the same name, so this makes sure that it will land on
    // the list and not on the host's own window.
    ASSERT_NE(popup, host.host) << "the list is a window of its own, in front";
    // Rows are 13 px high, so 13 + 5 = 18 falls within the second row, the item at index 1.
    host.machine().click_window("@ctltest", 20, 13 + 5, false);
    host.machine().run_for(50);
    EXPECT_EQ(host.send(kDrive, CB_GETCURSEL), 1);
    EXPECT_EQ(host.text(kDrive), "Drive E:");
    EXPECT_EQ(host.send(kDrive, CB_GETDROPPEDSTATE), 0);
    // The order is part of the check: the new choice is told before the list is reported closed.
    EXPECT_EQ(host.codes(kDrive), (std::vector<uint32_t>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

    // Closed, the arrow keys step through the items.
    const std::pair<uint8_t, int> keys[] = {{VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_HOME, 0}};
    for (const auto& [vk, selected] : keys) {
        host.told.clear();
        host.key(vk);
        EXPECT_EQ(host.send(kDrive, CB_GETCURSEL), selected);
    }
    // Home left the choice at 0, so End really moves it, to 2. The list was never open, so a
    // change is told but no closing.
    host.told.clear();
    host.key(VK_END);
    EXPECT_EQ(host.codes(kDrive), std::vector<uint32_t>{CBN_SELCHANGE});
    EXPECT_EQ(host.text(kDrive), "Drive F:");
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

enum { kCity = 1 };

// Like build, but with CBS_DROPDOWN, whose field can be typed in. The unnamed namespace is the
// same one as above within this file, so this function and its id need names of their own.
void build_dropdown(Hwnd h) {
    const Hwnd combo = make_control(h, "ComboBox", "", CBS_DROPDOWN | WS_TABSTOP, kCity, 10, 10, 140, 100);
    for (const char* t : {"Lyon", "Oslo", "Rome"})
        sys().windows().send_message(combo, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(t));
}

TEST(ComboBox, ADropDownBoxTakesTypingInItsFieldAndChoicesFromItsList) {
    ControlHost host(build_dropdown);
    // A program's choice fills the field without telling of an edit.
    host.send(kCity, CB_SETCURSEL, 1);
    EXPECT_EQ(host.text(kCity), "Oslo");
    // Nothing has been cleared yet, so this covers the time since the host was made as well as the
    // choice.
    EXPECT_TRUE(host.codes(kCity).empty());

    // A person types into the field: each character tells CBN_EDITUPDATE and CBN_EDITCHANGE.
    host.click(kCity, 20, 10);
    host.told.clear();
    // The click may have put the caret anywhere in the text; End moves it behind "Oslo" so that
    // the x is appended.
    host.key(VK_END);
    host.type("x");
    EXPECT_EQ(host.text(kCity), "Oslox");
    EXPECT_EQ(host.codes(kCity), (std::vector<uint32_t>{CBN_EDITUPDATE, CBN_EDITCHANGE}));

    // The button drops the list; a click on an item puts its text in the field.
    host.told.clear();
    // The box is 140 wide, so 8 px in from its right edge hits the button instead of the field.
    host.click(kCity, 140 - 8, 10);
    EXPECT_EQ(host.send(kCity, CB_GETDROPPEDSTATE), 1);
    // Row height 13 again: 2 * 13 + 5 = 31 lies in the third row, Rome.
    host.machine().click_window("@ctltest", 20, 2 * 13 + 5, false);
    host.machine().run_for(50);
    EXPECT_EQ(host.text(kCity), "Rome");
    EXPECT_EQ(host.send(kCity, CB_GETCURSEL), 2);
    // The field's text changes from "Oslox" to "Rome" here, yet no CBN_EDITUPDATE or
    // CBN_EDITCHANGE is wanted: those two tell of typing, not of a choice from the list.
    EXPECT_EQ(host.codes(kCity),
              (std::vector<uint32_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

}  // namespace
}  // namespace orvix::test
