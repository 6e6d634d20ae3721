// The document of a single-document program: its title and file, and the views that show it.
//
// DocumentStrings are the '\n'-separated parts of a document template's string resource, in the platform's
// order: window title, document name, name for a new file, filter name, filter extension, file type id, file
// type name. Missing parts are empty.
//
// Rules it keeps: a new document is titled "Untitled"; an opened one by its file name without folder; a title
// change retitles the frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace orvix::appkit {

class FrameWindow;
class View;

struct DocumentStrings {
    std::string window_title;
    std::string doc_name;
    std::string file_new_name;
    std::string filter_name;
    std::string filter_ext;
    std::string file_type_id;
    std::string file_type_name;

    static DocumentStrings parse(std::string_view text);
};

class Document {
  public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document() = default;

    // A fresh, empty document.
    virtual bool on_new_document();
    // Reads the file; the default checks that it exists.
    virtual bool on_open_document(const std::string& path);

    const std::string& title() const { return title_; }
    void set_title(std::string title);
    const std::string& path_name() const { return path_; }
    // Sets the file and the title it gives.
    void set_path_name(std::string path);
    bool is_modified() const { return modified_; }
    void set_modified(bool modified) { modified_ = modified; }

    void add_view(View* view);
    void remove_view(View* view);
    const std::vector<View*>& views() const { return views_; }
    // Tells every view but `sender` that the document changed.
    void update_all_views(View* sender, Lparam hint = 0);

    void set_frame(FrameWindow* frame) { frame_ = frame; }
    FrameWindow* frame() const { return frame_; }

  private:
    std::string title_;
    std::string path_;
    bool modified_ = false;
    std::vector<View*> views_;
    FrameWindow* frame_ = nullptr;
};

}  // namespace orvix::appkit
