// Input state of the emulated PC's window manager: enabled windows, keyboard focus, activation, mouse
// capture, the key-state table, WM_CHAR from key presses, the pointer's position and shape, menu bars.
#include <algorithm>

#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/core/machine_internal.h"

namespace orvix {

namespace {

// Fixed handles of the system cursors: the cursor id itself, in a range no other handle uses.
constexpr uintptr_t kSystemCursorBase = 0x7F000000;

}  // namespace

bool Machine::enable_window(Hwnd hwnd, bool enable) {
    Window* w = window(hwnd);
    if (!w) return false;
    const bool was_disabled = !w->enabled;
    if (w->enabled == enable) return was_disabled;
    w->enabled = enable;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled window gives up the focus and the capture.
    if (!enable && (focus_ == hwnd || is_child(hwnd, focus_))) change_focus(0);
    if (!enable && capture_ == hwnd) capture_ = 0;
    send_notify_message(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    invalidate_rect(hwnd, nullptr, true);
    return was_disabled;
}

bool Machine::is_window_enabled(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w && w->enabled;
}

bool Machine::accepts_input(const Window* w) const {
    for (; w; w = window(w->parent))
        if (!w->visible || !w->enabled) return false;
    return true;
}

void Machine::change_focus(Hwnd hwnd) {
    const Hwnd old = focus_;
    if (old == hwnd) return;
    focus_ = hwnd;
    // Each hears of it (at once when it is the caller's own window).
    if (old && window(old)) send_notify_message(old, WM_KILLFOCUS, hwnd, 0);
    if (hwnd && window(hwnd)) send_notify_message(hwnd, WM_SETFOCUS, old, 0);
}

Hwnd Machine::set_focus(Hwnd hwnd) {
    const Hwnd old = focus_;
    if (hwnd != 0) {
        const Window* w = window(hwnd);
        if (!w || !w->enabled) return 0;
        // Focusing a window of another top-level window activates that one.
        Hwnd top = hwnd;
        while (window(top)->parent) top = window(top)->parent;
        if (top != foreground_ && window(top)->visible) activate(top);
    }
    change_focus(hwnd);
    return old;
}

Hwnd Machine::set_active_window(Hwnd hwnd) {
    const Hwnd old = foreground_;
    const Window* w = window(hwnd);
    if (!w || w->parent) return 0;
    activate(hwnd);
    return old;
}

Hwnd Machine::set_capture(Hwnd hwnd) {
    const Hwnd old = capture_;
    if (hwnd && !window(hwnd)) return old;
    capture_ = hwnd;
    if (old && old != hwnd && window(old))
        send_notify_message(old, WM_CAPTURECHANGED, 0, static_cast<Lparam>(hwnd));
    return old;
}

bool Machine::release_capture() {
    const Hwnd old = capture_;
    capture_ = 0;
    if (old && window(old)) send_notify_message(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

void Machine::note_key(uint32_t msg, Wparam vk) {
    uint8_t& state = key_state_[vk & 0xFF];
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        if (!(state & 0x80)) state ^= 0x01;  // each new press toggles
        state |= 0x80;
    } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
        state &= ~0x80;
    }
}

int16_t Machine::get_key_state(int vk) const {
    if (vk < 0 || vk > 0xFF) return 0;
    const uint8_t state = key_state_[static_cast<size_t>(vk)];
    return static_cast<int16_t>((state & 0x80 ? 0x8000 : 0) | (state & 0x01));
}

bool Machine::translate_message(const Msg& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const bool shift = get_key_state(VK_SHIFT) < 0;
    const bool control = get_key_state(VK_CONTROL) < 0;
    const bool caps = get_key_state(VK_CAPITAL) & 1;
    const auto c = key_char(static_cast<uint8_t>(msg.wparam), shift, control, caps);
    if (!c) return false;
    Window* w = window(msg.hwnd);
    if (!w || !w->thread || !w->thread->queue) return false;
    // The character comes next, before anything else queued.
    const uint32_t char_msg = msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    w->thread->queue->posted.push_front(Msg{msg.hwnd, char_msg, static_cast<Wparam>(static_cast<uint8_t>(*c)),
                                            msg.lparam, clock_.tick_count()});
    return true;
}

bool Machine::attach_thread_input(uint32_t from_thread, uint32_t to_thread, bool) {
    // One input state serves the whole emulated PC, so threads are always attached; only the ids are checked.
    auto known = [&](uint32_t id) {
        return std::any_of(queues_.begin(), queues_.end(),
                           [&](const auto& q) { return q.first->id() == id; });
    };
    return from_thread != to_thread && known(from_thread) && known(to_thread);
}

bool Machine::set_cursor_pos(int x, int y) {
    cursor_ = {std::clamp(x, 0, config_.screen_width - 1), std::clamp(y, 0, config_.screen_height - 1)};
    return true;
}

uintptr_t Machine::set_cursor(uintptr_t cursor) {
    const uintptr_t old = cursor_shape_;
    cursor_shape_ = cursor;
    return old;
}

uintptr_t Machine::system_cursor(uint16_t idc) const {
    return kSystemCursorBase + idc;
}

uintptr_t Machine::get_class_long_ptr(Hwnd hwnd, int index) const {
    const Window* w = window(hwnd);
    if (!w) return 0;
    switch (index) {
        case GCL_STYLE:
            return w->window_class.style;
        case GCLP_HBRBACKGROUND:
            return w->window_class.background;
        case GCLP_HCURSOR:
            return w->window_class.cursor;
        case GCLP_HICON:
            return w->window_class.icon;
        case GCLP_HICONSM:
            return w->window_class.icon_small ? w->window_class.icon_small : w->window_class.icon;
        default:
            return 0;
    }
}

bool Machine::set_menu_handle(Hwnd hwnd, uintptr_t menu) {
    Window* w = window(hwnd);
    if (!w || w->parent) return false;
    // The client area shrinks or grows by the menu bar: the window is told its new size.
    const Rect before = get_client_rect(hwnd);
    w->menu = menu;
    const Rect after = get_client_rect(hwnd);
    if (before.height() != after.height())
        send_notify_message(hwnd, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                            static_cast<Lparam>((after.width() & 0xFFFF) | (after.height() & 0xFFFF) << 16));
    redraw_window(hwnd, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    return true;
}

uintptr_t Machine::get_menu_handle(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w ? w->menu : 0;
}

}  // namespace orvix
