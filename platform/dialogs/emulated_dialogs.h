// EmulatedDialogs: the emulated PC's dialog manager.
//
// Dialogs are windows of the system class "#32770" (or of a class a program names in its template, whose
// procedure passes on to def_dlg_proc), made from a template in dialog units with the base units 6 x 13: the
// window first, hidden; the controls in template order, each told the dialog's font; WM_INITDIALOG; then the
// window shown. A modal dialog runs its own message loop with the owner disabled until end_dialog. The
// keyboard interface (is_dialog_message) asks each control with WM_GETDLGCODE which keys it keeps.
//
// Rules it keeps:
// - per-dialog state lives here, keyed by the dialog's window, and goes with WM_NCDESTROY (or its process);
// - a control is told nothing but messages; the dialog's parent learns nothing but WM_COMMAND;
// - every wait of the modal loop is bounded; the loop ends with end_dialog, the dialog's destruction, a quit
//   message (posted again for the outer loop) or the thread's end;
// - a top-level dialog that shows and goes is a `dialog PROGRAM open|close "CAPTION"` record;
// - the file-open dialog's scripted answers wait in a queue of at most kMaxFileAnswers (file_dialog.h).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/resources/resource_types.h"

namespace orvix {

class EmulatedDialogs final : public DialogManager {
  public:
    explicit EmulatedDialogs(Machine& machine) : machine_(machine) {}

    Hwnd create_dialog_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                             Lparam param) override;
    Hwnd create_dialog_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                      Lparam param) override;
    intptr_t dialog_box_param(ModuleHandle module, const ResourceId& name, Hwnd owner, DlgProc proc,
                              Lparam param) override;
    intptr_t dialog_box_indirect_param(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc,
                                       Lparam param) override;
    intptr_t run_modal_dialog(Hwnd dlg, std::function<bool(Msg*)> filter) override;
    bool end_dialog(Hwnd dlg, intptr_t result) override;
    Hwnd get_dlg_item(Hwnd dlg, int id) override;
    int get_dlg_ctrl_id(Hwnd ctl) override;
    std::string get_dlg_item_text(Hwnd dlg, int id) override;
    bool set_dlg_item_text(Hwnd dlg, int id, std::string_view text) override;
    uint32_t get_dlg_item_int(Hwnd dlg, int id, bool* translated, bool is_signed) override;
    bool set_dlg_item_int(Hwnd dlg, int id, uint32_t value, bool is_signed) override;
    bool check_dlg_button(Hwnd dlg, int id, uint32_t check) override;
    bool check_radio_button(Hwnd dlg, int first_id, int last_id, int check_id) override;
    uint32_t is_dlg_button_checked(Hwnd dlg, int id) override;
    Lresult send_dlg_item_message(Hwnd dlg, int id, uint32_t msg, Wparam wp, Lparam lp) override;
    bool is_dialog_message(Hwnd dlg, Msg* msg) override;
    bool map_dialog_rect(Hwnd dlg, Rect* rect) override;
    int32_t get_dialog_base_units() override;
    Hwnd get_next_dlg_tab_item(Hwnd dlg, Hwnd ctl, bool previous) override;
    Hwnd get_next_dlg_group_item(Hwnd dlg, Hwnd ctl, bool previous) override;
    Lresult def_dlg_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) override;
    bool get_open_file_name(OPENFILENAME* ofn) override;
    uint32_t comm_dlg_extended_error() override;

    // Host side: the answer of a coming file-open dialog, after those already queued; false when the queue
    // is full.
    bool queue_file_answer(FileAnswer answer);

    // Host side: whether a window is a dialog this manager made (and has not yet destroyed).
    bool is_dialog(Hwnd hwnd) const { return dialogs_.count(hwnd) != 0; }
    // Drops the states of dialogs whose windows are gone without a WM_NCDESTROY reaching def_dlg_proc.
    void forget_gone_dialogs();

  private:
    struct DialogState {
        DlgProc proc;
        bool modal = false;
        bool ended = false;
        intptr_t result = 0;
        Hwnd saved_focus = 0;  // the control that had the focus when the dialog was deactivated
        int default_id = 0;    // the template's default push button, or DM_SETDEFID's; 0: none
        bool announced = false;
        uintptr_t font = 0;  // made from the template's DS_SETFONT font; deleted with the dialog
        std::map<Hwnd, uint32_t> help_ids;  // the controls' context help ids from the template
    };

    // dialog_create.cpp
    Hwnd create_from_template(const DialogTemplate& tmpl, Hwnd owner, DlgProc proc, Lparam param, bool modal);
    Rect place_dialog(const DialogTemplate& tmpl, uint32_t style, uint32_t ex_style, Hwnd owner);
    bool create_controls(Hwnd dlg, const DialogTemplate& tmpl, uintptr_t font);
    void run_modal_loop(Hwnd dlg, const std::function<bool(Msg*)>& filter);
    void announce(Hwnd dlg);
    std::string program_of(Hwnd hwnd) const;

    // dialog_proc.cpp
    DialogState* state(Hwnd dlg);
    Lresult default_message(Hwnd dlg, uint32_t msg, Wparam wp, Lparam lp);
    Lresult control_colour(uint32_t msg, Wparam hdc);
    Lresult get_default_id(Hwnd dlg);
    void set_default_id(Hwnd dlg, int id);
    void show_default_button(Hwnd dlg, Hwnd button);  // 0: no push button looks like the default
    void restore_focus(Hwnd dlg);

    // dialog_keys.cpp
    std::vector<Hwnd> controls_of(Hwnd dlg);  // in order, controls of nested control parents in place
    bool usable(Hwnd ctl);                    // shown and enabled
    Lresult dlg_code(Hwnd ctl, const Msg* msg);
    void focus_control(Hwnd dlg, Hwnd ctl);
    bool press_key(Hwnd dlg, const Msg& msg, Lresult code);
    bool mnemonic(Hwnd dlg, char ch);
    void command(Hwnd dlg, int id);
    void context_help(Hwnd dlg, Hwnd focus);

    Machine& machine_;
    std::map<Hwnd, DialogState> dialogs_;
    std::deque<FileAnswer> file_answers_;
    // The state of the dialog being created, taken by its window at its first message.
    std::optional<DialogState> creating_;
};

// Creates the dialog manager, registers the dialog class, plugs the manager into the machine (which keeps
// it) and answers it for host use.
EmulatedDialogs& install_dialogs(Machine& machine);

}  // namespace orvix
