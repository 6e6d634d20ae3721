/*
 * Draws a button by copying one frame out of a horizontal strip bitmap, picked by the current
 * state. Attaching binds the dialog control, loads the strip and publishes the starting state;
 * after that each accepted state change is stored, published and followed by a redraw, which ends
 * in the owner-draw routine. The strip belongs to the object from its loading until the destructor
 * deletes it.
 */
#include "deck/panel/strip_button.h"

#include "appkit/dialog.h"
#include "deck/panel/panel_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix::deck {

namespace {

constexpr COLORREF kCyan = rgb(0, 255, 255);

}  // namespace

StripButton::StripButton(int frames, int frame_width, bool display_only)
    : frames_(frames), frame_width_(frame_width), display_only_(display_only) {}

StripButton::~StripButton() {
    if (strip_) sys().gdi().delete_object(strip_);
}

bool StripButton::attach(appkit::Dialog& dialog, int id, int bitmap, ModuleHandle module) {
    // A false answer has two causes: the control could not be bound and nothing was loaded, or the
    // strip did not load although the control is bound.
    if (!Control::attach(dialog, id)) return false;
    strip_ = sys().resources().load_bitmap(module, ResourceId(bitmap));
    if (!display_only_) set_cursor(sys().resources().load_cursor(module, ResourceId(kHandCursor)));
    sys().windows().set_window_long(hwnd(), GWL_USERDATA, static_cast<Lparam>(state_ + 1));
    return strip_ != 0;
}

uint32_t StripButton::set_state(uint32_t state) {
    // With two frames, states 0 and 1 pass and 2 is refused.
    if (state >= static_cast<uint32_t>(frames_)) return kRefused;
    state_ = state;
    // Before attach there is no window, so the state is only stored and attach publishes it.
    if (hwnd()) {
        sys().windows().set_window_long(hwnd(), GWL_USERDATA, static_cast<Lparam>(state_ + 1));
        redraw();
    }
    return state_;
}

void StripButton::draw_item(const DRAWITEMSTRUCT& item) {
    if (item.itemState & ODS_DISABLED) return;
    Gdi& gdi = sys().gdi();
    const Hdc hdc = item.hDC;
    const Hbrush brush = gdi.create_solid_brush(kCyan);
    gdi.fill_rect(hdc, item.rcItem, brush);
    gdi.delete_object(brush);
    if (strip_) {
        const Hdc memory = gdi.create_compatible_dc(hdc);
        const Hgdiobj old = gdi.select_object(memory, strip_);
        gdi.bit_blt(hdc, item.rcItem.left, item.rcItem.top, item.rcItem.width(), item.rcItem.height(), memory,
                    static_cast<int>(state_) * frame_width_, 0, SRCCOPY);
        // The strip must leave the memory context before that is deleted, since a bitmap can be
        // selected into only one context at a time.
        gdi.select_object(memory, old);
        gdi.delete_dc(memory);
    }
    if (display_only_) return;
    if ((item.itemAction & ODA_SELECT) || (item.itemState & ODS_FOCUS)) {
        Rect focus = item.rcItem;
        focus.left += 1;
        focus.top += 1;
        focus.right -= 1;
        focus.bottom -= 1;
        // The focus rectangle is drawn by XOR, so a second drawing would erase it; the fill and
        // copy above give it a fresh ground.
        gdi.draw_focus_rect(hdc, focus);
    }
}

}  // namespace orvix::deck
