// The application object of a program of the emulated PC.
//
// A program makes one App (a class of its own derived from it) in its entry, usually through app_entry<T>():
// main() runs init_instance() (false ends the program at once), then the message pump, then exit_instance(),
// whose result is the exit code. The pump hands every message to pre_translate_message() first (tooltip
// relaying, then the window objects from the message's window up to its top-level window: dialog keys,
// a frame's accelerators) and does idle work while the queue is empty.
//
// Rules it keeps:
// - idle work is bounded: on_idle(count) is called with 0, 1, 2, … until it answers false or kMaxIdleCalls
//   calls were made, and starts again only after a message other than WM_PAINT or WM_TIMER;
// - every wait is bounded (kWaitMs of virtual time at a time); a thread being ended leaves the pump;
// - one App per process, found with App::current(); message boxes carry the application's title.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "appkit/profile.h"
#include "platform/core/machine.h"
#include "platform/core/system.h"

namespace orvix::appkit {

class ToolTip;

class App {
  public:
    static constexpr int kMaxIdleCalls = 1000;
    static constexpr uint32_t kWaitMs = 60000;

    // `title` is the caption of the program's message boxes; empty: the program's file name without folder
    // and extension (which also names its settings).
    explicit App(std::string title = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    virtual ~App();

    // The program's entry: init_instance, the pump, exit_instance.
    int main(const StartInfo& start);

    virtual bool init_instance() { return true; }
    virtual int exit_instance() { return exit_code_; }
    // The message pump until WM_QUIT (whose code becomes the exit code) or the thread's end.
    virtual void run();
    virtual bool pre_translate_message(Msg& msg);
    // Idle work; true asks for another call.
    virtual bool on_idle(int count);

    static App* current();

    ModuleHandle instance() const { return instance_; }
    // Where dialogs, strings and bitmaps come from: the program itself unless a resource library is set.
    ModuleHandle resources() const { return resources_ ? resources_ : instance_; }
    void set_resources(ModuleHandle module) { resources_ = module; }
    const std::string& command_line() const { return command_line_; }
    int show_command() const { return show_command_; }
    void set_show_command(int show) { show_command_ = show; }
    const std::string& app_name() const { return app_name_; }
    const std::string& title() const { return title_; }
    void set_title(std::string title) { title_ = std::move(title); }
    Hwnd main_window() const { return main_window_; }
    void set_main_window(Hwnd hwnd) { main_window_ = hwnd; }
    int exit_code() const { return exit_code_; }

    // A string of the resource module; empty when missing.
    std::string load_string(int id) const;
    int message_box(std::string_view text, uint32_t style = MB_OK) const;
    void beep(uint32_t type = 0) const;

    Profile& profile() { return profile_; }
    void set_registry_key(std::string_view company) { profile_.set_registry_key(company); }
    int get_profile_int(std::string_view section, std::string_view entry, int default_value) const {
        return profile_.get_int(section, entry, default_value);
    }
    std::string get_profile_string(std::string_view section, std::string_view entry,
                                   std::string_view default_value = {}) const {
        return profile_.get_string(section, entry, default_value);
    }
    bool write_profile_int(std::string_view section, std::string_view entry, int value) {
        return profile_.write_int(section, entry, value);
    }
    bool write_profile_string(std::string_view section, std::string_view entry, std::string_view value) {
        return profile_.write_string(section, entry, value);
    }

    // Tooltips that want the mouse messages of their windows (ToolTip registers itself).
    void add_tool_tip(ToolTip* tip);
    void remove_tool_tip(ToolTip* tip);

  private:
    friend bool pump_until(const std::function<bool()>& done);

    std::string title_;
    std::string app_name_;
    std::string command_line_;
    ModuleHandle instance_ = 0;
    ModuleHandle resources_ = 0;
    int show_command_ = SW_SHOWNORMAL;
    Hwnd main_window_ = 0;
    int exit_code_ = 0;
    Profile profile_;
    std::vector<ToolTip*> tool_tips_;
};

// Runs the calling program's pump (the current App's, or a plain one without an App) until `done` answers
// true; false when it stopped early for WM_QUIT (posted again for the loop outside) or the thread's end.
bool pump_until(const std::function<bool()>& done);

// What a message passes through before it is dispatched when there is no App: the window objects from its
// window up to the top-level window.
bool pre_translate_by_windows(Msg& msg);

// A message box with the current application's title as caption.
int message_box(std::string_view text, uint32_t style = MB_OK);

// A program entry that makes a T and runs it.
template <typename T>
ProgramMain app_entry() {
    return [](const StartInfo& start) {
        T app;
        return app.main(start);
    };
}

}  // namespace orvix::appkit
