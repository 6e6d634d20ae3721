// The up-down control: range and position messages, the buddy, and a person's clicks on the arrows.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctl/commctl_codes.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

using test::ControlPc;

// A plain window that keeps a text, standing in for an edit box.
void register_buddy() {
    sys().windows().register_class(WindowClass{"CtlBuddy", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
                                                   return sys().windows().def_window_proc(h, m, wp, lp);
                                               }});
}

ControlPc make_pc(uint32_t style) {
    return ControlPc([style](Hwnd frame, std::map<std::string, Hwnd>& c) {
        register_buddy();
        c["buddy"] = test::make_child(frame, "CtlBuddy", 0, Rect{10, 10, 90, 30}, 400, "0");
        c["updown"] = test::make_child(frame, "msctls_updown32", style, Rect{200, 10, 216, 30}, 401);
    });
}

TEST(UpDown, RangeAndPositionMessages) {
    ControlPc pc = make_pc(0);
    const Hwnd ud = pc["updown"];
    // A new control runs from 100 down to 0, as the platform's do.
    EXPECT_EQ(pc.send(ud, UDM_GETRANGE, 0, 0), make_long(0, 100));
    struct Case {
        uint32_t msg;
        Wparam wp;
        Lparam lp;
        Lresult want;
    };
    const Case cases[] = {
        {UDM_SETRANGE, 0, make_long(10, -5), 0},  // upper 10, lower -5
        {UDM_GETRANGE, 0, 0, make_long(10, -5)},
        {UDM_SETPOS, 0, make_long(7, 0), 0},  // the previous position
        {UDM_GETPOS, 0, 0, make_long(7, 0)},
        {UDM_SETPOS, 0, make_long(50, 0), 7},  // clamped to the upper end
        {UDM_GETPOS, 0, 0, make_long(10, 0)},
        {UDM_SETRANGE32, static_cast<Wparam>(-100000), 100000, 0},
        {UDM_SETPOS32, 0, 99999, 10},
        {UDM_GETPOS32, 0, 0, 99999},
        {UDM_GETBUDDY, 0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(pc.send(ud, c.msg, c.wp, c.lp), c.want) << "message " << c.msg;
    int low = 0, high = 0;
    pc.send(ud, UDM_GETRANGE32, reinterpret_cast<Wparam>(&low), reinterpret_cast<Lparam>(&high));
    EXPECT_EQ(low, -100000);
    EXPECT_EQ(high, 100000);
}

TEST(UpDown, ClicksStepTheBuddyAndTellTheParent) {
    ControlPc pc = make_pc(UDS_SETBUDDYINT | UDS_ALIGNRIGHT);
    const Hwnd ud = pc["updown"], buddy = pc["buddy"];
    pc.send(ud, UDM_SETRANGE32, 0, 2000);
    Rect before;
    pc.run([&] { before = sys().windows().get_window_rect(buddy); });
    pc.send(ud, UDM_SETBUDDY, buddy, 0);
    EXPECT_EQ(pc.send(ud, UDM_GETBUDDY, 0, 0), static_cast<Lresult>(buddy));
    // Aligned at the buddy's right edge, as tall as the buddy, which gives up the room.
    Rect ud_rect, buddy_rect;
    pc.run([&] {
        ud_rect = sys().windows().get_window_rect(ud);
        buddy_rect = sys().windows().get_window_rect(buddy);
    });
    EXPECT_EQ(ud_rect.right, before.right);
    EXPECT_EQ(ud_rect.top, before.top);
    EXPECT_EQ(ud_rect.height(), 20);
    EXPECT_EQ(buddy_rect.right, ud_rect.left + 2);  // overlapping a little, as the platform's do

    pc.send(ud, UDM_SETPOS32, 0, 999);
    pc.events.clear();
    pc.click(ud, {8, 3});  // the up arrow
    std::string text;
    pc.run([&] { text = sys().windows().get_window_text(buddy); });
    EXPECT_EQ(text, "1,000");
    ASSERT_EQ(pc.events.size(), 3u);
    EXPECT_EQ(pc.events[0], (test::Event{WM_NOTIFY, ud, UDN_DELTAPOS, 999, 1, 0}));
    EXPECT_EQ(pc.events[1], (test::Event{WM_VSCROLL, ud, SB_THUMBPOSITION, 1000, 0, 0}));
    EXPECT_EQ(pc.events[2], (test::Event{WM_VSCROLL, ud, SB_ENDSCROLL, 1000, 0, 0}));
    // A number typed into the buddy is where the next step starts.
    pc.run([&] { sys().windows().set_window_text(buddy, "20"); });
    pc.click(ud, {8, 17});  // the down arrow
    pc.run([&] { text = sys().windows().get_window_text(buddy); });
    EXPECT_EQ(text, "19");
    // A refused step changes nothing.
    pc.refuse = {UDN_DELTAPOS};
    pc.click(ud, {8, 3});
    EXPECT_EQ(pc.send(ud, UDM_GETPOS32, 0, 0), 19);
}

TEST(UpDown, WrapsOrStopsAtTheEnds) {
    for (const bool wrap : {false, true}) {
        ControlPc pc = make_pc(wrap ? UDS_WRAP : 0);
        const Hwnd ud = pc["updown"];
        pc.send(ud, UDM_SETRANGE32, 1, 3);
        pc.send(ud, UDM_SETPOS32, 0, 3);
        pc.click(ud, {8, 3});
        EXPECT_EQ(pc.send(ud, UDM_GETPOS32, 0, 0), wrap ? 1 : 3) << wrap;
    }
}

}  // namespace
}  // namespace orvix
