/*
 * Runs the frame window: window_proc() asks the message table first, then the virtual handlers,
 * then Window's default. Commands from the menu and the accelerators meet in on_command(), where
 * the view goes before the frame. Closing leads from on_close() to destroy_window() and so to
 * on_destroy(), which ends the pump if this was the main window.
 */
#include "appkit/frame.h"

#include "appkit/app.h"
#include "appkit/document.h"
#include "appkit/view.h"
#include "platform/core/window_codes.h"
#include "platform/resources/resources.h"

namespace orvix::appkit {

FrameWindow::~FrameWindow() {
    messages_.clear();  // the derived object's handlers are gone
    // A frame closed earlier has already lost its window, hence the is_window() check.
    if (hwnd() && sys().windows().is_window(hwnd())) sys().windows().destroy_window(hwnd());
    if (accelerators_) sys().shell().destroy_accelerator_table(accelerators_);
}

bool FrameWindow::create(std::string title, int resource_id, ModuleHandle module) {
    if (!module)
        module = App::current() ? App::current()->resources() : sys().modules().get_module_handle("");
    app_title_ = std::move(title);
    CreateWindowArgs args;
    args.class_name = "AppkitFrame";
    args.title = app_title_;
    args.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    pre_create(args);
    // The platform names a system colour as a background brush by its index plus one.
    if (!create_window(args, static_cast<uintptr_t>(COLOR_BTNFACE + 1))) return false;
    menu_ = sys().resources().load_menu(module, resource_id);
    if (menu_) sys().shell().set_menu(hwnd(), menu_);
    accelerators_ = sys().resources().load_accelerators(module, resource_id);
    // Runs last, since pre_create() may have changed the caption in args; from here it follows
    // app_title_ and the document.
    update_title();
    return true;
}

// In verbose mode "Notes" and "a.txt" give "a.txt - Notes"; when either title is empty the other
// stands alone, without the dash.
std::string FrameWindow::make_title(TitleMode mode, std::string_view app_title, std::string_view doc_title) {
    if (mode == TitleMode::plain || doc_title.empty()) return std::string(app_title);
    if (app_title.empty()) return std::string(doc_title);
    return std::string(doc_title) + " - " + std::string(app_title);
}

void FrameWindow::set_title_mode(TitleMode mode) {
    title_mode_ = mode;
    update_title();
}

void FrameWindow::set_app_title(std::string title) {
    app_title_ = std::move(title);
    update_title();
}

void FrameWindow::update_title() {
    // Before create() the setters only store their values; create() applies them at its end.
    if (!hwnd()) return;
    const std::string title = make_title(title_mode_, app_title_, document_ ? document_->title() : "");
    // Setting the same text again would only repaint the caption.
    if (sys().windows().get_window_text(hwnd()) != title) sys().windows().set_window_text(hwnd(), title);
}

bool FrameWindow::pre_translate_message(Msg& msg) {
    return accelerators_ && sys().shell().translate_accelerator(hwnd(), accelerators_, msg);
}

void FrameWindow::pre_create(CreateWindowArgs&) {}

bool FrameWindow::on_command(int id, int code) {
    if (view_ && view_->on_command(id, code)) return true;
    if (id == ID_APP_EXIT) {
        // Posted rather than sent, so this command handler returns before the window is destroyed.
        sys().windows().post_message(hwnd(), WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}

void FrameWindow::on_close() {
    sys().windows().destroy_window(hwnd());
}

void FrameWindow::on_destroy() {
    if (App* app = App::current(); app && app->main_window() == hwnd()) {
        // Other frames skip this, so closing them leaves the program running. An override that
        // drops this step keeps the pump alive after the main window is gone.
        app->set_main_window(0);
        sys().windows().post_quit_message(0);
    }
}

Lresult FrameWindow::window_proc(uint32_t message, Wparam wp, Lparam lp) {
    if (Reply r = messages_.dispatch(message, wp, lp)) return *r;
    switch (message) {
        case WM_COMMAND:
            // The low word is the command id, the high word the code: 0x0001E141 gives id 0xE141
            // (ID_APP_EXIT) and code 1.
            if (on_command(static_cast<int>(wp & 0xFFFF), static_cast<int>((wp >> 16) & 0xFFFF))) return 0;
            break;
        case WM_CLOSE:
            on_close();
            // Returning 0 keeps the default from destroying the window when an on_close() override
            // decides to stay open.
            return 0;
        case WM_DESTROY:
            on_destroy();
            return 0;
        case WM_SIZE:
            if (view_ && view_->hwnd()) {
                const Rect client = sys().windows().get_client_rect(hwnd());
                sys().windows().move_window(view_->hwnd(), 0, 0, client.width(), client.height(), true);
            }
            break;
        case WM_SETFOCUS:
            if (view_ && view_->hwnd()) sys().windows().set_focus(view_->hwnd());
            return 0;
        default:
            break;
    }
    return Window::window_proc(message, wp, lp);
}

}  // namespace orvix::appkit
