// A dialog as an object: made from a template of a module (the program or its resource library), run modal
// or modeless, with virtual handlers, a per-dialog message table and data exchange with its controls.
//
// Rules it keeps:
// - a modal dialog runs in the program's own pump (App's pre-translation: tooltips, dialog keys), with its
//   owner disabled until end_dialog; do_modal answers end_dialog's result, -1 when the dialog cannot be made,
//   0 when it was destroyed without end_dialog;
// - the message table is asked first, then the virtual handlers; what none takes goes to the dialog manager;
// - IDOK and IDCANCEL (Enter, Escape, the close box) reach on_ok() and on_cancel(); a dialog that must not
//   close overrides them and does nothing;
// - controls taken over by Control objects get their WM_DRAWITEM, notifications and cursor first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appkit/window.h"
#include "platform/gdi/gdi_types.h"
#include "platform/resources/resources.h"

namespace orvix::appkit {

class Control;
class DataExchange;

class Dialog : public Window {
  public:
    // The template `name` of `module` (0: the current App's resources).
    explicit Dialog(ResourceId name, ModuleHandle module = 0);
    ~Dialog() override;

    intptr_t do_modal(Hwnd owner = 0);
    // A modeless dialog, shown when its template says WS_VISIBLE; false when it cannot be made.
    bool create(Hwnd owner = 0);
    void end_dialog(intptr_t result);
    bool ended() const { return ended_; }
    void destroy();

    Hwnd item(int id) const;
    std::string item_text(int id) const;
    void set_item_text(int id, std::string_view text);
    // Moves the values of do_data_exchange between members and controls; false when a saved value was
    // refused (the person was told, and the field has the focus).
    bool update_data(bool save);

    bool pre_translate_message(Msg& msg) override;

    // Used by Control.
    void add_control(Control* control);
    void remove_control(Control* control);

  protected:
    // Default: update_data(false); true gives the first tab stop the focus.
    virtual bool on_init_dialog();
    // Default: update_data(true) and end_dialog(IDOK) when the values are accepted.
    virtual void on_ok();
    virtual void on_cancel();  // default: end_dialog(IDCANCEL)
    // Default: IDOK and IDCANCEL to on_ok and on_cancel; true when handled.
    virtual bool on_command(int id, int code);
    virtual Reply on_notify(int id, Lparam header);
    virtual void on_timer(uintptr_t id);
    // True when the dialog painted itself (BeginPaint/EndPaint).
    virtual bool on_paint();
    virtual bool on_draw_item(int id, const DRAWITEMSTRUCT& item);
    virtual void on_destroy();
    virtual void do_data_exchange(DataExchange& dx);

    MessageTable& messages() { return messages_; }

  private:
    intptr_t dialog_proc(Hwnd hwnd, uint32_t message, Wparam wp, Lparam lp);
    Reply handle(uint32_t message, Wparam wp, Lparam lp);
    Control* control_of(Hwnd hwnd) const;
    Control* control_by_id(int id) const;

    ResourceId name_;
    ModuleHandle module_;
    MessageTable messages_;
    std::vector<Control*> controls_;
    bool ended_ = false;
    bool modal_ = false;
    intptr_t result_ = 0;
};

}  // namespace orvix::appkit
