// The framework's window objects: a C++ object bound to a window of the emulated PC, and a small message
// table that maps message numbers to member handlers.
//
// Rules it keeps:
// - one object per window, found again by handle through a per-process map (bound on creation, dropped on
//   WM_DESTROY), so the message pump can ask a window's object to pre-translate a message;
// - a handler answers std::nullopt to leave the message to the default handling;
// - objects never own the window's life: destroying the object unbinds it, destroying the window unbinds it
// too.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/system.h"

namespace orvix::appkit {

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    Hwnd hwnd() const { return hwnd_; }
    // The object bound to a window of the calling process, or null.
    static Window* from_handle(Hwnd hwnd);

    // A message on its way from the queue to this window or one of its children; true when it was taken
    // (it is then neither translated nor dispatched).
    virtual bool pre_translate_message(Msg& msg);

  protected:
    void bind(Hwnd hwnd);
    void unbind();
    // Makes a window of its own class `args.class_name` (registered once per process with `background` and
    // `class_style`), whose messages go to window_proc from the very first one on.
    Hwnd create_window(CreateWindowArgs args, uintptr_t background = 0, uint32_t class_style = 0);
    // The procedure of windows made by create_window; the default procedure unless overridden.
    virtual Lresult window_proc(uint32_t message, Wparam wp, Lparam lp);

  private:
    Hwnd hwnd_ = 0;
};

// The answer of a message handler: a result, or nothing for the default handling.
using Reply = std::optional<Lresult>;

// message → handler, looked up in order of registration; registered message numbers work as well.
class MessageTable {
  public:
    using Handler = std::function<Reply(Wparam, Lparam)>;

    void add(uint32_t message, Handler handler) { entries_.emplace_back(message, std::move(handler)); }
    // A member handler of `object`: Reply (T::*)(Wparam, Lparam).
    template <typename T>
    void add(uint32_t message, T* object, Reply (T::*handler)(Wparam, Lparam)) {
        add(message, [object, handler](Wparam wp, Lparam lp) { return (object->*handler)(wp, lp); });
    }
    Reply dispatch(uint32_t message, Wparam wp, Lparam lp) const;
    bool handles(uint32_t message) const;
    // Forgets every handler (before an object's own handlers go with it).
    void clear() { entries_.clear(); }

  private:
    std::vector<std::pair<uint32_t, Handler>> entries_;
};

}  // namespace orvix::appkit
