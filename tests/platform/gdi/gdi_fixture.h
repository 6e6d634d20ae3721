// A GDI with a fake window manager: two top-level windows and one child window.
//
// Window 1 is 100 x 60 with its client area at (2, 2)..(98, 58); child 3 of window 1 sits at (10, 20) with
// a 30 x 20 client area; window 2 is 50 x 40 with no frame.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/emulated_gdi.h"

namespace orvix::test {

inline constexpr Hwnd kMain = 1, kOther = 2, kChild = 3;

inline std::optional<WindowDcTarget> fake_resolver(Hwnd h, bool client) {
    switch (h) {
        case kMain:
            return client ? WindowDcTarget{kMain, 100, 60, {2, 2}, {2, 2, 98, 58}}
                          : WindowDcTarget{kMain, 100, 60, {0, 0}, {0, 0, 100, 60}};
        case kOther:
            return WindowDcTarget{kOther, 50, 40, {0, 0}, {0, 0, 50, 40}};
        case kChild:
            return WindowDcTarget{kMain, 100, 60, {10, 20}, {10, 20, 40, 40}};
        default:
            return std::nullopt;
    }
}

class GdiTest : public ::testing::Test {
  protected:
    EmulatedGdi gdi{fake_resolver};

    // A memory DC with a fresh colour bitmap of w x h selected, filled with `fill`.
    Hdc memory_dc(int w, int h, COLORREF fill = rgb(255, 255, 255)) {
        const Hdc dc = gdi.create_compatible_dc(0);
        const Hbitmap bm = gdi.create_compatible_bitmap(0, w, h);
        gdi.select_object(dc, bm);
        const Hbrush b = gdi.create_solid_brush(fill);
        gdi.fill_rect(dc, {0, 0, w, h}, b);
        gdi.delete_object(b);
        return dc;
    }
    // The canvas pixel of a top-level window, as a COLORREF.
    COLORREF at(Hwnd top, int x, int y) {
        const Canvas* c = gdi.window_canvas(top);
        if (!c) return CLR_INVALID;
        const Pixel p = c->pixel(x, y);
        return rgb(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
    }
    // A row of pixels of a DC as a string: '#' where the pixel is `ink`, '.' elsewhere.
    std::string row(Hdc dc, int y, int x0, int x1, COLORREF ink = 0) {
        std::string s;
        for (int x = x0; x < x1; ++x) s += gdi.get_pixel(dc, x, y) == ink ? '#' : '.';
        return s;
    }
};

}  // namespace orvix::test
