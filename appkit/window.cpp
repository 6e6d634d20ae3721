/*
 * Connects the window handles of a process to their C++ objects and routes messages to them.
 * Creation leaves the object in a per-process record, and the shared procedure binds it when the
 * first message for the new handle arrives. Later messages find it in the map, until WM_DESTROY or
 * the object's destructor removes it.
 */
#include "appkit/window.h"

#include <cassert>
#include <map>
#include <utility>

namespace orvix::appkit {

namespace {

struct WindowMap {
    std::map<Hwnd, Window*> objects;
    std::set<std::string> classes;  // registered by create_window
    Window* creating = nullptr;     // the object whose window create_window is making
};

WindowMap& window_map() {
    return sys().process_local<WindowMap>();
}

}  // namespace

Window::~Window() {
    unbind();
}

Window* Window::from_handle(Hwnd hwnd) {
    auto& objects = window_map().objects;
    const auto it = objects.find(hwnd);
    return it == objects.end() ? nullptr : it->second;
}

bool Window::pre_translate_message(Msg&) {
    return false;
}

Lresult Window::window_proc(uint32_t message, Wparam wp, Lparam lp) {
    return sys().windows().def_window_proc(hwnd_, message, wp, lp);
}

Hwnd Window::create_window(CreateWindowArgs args, uintptr_t background, uint32_t class_style) {
    WindowMap& map = window_map();
    if (!map.classes.count(args.class_name)) {
        WndProc proc = [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
            WindowMap& windows = window_map();
            Window* w = from_handle(h);
            // The slot is emptied at once, so a further unknown handle seen while this message is
            // handled is not bound to the same object.
            if (!w && windows.creating) {
                w = std::exchange(windows.creating, nullptr);
                w->bind(h);
            }
            if (!w) return sys().windows().def_window_proc(h, m, wp, lp);
            const Lresult result = w->window_proc(m, wp, lp);
            // Unbinding waits until the object has handled WM_DESTROY, so hwnd() is still set in
            // there.
            if (m == WM_DESTROY) w->unbind();
            return result;
        };
        WindowClass wc{args.class_name, proc, class_style, background};
        wc.cursor = sys().windows().system_cursor(IDC_ARROW);
        if (!sys().windows().register_class(wc)) return 0;
        map.classes.insert(args.class_name);
    }
    map.creating = this;
    const Hwnd made = sys().windows().create_window(args);
    // Matters when creation fails before a message arrives: the next unknown handle would
    // otherwise be bound to this object.
    map.creating = nullptr;
    return made;
}

void Window::bind(Hwnd hwnd) {
    assert(hwnd != 0);
    unbind();
    hwnd_ = hwnd;
    window_map().objects[hwnd] = this;
}

void Window::unbind() {
    if (hwnd_ == 0) return;
    auto& objects = window_map().objects;
    const auto it = objects.find(hwnd_);
    // Another object may have been bound to the handle since; its entry must stay.
    if (it != objects.end() && it->second == this) objects.erase(it);
    hwnd_ = 0;
}

Reply MessageTable::dispatch(uint32_t message, Wparam wp, Lparam lp) const {
    // The first entry for a number decides: if it returns std::nullopt, a later entry for that
    // number is not tried.
    for (const auto& [number, handler] : entries_)
        if (number == message) return handler(wp, lp);
    return std::nullopt;
}

bool MessageTable::handles(uint32_t message) const {
    for (const auto& entry : entries_)
        if (entry.first == message) return true;
    return false;
}

}  // namespace orvix::appkit
