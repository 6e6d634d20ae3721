// The view of a single-document program: a child window filling its frame's client area that draws the
// document.
//
// Rules it keeps: painting goes through on_draw with a device context of the view; a change of the document
// reaches on_update (by default a repaint); the view's message table is asked before its handlers.
#pragma once

#include "appkit/window.h"
#include "platform/gdi/gdi_types.h"

namespace orvix::appkit {

class Document;
class FrameWindow;

// The view's child-window id inside its frame.
inline constexpr uintptr_t kViewId = 1;

class View : public Window {
  public:
    View() = default;
    ~View() override;

    // The view's window inside `frame`, showing `document`; false when it cannot be made.
    bool create(FrameWindow& frame, Document& document);
    Document* document() const { return document_; }

    virtual void on_draw(Hdc hdc);
    // Once, after the document was made or opened; calls on_update.
    virtual void on_initial_update();
    virtual void on_update(View* sender, Lparam hint);
    // Commands routed from the frame; true when handled.
    virtual bool on_command(int id, int code);

    MessageTable& messages() { return messages_; }

  protected:
    Lresult window_proc(uint32_t message, Wparam wp, Lparam lp) override;

  private:
    Document* document_ = nullptr;
    MessageTable messages_;
};

}  // namespace orvix::appkit
