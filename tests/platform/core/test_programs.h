// Small programs for exercising the emulated PC: a window with a procedure given as a lambda and the usual
// message loop.
#pragma once

#include <string>

#include "platform/core/machine.h"

namespace orvix::test {

inline Hwnd make_window(const std::string& cls, const std::string& title, WndProc proc,
                        uint32_t class_style = 0) {
    Windows& win = sys().windows();
    win.register_class(WindowClass{cls, std::move(proc), class_style});
    CreateWindowArgs args;
    args.class_name = cls;
    args.title = title;
    args.style = WS_OVERLAPPEDWINDOW;
    return win.create_window(args);
}

inline int message_loop() {
    Windows& win = sys().windows();
    Msg msg;
    while (win.get_message(&msg)) win.dispatch_message(msg);
    return static_cast<int>(msg.wparam);
}

// A procedure that quits when its window is destroyed and otherwise uses `handler`, falling back to the
// default procedure when the handler answers -2.
template <typename F>
WndProc proc_with(F handler) {
    return [handler](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
        if (m == WM_DESTROY) {
            sys().windows().post_quit_message(0);
            return 0;
        }
        const Lresult r = handler(h, m, wp, lp);
        return r == -2 ? sys().windows().def_window_proc(h, m, wp, lp) : r;
    };
}

inline void add_program(Machine& m, const std::string& exe, ProgramMain main,
                        std::vector<std::string> libraries = {}) {
    const std::string display = exe.substr(0, exe.find('.'));
    m.add_program(Program{exe, display, "C:\\TEST", std::move(libraries), std::move(main)});
}

}  // namespace orvix::test
