/*
 * Builds the document, frame and view together on first use, then loads each new or opened
 * document into that same set. DocumentApp turns a command-line action into on_file_new() or
 * open_document_file(); both go through the template and, on success, make its frame the main
 * window. The strings must be loaded before the first open, because make_frame() takes the window
 * title from them.
 */
#include "appkit/doc_template.h"

#include <cassert>

#include "platform/resources/resources.h"

namespace orvix::appkit {

DocumentTemplate::DocumentTemplate(int resource_id, MakeDocument document, MakeFrame frame, MakeView view)
    : resource_id_(resource_id),
      make_document_(std::move(document)),
      make_frame_(std::move(frame)),
      make_view_(std::move(view)) {}

bool DocumentTemplate::load_strings(ModuleHandle module) {
    const App* app = App::current();
    if (!module) module = app ? app->resources() : sys().modules().get_module_handle("");
    char buffer[1024] = {};
    const int n = sys().resources().load_string(module, resource_id_, buffer, sizeof buffer);
    if (n == 0) return false;
    strings_ = DocumentStrings::parse(std::string_view(buffer, static_cast<size_t>(n)));
    return true;
}

bool DocumentTemplate::make_frame() {
    // The window handle decides, not the object: a frame whose hwnd() is 0 is built anew, together
    // with its document and view.
    if (frame_ && frame_->hwnd()) return true;
    document_ = make_document_();
    frame_ = make_frame_();
    view_ = make_view_();
    assert(document_ && frame_ && view_);
    const App* app = App::current();
    std::string title = strings_.window_title;
    if (title.empty() && app) title = app->title();
    if (!frame_->create(title, resource_id_)) return false;
    // Both links are set before contents are loaded, so the title from on_new_document() or
    // set_path_name() reaches the caption through Document::set_title().
    frame_->set_document(document_.get());
    document_->set_frame(frame_.get());
    return view_->create(*frame_, *document_);
}

Document* DocumentTemplate::open_document_file(const std::string* path, int show) {
    if (!make_frame()) return nullptr;
    const bool made = path ? document_->on_open_document(*path) : document_->on_new_document();
    if (!made) return nullptr;
    if (path) document_->set_path_name(*path);
    view_->on_initial_update();
    // shown_ is set for SW_HIDE too, so later opens leave the window's state alone; -1 leaves it
    // false, and a later call can still show the frame.
    if (show != -1 && !shown_) {
        shown_ = true;
        sys().windows().show_window(frame_->hwnd(), show);
        if (show != SW_HIDE) sys().windows().update_window(frame_->hwnd());
    }
    return document_.get();
}

DocumentApp::~DocumentApp() = default;

void DocumentApp::set_document_template(std::unique_ptr<DocumentTemplate> tmpl) {
    template_ = std::move(tmpl);
    template_->load_strings();
}

CommandLineInfo DocumentApp::parse_command_line() const {
    // The qualification is needed: a plain parse_command_line would find this member, which takes
    // no argument.
    return appkit::parse_command_line(command_line());
}

bool DocumentApp::process_shell_command(const CommandLineInfo& info) {
    using Action = CommandLineInfo::Action;
    switch (info.action) {
        case Action::file_new:
            return on_file_new();
        case Action::file_open:
        case Action::file_print:
        case Action::file_print_to:
            return open_document_file(info.file);
        case Action::file_dde:
        case Action::server:
        case Action::nothing:
            return true;
    }
    return false;
}

bool DocumentApp::on_file_new() {
    if (!template_) return false;
    if (!template_->open_document_file(nullptr, show_command())) return false;
    // FrameWindow::on_destroy() compares its window with this handle before it ends the pump.
    set_main_window(template_->frame()->hwnd());
    return true;
}

bool DocumentApp::open_document_file(const std::string& path) {
    if (!template_) return false;
    if (!template_->open_document_file(&path, show_command())) {
        message_box("Cannot open " + path + ".", MB_OK | MB_ICONWARNING);
        return false;
    }
    set_main_window(template_->frame()->hwnd());
    return true;
}

}  // namespace orvix::appkit
