// The dialog manager's calls of the Dialogs interface go to the dialog manager the machine has installed
// (platform/dialogs); message boxes stay with the machine's scripted responder.
#include <cassert>

#include "platform/core/machine.h"

namespace orvix {

// Each call below passes through here and reads the installed manager afresh, so one must be in
// place before the first dialog call. The assert checks this only in builds without NDEBUG; with
// it, a missing manager would be a null dereference.
DialogManager& Machine::dialog_manager() {
    assert(devices_.dialogs && "the dialog manager is not installed on this machine");
    return *devices_.dialogs;
}

// `proc` is taken by value and moved on, which spares a second copy. The name is passed by
// reference and need only last for the call.
Hwnd Machine::create_dialog_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                                  Lparam param) {
    return dialog_manager().create_dialog_param(module, name, owner, std::move(proc), param);
}
Hwnd Machine::create_dialog_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                           Lparam param) {
    return dialog_manager().create_dialog_indirect_param(tmpl, owner, std::move(proc), param);
}
// Unlike the create calls, which give back a window, the modal calls give back the value passed to
// end_dialog, and so return only once the dialog is over.
intptr_t Machine::dialog_box_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                                   Lparam param) {
    return dialog_manager().dialog_box_param(module, name, owner, std::move(proc), param);
}
intptr_t Machine::dialog_box_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                            Lparam param) {
    return dialog_manager().dialog_box_indirect_param(tmpl, owner, std::move(proc), param);
}
// Runs the modal loop for a dialog window that exists already; the filter is moved on, not copied.
intptr_t Machine::run_modal_dialog(Hwnd dlg, std::function<bool(Msg*)> filter) {
    return dialog_manager().run_modal_dialog(dlg, std::move(filter));
}
bool Machine::end_dialog(Hwnd dlg, intptr_t result) {
    return dialog_manager().end_dialog(dlg, result);
}
Hwnd Machine::get_dlg_item(Hwnd dlg, int id) {
    return dialog_manager().get_dlg_item(dlg, id);
}
int Machine::get_dlg_ctrl_id(Hwnd ctl) {
    return dialog_manager().get_dlg_ctrl_id(ctl);
}
std::string Machine::get_dlg_item_text(Hwnd dlg, int id) {
    return dialog_manager().get_dlg_item_text(dlg, id);
}
bool Machine::set_dlg_item_text(Hwnd dlg, int id, std::string_view text) {
    return dialog_manager().set_dlg_item_text(dlg, id, text);
}
// A result of 0 can be a real zero or a text that is no number; `translated` tells the two apart.
uint32_t Machine::get_dlg_item_int(Hwnd dlg, int id, bool* translated, bool is_signed) {
    return dialog_manager().get_dlg_item_int(dlg, id, translated, is_signed);
}
// The value travels as unsigned bits, and `is_signed` decides how they are written: 0xFFFFFFFF
// becomes "-1" or "4294967295".
bool Machine::set_dlg_item_int(Hwnd dlg, int id, uint32_t value, bool is_signed) {
    return dialog_manager().set_dlg_item_int(dlg, id, value, is_signed);
}
bool Machine::check_dlg_button(Hwnd dlg, int id, uint32_t check) {
    return dialog_manager().check_dlg_button(dlg, id, check);
}
// The ids from first to last form one group: checking one of them clears the others.
bool Machine::check_radio_button(Hwnd dlg, int first_id, int last_id, int check_id) {
    return dialog_manager().check_radio_button(dlg, first_id, last_id, check_id);
}
uint32_t Machine::is_dlg_button_checked(Hwnd dlg, int id) {
    return dialog_manager().is_dlg_button_checked(dlg, id);
}
Lresult Machine::send_dlg_item_message(Hwnd dlg, int id, uint32_t msg, Wparam wp, Lparam lp) {
    return dialog_manager().send_dlg_item_message(dlg, id, msg, wp, lp);
}
// True means the message has been dealt with, so the caller's message loop must not translate or
// dispatch it again.
bool Machine::is_dialog_message(Hwnd dlg, Msg* msg) {
    return dialog_manager().is_dialog_message(dlg, msg);
}
// Changes the caller's rectangle in place, from dialog units to pixels.
bool Machine::map_dialog_rect(Hwnd dlg, Rect* rect) {
    return dialog_manager().map_dialog_rect(dlg, rect);
}
// Two numbers in one: the horizontal unit in the low half and the vertical unit in the high half,
// so 8 by 16 reads 0x00100008.
int32_t Machine::get_dialog_base_units() {
    return dialog_manager().get_dialog_base_units();
}
Hwnd Machine::get_next_dlg_tab_item(Hwnd dlg, Hwnd ctl, bool previous) {
    return dialog_manager().get_next_dlg_tab_item(dlg, ctl, previous);
}
Hwnd Machine::get_next_dlg_group_item(Hwnd dlg, Hwnd ctl, bool previous) {
    return dialog_manager().get_next_dlg_group_item(dlg, ctl, previous);
}
Lresult Machine::def_dlg_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    return dialog_manager().def_dlg_proc(hwnd, msg, wp, lp);
}
bool Machine::get_open_file_name(OPENFILENAME* ofn) {
    return dialog_manager().get_open_file_name(ofn);
}
// Tells a cancelled file dialog from a failed one, as get_open_file_name answers false for both; 0
// means it was cancelled.
uint32_t Machine::comm_dlg_extended_error() {
    return dialog_manager().comm_dlg_extended_error();
}

}  // namespace orvix
