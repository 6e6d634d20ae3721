// A window holding one of each control, painted by the controls themselves: a picture in the build folder for
// a person to look at, and the pixels that show each control's state.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/controls/control_host.h"

namespace orvix::test {
namespace {

// These numbers are the controls' window ids: build() passes them to make_control, and its lambda
// finds a control again by comparing GWL_ID. Keep them distinct, because the lambda sends to each
// child that matches.
enum {
    kOk = 1,
    kCancel,
    kLoop,
    kRed,
    kGreen,
    kGroup,
    kLabel,
    kName,
    kPin,
    kTracks,
    kDrive,
    kVolume,
    kLine,
    kDrawn,
    kBlack,
    kPicture,
    kCity
};

// Blue sits in the high byte here, so 0x00C0FFFF is red FF, green FF, blue C0, which the label's
// probe expects as make_pixel(0xFF, 0xFF, 0xC0).
constexpr COLORREF kPaleYellow = 0x00C0FFFF;  // 0x00bbggrr
constexpr COLORREF kPaleBlue = 0x00FFE0C0;

// Creates the controls first and sets their state by messages afterwards, since the messages find
// their targets among the existing children.
void build(Hwnd h) {
    make_control(h, "Button", "Options", BS_GROUPBOX, kGroup, 10, 8, 180, 110);
    make_control(h, "Button", "&Loop", BS_AUTOCHECKBOX, kLoop, 20, 28, 100, 18);
    // WS_GROUP opens the radio group; Green follows without it and so belongs to the same group.
    make_control(h, "Button", "Red", BS_AUTORADIOBUTTON | WS_GROUP, kRed, 20, 52, 100, 18);
    make_control(h, "Button", "Green", BS_AUTORADIOBUTTON, kGreen, 20, 74, 100, 18);
    make_control(h, "Static", "Name:", SS_LEFT, kLabel, 210, 12, 60, 16);
    make_control(h, "Edit", "Orvix", ES_AUTOHSCROLL, kName, 270, 10, 150, 21, WS_EX_CLIENTEDGE);
    make_control(h, "Edit", "secret", ES_PASSWORD, kPin, 270, 40, 150, 21, WS_EX_CLIENTEDGE);
    make_control(h, "Static", "", SS_ETCHEDHORZ, kLine, 210, 72, 210, 2);
    make_control(h, "ListBox", "", LBS_NOTIFY | WS_VSCROLL, kTracks, 10, 130, 180, 108, WS_EX_CLIENTEDGE);
    make_control(h, "ComboBox", "", CBS_DROPDOWNLIST, kDrive, 210, 90, 150, 120);
    make_control(h, "ComboBox", "Lyon", CBS_DROPDOWN, kCity, 210, 200, 150, 100);
    make_control(h, "ScrollBar", "", SBS_HORZ, kVolume, 210, 250, 210, 16);
    make_control(h, "Static", "", SS_BLACKRECT, kBlack, 440, 10, 20, 20);
    make_control(h, "Button", "", BS_OWNERDRAW, kDrawn, 440, 40, 60, 24);
    make_control(h, "Button", "", BS_PUSHBUTTON | BS_BITMAP, kPicture, 510, 40, 40, 40);
    make_control(h, "Button", "OK", BS_DEFPUSHBUTTON, kOk, 330, 320, 75, 23);
    make_control(h, "Button", "Cancel", BS_PUSHBUTTON, kCancel, 415, 320, 75, 23);
    Windows& w = sys().windows();
    // Sends to the children with this id and drops the result. An id that no child has sends
    // nothing and reports nothing.
    auto to = [&](int id, uint32_t m, Wparam wp, Lparam lp) {
        for (Hwnd c : w.enum_child_windows(h))
            if (w.get_window_long(c, GWL_ID) == id) w.send_message(c, m, wp, lp);
    };
    // At the 13-pixel rows the probes count on, twelve items need 156 pixels, more than the box's
    // 108, so the list has something to scroll.
    for (int i = 1; i <= 12; ++i) {
        const std::string t = "Track " + std::to_string(i);
        to(kTracks, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(t.c_str()));
    }
    // List positions count from zero: 2 selects "Track 3", the row the highlight probe asks for.
    to(kTracks, LB_SETCURSEL, 2, 0);
    for (const char* t : {"Drive D:", "Drive E:"}) to(kDrive, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(t));
    to(kDrive, CB_SETCURSEL, 1, 0);
    to(kLoop, BM_SETCHECK, BST_CHECKED, 0);
    to(kGreen, BM_SETCHECK, BST_CHECKED, 0);
    to(kVolume, SBM_SETPOS, 30, 1);
    // A red square on the picture button.
    std::vector<uint32_t> red(16 * 16, 0x00FF0000);
    // The bitmap's pixels are 0x00rrggbb, the reverse of a COLORREF, so 0x00FF0000 is red.
    to(kPicture, BM_SETIMAGE, IMAGE_BITMAP,
       static_cast<Lparam>(sys().gdi().create_bitmap(16, 16, 1, 32, red.data())));
}

// Goes through the separate channels because a COLORREF keeps red in its low byte; comparing the
// raw number with a canvas pixel could swap red and blue.
Pixel sys_pixel(int index) {
    const COLORREF c = get_sys_color(index);
    return make_pixel(get_r_value(c), get_g_value(c), get_b_value(c));
}

TEST(Controls, OneOfEachPaintsItselfInTheClassicLook) {
    ControlHost host(build);
    // The parent colours the label and the password field when they ask.
    host.colours = {{kLabel, kPaleYellow}, {kPin, kPaleBlue}};
    // The colours were filled in after the controls had been built, so the host is marked for
    // repainting before time runs on.
    host.outside([&] { sys().windows().invalidate_rect(host.host, nullptr, true); });
    host.focus(kName);
    // Opens the drive list for the picture's sake; none of the probes below looks at this control.
    host.send(kDrive, CB_SHOWDROPDOWN, 1);
    host.machine().run_for(100);
    const std::vector<uint8_t> png = host.pc->desktop().snapshot_png();
    const std::string path = std::string(ORVIX_TEST_OUTPUT_DIR) + "/controls.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_GT(png.size(), 1000u);

    // Pixels, at points of the controls in screen coordinates: (what, control, x, y in it, colour).
    struct Probe {
        const char* what;
        int id;
        // Client coordinates of the control, turned into screen coordinates just before the
        // comparison.
        int x, y;
        Pixel colour;
    };
    Rect item{};
    // Asks the list itself where its selected row lies. The probes then test near the row's right
    // end, away from the text, and one row (13 pixels) further down.
    host.send(kTracks, LB_GETITEMRECT, 2, reinterpret_cast<Lparam>(&item));
    const Probe probes[] = {
        {"the selected list item", kTracks, item.right - 30, item.top + 1, sys_pixel(COLOR_HIGHLIGHT)},
        {"an unselected list item", kTracks, item.right - 30, item.top + 13 + 1, sys_pixel(COLOR_WINDOW)},
        {"the check box's inside", kLoop, 10, 5, sys_pixel(COLOR_WINDOW)},
        {"a push button's face", kCancel, 5, 5, sys_pixel(COLOR_BTNFACE)},
        {"the default button's black frame", kOk, 0, 10, make_pixel(0, 0, 0)},
        {"a push button's light edge", kCancel, 1, 10, sys_pixel(COLOR_BTNHIGHLIGHT)},
        {"the edit's field", kName, 140, 3, sys_pixel(COLOR_WINDOW)},
        {"the black rectangle", kBlack, 10, 10, sys_pixel(COLOR_WINDOWFRAME)},
        {"the owner-drawn button", kDrawn, 30, 12, make_pixel(0, 0, 0xC0)},
        {"the label in its parent's colour", kLabel, 50, 2, make_pixel(0xFF, 0xFF, 0xC0)},
        {"the password field in its parent's colour", kPin, 140, 3, make_pixel(0xC0, 0xE0, 0xFF)},
        {"the drop-down box's field", kCity, 100, 10, sys_pixel(COLOR_WINDOW)},
        {"the picture button's bitmap", kPicture, 20, 20, make_pixel(0xFF, 0, 0)},
        {"the etched line's dark half", kLine, 50, 0, sys_pixel(COLOR_BTNSHADOW)},
        {"the etched line's light half", kLine, 50, 1, sys_pixel(COLOR_BTNHIGHLIGHT)},
    };
    const Canvas& screen = host.pc->desktop().compose();
    for (const Probe& p : probes) {
        Point at{p.x, p.y};
        // Converting here keeps the probes independent of where the host window stands. For
        // controls with WS_EX_CLIENTEDGE the point counts from inside the border.
        host.outside([&] { sys().windows().client_to_screen(host.control(p.id), &at); });
        EXPECT_EQ(screen.pixel(at.x, at.y), p.colour) << p.what;
    }
}

}  // namespace
}  // namespace orvix::test
