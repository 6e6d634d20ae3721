// A dialog's items: found by id, their texts and numbers, check marks, and dialog units.
#include <vector>

#include "platform/dialogs/dialog_units.h"
#include "platform/dialogs/emulated_dialogs.h"
#include "platform/gdi/text_metrics.h"

namespace orvix {

// The enumeration also gives windows deeper down, so the parent is checked: a control on a page is
// not found through the dialog around it. With duplicate ids the first one enumerated wins.
Hwnd EmulatedDialogs::get_dlg_item(Hwnd dlg, int id) {
    Windows& win = machine_.windows();
    for (Hwnd child : win.enum_child_windows(dlg))
        if (win.get_parent(child) == dlg && static_cast<int>(win.get_window_long(child, GWL_ID)) == id)
            return child;
    return 0;
}

int EmulatedDialogs::get_dlg_ctrl_id(Hwnd ctl) {
    return static_cast<int>(machine_.windows().get_window_long(ctl, GWL_ID));
}

std::string EmulatedDialogs::get_dlg_item_text(Hwnd dlg, int id) {
    Windows& win = machine_.windows();
    const Hwnd item = get_dlg_item(dlg, id);
    if (!item) return {};
    // Asked of the control, which may keep its text itself.
    const Lresult length = win.send_message(item, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    // One more than the length, for the terminating zero: "Save" needs 5. The string is then cut
    // to the count the control says it copied, and a negative count gives an empty one.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const Lresult copied =
        win.send_message(item, WM_GETTEXT, buffer.size(), reinterpret_cast<Lparam>(buffer.data()));
    return std::string(buffer.data(), static_cast<size_t>(std::max<Lresult>(0, copied)));
}

bool EmulatedDialogs::set_dlg_item_text(Hwnd dlg, int id, std::string_view text) {
    const Hwnd item = get_dlg_item(dlg, id);
    if (!item) return false;
    // A string_view need not end in a zero, which WM_SETTEXT relies on. The copy lives until
    // send_message has returned.
    const std::string terminated(text);
    return machine_.windows().send_message(item, WM_SETTEXT, 0,
                                           reinterpret_cast<Lparam>(terminated.c_str())) != 0;
}

// A missing item and a text that is no number both answer 0, so only `translated` tells them from
// a real 0.
uint32_t EmulatedDialogs::get_dlg_item_int(Hwnd dlg, int id, bool* translated, bool is_signed) {
    const std::optional<uint32_t> value =
        get_dlg_item(dlg, id) ? parse_item_int(get_dlg_item_text(dlg, id), is_signed) : std::nullopt;
    if (translated) *translated = value.has_value();
    return value.value_or(0);
}

bool EmulatedDialogs::set_dlg_item_int(Hwnd dlg, int id, uint32_t value, bool is_signed) {
    return set_dlg_item_text(dlg, id, format_item_int(value, is_signed));
}

// True means that the item was found, not that it is now checked.
bool EmulatedDialogs::check_dlg_button(Hwnd dlg, int id, uint32_t check) {
    const Hwnd item = get_dlg_item(dlg, id);
    if (!item) return false;
    machine_.windows().send_message(item, BM_SETCHECK, check, 0);
    return true;
}

bool EmulatedDialogs::check_radio_button(Hwnd dlg, int first_id, int last_id, int check_id) {
    bool any = false;
    // The call stands before `|| any` so that it is made for every id; the other way round, it
    // would stop after the first button found. For ids 10 to 12 and check_id 11, 10 and 12 are
    // cleared and 11 is set. A check_id outside the range clears them all.
    for (int id = first_id; id <= last_id; ++id)
        any = check_dlg_button(dlg, id, id == check_id ? BST_CHECKED : BST_UNCHECKED) || any;
    return any;
}

// A missing item answers the same 0 as an unchecked button.
uint32_t EmulatedDialogs::is_dlg_button_checked(Hwnd dlg, int id) {
    const Hwnd item = get_dlg_item(dlg, id);
    return item ? static_cast<uint32_t>(machine_.windows().send_message(item, BM_GETCHECK, 0, 0)) : 0;
}

Lresult EmulatedDialogs::send_dlg_item_message(Hwnd dlg, int id, uint32_t msg, Wparam wp, Lparam lp) {
    const Hwnd item = get_dlg_item(dlg, id);
    return item ? machine_.windows().send_message(item, msg, wp, lp) : 0;
}

// Converts in place. The dialog only has to exist: the base units are constants, so its own font
// does not change the result.
bool EmulatedDialogs::map_dialog_rect(Hwnd dlg, Rect* rect) {
    if (!rect || !machine_.windows().is_window(dlg)) return false;
    *rect = dialog_units_to_pixels(*rect, kDialogBaseUnitX, kDialogBaseUnitY);
    return true;
}

// The vertical unit goes in the high word and the horizontal in the low: units of 8 across and 16
// down would give 0x00100008.
int32_t EmulatedDialogs::get_dialog_base_units() {
    return static_cast<int32_t>((static_cast<uint32_t>(kDialogBaseUnitY) << 16) |
                                static_cast<uint32_t>(kDialogBaseUnitX));
}

}  // namespace orvix
