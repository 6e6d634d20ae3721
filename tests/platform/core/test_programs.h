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

// Lets `ms` of virtual time pass while the thread's messages are handled as they come, as a program's loop
// would (a sleep would leave them queued until it ends).
inline void pump_for(uint32_t ms) {
    Windows& win = sys().windows();
    const uint64_t until = uint64_t{sys().time().get_tick_count()} + ms;
    for (uint64_t now = sys().time().get_tick_count(); now < until; now = sys().time().get_tick_count()) {
        win.wait_message(static_cast<uint32_t>(until - now));
        Msg msg;
        while (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) win.dispatch_message(msg);
    }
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
