/*
 * Runs a program's message loop and keeps the state that goes with it. main() stores the start
 * info, then run() alternates next_message(), which takes a message, does idle work or waits, with
 * handle(), which offers the message for pre-translation before dispatching it. pump_until()
 * repeats the same two steps for nested loops, with idle state of its own. The constructor enters
 * the App in process-local storage, where the free functions look it up; they fall back to plain
 * behaviour when there is none.
 */
#include "appkit/app.h"

#include <algorithm>
#include <cassert>

#include "appkit/tool_tip.h"
#include "appkit/window.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"

namespace orvix::appkit {

namespace {

struct CurrentApp {
    App* app = nullptr;
};

CurrentApp& current_app() {
    return sys().process_local<CurrentApp>();
}

// The file name without folder and extension: "C:\TEST\DEMO.EXE" → "DEMO".
std::string base_name(const std::string& path) {
    // The colon counts as a separator too, so "C:DEMO.EXE" gives "DEMO"; only the last dot cuts,
    // so "A.B.EXE" gives "A.B".
    const size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

enum class Next { message, quit, ended };

// The pump's state between messages: whether idle work is due and how many calls it has had.
struct IdleState {
    bool due = true;
    int count = 0;
};

// Takes the next message, doing idle work while there is none.
Next next_message(App* app, IdleState& idle, Msg* msg) {
    Windows& win = sys().windows();
    for (;;) {
        // The queue is looked at again before each idle call, so a message waits for one on_idle()
        // call at most.
        if (win.peek_message(msg, 0, 0, 0, PM_REMOVE))
            return msg->message == WM_QUIT ? Next::quit : Next::message;
        if (idle.due) {
            // The limit is tested before the call, so on_idle() sees 0 to 999 at most; a false
            // answer, the limit or a null app clears due, and the next pass goes on to wait.
            if (!app || idle.count >= App::kMaxIdleCalls || !app->on_idle(idle.count++)) idle.due = false;
            continue;
        }
        const uint32_t before = sys().time().get_tick_count();
        // A wait that ends early without a message only happens while the thread is being ended.
        if (!win.wait_message(App::kWaitMs) && sys().time().get_tick_count() - before < App::kWaitMs)
            return Next::ended;
    }
}

void handle(App* app, IdleState& idle, Msg& msg) {
    const bool taken = app ? app->pre_translate_message(msg) : pre_translate_by_windows(msg);
    if (!taken) {
        sys().windows().translate_message(msg);
        sys().windows().dispatch_message(msg);
    }
    // Paint and timer messages leave the idle state alone; otherwise idle work that repaints a
    // window would keep starting itself again.
    if (msg.message != WM_PAINT && msg.message != WM_TIMER) idle = IdleState{};
}

}  // namespace

App::App(std::string title) : title_(std::move(title)) {
    assert(current_app().app == nullptr && "one App per process");
    current_app().app = this;
    instance_ = sys().modules().get_module_handle("");
    app_name_ = base_name(sys().modules().get_module_file_name(0));
    if (title_.empty()) title_ = app_name_;
    profile_.set_app_name(app_name_);
}

App::~App() {
    // The slot is cleared only by the App it points to, so destroying another one leaves the entry
    // in place.
    if (current_app().app == this) current_app().app = nullptr;
}

App* App::current() {
    return current_app().app;
}

int App::main(const StartInfo& start) {
    command_line_ = start.arguments;
    show_command_ = start.show;
    if (init_instance()) run();
    // This runs even when init_instance() answered false and the pump was never entered.
    return exit_instance();
}

void App::run() {
    IdleState idle;
    Msg msg;
    for (;;) {
        const Next next = next_message(this, idle, &msg);
        if (next == Next::ended) return;
        if (next == Next::quit) {
            exit_code_ = static_cast<int>(msg.wparam);
            return;
        }
        handle(this, idle, msg);
    }
}

bool App::on_idle(int) {
    return false;
}

bool App::pre_translate_message(Msg& msg) {
    Windows& win = sys().windows();
    // Relaying does not use the message up: every tip whose owner is the message's window or one
    // of its ancestors sees it, and the window objects still get it afterwards.
    for (ToolTip* tip : tool_tips_)
        if (tip->owner() && (msg.hwnd == tip->owner() || win.is_child(tip->owner(), msg.hwnd)))
            tip->relay_event(msg);
    return pre_translate_by_windows(msg);
}

bool pre_translate_by_windows(Msg& msg) {
    Windows& win = sys().windows();
    // The climb ends at the first window without WS_CHILD, so a popup's messages are not offered
    // to the window that owns it.
    for (Hwnd h = msg.hwnd; h != 0;
         h = (win.get_window_long(h, GWL_STYLE) & WS_CHILD) ? win.get_parent(h) : 0) {
        if (Window* w = Window::from_handle(h); w && w->pre_translate_message(msg)) return true;
    }
    return false;
}

bool pump_until(const std::function<bool()>& done) {
    App* app = App::current();
    IdleState idle;
    Msg msg;
    while (!done()) {
        const Next next = next_message(app, idle, &msg);
        if (next == Next::ended) return false;
        if (next == Next::quit) {
            // This loop has already removed WM_QUIT from the queue; without posting it again the
            // outer run() would never end.
            sys().windows().post_quit_message(static_cast<int>(msg.wparam));
            return false;
        }
        handle(app, idle, msg);
    }
    return true;
}

std::string App::load_string(int id) const {
    char buffer[1024] = {};
    const int n = sys().resources().load_string(resources(), id, buffer, sizeof buffer);
    // A string the resource library lacks, or holds as empty, is looked up in the program itself.
    if (n == 0 && resources() != instance_) {
        return std::string(
            buffer, static_cast<size_t>(sys().resources().load_string(instance_, id, buffer, sizeof buffer)));
    }
    return std::string(buffer, static_cast<size_t>(n));
}

int App::message_box(std::string_view text, uint32_t style) const {
    const Hwnd owner = sys().windows().is_window(main_window_) ? main_window_ : 0;
    return sys().dialogs().message_box(owner, text, title_, style);
}

void App::beep(uint32_t type) const {
    sys().shell().message_beep(type);
}

void App::add_tool_tip(ToolTip* tip) {
    // A tip added twice is kept once, so it gets each message once.
    if (std::find(tool_tips_.begin(), tool_tips_.end(), tip) == tool_tips_.end()) tool_tips_.push_back(tip);
}

void App::remove_tool_tip(ToolTip* tip) {
    std::erase(tool_tips_, tip);
}

int message_box(std::string_view text, uint32_t style) {
    if (const App* app = App::current()) return app->message_box(text, style);
    return sys().dialogs().message_box(0, text, base_name(sys().modules().get_module_file_name(0)), style);
}

}  // namespace orvix::appkit
