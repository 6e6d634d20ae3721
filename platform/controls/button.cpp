// Buttons: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
//
// A press shows the button pushed in while the mouse is down over it; letting go over it clicks. A click of
// an automatic kind changes its own check first (an automatic radio button also clears the others of its
// group), then BN_CLICKED goes to the parent. The space bar presses and clicks like the mouse.
#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

// Side of the mark's square in pixels. The fixed offsets in draw_mark fit this size: a sunken edge
// of 2 pixels a side leaves 9, and the tick's 7 columns then have one spare column left and right.
constexpr int kCheckSize = 13;

// The type is a number held in the style's low four bits, not a set of flags, so kinds must be
// compared with == after masking and not tested with &.
uint32_t kind_of(Hwnd hwnd) {
    return style_of(hwnd) & BS_TYPEMASK;
}
bool is_radio(uint32_t kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool is_check(uint32_t kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
// Owner-drawn buttons and check boxes with BS_PUSHLIKE do not count as push buttons here; paint
// tests for both separately.
bool is_push(uint32_t kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON;
}

// The siblings of `hwnd` in its group: from the nearest WS_GROUP one at or before it up to the next.
std::vector<Hwnd> group_of(Hwnd hwnd) {
    // The result depends on the siblings being listed in the window manager's order. With A
    // (WS_GROUP), B, C, D (WS_GROUP), asking for C walks back to A and forward up to D, giving A,
    // B, C; asking for D starts the group at D itself.
    Windows& w = sys().windows();
    std::vector<Hwnd> siblings;
    // Comparing parents keeps out windows nested deeper, whose WS_GROUP bits would otherwise cut
    // the group short.
    for (Hwnd h : w.enum_child_windows(w.get_parent(hwnd)))
        if (w.get_parent(h) == w.get_parent(hwnd)) siblings.push_back(h);
    auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    // A window that is not in the list forms a group of its own, so the iterators below start from
    // a real element.
    if (self == siblings.end()) return {hwnd};
    auto first = self;
    while (first != siblings.begin() && !(style_of(*first) & WS_GROUP)) --first;
    auto last = self + 1;
    while (last != siblings.end() && !(style_of(*last) & WS_GROUP)) ++last;
    return {first, last};
}

// The dialog manager uses these answers to move the default button about: DLGC_DEFPUSHBUTTON means
// the button is the default now, DLGC_UNDEFPUSHBUTTON that it could become it. Check boxes take
// the plain DLGC_BUTTON at the end.
Lresult dialog_code(uint32_t kind) {
    switch (kind) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

// A check box's square or a radio button's circle, with its mark.
void draw_mark(Hdc hdc, const Rect& box, bool radio, Lresult check, bool enabled) {
    Gdi& gdi = sys().gdi();
    // Grey paper stands for both the third state and a disabled button; the ink differs only by
    // whether the button is enabled.
    const Hbrush paper =
        gdi.get_sys_color_brush(check == BST_INDETERMINATE || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    const Hbrush ink = gdi.get_sys_color_brush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (radio) {
        // The circle is built from filled ellipses laid over each other, so no pen may add an
        // outline. The shadow one is covered by a highlight one starting a pixel further right and
        // down, which leaves a dark rim at the upper left; the paper then covers the middle.
        const Hgdiobj old_pen = gdi.select_object(hdc, gdi.get_stock_object(NULL_PEN));
        const Hgdiobj old_brush = gdi.select_object(hdc, gdi.get_sys_color_brush(COLOR_BTNSHADOW));
        gdi.ellipse(hdc, box.left, box.top, box.right, box.bottom);
        gdi.select_object(hdc, gdi.get_sys_color_brush(COLOR_BTNHIGHLIGHT));
        gdi.ellipse(hdc, box.left + 1, box.top + 1, box.right, box.bottom);
        gdi.select_object(hdc, paper);
        gdi.ellipse(hdc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
        if (check == BST_CHECKED) {
            gdi.select_object(hdc, ink);
            // Four in from each side of a 13 pixel box leaves a dot 5 across.
            gdi.ellipse(hdc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
        }
        // The brush saved at the first selection is the caller's; those selected in between are
        // system brushes and need no restoring.
        gdi.select_object(hdc, old_brush);
        gdi.select_object(hdc, old_pen);
        return;
    }
    Rect inner = box;
    // BF_ADJUST shrinks `inner` to the space within the edge, and both the paper and the tick are
    // placed from that.
    gdi.draw_edge(hdc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    gdi.fill_rect(hdc, inner, paper);
    if (check == BST_UNCHECKED) return;
    // A tick: two strokes three pixels thick.
    const Hbrush tick = check == BST_INDETERMINATE ? gdi.get_sys_color_brush(COLOR_BTNSHADOW) : ink;
    const int x = inner.left + 1, y = inner.top + 3;
    for (int i = 0; i < 7; ++i) {
        // For i from 0 to 6 dy runs 0, 1, 2, 1, 0, -1, -2: the stroke goes down for three columns,
        // then climbs for four.
        const int dy = i < 3 ? i : 4 - i;
        gdi.fill_rect(hdc, {x + i, y + 1 + dy + 1, x + i + 1, y + 1 + dy + 4}, tick);
    }
}

}  // namespace

void ButtonClass::set_pushed(Hwnd hwnd, bool pushed) {
    ButtonState& s = states_[hwnd];
    // Mouse moves call this continually while a press is tracked, so an unchanged state must not
    // cause a repaint.
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    sys().windows().invalidate_rect(hwnd, nullptr, false);
}

void ButtonClass::click(Hwnd hwnd) {
    ButtonState& s = states_[hwnd];
    Windows& w = sys().windows();
    // Check changes go through BM_SETCHECK and not straight into the state, so they get the
    // repaint and the tab stop handling in proc. Kinds not listed, such as BS_CHECKBOX, leave the
    // check to the parent, which acts on BN_CLICKED.
    switch (kind_of(hwnd)) {
        case BS_AUTOCHECKBOX:
            w.send_message(hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        case BS_AUTO3STATE:
            // Steps 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
            w.send_message(hwnd, BM_SETCHECK, (s.check + 1) % 3, 0);
            break;
        case BS_AUTORADIOBUTTON:
            // A group may hold other controls and other kinds of button, so both class and kind
            // are compared before a sibling is cleared.
            for (Hwnd other : group_of(hwnd))
                if (other != hwnd && w.get_class_name(other) == w.get_class_name(hwnd) &&
                    kind_of(other) == BS_AUTORADIOBUTTON)
                    w.send_message(other, BM_SETCHECK, BST_UNCHECKED, 0);
            w.send_message(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            break;
        default:
            break;
    }
    // Sent last, so that a parent asking BM_GETCHECK in its handler gets the new check.
    notify_parent(hwnd, BN_CLICKED);
}

Lresult ButtonClass::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    ButtonState& s = states_[hwnd];
    const uint32_t kind = kind_of(hwnd);
    switch (msg) {
        case WM_GETDLGCODE:
            return dialog_code(kind);
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers it
        case WM_SETTEXT: {
            const Lresult r = w.def_window_proc(hwnd, msg, wp, lp);
            w.invalidate_rect(hwnd, nullptr, true);
            return r;
        }
        case WM_SETFOCUS:
            s.focused = true;
            w.invalidate_rect(hwnd, nullptr, false);
            if (style_of(hwnd) & BS_NOTIFY) notify_parent(hwnd, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s.focused = false;
            // Ending the tracking here means that a button release arriving later does not click,
            // and clearing the pushed state does the same for a space bar still held down.
            s.tracking = false;
            set_pushed(hwnd, false);
            w.invalidate_rect(hwnd, nullptr, false);
            if (style_of(hwnd) & BS_NOTIFY) notify_parent(hwnd, BN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDBLCLK:
            // Radio buttons, owner-drawn ones and those asking for it tell a double click as such.
            if (is_radio(kind) || kind == BS_OWNERDRAW || (style_of(hwnd) & BS_NOTIFY)) {
                // Returning here leaves `tracking` unset, so the release after the second press is
                // ignored. Other kinds fall through and treat the second press as a new one, so
                // two quick clicks give two BN_CLICKED.
                notify_parent(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            if (kind == BS_GROUPBOX) return 0;
            w.set_focus(hwnd);
            // The capture keeps mouse messages coming when the pointer leaves the button, which
            // both the move and the release below depend on.
            w.set_capture(hwnd);
            s.tracking = true;
            set_pushed(hwnd, true);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging off the button pops it out but keeps the tracking, so dragging back pushes
            // it in again.
            if (s.tracking) set_pushed(hwnd, contains(w.get_client_rect(hwnd), x_of(lp), y_of(lp)));
            return 0;
        case WM_LBUTTONUP: {
            if (!s.tracking) return 0;
            // Tracking must end before release_capture: the WM_CAPTURECHANGED that follows would
            // otherwise take this for an interrupted press.
            s.tracking = false;
            const bool inside = contains(w.get_client_rect(hwnd), x_of(lp), y_of(lp));
            w.release_capture();
            set_pushed(hwnd, false);
            if (inside) click(hwnd);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Still tracking here means that something else took the capture, so the press is
            // dropped without a click.
            if (s.tracking) {
                s.tracking = false;
                set_pushed(hwnd, false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wp == VK_SPACE && kind != BS_GROUPBOX) set_pushed(hwnd, true);
            return 0;
        case WM_KEYUP:
            // The pushed state is the only record of the earlier key press. If the focus was lost
            // in between, it is already cleared and no click follows.
            if (wp == VK_SPACE && s.pushed) {
                set_pushed(hwnd, false);
                click(hwnd);
            }
            return 0;
        case WM_CHAR:
            return 0;  // the space bar acts on its key messages
        case BM_GETCHECK:
            return is_check(kind) || is_radio(kind) ? s.check : BST_UNCHECKED;
        case BM_SETCHECK: {
            if (!is_check(kind) && !is_radio(kind)) return 0;
            // Only the three-state kinds can hold BST_INDETERMINATE; sent to another kind, it is
            // stored as BST_CHECKED.
            const bool three = kind == BS_3STATE || kind == BS_AUTO3STATE;
            const Lresult check = static_cast<Lresult>(wp) == BST_INDETERMINATE && !three
                                      ? BST_CHECKED
                                      : std::clamp<Lresult>(static_cast<Lresult>(wp), 0, 2);
            if (check != s.check) {
                s.check = check;
                w.invalidate_rect(hwnd, nullptr, false);
            }
            // A checked radio button is the one the tab key stops at within its group.
            if (kind == BS_AUTORADIOBUTTON) {
                // This runs even when the check did not change, so the tab stop also follows a
                // repeated BM_SETCHECK. As click clears the rest of the group first, WS_TABSTOP
                // ends up on the chosen button.
                const uint32_t style = style_of(hwnd);
                w.set_window_long(hwnd, GWL_STYLE, check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
            }
            return 0;
        }
        case BM_GETSTATE:
            // The parts use separate bits: the check takes the low two, BST_PUSHED is 4 and
            // BST_FOCUS is 8, so a checked button with the focus answers 9.
            return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            set_pushed(hwnd, wp != 0);
            return 0;
        case BM_SETSTYLE: {
            // The dialog manager's default-button restyling leaves an owner-drawn button owner-drawn: its
            // owner draws any default look there is.
            uint32_t wanted = static_cast<uint32_t>(wp & 0xFFFF);
            const uint32_t wanted_kind = wanted & BS_TYPEMASK;
            if (kind_of(hwnd) == BS_OWNERDRAW &&
                (wanted_kind == BS_PUSHBUTTON || wanted_kind == BS_DEFPUSHBUTTON))
                wanted = (wanted & ~BS_TYPEMASK) | BS_OWNERDRAW;
            // Only the low 16 bits, the button's own styles, are replaced; WS_ bits such as
            // WS_TABSTOP lie above them and stay. An owner-drawn 0x5001000B sent BS_DEFPUSHBUTTON
            // (1) has `wanted` turned back into 0xB and keeps its style.
            const uint32_t style = (style_of(hwnd) & ~0xFFFFu) | wanted;
            w.set_window_long(hwnd, GWL_STYLE, style);
            if (lp) w.invalidate_rect(hwnd, nullptr, true);
            return 0;
        }
        case BM_CLICK:
            // A click by message shows no pushed look and does not move the focus.
            if (w.is_window_enabled(hwnd)) click(hwnd);
            return 0;
        case BM_SETIMAGE: {
            // There is one slot for an image of either type. The earlier handle is given back when
            // its type matches the one asked for; otherwise the answer is 0.
            const uintptr_t old = s.image_type == wp ? s.image : 0;
            s.image = static_cast<uintptr_t>(lp);
            s.image_type = wp;
            w.invalidate_rect(hwnd, nullptr, true);
            return static_cast<Lresult>(old);
        }
        case BM_GETIMAGE:
            return s.image_type == wp ? static_cast<Lresult>(s.image) : 0;
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

void ButtonClass::paint(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    // A copy, so the drawing works from one fixed state even though the parent's handlers run in
    // the middle of it.
    const ButtonState s = states_[hwnd];
    const uint32_t style = style_of(hwnd);
    const uint32_t kind = style & BS_TYPEMASK;
    const bool enabled = w.is_window_enabled(hwnd);
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Rect client = w.get_client_rect(hwnd);
    const std::string text = w.get_window_text(hwnd);

    if (kind == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<uint32_t>(w.get_window_long(hwnd, GWL_ID));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState =
            (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = client;
        w.send_message(w.get_parent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<Lparam>(&dis));
        // This branch leaves early, so it has to end the paint itself. The font has not been
        // selected yet and needs no restoring.
        w.end_paint(hwnd, ps);
        return;
    }

    const Hbrush back =
        control_colours(hwnd, is_push(kind) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, hdc, COLOR_BTNFACE);
    const Hgdiobj old_font = gdi.select_object(hdc, all_.fonts.font(hwnd));
    gdi.set_bk_mode(hdc, TRANSPARENT);
    // Must come after control_colours, so that the grey replaces a text colour chosen there.
    if (!enabled) gdi.set_text_color(hdc, get_sys_color(COLOR_GRAYTEXT));
    TEXTMETRIC tm{};
    gdi.get_text_metrics(hdc, &tm);

    if (kind == BS_GROUPBOX) {
        // The etched frame starts half a line down; the text sits on its top edge, over a gap in it.
        Rect frame = client;
        // With a line height of 16 the frame starts 8 pixels down, level with the middle of the
        // text.
        frame.top += tm.tmHeight / 2;
        gdi.draw_edge(hdc, &frame, EDGE_ETCHED, BF_RECT);
        if (!text.empty()) {
            Rect label{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
            // DT_CALCRECT draws nothing and shrinks `label` to the text. The gap is made from that
            // size, 2 pixels wider on each side, and has to be filled after the frame it
            // interrupts.
            gdi.draw_text(hdc, text, &label, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
            Rect gap{label.left - 2, label.top, label.right + 2, label.bottom};
            gdi.fill_rect(hdc, gap, back);
            gdi.draw_text(hdc, text, &label, DT_LEFT | DT_SINGLELINE);
        }
    } else if (is_push(kind) || (style & BS_PUSHLIKE)) {
        // A push-like check box stays in while checked; the indeterminate state is drawn as not
        // pushed.
        const bool in = s.pushed || ((style & BS_PUSHLIKE) && s.check == BST_CHECKED);
        const bool thick = kind == BS_DEFPUSHBUTTON || (s.focused && is_push(kind));
        draw_button_face(hdc, client, in, thick);
        // Pushed in, the contents move one pixel right and down with the face; the focus rectangle
        // further down does not move.
        const int shift = in ? 1 : 0;
        Rect inner{client.left + 4 + shift, client.top + 4 + shift, client.right - 4 + shift,
                   client.bottom - 4 + shift};
        if ((style & (BS_ICON | BS_BITMAP)) && s.image) {
            if (s.image_type == IMAGE_ICON) {
                // 32 by 32 is the size used for centring if get_icon_size leaves it unchanged. In
                // a button 100 wide, `inner` runs from 4 to 96 and the icon starts at 34.
                SIZE size{32, 32};
                gdi.get_icon_size(static_cast<Hicon>(s.image), &size);
                gdi.draw_icon_ex(hdc, (inner.left + inner.right - size.cx) / 2,
                                 (inner.top + inner.bottom - size.cy) / 2, static_cast<Hicon>(s.image), 0, 0,
                                 0, 0, DI_NORMAL);
            } else {
                BITMAP bm{};
                gdi.get_object(s.image, sizeof bm, &bm);
                const Hdc memory = gdi.create_compatible_dc(hdc);
                const Hgdiobj old = gdi.select_object(memory, s.image);
                gdi.bit_blt(hdc, (inner.left + inner.right - bm.bmWidth) / 2,
                            (inner.top + inner.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, memory, 0,
                            0, SRCCOPY);
                // A bitmap can be selected into only one device context at a time, so it is taken
                // out before the memory one goes; the next paint needs to select it again.
                gdi.select_object(memory, old);
                gdi.delete_dc(memory);
            }
        } else {
            gdi.set_text_color(hdc, get_sys_color(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            gdi.draw_text(hdc, text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (s.focused) {
            const Rect focus{client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
            gdi.draw_focus_rect(hdc, focus);
        }
    } else {
        // Check boxes and radio buttons: the mark at the left (right with BS_LEFTTEXT), the text beside it.
        gdi.fill_rect(hdc, client, back);
        const bool left_text = style & BS_LEFTTEXT;
        // In a client area 20 high the mark starts at (20 - 13) / 2 = 3.
        const int top = (client.height() - kCheckSize) / 2;
        const Rect box = left_text ? Rect{client.right - kCheckSize, top, client.right, top + kCheckSize}
                                   : Rect{0, top, kCheckSize, top + kCheckSize};
        draw_mark(hdc, box, is_radio(kind), s.check, enabled);
        Rect label = left_text ? Rect{0, 0, box.left - 4, client.bottom}
                               : Rect{box.right + 4, 0, client.right, client.bottom};
        // Measured on a copy: DT_CALCRECT would shrink `label`, which needs its full height for
        // DT_VCENTER to centre the text.
        Rect measured = label;
        gdi.draw_text(hdc, text, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        gdi.draw_text(hdc, text, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (s.focused && !text.empty()) {
            const int h = measured.height();
            const int y = (client.height() - h) / 2;
            // The rectangle goes one pixel round the measured text, not the whole label. With text
            // 16 high in a client area of 20, y is 2 and it runs from 1 to 19.
            gdi.draw_focus_rect(hdc, {label.left - 1, y - 1, label.left + measured.width() + 1, y + h + 1});
        }
    }
    gdi.select_object(hdc, old_font);
    w.end_paint(hwnd, ps);
}

}  // namespace orvix
