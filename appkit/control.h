// A control of a dialog taken over by a C++ object, so that an owner-drawn button or a bar can be a class.
//
// The window manager has no procedure subclassing, so taking over works by reflection: the dialog that holds
// the control hands the object the messages a control's parent gets about it — WM_DRAWITEM, its WM_COMMAND
// notifications and WM_SETCURSOR over it — before its own handlers see them.
//
// Rules it keeps: one object per control; the object forgets the control when the control or the object goes.
#pragma once

#include <cstdint>

#include "appkit/window.h"
#include "platform/gdi/gdi_types.h"

namespace orvix::appkit {

class Dialog;

class Control : public Window {
  public:
    Control() = default;
    ~Control() override;

    // Takes over the dialog's control `id`; false when there is no such control or it is taken already.
    bool attach(Dialog& dialog, int id);
    void detach();
    int id() const { return id_; }

    // The item's drawing (owner-drawn controls).
    virtual void draw_item(const DRAWITEMSTRUCT& item);
    // A notification (WM_COMMAND's code) from the control; true when handled here.
    virtual bool on_notification(int code);
    // The cursor over the control; 0 leaves the class's.
    uintptr_t cursor() const { return cursor_; }
    void set_cursor(uintptr_t cursor) { cursor_ = cursor; }

    void enable(bool enabled);
    bool is_enabled() const;
    // Repaints at once.
    void redraw();

  private:
    Dialog* dialog_ = nullptr;
    int id_ = 0;
    uintptr_t cursor_ = 0;
};

}  // namespace orvix::appkit
