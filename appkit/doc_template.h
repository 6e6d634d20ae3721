// The document template of a single-document program and the App that runs one.
//
// A DocumentTemplate names a resource id — its string ('\n'-separated DocumentStrings), the frame's menu
// and accelerators — and makes the document, the frame and the view. It keeps one document: a new or opened
// document replaces the previous one's contents in the same frame and view.
//
// DocumentApp carries out a parsed command line: a new document, a file to open, or (DDE, server starts)
// nothing yet. The frame becomes the main window and is shown with the App's show command (SW_HIDE leaves it
// hidden, SW_SHOWMINIMIZED shows it as an icon).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "appkit/app.h"
#include "appkit/command_line.h"
#include "appkit/document.h"
#include "appkit/frame.h"
#include "appkit/view.h"

namespace orvix::appkit {

class DocumentTemplate {
  public:
    using MakeDocument = std::function<std::unique_ptr<Document>()>;
    using MakeFrame = std::function<std::unique_ptr<FrameWindow>()>;
    using MakeView = std::function<std::unique_ptr<View>()>;

    DocumentTemplate(int resource_id, MakeDocument document, MakeFrame frame, MakeView view);
    // A template of the plain classes D, F and V.
    template <typename D, typename F, typename V>
    static std::unique_ptr<DocumentTemplate> of(int resource_id) {
        return std::make_unique<DocumentTemplate>(
            resource_id, [] { return std::make_unique<D>(); }, [] { return std::make_unique<F>(); },
            [] { return std::make_unique<V>(); });
    }

    int resource_id() const { return resource_id_; }
    const DocumentStrings& strings() const { return strings_; }
    // Reads the template's string from `module` (0: the App's resources); false when it is missing.
    bool load_strings(ModuleHandle module = 0);

    // A new document (path null) or the file `path`, in the frame made on first use; null when the document
    // refuses. The frame is shown with `show` (the first time only) unless that is -1.
    Document* open_document_file(const std::string* path, int show);

    Document* document() const { return document_.get(); }
    FrameWindow* frame() const { return frame_.get(); }
    View* view() const { return view_.get(); }

  private:
    bool make_frame();

    int resource_id_;
    MakeDocument make_document_;
    MakeFrame make_frame_;
    MakeView make_view_;
    DocumentStrings strings_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<FrameWindow> frame_;
    std::unique_ptr<View> view_;
    bool shown_ = false;
};

class DocumentApp : public App {
  public:
    explicit DocumentApp(std::string title = {}) : App(std::move(title)) {}
    ~DocumentApp() override;

    void set_document_template(std::unique_ptr<DocumentTemplate> tmpl);
    DocumentTemplate* document_template() const { return template_.get(); }

    // Parses the App's command line.
    CommandLineInfo parse_command_line() const;
    // Carries it out; false when the document could not be made or opened.
    bool process_shell_command(const CommandLineInfo& info);
    virtual bool on_file_new();
    virtual bool open_document_file(const std::string& path);

  private:
    std::unique_ptr<DocumentTemplate> template_;
};

}  // namespace orvix::appkit
