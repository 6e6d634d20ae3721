/*
 * Gives the controls their shared helpers for notifying a parent, unpacking message parameters,
 * measuring text and painting. A Painter opens the paint cycle and selects the font in its
 * constructor and undoes both in its destructor, so drawing belongs between the two. Its drawing
 * calls do nothing without a DC and a drawing layer, which lets a control run on a machine without
 * graphics. The scroll bar functions keep no state: drawing and click handling both work out the
 * arrow buttons from the bar's rectangle, so a change to one layout must be made in the other.
 */
#include "platform/commctl/control_support.h"

#include <algorithm>
#include <cstring>

#include "platform/core/machine.h"
#include "platform/gdi/gdi.h"

namespace orvix {

// Sets all three header fields itself, so callers fill only what follows the header. The header's
// address travels as lParam, so it must be the first member of any larger struct.
Lresult send_wm_notify(Hwnd control, uint32_t code, NMHDR* header) {
    Windows& win = sys().windows();
    header->hwndFrom = control;
    header->idFrom = static_cast<uintptr_t>(win.get_window_long(control, GWL_ID));
    header->code = code;
    const Hwnd parent = win.get_parent(control);
    // Without a parent the answer is 0, which ListView::set_state takes as consent.
    if (!parent) return 0;
    return win.send_message(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<Lparam>(header));
}

Lresult send_wm_notify(Hwnd control, uint32_t code) {
    NMHDR header;
    return send_wm_notify(control, code, &header);
}

int copy_text(std::string_view text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // One place is kept for the terminator: "hello" into a buffer of 4 copies "hel" and returns 3.
    const int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

std::string text_of(const char* text) {
    return text ? std::string(text) : std::string();
}

Point point_of(Lparam lp) {
    const auto v = static_cast<uintptr_t>(lp);
    return Point{low_word(v), high_word(v)};
}

// Right and bottom are exclusive, so of two rectangles sharing an edge only one claims a point on
// it.
bool rect_contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

uint32_t window_style(Hwnd hwnd) {
    return static_cast<uint32_t>(sys().windows().get_window_long(hwnd, GWL_STYLE));
}

bool can_paint() {
    Machine* m = Machine::current();
    return m && m->devices().gdi;
}

uintptr_t control_font(uintptr_t set_font) {
    return set_font ? set_font : sys().gdi().get_stock_object(DEFAULT_GUI_FONT);
}

int measure_text(uintptr_t font, std::string_view text) {
    // Without a drawing layer the width is an estimate of 6 pixels per character, 18 for "abc".
    if (!can_paint()) return static_cast<int>(text.size()) * 6;
    Gdi& gdi = sys().gdi();
    const Hdc dc = gdi.create_compatible_dc(0);
    const Hgdiobj old = gdi.select_object(dc, control_font(font));
    SIZE size{};
    gdi.get_text_extent_point32(dc, text, &size);
    gdi.select_object(dc, old);
    gdi.delete_dc(dc);
    return size.cx;
}

Painter::Painter(Hwnd hwnd, uintptr_t font) : hwnd_(hwnd) {
    hdc_ = sys().windows().begin_paint(hwnd, &paint_);
    // On this early return old_font_ stays 0, which tells the destructor that there is no font to
    // put back.
    if (!hdc_ || !can_paint()) return;
    Gdi& gdi = sys().gdi();
    old_font_ = gdi.select_object(hdc_, control_font(font));
    gdi.set_bk_mode(hdc_, TRANSPARENT);
}

Painter::~Painter() {
    // The font goes back before end_paint gives up the DC.
    if (hdc_ && can_paint() && old_font_) sys().gdi().select_object(hdc_, old_font_);
    sys().windows().end_paint(hwnd_, paint_);
}

void Painter::fill(const Rect& r, int sys_colour) {
    if (ok() && can_paint()) sys().gdi().fill_rect(hdc_, r, sys().gdi().get_sys_color_brush(sys_colour));
}

void Painter::fill_colour(const Rect& r, COLORREF colour) {
    if (!ok() || !can_paint()) return;
    Gdi& gdi = sys().gdi();
    const Hbrush brush = gdi.create_solid_brush(colour);
    gdi.fill_rect(hdc_, r, brush);
    gdi.delete_object(brush);
}

void Painter::edge(Rect r, uint32_t edge, uint32_t flags) {
    if (ok() && can_paint()) sys().gdi().draw_edge(hdc_, &r, edge, flags);
}

void Painter::text(std::string_view text, Rect r, uint32_t format, int sys_colour) {
    if (!ok() || !can_paint()) return;
    Gdi& gdi = sys().gdi();
    gdi.set_text_color(hdc_, get_sys_color(sys_colour));
    // DT_NOPREFIX draws an ampersand as itself instead of underlining the next character.
    gdi.draw_text(hdc_, text, &r, format | DT_NOPREFIX);
}

void Painter::line(int x1, int y1, int x2, int y2, int sys_colour) {
    if (!ok() || !can_paint()) return;
    Gdi& gdi = sys().gdi();
    const Hpen pen = gdi.create_pen(PS_SOLID, 1, get_sys_color(sys_colour));
    const Hgdiobj old = gdi.select_object(hdc_, pen);
    gdi.move_to_ex(hdc_, x1, y1, nullptr);
    gdi.line_to(hdc_, x2, y2);
    // The pen must be out of the DC before it is deleted.
    gdi.select_object(hdc_, old);
    gdi.delete_object(pen);
}

void Painter::arrow(const Rect& r, int direction, int sys_colour) {
    // A triangle of 4 rows, drawn as lines so it stays crisp at any size.
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        // line_to leaves out the end pixel, so direction 0 draws rows of 1, 3, 5 and 7 pixels from
        // the tip down.
        switch (direction) {
            case 0:
                line(cx - i, cy - 2 + i, cx + i + 1, cy - 2 + i, sys_colour);
                break;
            case 1:
                line(cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, sys_colour);
                break;
            case 2:
                line(cx - 2 + i, cy - i, cx - 2 + i, cy + i + 1, sys_colour);
                break;
            default:
                line(cx - 1 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i, sys_colour);
                break;
        }
    }
}

int Painter::text_width(std::string_view text) {
    if (!ok() || !can_paint()) return static_cast<int>(text.size()) * 6;
    SIZE size{};
    sys().gdi().get_text_extent_point32(hdc_, text, &size);
    return size.cx;
}

}  // namespace orvix

