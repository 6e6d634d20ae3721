// Bringing a running program forward instead of starting it a second time.
#include "detector/detector_state.h"
#include "detector/launcher.h"
#include "platform/core/text.h"

namespace orvix::detector {

namespace {

Hwnd outermost_ancestor(Hwnd hwnd) {
    Windows& win = sys().windows();
    for (int depth = 0; depth < 64; ++depth) {
        const Hwnd parent = win.get_parent(hwnd);
        if (!parent) return hwnd;
        hwnd = parent;
    }
    return hwnd;
}

// Restores and focuses the thread's first top-level window that takes the focus. A hidden window is
// passed over: restoring it would show a window its program keeps out of sight.
void front_thread_window(uint32_t thread) {
    Windows& win = sys().windows();
    const uint32_t own_thread = sys().processes().get_current_thread_id();
    for (Hwnd hwnd : win.enum_thread_windows(thread)) {
        if (!win.is_window_visible(hwnd) && !win.is_iconic(hwnd)) continue;
        win.attach_thread_input(own_thread, thread, true);
        const Hwnd top = outermost_ancestor(hwnd);
        win.show_window(top, SW_RESTORE);
        win.set_foreground_window(top);
        win.set_focus(top);
        const bool focused = win.get_focus() == top;
        if (focused) win.set_active_window(top);
        win.attach_thread_input(own_thread, thread, false);
        if (focused) return;
    }
}

}  // namespace

bool bring_running_program_to_front(const std::string& path) {
    for (const ProcessEntry& p : sys().processes().snapshot()) {
        if (!iequals(p.exe_path, path)) continue;
        front_thread_window(p.thread_id);
        return true;
    }
    return false;
}

}  // namespace orvix::detector
