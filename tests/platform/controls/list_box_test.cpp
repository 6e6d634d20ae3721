// The list box: its messages and notifications, a person's clicks and keys, and its scroll bar.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/controls/control_host.h"

namespace orvix::test {
namespace {

// Checks four list boxes of different selection styles through messages, mouse clicks, keys and
// the built-in scroll bar. The build function creates them in the program and fills only the
// first; the tests add items to the others from outside. Much of the arithmetic rests on two
// sizes: a row is 13 pixels high and the first list shows 10 rows, so a click at 13 * n + 5 hits
// row n counted from the top row in view. Positions are checked with LB_GETCURSEL and
// LB_GETTOPINDEX, notifications through the host's log.
enum { kTracks = 1, kSorted, kMany, kRange };

// Tracks: 20 items, 10 rows seen, with a scroll bar.
void build(Hwnd h) {
    // The client edge takes 2 pixels at the top and bottom, so a height of 134 leaves 130, exactly
    // 10 rows of 13. Another height would change the top indexes and page steps expected below.
    make_control(h, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, kTracks, 10, 10, 150, 134,
                 WS_EX_CLIENTEDGE);
    make_control(h, "ListBox", "", LBS_SORT, kSorted, 200, 10, 100, 60, WS_EX_CLIENTEDGE);
    make_control(h, "ListBox", "", LBS_MULTIPLESEL | LBS_NOTIFY, kMany, 320, 10, 100, 80, WS_EX_CLIENTEDGE);
    make_control(h, "ListBox", "", LBS_EXTENDEDSEL | LBS_NOTIFY, kRange, 440, 10, 100, 80, WS_EX_CLIENTEDGE);
    Windows& w = sys().windows();
    for (int i = 1; i <= 20; ++i) {
        const std::string t = "Track " + std::to_string(i);
        // GW_CHILD has to give the tracks list, which holds because it is created first; a control
        // created ahead of it would get the items instead. The string outlives the call, since
        // send_message returns only after the list has handled it.
        w.send_message(w.get_window(h, GW_CHILD), LB_ADDSTRING, 0, reinterpret_cast<Lparam>(t.c_str()));
    }
}

TEST(ListBox, MessagesAndNotifications) {
    ControlHost host(build);
    const std::vector<uint32_t> none{};
    // Indexes count from 0 and each step relies on the ones before. Selecting 14 scrolls the top
    // to 14 - 10 + 1 = 5, and the last page starts at 20 - 10 = 10. A search begins after the
    // given index, so -1 finds "Track 1" at 0 while 0 finds "Track 10" at 9. "Intro" has to be
    // deleted again before the later steps, or "Track 12" would not be at 11. For LB_SELITEMRANGE
    // a wParam of 0 clears, and the lParam holds the first and last item.
    run_steps(
        host,
        {
            {"items added", kTracks, LB_GETCOUNT, 0, 0, 20, none},
            {"no selection yet", kTracks, LB_GETCURSEL, 0, 0, LB_ERR, none},
            {"a program's selection tells nothing", kTracks, LB_SETCURSEL, 14, 0, 14, none},
            {"is read back", kTracks, LB_GETCURSEL, 0, 0, 14, none},
            {"and scrolled into sight", kTracks, LB_GETTOPINDEX, 0, 0, 5, none},
            {"a selection past the end", kTracks, LB_SETCURSEL, 20, 0, LB_ERR, none},
            {"removes it", kTracks, LB_GETCURSEL, 0, 0, LB_ERR, none},
            {"an item is as high as a line", kTracks, LB_GETITEMHEIGHT, 0, 0, 13, none},
            {"found by prefix, any case", kTracks, LB_FINDSTRING, static_cast<Wparam>(-1),
             text_arg("track 1"), 0, none},
            {"the next one after a start", kTracks, LB_FINDSTRING, 0, text_arg("track 1"), 9, none},
            {"exactly", kTracks, LB_FINDSTRINGEXACT, static_cast<Wparam>(-1), text_arg("TRACK 12"), 11, none},
            {"or not at all", kTracks, LB_FINDSTRINGEXACT, static_cast<Wparam>(-1), text_arg("Track"), LB_ERR,
             none},
            {"inserted at the top", kTracks, LB_INSERTSTRING, 0, text_arg("Intro"), 0, none},
            {"past the end fails", kTracks, LB_INSERTSTRING, 30, text_arg("x"), LB_ERR, none},
            {"deleted", kTracks, LB_DELETESTRING, 0, 0, 20, none},
            {"data kept", kTracks, LB_SETITEMDATA, 3, 77, LB_OKAY, none},
            {"and given back", kTracks, LB_GETITEMDATA, 3, 0, 77, none},
            {"the length of a text", kTracks, LB_GETTEXTLEN, 11, 0, 8, none},
            {"the top set", kTracks, LB_SETTOPINDEX, 2, 0, LB_OKAY, none},
            {"the top read", kTracks, LB_GETTOPINDEX, 0, 0, 2, none},
            {"no further than the last page", kTracks, LB_SETTOPINDEX, 19, 0, LB_OKAY, none},
            {"the last page", kTracks, LB_GETTOPINDEX, 0, 0, 10, none},
            {"horizontal extent", kTracks, LB_SETHORIZONTALEXTENT, 400, 0, 0, none},
            {"read back", kTracks, LB_GETHORIZONTALEXTENT, 0, 0, 400, none},
            {"a single-selection list has no multiple selection", kTracks, LB_SETSEL, 1, 2, LB_ERR, none},
            {"the dialog code", kTracks, WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS | DLGC_WANTCHARS, none},
            {"sorted in", kSorted, LB_ADDSTRING, 0, text_arg("pear"), 0, none},
            {"before", kSorted, LB_ADDSTRING, 0, text_arg("Apple"), 0, none},
            {"between", kSorted, LB_ADDSTRING, 0, text_arg("banana"), 1, none},
            {"multiple: items", kMany, LB_ADDSTRING, 0, text_arg("a"), 0, none},
            {"multiple: more", kMany, LB_ADDSTRING, 0, text_arg("b"), 1, none},
            {"multiple: more still", kMany, LB_ADDSTRING, 0, text_arg("c"), 2, none},
            {"all selected", kMany, LB_SETSEL, 1, -1, LB_OKAY, none},
            {"counted", kMany, LB_GETSELCOUNT, 0, 0, 3, none},
            {"one cleared", kMany, LB_SETSEL, 0, 1, LB_OKAY, none},
            {"is clear", kMany, LB_GETSEL, 1, 0, 0, none},
            {"the others are not", kMany, LB_GETSEL, 2, 0, 1, none},
            {"a range cleared", kMany, LB_SELITEMRANGE, 0, make_lparam(0, 2), LB_OKAY, none},
            {"none left", kMany, LB_GETSELCOUNT, 0, 0, 0, none},
            {"a single list counts no selection", kTracks, LB_GETSELCOUNT, 0, 0, LB_ERR, none},
            {"emptied", kTracks, LB_RESETCONTENT, 0, 0, 0, none},
            {"empty", kTracks, LB_GETCOUNT, 0, 0, 0, none},
        });
    char buffer[32] = {};
    // LB_GETTEXT carries no buffer size, so the buffer must hold the text and its terminating
    // zero. "pear" was added at 0 and pushed to 2 by "Apple" and "banana".
    host.send(kSorted, LB_GETTEXT, 2, reinterpret_cast<Lparam>(buffer));
    EXPECT_STREQ(buffer, "pear");
}

TEST(ListBox, APersonClicksDoubleClicksAndUsesTheArrowKeys) {
    ControlHost host(build);
    Rect item{};
    host.send(kTracks, LB_GETITEMRECT, 3, reinterpret_cast<Lparam>(&item));
    // With the list unscrolled, item 3 starts at 3 * 13 = 39 and ends at 52.
    EXPECT_EQ(item.top, 39);
    EXPECT_EQ(item.bottom, 52);
    host.click(kTracks, item.left + 20, item.top + 5);
    EXPECT_EQ(host.send(kTracks, LB_GETCURSEL), 3);
    // The press first brings the focus and then selects, so the order of the two codes is checked
    // as well.
    EXPECT_EQ(host.codes(kTracks), (std::vector<uint32_t>{LBN_SETFOCUS, LBN_SELCHANGE}));

    host.told.clear();
    host.click(kTracks, 20, 13 * 5 + 5, true);
    EXPECT_EQ(host.send(kTracks, LB_GETCURSEL), 5);
    // The first press of the double click selects row 5 and the second reports LBN_DBLCLK. No
    // LBN_SETFOCUS comes, because the list already has the focus.
    EXPECT_EQ(host.codes(kTracks), (std::vector<uint32_t>{LBN_SELCHANGE, LBN_DBLCLK}));

    // Keys move the selection and scroll it into sight: (key, selection after, top after).
    const std::tuple<uint8_t, int, int> keys[] = {
        {VK_DOWN, 6, 0}, {VK_UP, 5, 0}, {VK_END, 19, 10}, {VK_HOME, 0, 0}, {VK_NEXT, 9, 0}, {VK_NEXT, 18, 9},
    };
    // The keys continue from item 5, each from where the last one ended. VK_NEXT moves by nine
    // rows, one less than a page: from 0 to 9, still in view, then to 18, which pulls the top to
    // 18 - 10 + 1 = 9.
    for (const auto& [vk, selected, top] : keys) {
        host.told.clear();
        host.key(vk);
        EXPECT_EQ(host.send(kTracks, LB_GETCURSEL), selected) << int(vk);
        EXPECT_EQ(host.send(kTracks, LB_GETTOPINDEX), top) << int(vk);
        // A key tells the parent of the new selection exactly once, unlike LB_SETCURSEL, which
        // tells it nothing.
        EXPECT_EQ(host.codes(kTracks), std::vector<uint32_t>{LBN_SELCHANGE}) << int(vk);
    }
}

TEST(ListBox, ItsScrollBarScrollsWithClicksOnTheArrowsAndTheTrack) {
    ControlHost host(build);
    Rect client{};
    host.outside([&] { client = sys().windows().get_client_rect(host.control(kTracks)); });
    // The bar lies inside the list's client rectangle, so it is reached with the same client
    // coordinates as the items.
    const int bar_x = client.right - 8;
    host.click(kTracks, bar_x, client.bottom - 4);  // the down arrow
    EXPECT_EQ(host.send(kTracks, LB_GETTOPINDEX), 1);
    host.click(kTracks, bar_x, client.bottom - 24);  // the track under the thumb: a page down
    // 10 is also the furthest top possible, 20 items less 10 rows, so the page cannot go beyond
    // it.
    EXPECT_EQ(host.send(kTracks, LB_GETTOPINDEX), 10);
    host.click(kTracks, bar_x, 4);  // the up arrow
    EXPECT_EQ(host.send(kTracks, LB_GETTOPINDEX), 9);
    EXPECT_EQ(host.send(kTracks, LB_GETCURSEL), LB_ERR) << "scrolling selects nothing";
}

TEST(ListBox, MultipleAndExtendedSelectionsByClicks) {
    ControlHost host(build);
    for (const char* t : {"a", "b", "c", "d"}) {
        host.send(kMany, LB_ADDSTRING, 0, text_arg(t));
        host.send(kRange, LB_ADDSTRING, 0, text_arg(t));
    }
    // A multiple-selection list toggles each clicked item.
    host.click(kMany, 10, 13 * 1 + 5);
    host.click(kMany, 10, 13 * 3 + 5);
    host.click(kMany, 10, 13 * 1 + 5);
    // Row 1 was clicked twice and is off again, which leaves row 3 alone.
    EXPECT_EQ(host.send(kMany, LB_GETSELCOUNT), 1);
    EXPECT_EQ(host.send(kMany, LB_GETSEL, 3), 1);
    // An extended list: a click selects one item only; LB_GETSELITEMS lists the selection.
    host.click(kRange, 10, 13 * 0 + 5);
    host.click(kRange, 10, 13 * 2 + 5);
    int items[4] = {-1, -1, -1, -1};
    // The wParam is the room in the array and the answer is how many indexes were written.
    // Starting at -1 shows that items[0] really was filled in.
    EXPECT_EQ(host.send(kRange, LB_GETSELITEMS, 4, reinterpret_cast<Lparam>(items)), 1);
    EXPECT_EQ(items[0], 2);
}

}  // namespace
}  // namespace orvix::test