namespace orvix {

void draw_vscroll(Painter& painter, const Rect& bar, int top, int total, int page) {
    painter.fill(bar, COLOR_3DLIGHT);
    const int w = bar.width();
    Rect up{bar.left, bar.top, bar.right, bar.top + w};
    Rect down{bar.left, bar.bottom - w, bar.right, bar.bottom};
    for (Rect* r : {&up, &down}) {
        painter.fill(*r, COLOR_BTNFACE);
        painter.edge(*r, EDGE_RAISED, BF_RECT);
    }
    painter.arrow(up, 0, COLOR_BTNTEXT);
    painter.arrow(down, 1, COLOR_BTNTEXT);
    const int trough = bar.height() - 2 * w;
    if (total <= 0 || trough <= 0) return;
    // With a trough of 100, total 50, page 10 and top 20, the thumb is 20 high and starts 80 * 20
    // / 40 = 40 pixels into the trough.
    const int thumb = std::max(8, trough * std::min(page, total) / total);
    // At least 1, so the division below holds when all rows fit on a page.
    const int range = std::max(1, total - page);
    const int y = bar.top + w + (trough - thumb) * std::clamp(top, 0, range) / range;
    Rect t{bar.left, y, bar.right, y + thumb};
    painter.fill(t, COLOR_BTNFACE);
    painter.edge(t, EDGE_RAISED, BF_RECT);
}

int vscroll_delta(const Rect& bar, Point p, int page) {
    if (!rect_contains(bar, p)) return 0;
    const int w = bar.width();
    if (p.y < bar.top + w) return -1;
    if (p.y >= bar.bottom - w) return 1;
    // The trough is split at the bar's middle, not at the thumb. The result isn't limited to the
    // list's ends; the caller clamps it.
    return p.y < (bar.top + bar.bottom) / 2 ? -std::max(1, page) : std::max(1, page);
}

}  // namespace orvix
