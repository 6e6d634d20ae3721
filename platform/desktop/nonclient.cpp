// Frames, captions and menu bars of windows, in the classic three-dimensional look.
#include <algorithm>
#include <string>

#include "platform/core/machine.h"
#include "platform/core/metrics.h"
#include "platform/desktop/desktop.h"
#include "platform/gdi/emulated_gdi.h"
#include "platform/shell/emulated_shell.h"

namespace orvix {

namespace {

enum Glyph { kGlyphMinimize, kGlyphMaximize, kGlyphRestore, kGlyphClose, kGlyphHelp };

// The active window's caption, or one of its owned windows' being active (a dialog keeps its owner looking
// active too on the platform only with special help; we keep it simple: just the foreground window).
bool looks_active(Windows& w, Hwnd hwnd) {
    return w.get_foreground_window() == hwnd;
}

}  // namespace

// The line glyphs use fixed pixel offsets from the button's middle, so a larger button gets the
// same small mark with more room round it.
void Desktop::draw_caption_button(uintptr_t hdc, const Rect& r, int glyph) {
    Rect edge = r;
    gdi_.fill_rect(hdc, r, gdi_.get_sys_color_brush(COLOR_BTNFACE));
    gdi_.draw_edge(hdc, &edge, EDGE_RAISED, BF_RECT);
    const Hpen pen = gdi_.create_pen(PS_SOLID, 1, get_sys_color(COLOR_BTNTEXT));
    const Hgdiobj old = gdi_.select_object(hdc, pen);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    auto line = [&](int x1, int y1, int x2, int y2) {
        gdi_.move_to_ex(hdc, x1, y1, nullptr);
        gdi_.line_to(hdc, x2, y2);
    };
    switch (glyph) {
        case kGlyphMinimize:
            // line_to leaves out its end point, so each of the two rows is six pixels wide, from
            // cx - 4 to cx + 1.
            for (int y = cy + 2; y < cy + 4; ++y) line(cx - 4, y, cx + 2, y);
            break;
        case kGlyphMaximize:
            gdi_.select_object(hdc, gdi_.get_stock_object(NULL_BRUSH));
            gdi_.rectangle(hdc, cx - 5, cy - 5, cx + 4, cy + 4);
            line(cx - 5, cy - 4, cx + 4, cy - 4);
            break;
        case kGlyphRestore:
            gdi_.select_object(hdc, gdi_.get_stock_object(NULL_BRUSH));
            // The rear window comes first, then the front one two pixels further left and three
            // lower; both are seven wide and six high.
            gdi_.rectangle(hdc, cx - 3, cy - 5, cx + 4, cy + 1);
            gdi_.rectangle(hdc, cx - 5, cy - 2, cx + 2, cy + 4);
            break;
        case kGlyphClose:
            for (int d = 0; d < 2; ++d) {
                // Each diagonal is drawn twice, one pixel apart. The second pass moves one stroke
                // right and the other left, so the cross stays symmetrical over cx - 4 to cx + 3.
                line(cx - 4 + d, cy - 3, cx + 3 + d, cy + 4);
                line(cx + 3 - d, cy - 3, cx - 4 - d, cy + 4);
            }
            break;
        case kGlyphHelp: {
            Rect text = r;
            gdi_.set_bk_mode(hdc, TRANSPARENT);
            gdi_.draw_text(hdc, "?", &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            break;
        }
        default:
            break;
    }
    // The old pen goes back before the new one is deleted, as a pen should not be deleted while a
    // device context has it selected.
    gdi_.select_object(hdc, old);
    gdi_.delete_object(pen);
}

void Desktop::draw_menu_bar(uintptr_t hdc, Hwnd hwnd, const Rect& bar) {
    gdi_.fill_rect(hdc, bar, gdi_.get_sys_color_brush(COLOR_MENU));
    const Hmenu menu = static_cast<Hmenu>(machine_.windows().get_menu_handle(hwnd));
    const int count = shell_.get_menu_item_count(menu);
    const Hgdiobj old_font = gdi_.select_object(hdc, gdi_.get_stock_object(DEFAULT_GUI_FONT));
    gdi_.set_bk_mode(hdc, TRANSPARENT);
    int x = bar.left + 3;
    for (int i = 0; i < count; ++i) {
        const std::string text =
            shell_.get_menu_string(menu, static_cast<uint32_t>(i), MF_BYPOSITION).value_or("");
        const uint32_t state = shell_.get_menu_state(menu, static_cast<uint32_t>(i), MF_BYPOSITION);
        Rect measure{0, 0, 0, 0};
        // DT_CALCRECT only measures: it writes the text's size into the empty rectangle and draws
        // nothing. DT_NOPREFIX is absent here and in the drawing call, so an ampersand marks the
        // access key in both and the widths agree.
        gdi_.draw_text(hdc, text, &measure, DT_SINGLELINE | DT_CALCRECT);
        // A text 30 pixels wide at x = 7 gets the span 7 to 51, centred with seven pixels either
        // side, and the next item starts at 51.
        Rect item{x, bar.top, x + measure.right + 14, bar.bottom};
        gdi_.set_text_color(
            hdc, get_sys_color(state & (MF_GRAYED | MF_DISABLED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        gdi_.draw_text(hdc, text, &item, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        x = item.right;
    }
    gdi_.select_object(hdc, old_font);
}

// Works in window coordinates, (0, 0) being the outer top left corner, from the outside in: frame,
// caption, menu bar, client edge. The sizes from nonclient_insets decide which of these parts are
// drawn.
void Desktop::paint_nonclient(Hwnd hwnd) {
    Windows& w = machine_.windows();
    const uint32_t style = static_cast<uint32_t>(w.get_window_long(hwnd, GWL_STYLE));
    const uint32_t ex_style = static_cast<uint32_t>(w.get_window_long(hwnd, GWL_EXSTYLE));
    const bool has_menu = w.get_menu_handle(hwnd) != 0;
    const NonClientInsets n = nonclient_insets(style, ex_style, has_menu);
    if (n.left == 0 && n.top == 0) return;  // nothing outside the client area
    const Rect window = w.get_window_rect(hwnd);
    const Rect all{0, 0, window.width(), window.height()};
    const Hdc hdc = gdi_.get_window_dc(hwnd);

    // The frame: a raised edge with the face colour inside it, or a thin black border.
    if (n.frame >= 3) {
        Rect edge = all;
        // BF_ADJUST shrinks edge past the two pixels just drawn, so the loop starts at 2 and adds
        // one-pixel rings for the rest: a frame of 4 gets two rings, at insets 2 and 3.
        gdi_.draw_edge(hdc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const Hbrush face = gdi_.get_sys_color_brush(COLOR_BTNFACE);
        for (int i = 2; i < n.frame; ++i) {
            gdi_.frame_rect(hdc, edge, face);
            edge = {edge.left + 1, edge.top + 1, edge.right - 1, edge.bottom - 1};
        }
    } else if (n.frame == 1) {
        gdi_.frame_rect(hdc, all, gdi_.get_stock_object(BLACK_BRUSH));
    }

    // The caption: colour, small icon, title, buttons.
    if (n.caption) {
        const CaptionLayout c = caption_layout(all.right, style, ex_style, n);
        const bool active = looks_active(w, hwnd);
        Rect bar = c.bar;
        bar.bottom -= 1;  // a face-coloured line parts caption and what lies below
        gdi_.fill_rect(hdc, c.bar, gdi_.get_sys_color_brush(COLOR_BTNFACE));
        gdi_.fill_rect(hdc, bar,
                       gdi_.get_sys_color_brush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        int text_left = c.bar.left + 3;
        if (!is_empty(c.system_menu)) {
            // The class's small icon is preferred, and the large one is drawn at the same box size
            // if there is none. With neither, the title still starts after the box.
            Hicon icon = static_cast<Hicon>(w.get_class_long_ptr(hwnd, GCLP_HICONSM));
            if (!icon) icon = static_cast<Hicon>(w.get_class_long_ptr(hwnd, GCLP_HICON));
            if (icon)
                gdi_.draw_icon_ex(hdc, c.system_menu.left, c.system_menu.top, icon, c.system_menu.width(),
                                  c.system_menu.height(), 0, 0, DI_NORMAL);
            text_left = c.system_menu.right + 2;
        }
        int text_right = c.bar.right - 2;
        // Ends the title two pixels short of the leftmost of these buttons: with boxes starting at
        // 300 and 340 it stops at 298.
        for (const Rect* b : {&c.minimize, &c.help, &c.close})
            if (!is_empty(*b)) text_right = std::min(text_right, b->left - 2);
        const Hgdiobj old_font = gdi_.select_object(hdc, caption_font_);
        gdi_.set_bk_mode(hdc, TRANSPARENT);
        gdi_.set_text_color(hdc, get_sys_color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        Rect title{text_left, bar.top, text_right, bar.bottom};
        // DT_NOPREFIX shows an ampersand in a title as it stands, and a title too long for the gap
        // ends in an ellipsis.
        gdi_.draw_text(hdc, w.get_window_text(hwnd), &title,
                       DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        gdi_.select_object(hdc, old_font);
        if (!is_empty(c.minimize)) draw_caption_button(hdc, c.minimize, kGlyphMinimize);
        if (!is_empty(c.maximize))
            draw_caption_button(hdc, c.maximize, w.is_zoomed(hwnd) ? kGlyphRestore : kGlyphMaximize);
        if (!is_empty(c.help)) draw_caption_button(hdc, c.help, kGlyphHelp);
        if (!is_empty(c.close)) draw_caption_button(hdc, c.close, kGlyphClose);
    }

    if (n.menu)
        draw_menu_bar(hdc, hwnd,
                      {n.frame, n.frame + n.caption, all.right - n.frame, n.frame + n.caption + n.menu});

    // The client edge, sunken around the client area.
    if (n.edge) {
        // Stepping back out from the insets by n.edge gives the rectangle just around the client
        // area: a left inset of 6 with an edge of 2 starts at x = 4.
        Rect edge{n.left - n.edge, n.top - n.edge, all.right - n.right + n.edge,
                  all.bottom - n.bottom + n.edge};
        gdi_.draw_edge(hdc, &edge, n.edge >= 2 ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    // A return added anywhere after get_window_dc has to release the device context too.
    gdi_.release_dc(hwnd, hdc);
}

}  // namespace orvix
