// The main window of a single-document program: a frame with a menu bar and accelerators from the program's
// resources, the view in its client area, and a caption made from the application's and the document's title.
//
// Rules it keeps:
// - the caption is the application's title alone in plain mode, "document - application" in verbose mode,
//   renewed whenever the document's title changes;
// - commands go to the frame's handlers, then the view's, then the App's main-window default (ID_APP_EXIT
//   closes the frame);
// - closing the App's main window ends the program's pump (WM_QUIT 0);
// - the accelerators are translated in pre_translate_message, for messages of the frame and its children.
#pragma once

#include <string>

#include "appkit/window.h"
#include "platform/shell/shell.h"

namespace orvix::appkit {

class Document;
class View;

// The command that ends the program (File/Exit).
inline constexpr int ID_APP_EXIT = 0xE141;

class FrameWindow : public Window {
  public:
    enum class TitleMode { plain, verbose };

    FrameWindow() = default;
    ~FrameWindow() override;

    // Makes the frame, hidden, with the menu and accelerators `resource_id` of `module` (0: the App's
    // resources) when they exist. pre_create() may change the arguments first.
    bool create(std::string title, int resource_id, ModuleHandle module = 0);

    static std::string make_title(TitleMode mode, std::string_view app_title, std::string_view doc_title);
    void set_title_mode(TitleMode mode);
    TitleMode title_mode() const { return title_mode_; }
    const std::string& app_title() const { return app_title_; }
    void set_app_title(std::string title);
    void update_title();

    void set_document(Document* document) { document_ = document; }
    Document* document() const { return document_; }
    void set_view(View* view) { view_ = view; }
    View* view() const { return view_; }
    Hmenu menu() const { return menu_; }

    bool pre_translate_message(Msg& msg) override;

    MessageTable& messages() { return messages_; }

  protected:
    virtual void pre_create(CreateWindowArgs& args);
    virtual bool on_command(int id, int code);
    // The close box or WM_CLOSE: the default destroys the frame.
    virtual void on_close();
    virtual void on_destroy();
    Lresult window_proc(uint32_t message, Wparam wp, Lparam lp) override;

  private:
    std::string app_title_;
    TitleMode title_mode_ = TitleMode::verbose;
    Document* document_ = nullptr;
    View* view_ = nullptr;
    Hmenu menu_ = 0;
    Haccel accelerators_ = 0;
    MessageTable messages_;
};

}  // namespace orvix::appkit
