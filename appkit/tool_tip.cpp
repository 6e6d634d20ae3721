/*
 * Wraps the system's tooltip window and talks to it by messages. create() makes the window and
 * registers the object with the App, whose pump then feeds relay_event(); destroy() undoes both.
 * Tools can be added only after create(), since tool_message() refuses without a window.
 */
#include "appkit/tool_tip.h"

#include "appkit/app.h"
#include "platform/commctl/commctl_codes.h"
#include "platform/resources/resources.h"

namespace orvix::appkit {

namespace {

bool is_mouse_message(uint32_t message) {
    // The range covers moves, the left button with its double click, and right button down and up;
    // the wheel and middle button lie above it.
    return message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP;
}

}  // namespace

ToolTip::~ToolTip() {
    destroy();
}

bool ToolTip::create(Hwnd owner) {
    // Lets create() be called again for another owner. On a first call it also reaches
    // remove_tool_tip() with a tip that was not yet added.
    destroy();
    CreateWindowArgs args;
    args.class_name = "tooltips_class32";
    args.style = WS_POPUP;
    args.x = args.y = args.width = args.height = 0;
    args.parent = owner;
    const Hwnd tip = sys().windows().create_window(args);
    if (!tip) return false;
    bind(tip);
    owner_ = owner;
    if (App* app = App::current()) app->add_tool_tip(this);
    return true;
}

void ToolTip::destroy() {
    if (App* app = App::current()) app->remove_tool_tip(this);
    // The tooltip window may already have gone with its owner.
    if (hwnd() && sys().windows().is_window(hwnd())) sys().windows().destroy_window(hwnd());
    unbind();
    owner_ = 0;
}

bool ToolTip::tool_message(uint32_t message, Hwnd control, std::string_view text) {
    if (!hwnd()) return false;
    // A string_view need not end in a zero, which lpszText requires; the copy lives until
    // send_message() returns.
    const std::string copy(text);
    TOOLINFO info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = owner_;
    info.uId = control;
    info.lpszText = copy.c_str();
    // TTM_UPDATETIPTEXT has no result to test, so true there means only that the message was sent.
    return sys().windows().send_message(hwnd(), message, 0, reinterpret_cast<Lparam>(&info)) != 0 ||
           message == TTM_UPDATETIPTEXT;
}

bool ToolTip::add_tool(Hwnd control, std::string_view text) {
    return tool_message(TTM_ADDTOOL, control, text);
}

bool ToolTip::add_tool(Hwnd control, int string_id, ModuleHandle module) {
    const App* app = App::current();
    if (!module && app) module = app->resources();
    char buffer[256] = {};
    const int n = sys().resources().load_string(module, string_id, buffer, sizeof buffer);
    if (n == 0) return false;
    return add_tool(control, std::string_view(buffer, static_cast<size_t>(n)));
}

bool ToolTip::update_tip_text(Hwnd control, std::string_view text) {
    return tool_message(TTM_UPDATETIPTEXT, control, text);
}

void ToolTip::activate(bool active) {
    if (hwnd()) sys().windows().send_message(hwnd(), TTM_ACTIVATE, active ? 1 : 0, 0);
}

int ToolTip::tool_count() const {
    return hwnd() ? static_cast<int>(sys().windows().send_message(hwnd(), TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void ToolTip::relay_event(const Msg& msg) {
    if (!hwnd() || !is_mouse_message(msg.message)) return;
    // The control takes a pointer to a writable message, and msg is const.
    Msg copy = msg;
    sys().windows().send_message(hwnd(), TTM_RELAYEVENT, 0, reinterpret_cast<Lparam>(&copy));
}

}  // namespace orvix::appkit
