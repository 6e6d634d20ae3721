// The trackbar: its messages, and a person's clicks on the channel and drags of the thumb.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/keyboard.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

using test::ControlPc;
using test::Event;

struct TrackbarFixture : ::testing::Test {
    ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        c["horz"] = test::make_child(frame, "msctls_trackbar32", TBS_AUTOTICKS, Rect{10, 10, 226, 42}, 500);
        c["vert"] = test::make_child(frame, "msctls_trackbar32", TBS_VERT | TBS_NOTICKS,
                                     Rect{300, 10, 332, 226}, 501);
    }};
    Rect rect_of(Hwnd h, uint32_t msg) {
        Rect r;
        pc.send(h, msg, 0, reinterpret_cast<Lparam>(&r));
        return r;
    }
};

TEST_F(TrackbarFixture, Messages) {
    const Hwnd tb = pc["horz"];
    struct Case {
        uint32_t msg;
        Wparam wp;
        Lparam lp;
        Lresult want;
    };
    const Case cases[] = {
        {TBM_GETRANGEMIN, 0, 0, 0},  {TBM_GETRANGEMAX, 0, 0, 100}, {TBM_SETRANGE, 1, make_long(10, 50), 0},
        {TBM_GETRANGEMIN, 0, 0, 10}, {TBM_GETPOS, 0, 0, 10},       {TBM_SETPOS, 1, 70, 0},
        {TBM_GETPOS, 0, 0, 50},      {TBM_SETRANGEMAX, 1, 200, 0}, {TBM_SETPOS, 1, 120, 0},
        {TBM_GETPOS, 0, 0, 120},     {TBM_SETPAGESIZE, 0, 30, 20}, {TBM_GETPAGESIZE, 0, 0, 30},
        {TBM_SETLINESIZE, 0, 5, 1},  {TBM_GETLINESIZE, 0, 0, 5},   {TBM_SETTICFREQ, 50, 0, 0},
        {TBM_GETNUMTICS, 0, 0, 5},   {TBM_SETRANGEMIN, 1, 0, 0},   {TBM_SETPOS, 1, 100, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(pc.send(tb, c.msg, c.wp, c.lp), c.want) << "message " << c.msg;
    // Setting by message tells nobody.
    EXPECT_TRUE(pc.events.empty());
    // The thumb stands on the channel, at the position's share of it.
    const Rect channel = rect_of(tb, TBM_GETCHANNELRECT);
    const Rect thumb = rect_of(tb, TBM_GETTHUMBRECT);
    EXPECT_NEAR((thumb.left + thumb.right) / 2, (channel.left + channel.right) / 2, 1);
    EXPECT_LT(thumb.top, channel.top);
    EXPECT_GT(thumb.bottom, channel.bottom);
    // A vertical bar lies along y.
    const Rect vchannel = rect_of(pc["vert"], TBM_GETCHANNELRECT);
    EXPECT_GT(vchannel.height(), vchannel.width());
    EXPECT_EQ(pc.send(pc["vert"], TBM_GETNUMTICS, 0, 0), 0);
}

TEST_F(TrackbarFixture, ClicksPageAndDragsTrack) {
    const Hwnd tb = pc["horz"];
    const Rect thumb = rect_of(tb, TBM_GETTHUMBRECT);
    const int mid_y = (thumb.top + thumb.bottom) / 2;
    // A click right of the thumb pages down and ends.
    pc.click(tb, {180, mid_y});
    EXPECT_EQ(pc.send(tb, TBM_GETPOS, 0, 0), 20);
    const std::vector<Event> paged = {{WM_HSCROLL, tb, TB_PAGEDOWN, 0, 0, 0},
                                      {WM_HSCROLL, tb, TB_ENDTRACK, 0, 0, 0}};
    EXPECT_EQ(pc.events, paged);
    // A drag of the thumb to the channel's end tracks, drops and ends.
    pc.events.clear();
    const Rect now = rect_of(tb, TBM_GETTHUMBRECT);
    const Rect channel = rect_of(tb, TBM_GETCHANNELRECT);
    const Point from = pc.in_frame(tb, {(now.left + now.right) / 2, mid_y});
    const Point to = pc.in_frame(tb, {channel.right + 20, mid_y});
    ASSERT_TRUE(pc.machine().drag_window("Controls", from.x, from.y, to.x, to.y));
    pc.machine().run_for(1);
    EXPECT_EQ(pc.send(tb, TBM_GETPOS, 0, 0), 100);
    ASSERT_GE(pc.events.size(), 3u);
    EXPECT_EQ(pc.events.front().code, TB_THUMBTRACK);
    EXPECT_EQ(pc.events[pc.events.size() - 2], (Event{WM_HSCROLL, tb, TB_THUMBPOSITION, 100, 0, 0}));
    EXPECT_EQ(pc.events.back().code, TB_ENDTRACK);
    // Keys step by the line size and end when released.
    pc.events.clear();
    pc.key(VK_LEFT);
    EXPECT_EQ(pc.send(tb, TBM_GETPOS, 0, 0), 99);
    const std::vector<Event> keyed = {{WM_HSCROLL, tb, TB_LINEUP, 0, 0, 0},
                                      {WM_HSCROLL, tb, TB_ENDTRACK, 0, 0, 0}};
    EXPECT_EQ(pc.events, keyed);
}

}  // namespace
}  // namespace orvix
