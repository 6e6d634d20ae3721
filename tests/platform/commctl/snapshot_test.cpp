// A window with every common control, painted and composed: a snapshot for a person to look at, and the
// pixels that show each control drew itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/commctl/commctl_codes.h"
#include "platform/commctl/image_list.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/commctl/control_pc.h"

namespace orvix {
namespace {

// Gives the controls their content and state by messages. It must run inside the program, once
// every control is in c, because operator[] would quietly add a missing name as window 0.
void fill_controls(std::map<std::string, Hwnd>& c) {
    Windows& win = sys().windows();
    // Two small pictures for the tree: a yellow folder and a blue page.
    Gdi& gdi = sys().gdi();
    const Hdc dc = gdi.create_compatible_dc(0);
    // One strip holds both 16 by 16 pictures side by side: x 0 to 15 is the folder, 16 to 31 the
    // page.
    const Hbitmap strip = gdi.create_bitmap(32, 16, 1, 32, nullptr);
    const Hgdiobj old = gdi.select_object(dc, strip);
    const auto fill = [&](Rect r, COLORREF colour) {
        const Hbrush b = gdi.create_solid_brush(colour);
        gdi.fill_rect(dc, r, b);
        gdi.delete_object(b);
    };
    // Magenta covers the strip first, since add_masked below turns that colour transparent;
    // whatever the later fills leave uncovered lets the tree's background through.
    fill({0, 0, 32, 16}, rgb(255, 0, 255));
    fill({1, 4, 15, 14}, rgb(230, 190, 40));
    fill({1, 2, 7, 4}, rgb(230, 190, 40));
    fill({18, 0, 30, 16}, rgb(96, 96, 96));
    // Inset by one pixel on each side, so the grey rectangle beneath remains as the page's
    // outline.
    fill({19, 1, 29, 15}, rgb(255, 255, 255));
    fill({20, 3, 28, 4}, rgb(0, 0, 160));
    fill({20, 6, 28, 7}, rgb(0, 0, 160));
    // The strip has to leave the device context before it is handed to the image list and deleted,
    // as a selected bitmap can be neither used elsewhere nor freed.
    gdi.select_object(dc, old);
    gdi.delete_dc(dc);
    const Himagelist images = image_lists().create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    // The list keeps its own copy of the pixels, so the strip can go straight afterwards. At 16
    // pixels an image, its 32 pixels become image 0 and image 1.
    image_lists().add_masked(images, strip, rgb(255, 0, 255));
    gdi.delete_object(strip);
    win.send_message(c["tree"], TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<Lparam>(images));

    // Returns the new item's handle, which serves as the parent of the next level. TVI_LAST keeps
    // siblings in the order of the calls.
    auto add = [&](Htreeitem parent, const char* text, int image) {
        TVINSERTSTRUCT ins;
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        ins.item.pszText = const_cast<char*>(text);
        // Both indexes are set so that an item keeps its picture when it is selected.
        ins.item.iImage = ins.item.iSelectedImage = image;
        return static_cast<Htreeitem>(
            win.send_message(c["tree"], TVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&ins)));
    };
    const Htreeitem music = add(TVI_ROOT, "Music", 0);
    add(music, "Jazz", 1);
    const Htreeitem rock = add(music, "Rock", 0);
    add(rock, "Live", 1);
    add(TVI_ROOT, "Settings", 0);
    // Expanded only now that it has children to show. Jazz and Rock become visible, while Live
    // stays hidden because Rock is left closed.
    win.send_message(c["tree"], TVM_EXPAND, TVE_EXPAND, static_cast<Lparam>(music));
    win.send_message(c["tree"], TVM_SELECTITEM, TVGN_CARET, static_cast<Lparam>(rock));

