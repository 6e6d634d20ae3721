/*
 * Ties a child window to a document and a frame. Creation makes the window first and links the
 * three only if that worked; destruction takes the view off the document before the window goes.
 * In between, a message tries the handler table, then the paint branch, then the base class.
 */
#include "appkit/view.h"

#include "appkit/document.h"
#include "appkit/frame.h"
#include "platform/core/window_codes.h"

namespace orvix::appkit {

View::~View() {
    messages_.clear();  // the derived object's handlers are gone
    if (document_) document_->remove_view(this);
    if (hwnd() && sys().windows().is_window(hwnd())) sys().windows().destroy_window(hwnd());
}

bool View::create(FrameWindow& frame, Document& document) {
    const Rect client = sys().windows().get_client_rect(frame.hwnd());
    CreateWindowArgs args;
    args.class_name = "AppkitView";
    args.style = WS_CHILD | WS_VISIBLE;
    args.x = 0;
    args.y = 0;
    args.width = client.width();
    args.height = client.height();
    args.parent = frame.hwnd();
    args.id = kViewId;
    if (!create_window(args, static_cast<uintptr_t>(COLOR_WINDOW + 1))) return false;
    document_ = &document;
    document.add_view(this);
    frame.set_view(this);
    return true;
}

void View::on_draw(Hdc) {}

void View::on_initial_update() {
    on_update(nullptr, 0);
}

void View::on_update(View*, Lparam) {
    if (hwnd()) sys().windows().invalidate_rect(hwnd(), nullptr, true);
}

bool View::on_command(int, int) {
    return false;
}

Lresult View::window_proc(uint32_t message, Wparam wp, Lparam lp) {
    // A handler that replies to WM_PAINT takes over the begin_paint and end_paint pair too, and
    // on_draw is not called.
    if (Reply r = messages_.dispatch(message, wp, lp)) return *r;
    if (message == WM_PAINT) {
        PaintStruct paint;
        const Hdc hdc = sys().windows().begin_paint(hwnd(), &paint);
        on_draw(hdc);
        sys().windows().end_paint(hwnd(), paint);
        return 0;
    }
    return Window::window_proc(message, wp, lp);
}

}  // namespace orvix::appkit
