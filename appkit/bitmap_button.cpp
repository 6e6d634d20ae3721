/*
 * Draws a dialog button from bitmaps this object owns. attach() takes the control over, makes it
 * owner-drawn and loads the bitmaps; draw_item() then picks one through face_for() and copies it
 * to the button. The up bitmap decides everything: without it the others are freed and drawing
 * does nothing.
 */
#include "appkit/bitmap_button.h"

#include <string>

#include "appkit/app.h"
#include "platform/controls/control_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix::appkit {

namespace {

// The name endings of the faces, in Face order.
constexpr const char* kEndings[] = {"U", "D", "F", "X"};

}  // namespace

BitmapButton::~BitmapButton() {
    free_bitmaps();
}

bool BitmapButton::attach(Dialog& dialog, int id, std::string_view base_name, ModuleHandle module) {
    if (!Control::attach(dialog, id)) return false;
    Windows& win = sys().windows();
    const auto style = static_cast<uint32_t>(win.get_window_long(hwnd(), GWL_STYLE));
    // The button type is a number in the low bits, not a set of flags, so the old type is cleared
    // before BS_OWNERDRAW goes in.
    win.set_window_long(hwnd(), GWL_STYLE, static_cast<Lparam>((style & ~BS_TYPEMASK) | BS_OWNERDRAW));
    const bool loaded = load_bitmaps(base_name, module);
    redraw();
    // A false from loading still leaves the control taken over and owner-drawn.
    return loaded;
}

bool BitmapButton::load_bitmaps(std::string_view base_name, ModuleHandle module) {
    free_bitmaps();
    if (!module)
        module = App::current() ? App::current()->resources() : sys().modules().get_module_handle("");
    // The face value indexes both kEndings and bitmaps_, so the enum and the endings must keep the
    // same order.
    for (int face = up; face <= disabled; ++face) {
        const std::string name = std::string(base_name) + kEndings[face];
        bitmaps_[static_cast<size_t>(face)] =
            sys().resources().load_bitmap(module, ResourceId(std::string_view(name)));
    }
    if (!bitmaps_[up]) {
        free_bitmaps();
        return false;
    }
    return true;
}

void BitmapButton::free_bitmaps() {
    for (uintptr_t& b : bitmaps_) {
        if (b) sys().gdi().delete_object(b);
        b = 0;
    }
}

void BitmapButton::size_to_content() {
    if (!hwnd() || !bitmaps_[up]) return;
    BITMAP info;
    sys().gdi().get_object(bitmaps_[up], sizeof info, &info);
    sys().windows().set_window_pos(hwnd(), 0, 0, 0, info.bmWidth, info.bmHeight,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BitmapButton::Face BitmapButton::face_for(uint32_t item_state) {
    // The order matters because states combine: a pressed button with the focus has ODS_SELECTED
    // and ODS_FOCUS set and shows down.
    if (item_state & ODS_DISABLED) return disabled;
    if (item_state & ODS_SELECTED) return down;
    if (item_state & ODS_FOCUS) return focused;
    return up;
}

void BitmapButton::draw_item(const DRAWITEMSTRUCT& item) {
    uintptr_t bitmap = bitmaps_[face_for(item.itemState)];
    if (!bitmap) bitmap = bitmaps_[up];  // a face without its own bitmap looks like up
    if (!bitmap) return;
    Gdi& gdi = sys().gdi();
    const Hdc memory = gdi.create_compatible_dc(item.hDC);
    const Hgdiobj old = gdi.select_object(memory, bitmap);
    gdi.bit_blt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.width(), item.rcItem.height(),
                memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before that is deleted, since it stays owned here and is
    // selected again at the next draw.
    gdi.select_object(memory, old);
    gdi.delete_dc(memory);
}

}  // namespace orvix::appkit