    const char* columns[] = {"Track", "Artist", "Time"};
    const int widths[] = {110, 100, 50};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMN col;
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.fmt = i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        col.pszText = const_cast<char*>(columns[i]);
        col.cx = widths[i];
        win.send_message(c["list"], LVM_INSERTCOLUMN, static_cast<Wparam>(i), reinterpret_cast<Lparam>(&col));
    }
    const char* rows[][3] = {
        {"Opening", "The Band", "3:12"}, {"Second song", "The Band", "4:05"}, {"Finale", "Guests", "6:40"}};
    for (int r = 0; r < 3; ++r) {
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = const_cast<char*>(rows[r][0]);
        // Inserting creates the row with its first column only; the other cells are subitems 1 and
        // 2, and can be written only once the row exists.
        win.send_message(c["list"], LVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&item));
        for (int s = 1; s < 3; ++s) {
            item.iSubItem = s;
            item.pszText = const_cast<char*>(rows[r][s]);
            win.send_message(c["list"], LVM_SETITEMTEXT, static_cast<Wparam>(r),
                             reinterpret_cast<Lparam>(&item));
        }
    }
    win.send_message(c["list"], LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVITEM state;
    // The mask names the bits to change, so both are switched on and other state is left alone.
    // The message below applies this to row 1, "Second song".
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    win.send_message(c["list"], LVM_SETITEMSTATE, 1, reinterpret_cast<Lparam>(&state));

    for (const char* name : {"Player", "Library", "Options"}) {
        TCITEM tab;
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(name);
        // Index 9 lies past the end, so each tab is appended and the three keep the order of the
        // loop.
        win.send_message(c["tabs"], TCM_INSERTITEM, 9, reinterpret_cast<Lparam>(&tab));
    }
    win.send_message(c["tabs"], TCM_SETCURSEL, 1, 0);
    win.send_message(c["updown"], UDM_SETRANGE32, 0, 100);
    // The buddy is attached before the position is set, so that UDS_SETBUDDYINT has a window to
    // write 42 into. The range comes first as well, and 42 lies within it.
    win.send_message(c["updown"], UDM_SETBUDDY, c["buddy"], 0);
    win.send_message(c["updown"], UDM_SETPOS32, 0, 42);
    win.send_message(c["slider"], TBM_SETTICFREQ, 10, 0);
    win.send_message(c["slider"], TBM_SETPOS, 1, 70);
    // The tree has the focus: its caret is highlighted, the list's selection shown in button face.
    win.set_focus(c["tree"]);
}

// The controls are made and filled in the setup callback; the test then lets them paint, saves the
// picture and compares single pixels with system colours.
TEST(Snapshot, EveryControlPaintsItself) {
    test::ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        // A plain window that draws its own text in a sunken frame, so that the number the up-down
        // gives it shows in the picture.
        sys().windows().register_class(
            WindowClass{"CtlBuddy", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                            if (m != WM_PAINT) return sys().windows().def_window_proc(h, m, wp, lp);
                            PaintStruct ps;
                            const Hdc dc = sys().windows().begin_paint(h, &ps);
                            Gdi& gdi = sys().gdi();
                            Rect r = sys().windows().get_client_rect(h);
                            gdi.fill_rect(dc, r, gdi.get_sys_color_brush(COLOR_WINDOW));
                            gdi.draw_edge(dc, &r, EDGE_SUNKEN, BF_RECT);
                            gdi.set_bk_mode(dc, TRANSPARENT);
                            gdi.select_object(dc, gdi.get_stock_object(DEFAULT_GUI_FONT));
                            Rect text{r.left + 4, r.top, r.right, r.bottom};
                            gdi.draw_text(dc, sys().windows().get_window_text(h), &text,
                                          DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                            sys().windows().end_paint(h, ps);
                            return 0;
                        }});
        c["tree"] = test::make_child(frame, "SysTreeView32",
                                     TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                     Rect{10, 10, 190, 200}, 1);
        c["list"] = test::make_child(frame, "SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS,
                                     Rect{200, 10, 470, 200}, 2);
        c["tabs"] = test::make_child(frame, "SysTabControl32", 0, Rect{10, 210, 470, 390}, 3);
        c["buddy"] = test::make_child(frame, "CtlBuddy", 0, Rect{30, 250, 110, 272}, 4);
        c["updown"] = test::make_child(frame, "msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                                       Rect{0, 0, 16, 22}, 5);
        c["slider"] = test::make_child(frame, "msctls_trackbar32", TBS_AUTOTICKS, Rect{30, 290, 330, 322}, 6);
        fill_controls(c);
    }};
    // Painting happens as the program handles its messages, so it needs time to run before the
    // desktop is captured.
    pc.machine().run_for(50);
    const std::vector<uint8_t> png = pc.pc().desktop().snapshot_png();
    const std::string path = std::string(ORVIX_TEST_OUTPUT_DIR) + "/common_controls.png";
    // Binary mode keeps the PNG's bytes from being changed by newline translation.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_GT(png.size(), 1000u);

    // Spot checks on the composed screen: the frame's client area starts at (4, 22).
    const Canvas& screen = pc.pc().desktop().compose();
    // A COLORREF is taken apart and rebuilt as a Pixel, so that both sides of a comparison have
    // the same layout.
    const auto sys_pixel = [](int index) {
        const COLORREF c = get_sys_color(index);
        return make_pixel(get_r_value(c), get_g_value(c), get_b_value(c));
    };
    // Reads the screen at a point given in the control's own coordinates: one that maps to (350,
    // 18) in the frame is read at (354, 40).
    const auto at = [&](Hwnd control, Point p) {
        const Point s = pc.in_frame(control, p);
        return screen.pixel(4 + s.x, 22 + s.y);
    };
    // The list's header row is button face; its selected row (full-row select, no focus) is button face too,
    // and the rest of the list window colour.
    EXPECT_EQ(at(pc["list"], {150, 8}), sys_pixel(COLOR_BTNFACE));
    // The columns take 110 + 100 + 50 = 260 pixels, so x = 268 is right of the last one but still
    // inside the 270-pixel list.
    EXPECT_EQ(at(pc["list"], {268, 100}), sys_pixel(COLOR_WINDOW));
    // The tree's background is window colour; the tab page button face.
    EXPECT_EQ(at(pc["tree"], {170, 180}), sys_pixel(COLOR_WINDOW));
    EXPECT_EQ(at(pc["tabs"], {400, 150}), sys_pixel(COLOR_BTNFACE));
    // The buddy shows the up-down's position.
    std::string text;
    pc.run([&] { text = sys().windows().get_window_text(pc["buddy"]); });
    EXPECT_EQ(text, "42");
}

