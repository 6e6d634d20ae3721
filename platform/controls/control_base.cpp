/*
 * Drawing, colour, font and notification helpers for the controls. Style bits, ids, parents and
 * the enabled state are read afresh through sys() on each call; the one thing kept here is the
 * font map inside a ControlFonts object. The drawing helpers build on each other:
 * draw_arrow_button paints its box with draw_button_face, and control_colours prepares the DC's
 * text and background colours before it asks the parent for a brush.
 */
#include "platform/controls/control_base.h"

#include <algorithm>

#include "platform/gdi/gdi.h"

namespace orvix {

uint32_t style_of(Hwnd hwnd) {
    return static_cast<uint32_t>(sys().windows().get_window_long(hwnd, GWL_STYLE));
}

uint32_t ex_style_of(Hwnd hwnd) {
    return static_cast<uint32_t>(sys().windows().get_window_long(hwnd, GWL_EXSTYLE));
}

void notify_parent(Hwnd control, uint32_t code) {
    Windows& w = sys().windows();
    const Hwnd parent = w.get_parent(control);
    if (!parent) return;
    // make_wparam keeps 16 bits of the id, so an id of -1 reaches the parent as 0xFFFF.
    const auto id = static_cast<uint32_t>(w.get_window_long(control, GWL_ID));
    w.send_message(parent, WM_COMMAND, make_wparam(id, code), static_cast<Lparam>(control));
}

bool ControlFonts::handle(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp, Lresult* result) {
    if (msg == WM_SETFONT) {
        fonts_[hwnd] = static_cast<Hfont>(wp);
        // For WM_SETFONT, lParam is the redraw flag; with 0 the new font shows at the next
        // repaint.
        if (lp) sys().windows().invalidate_rect(hwnd, nullptr, true);
        *result = 0;
        return true;
    }
    if (msg == WM_GETFONT) {
        // find, not operator[], so that asking adds no entry. A control without a font answers 0
        // here even though font() draws it with the stock font.
        auto it = fonts_.find(hwnd);
        *result = it == fonts_.end() ? 0 : static_cast<Lresult>(it->second);
        return true;
    }
    return false;
}

Hfont ControlFonts::font(Hwnd hwnd) const {
    auto it = fonts_.find(hwnd);
    // A stored 0 counts as no font, so WM_SETFONT with 0 brings back the default.
    if (it != fonts_.end() && it->second) return it->second;
    return sys().gdi().get_stock_object(DEFAULT_GUI_FONT);
}

void set_enabled_text_colour(Hwnd control, Hdc hdc) {
    const bool enabled = sys().windows().is_window_enabled(control);
    sys().gdi().set_text_color(hdc, get_sys_color(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

Hbrush control_colours(Hwnd control, uint32_t ctlcolor, Hdc hdc, int background) {
    Gdi& gdi = sys().gdi();
    // Both colours go into the DC before the parent is asked, so whatever the parent sets on it
    // wins.
    set_enabled_text_colour(control, hdc);
    gdi.set_bk_color(hdc, get_sys_color(background));
    const Hwnd parent = sys().windows().get_parent(control);
    if (parent) {
        const auto brush = static_cast<Hbrush>(
            sys().windows().send_message(parent, ctlcolor, hdc, static_cast<Lparam>(control)));
        if (brush) return brush;
    }
    return gdi.get_sys_color_brush(background);
}

void draw_button_face(Hdc hdc, const Rect& r, bool pressed, bool default_frame) {
    Gdi& gdi = sys().gdi();
    Rect face = r;
    if (default_frame) {
        gdi.frame_rect(hdc, face, gdi.get_stock_object(BLACK_BRUSH));
        face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    if (pressed) {
        // Pushed in: a flat dark line all round, the face beneath.
        gdi.frame_rect(hdc, face, gdi.get_sys_color_brush(COLOR_BTNSHADOW));
        face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    } else {
        // BF_ADJUST shrinks face to the inside of the edge, so the fill below does not paint over
        // it.
        gdi.draw_edge(hdc, &face, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    gdi.fill_rect(hdc, face, gdi.get_sys_color_brush(COLOR_BTNFACE));
}

void draw_arrow_button(Hdc hdc, const Rect& r, Arrow arrow, bool down, bool enabled) {
    Gdi& gdi = sys().gdi();
    draw_button_face(hdc, r, down, false);
    // A small filled triangle in the middle, pointing `arrow`'s way.
    const int cx = (r.left + r.right) / 2 + (down ? 1 : 0);
    const int cy = (r.top + r.bottom) / 2 + (down ? 1 : 0);
    // A quarter of the shorter side: a 16 by 16 box gives 4, and anything under 12 gives the
    // minimum of 2.
    const int size = std::max(2, std::min(r.width(), r.height()) / 4);
    const Hbrush brush = gdi.get_sys_color_brush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < size; ++i) {
        Rect line;
        switch (arrow) {
            case Arrow::up:
                // With cy 8 and size 4 the rows run from 6 (the tip) down to 9; the down arrow
                // mirrors this, from 10 up to 7.
                line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1};
                break;
            case Arrow::down:
                line = {cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1};
                break;
            case Arrow::left:
                line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1};
                break;
            case Arrow::right:
                line = {cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1};
                break;
        }
        gdi.fill_rect(hdc, line, brush);
    }
}

}  // namespace orvix
