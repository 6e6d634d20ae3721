// The scroll bar control and the static: their messages, a person's clicks and drags on the bar.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/controls/control_host.h"

namespace orvix::test {
namespace {

// Checks the scroll bar control and the static control through messages, clicks and a drag, with
// the parent's log as witness. The bar reports what a person does to it as WM_HSCROLL and leaves
// moving to the parent; this host only logs, so the position stays where the test put it. Statics
// are checked for the font, text and image they hold and for clicks, which need SS_NOTIFY. The
// last test builds its own host, with a bitmap resource in the program and a single static that
// names it, and looks at the composed screen.
enum { kVolume = 1, kLabel, kLink, kLine, kPicture };

void build(Hwnd h) {
    make_control(h, "ScrollBar", "", SBS_HORZ, kVolume, 10, 10, 200, 16);
    make_control(h, "Static", "&Volume", SS_LEFT, kLabel, 10, 40, 100, 16);
    make_control(h, "Static", "Click me", SS_NOTIFY, kLink, 10, 60, 100, 16);
    make_control(h, "Static", "", SS_ETCHEDHORZ, kLine, 10, 80, 200, 2);
    make_control(h, "Static", "", SS_ICON, kPicture, 10, 90, 32, 32);
}

TEST(ScrollBar, MessagesAndTheirAnswers) {
    ControlHost host(build);
    SCROLLINFO info;
    // The mask asks for all the fields; the structure is filled only by SBM_GETSCROLLINFO further
    // down.
    info.fMask = SIF_ALL;
    // Starting at -1 shows that SBM_GETRANGE wrote both ends, since a low end of 0 could otherwise
    // pass unwritten. The step holds their addresses, so they must outlive run_steps.
    int low = -1, high = -1;
    const std::vector<uint32_t> none{};
    run_steps(host, {
                        {"a range set gives the old position", kVolume, SBM_SETRANGE, 0, 50, 0, none},
                        {"a position set gives the old one", kVolume, SBM_SETPOS, 30, 1, 0, none},
                        {"read back", kVolume, SBM_GETPOS, 0, 0, 30, none},
                        {"beyond the range it stops at the end", kVolume, SBM_SETPOS, 80, 1, 30, none},
                        {"at the end", kVolume, SBM_GETPOS, 0, 0, 50, none},
                        {"the range read", kVolume, SBM_GETRANGE, reinterpret_cast<Wparam>(&low),
                         reinterpret_cast<Lparam>(&high), 0, none},
                        {"the dialog code", kVolume, WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS, none},
                    });
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 50);
    // A page of 11 lets the position reach max - page + 1 only.
    SCROLLINFO set;
    set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    set.nMin = 0;
    set.nMax = 100;
    set.nPage = 11;
    set.nPos = 100;
    // Position 100 is asked for, but the answer is the one really set: 100 - 11 + 1 = 90.
    EXPECT_EQ(host.send(kVolume, SBM_SETSCROLLINFO, 1, reinterpret_cast<Lparam>(&set)), 90);
    EXPECT_EQ(host.send(kVolume, SBM_GETSCROLLINFO, 0, reinterpret_cast<Lparam>(&info)), 1);
    EXPECT_EQ(info.nMax, 100);
    EXPECT_EQ(info.nPage, 11u);
    EXPECT_EQ(info.nPos, 90);
}

TEST(ScrollBar, APersonsClicksAndDragsAreToldToTheParent) {
    ControlHost host(build);
    host.send(kVolume, SBM_SETRANGE, 0, 100);
    host.send(kVolume, SBM_SETPOS, 50, 1);
    // (where, what the parent hears): the bar is 200 wide with 16-px arrows, the thumb in the middle.
    const std::pair<int, uint32_t> clicks[] = {
        {5, SB_LINELEFT}, {195, SB_LINERIGHT}, {30, SB_PAGELEFT}, {170, SB_PAGERIGHT}};
    // The arrows cover 0 to 15 and 184 to 199, so 5 and 195 hit them, while 30 and 170 fall on the
    // track either side of the thumb. Since the position stays at 50, the thumb is in the same
    // place for each click.
    for (const auto& [x, code] : clicks) {
        host.told.clear();
        host.click(kVolume, x, 8);
        EXPECT_EQ(host.codes(kVolume, WM_HSCROLL), (std::vector<uint32_t>{code, SB_ENDSCROLL})) << x;
        EXPECT_EQ(host.send(kVolume, SBM_GETPOS), 50) << "the parent moves the bar, not the bar itself";
    }
    // The thumb dragged to the right end: tracks, then lands at the end.
    host.told.clear();
    // 300 lies beyond the 200-wide bar, so the drag overshoots and the position has to stop at the
    // end of the range.
    const Point from = host.at(kVolume, 100, 8), to = host.at(kVolume, 300, 8);
    host.machine().drag_window("Controls", from.x, from.y, to.x, to.y);
    host.machine().run_for(50);
    std::vector<uint32_t> codes = host.codes(kVolume, WM_HSCROLL);
    // An assertion that ends the test, because size() - 2 below would wrap around on a shorter
    // list.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    // The entry before the closing SB_ENDSCROLL is the SB_THUMBPOSITION, and it carries the final
    // position.
    EXPECT_EQ(host.told[host.told.size() - 2].pos, 100);
}

TEST(Static, MessagesAndAClick) {
    ControlHost host(build);
    Hfont font = 0;
    // The font must exist before the steps are listed, since they copy its handle when the list is
    // built.
    host.outside([&] { font = sys().gdi().create_font(-14, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Sans"); });
    const std::vector<uint32_t> none{};
    run_steps(host, {
                        {"a static's dialog code", kLabel, WM_GETDLGCODE, 0, 0, DLGC_STATIC, none},
                        {"no font set: the default", kLabel, WM_GETFONT, 0, 0, 0, none},
                        {"a font set", kLabel, WM_SETFONT, font, 1, 0, none},
                        {"is given back", kLabel, WM_GETFONT, 0, 0, static_cast<Lresult>(font), none},
                        {"text set", kLabel, WM_SETTEXT, 0, text_arg("Loudness"), 1, none},
                        {"an icon set", kPicture, STM_SETIMAGE, IMAGE_ICON, 4321, 0, none},
                        {"is given back", kPicture, STM_GETIMAGE, IMAGE_ICON, 0, 4321, none},
                        {"not as a bitmap", kPicture, STM_GETIMAGE, IMAGE_BITMAP, 0, 0, none},
                    });
    EXPECT_EQ(host.text(kLabel), "Loudness");
    host.click(kLink, 10, 8);
    host.click(kLabel, 10, 8);
    EXPECT_EQ(host.codes(kLink), std::vector<uint32_t>{STN_CLICKED});
    EXPECT_TRUE(host.codes(kLabel).empty()) << "without SS_NOTIFY a static tells nothing";
}

// A program whose resource 7 is a 16 × 16 green bitmap (a packed DIB of 24 bits a pixel).
std::shared_ptr<const ResourceSet> green_bitmap() {
    // A 40-byte header and 16 rows of 48 bytes make 808. 48 is a multiple of four, so the rows
    // need no padding. The header fields not set below stay zero, which for the compression field
    // means plain pixels.
    std::vector<uint8_t> dib(40 + 16 * 16 * 3, 0);
    // Header size, width and height, each 32 bits wide, fill bytes 0 to 11; the two fields after
    // them are 16 bits wide, and setting the low byte is enough.
    const uint32_t header[] = {40, 16, 16};
    std::memcpy(dib.data(), header, sizeof header);
    dib[12] = 1;                                                    // planes
    dib[14] = 24;                                                   // bits a pixel
    for (size_t i = 40; i < dib.size(); i += 3) dib[i + 1] = 0xFF;  // blue, green, red
    auto set = std::make_shared<ResourceSet>();
    // The key is the number 7, not a text, to match the "#7" the static is given as its title.
    set->bitmaps[ResourceName(uint16_t{7})] = std::move(dib);
    return set;
}

TEST(Static, ABitmapNamedByNumberComesFromTheCreatingProgram) {
    ControlHost host([](Hwnd h) { make_control(h, "Static", "#7", SS_BITMAP, kPicture, 10, 10, 32, 32); },
                     green_bitmap());
    EXPECT_NE(host.send(kPicture, STM_GETIMAGE, IMAGE_BITMAP), 0);
    // A point within the first 16 by 16 pixels of the static, turned into screen coordinates
    // because the pixel is read from the whole desktop.
    Point at{4, 4};
    host.outside([&] { sys().windows().client_to_screen(host.control(kPicture), &at); });
    EXPECT_EQ(host.pc->desktop().compose().pixel(at.x, at.y), make_pixel(0, 0xFF, 0));
}

}  // namespace
}  // namespace orvix::test