// Two tab controls with the same text and size, alike except for WS_DISABLED, so a difference in
// ink comes from the disabled state.
TEST(Snapshot, DisabledControlsWriteInGrey) {
    test::ControlPc pc{[](Hwnd frame, std::map<std::string, Hwnd>& c) {
        for (const bool enabled : {true, false}) {
            const std::string name = enabled ? "on" : "off";
            c[name] =
                test::make_child(frame, "SysTabControl32", enabled ? 0 : WS_DISABLED,
                                 Rect{10, enabled ? 10 : 110, 200, enabled ? 100 : 200}, enabled ? 1 : 2);
            TCITEM tab;
            tab.mask = TCIF_TEXT;
            tab.pszText = const_cast<char*>("Settings");
            sys().windows().send_message(c[name], TCM_INSERTITEM, 0, reinterpret_cast<Lparam>(&tab));
        }
    }};
    pc.machine().run_for(50);
    const Canvas& screen = pc.pc().desktop().compose();
    // The darkest pixel over the first tab (text is smoothed, so the ink's own colour is rare): black text
    // comes near black, grey text no darker than grey.
    const auto darkest = [&](Hwnd tabs) {
        Rect r;
        pc.send(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<Lparam>(&r));
        const Point origin = pc.in_frame(tabs, {0, 0});
        // Starts at the lightest value, so any darker pixel replaces it.
        int dark = 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const Pixel p = screen.pixel(4 + origin.x + x, 22 + origin.y + y);
                // Only the pixel's low byte is compared; one channel is enough to tell black, grey
                // and the button face apart.
                dark = std::min(dark, static_cast<int>(p & 0xFF));
            }
        return dark;
    };
    const int grey = get_r_value(get_sys_color(COLOR_GRAYTEXT));
    // The bounds follow the system colours: with a grey of 128, enabled text must reach below 64,
    // while disabled text must stay at 128 or above.
    EXPECT_LT(darkest(pc["on"]), grey / 2);
    EXPECT_GE(darkest(pc["off"]), grey);
    EXPECT_LT(darkest(pc["off"]), get_r_value(get_sys_color(COLOR_BTNFACE)));  // something is written
}

}  // namespace
}  // namespace orvix
