/*
 * Keeps the document's title, path and view list, and passes changes on: titles to the frame's
 * caption, content changes to the views through on_update(). Views and frame are plain pointers
 * that the document does not own.
 */
#include "appkit/document.h"

#include <algorithm>

#include "appkit/frame.h"
#include "appkit/view.h"
#include "platform/core/system.h"
#include "platform/storage/file_system.h"

namespace orvix::appkit {

// "App\n\nDoc" gives window_title "App", an empty doc_name and file_new_name "Doc"; start is then
// 9, past the size 8, and the loop stops before substr() could throw. Text after a seventh
// separator is ignored.
DocumentStrings DocumentStrings::parse(std::string_view text) {
    DocumentStrings s;
    std::string* parts[] = {&s.window_title, &s.doc_name,     &s.file_new_name, &s.filter_name,
                            &s.filter_ext,   &s.file_type_id, &s.file_type_name};
    size_t start = 0;
    for (std::string* part : parts) {
        if (start > text.size()) break;
        const size_t end = std::min(text.find('\n', start), text.size());
        *part = std::string(text.substr(start, end - start));
        start = end + 1;
    }
    return s;
}

bool Document::on_new_document() {
    path_.clear();
    modified_ = false;
    set_title("Untitled");
    return true;
}

bool Document::on_open_document(const std::string& path) {
    return sys().files().get_attributes(path, sys().processes().get_current_directory()).has_value();
}

void Document::set_title(std::string title) {
    title_ = std::move(title);
    if (frame_) frame_->update_title();
}

void Document::set_path_name(std::string path) {
    path_ = std::move(path);
    // "C:\docs\a.txt" gives "a.txt", and so does "C:a.txt", because the colon counts as a
    // separator.
    const size_t slash = path_.find_last_of("\\/:");
    set_title(slash == std::string::npos ? path_ : path_.substr(slash + 1));
}

void Document::add_view(View* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void Document::remove_view(View* view) {
    std::erase(views_, view);
}

void Document::update_all_views(View* sender, Lparam hint) {
    // on_update() must not add or remove views, which would invalidate this iteration.
    for (View* v : views_)
        if (v != sender) v->on_update(sender, hint);
}

}  // namespace orvix::appkit
