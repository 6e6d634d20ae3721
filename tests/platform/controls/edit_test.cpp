// The single-line edit: its messages and notifications, and a person's typing and keys.
#include <gtest/gtest.h>

#include "tests/platform/controls/control_host.h"

namespace orvix::test {
namespace {

// Drives the single-line edit control inside a booted PC, first with messages sent from another
// thread, then with clicks and key presses as a person makes them. Each test starts its own
// ControlHost, whose program calls the build function to create five fields of different styles,
// so no text, focus or log carries over between tests. Answers come back through host.send, and
// the notifications the parent logged through host.codes. Key presses go to whichever field has
// the focus, so a test clicks or drags in a field before it types.
enum { kName = 1, kPin, kDigits, kFixed, kRight };

// Runs inside the program, before the host lists its children and their ids; a control created
// later would not be found by id.
void build(Hwnd h) {
    make_control(h, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, kName, 10, 10, 120, 20, WS_EX_CLIENTEDGE);
    make_control(h, "Edit", "", ES_PASSWORD, kPin, 10, 40, 120, 20, WS_EX_CLIENTEDGE);
    make_control(h, "Edit", "", ES_NUMBER, kDigits, 10, 70, 120, 20, WS_BORDER);
    make_control(h, "Edit", "Fixed", ES_READONLY, kFixed, 10, 100, 120, 20, WS_EX_CLIENTEDGE);
    make_control(h, "Edit", "42", ES_RIGHT, kRight, 10, 130, 120, 20, WS_EX_CLIENTEDGE);
}

// Packs a selection the way EM_GETSEL answers it: start in the low word, end in the high word.
// sel(0, 11) is 11 * 65536 = 720896, and equal halves mean a bare caret.
Lresult sel(int from, int to) {
    return static_cast<Lresult>(make_wparam(static_cast<uint32_t>(from), static_cast<uint32_t>(to)));
}

TEST(Edit, MessagesAndNotifications) {
    ControlHost host(build);
    const std::vector<uint32_t> changed{EN_UPDATE, EN_CHANGE}, none{};
    // The steps share one field and build on each other, so their order matters. Replacing 6 to 11
    // of "Hello world" with "there" leaves 11 characters; a limit of 13 then has room for two of
    // "!!!", so EN_MAXTEXT follows the change. The "?" changes nothing and brings EN_MAXTEXT
    // alone.
    run_steps(host, {
                        {"the field's text set", kName, WM_SETTEXT, 0, text_arg("Hello world"), 1, changed},
                        {"setting it leaves the caret at the start", kName, EM_GETSEL, 0, 0, sel(0, 0), none},
                        {"select all", kName, EM_SETSEL, 0, static_cast<Lparam>(-1), 0, none},
                        {"is everything", kName, EM_GETSEL, 0, 0, sel(0, 11), none},
                        {"a selection inside", kName, EM_SETSEL, 6, 11, 0, none},
                        {"replaced by a program", kName, EM_REPLACESEL, 0, text_arg("there"), 0, changed},
                        {"leaves the caret after it", kName, EM_GETSEL, 0, 0, sel(11, 11), none},
                        {"a program's change is no person's", kName, EM_GETMODIFY, 0, 0, 0, none},
                        {"marked modified", kName, EM_SETMODIFY, 1, 0, 0, none},
                        {"and read back", kName, EM_GETMODIFY, 0, 0, 1, none},
                        {"a limit of 13", kName, EM_LIMITTEXT, 13, 0, 0, none},
                        {"is kept", kName, EM_GETLIMITTEXT, 0, 0, 13, none},
                        {"a replacement that does not fit is cut",
                         kName,
                         EM_REPLACESEL,
                         0,
                         text_arg("!!!"),
                         0,
                         {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
                        {"nothing fits any more", kName, EM_REPLACESEL, 0, text_arg("?"), 0, {EN_MAXTEXT}},
                        {"the dialog code", kName, WM_GETDLGCODE, 0, 0,
                         DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS, none},
                        {"made read-only", kName, EM_SETREADONLY, 1, 0, 1, none},
                    });
    EXPECT_EQ(host.text(kName), "Hello there!!");
    EXPECT_TRUE(host.send(kName, WM_GETDLGCODE) & DLGC_HASSETSEL);
}

TEST(Edit, APersonTypesAndEditsWithTheKeys) {
    ControlHost host(build);
    host.click(kName, 5, 5);
    // The click also logged EN_SETFOCUS. Dropping it leaves only what the typing causes: six
    // characters times two codes.
    host.told.clear();
    host.type("hi bob");
    EXPECT_EQ(host.text(kName), "hi bob");
    EXPECT_EQ(host.send(kName, EM_GETMODIFY), 1);
    EXPECT_EQ(host.codes(kName).size(), 12u) << "EN_UPDATE and EN_CHANGE for each character";

    // Keys: (what is pressed, the text after it, the selection after it).
    struct Case {
        std::vector<uint8_t> keys;
        const char* text;
        Lresult selection;
    };
    const Case cases[] = {
        {{VK_HOME}, "hi bob", sel(0, 0)},           {{VK_DELETE}, "i bob", sel(0, 0)},
        {{VK_RIGHT, VK_RIGHT}, "i bob", sel(2, 2)}, {{VK_BACK}, "ibob", sel(1, 1)},
        {{VK_END, VK_LEFT}, "ibob", sel(3, 3)},     {{VK_DELETE, VK_DELETE}, "ibo", sel(3, 3)},
    };
    // Each case starts from the text and caret the last one left. VK_BACK at 2 in "i bob" removes
    // the space and leaves the caret at 1. Of the two VK_DELETE at 3 in "ibob", the first removes
    // the last letter and the second finds nothing after the caret.
    for (const Case& c : cases) {
        for (uint8_t k : c.keys) host.key(k);
        EXPECT_EQ(host.text(kName), c.text);
        EXPECT_EQ(host.send(kName, EM_GETSEL), c.selection) << c.text;
    }

    // Fields that refuse what a person types: letters in a number field, anything in a read-only one.
    host.click(kDigits, 5, 5);
    host.type("a1b2");
    host.click(kFixed, 5, 5);
    host.type("xyz");
    EXPECT_EQ(host.text(kDigits), "12");
    EXPECT_EQ(host.text(kFixed), "Fixed");
    // A password field keeps the real text; only its picture shows stars.
    host.click(kPin, 5, 5);
    host.type("1234");
    EXPECT_EQ(host.text(kPin), "1234");
}

TEST(Edit, TellsFocusChanges) {
    ControlHost host(build);
    host.focus(kName);
    host.focus(kPin);
    EXPECT_EQ(host.codes(kName), (std::vector<uint32_t>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(host.codes(kPin), std::vector<uint32_t>{EN_SETFOCUS});
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

TEST(Edit, ARightAlignedFieldPlacesTheCaretWhereAPersonClicks) {
    ControlHost host(build);
    // "42" sits at the right end: a click left of it lands before it, one at the end after it.
    host.click(kRight, 10, 8);
    EXPECT_EQ(host.send(kRight, EM_GETSEL), sel(0, 0));
    // The client edge takes 2 pixels on each side of the 120, so 112 is still inside the field,
    // close to its right end.
    host.click(kRight, 112, 8);
    EXPECT_EQ(host.send(kRight, EM_GETSEL), sel(2, 2));
    host.click(kName, 100, 8);
    EXPECT_EQ(host.send(kName, EM_GETSEL), sel(0, 0)) << "an empty left-aligned field";
}

TEST(Edit, APersonDragsASelectionAndTypesOverIt) {
    ControlHost host(build);
    host.send(kName, WM_SETTEXT, 0, text_arg("abc def"));
    const Point from = host.at(kName, 1, 8), to = host.at(kName, 110, 8);
    // The press lands before the first letter and the release past the last, which selects all
    // seven characters. It also gives the field the focus that the typing below needs.
    host.machine().drag_window("Controls", from.x, from.y, to.x, to.y);
    host.machine().run_for(50);
    EXPECT_EQ(host.send(kName, EM_GETSEL), sel(0, 7));
    host.type("x");
    EXPECT_EQ(host.text(kName), "x");
}

}  // namespace
}  // namespace orvix::test
