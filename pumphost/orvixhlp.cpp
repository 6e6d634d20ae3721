/*
 * Runs a window whose timer and device messages are passed on to functions taken from RclkClient.
 * orvixhlp_main stores them in the process's PumpState, creates the window and pumps messages;
 * window_procedure fetches the same PumpState to call them. Closing the window destroys it, which
 * stops the timer and posts the quit message that ends the loop.
 */
#include "pumphost/orvixhlp.h"

#include "service/rclk_client.h"

namespace orvix::pumphost {

namespace {

constexpr char kClassName[] = "OrvixTimer";
constexpr char kWindowTitle[] = "Orvix Timer";
constexpr uintptr_t kTimerId = 1;
constexpr uint32_t kTimerPeriodMs = 200;
// Class style: redraw on horizontal and vertical size changes.
constexpr uint32_t CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002;

struct PumpState {
    rclk::RclkInitFn init = nullptr;
    rclk::RclkEventHandlerFn event_handler = nullptr;
};

Lresult window_procedure(Hwnd hwnd, uint32_t message, Wparam wparam, Lparam lparam) {
    Windows& win = sys().windows();
    PumpState& pump = sys().process_local<PumpState>();
    switch (message) {
        case WM_CREATE:
            // init runs before the timer is started, so it has returned by the first WM_TIMER.
            pump.init(hwnd);
            win.set_timer(hwnd, kTimerId, kTimerPeriodMs);
            return 0;
        case WM_TIMER:
        case MM_MIXM_CONTROL_CHANGE:
            pump.event_handler(message, wparam, lparam);
            return 0;
        case WM_DEVICECHANGE:
            pump.event_handler(message, wparam, lparam);
            return 1;  // never refuse a device-change query
        case WM_CLOSE:
            win.destroy_window(hwnd);
            return 0;
        case WM_DESTROY:
            win.kill_timer(hwnd, kTimerId);
            win.post_quit_message(0);
            return 0;
        default:
            return win.def_window_proc(hwnd, message, wparam, lparam);
    }
}

}  // namespace

int orvixhlp_main(const StartInfo& start) {
    Windows& win = sys().windows();
    PumpState& pump = sys().process_local<PumpState>();
    rclk::RclkClient service;
    service.bind();
    // Has to be filled in before create_window, since creating the window delivers WM_CREATE,
    // which calls init.
    pump.init = service.init;
    pump.event_handler = service.event_handler;
    // 1. The window class.
    if (!win.register_class(WindowClass{kClassName, window_procedure, CS_HREDRAW | CS_VREDRAW})) return 0;
    // 2. The window, shown as the program was started (hidden, by the service).
    CreateWindowArgs args;
    args.class_name = kClassName;
    args.title = kWindowTitle;
    args.style = WS_OVERLAPPEDWINDOW;
    const Hwnd hwnd = win.create_window(args);
    if (!hwnd) return 0;
    win.show_window(hwnd, start.show);
    // 3. The message loop; the exit code is the quit message's.
    Msg msg;
    while (win.get_message(&msg)) win.dispatch_message(msg);
    // get_message answers false on the quit message but leaves it in msg, so this is the 0 given
    // to post_quit_message.
    return static_cast<int>(msg.wparam);
}

}  // namespace orvix::pumphost
