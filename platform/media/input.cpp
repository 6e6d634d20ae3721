/*
 * Turns synthesized key and pointer events into transcript records and queued window messages. The
 * cursor position is held by the window system, not here; the only state kept between calls is
 * whether Alt is down, which decides the kind of later key messages.
 */
#include "platform/media/input.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/machine.h"

namespace orvix {

InputDevice::InputDevice(Machine& machine) : machine_(machine) {
    const Rect desk = machine_.windows().get_desktop_rect();
    machine_.windows().set_cursor_pos(desk.width() / 2, desk.height() / 2);
}

Point InputDevice::get_cursor_pos() const {
    return machine_.windows().get_cursor_pos();
}

void InputDevice::keybd_event(uint8_t vk, uint32_t flags, uintptr_t) {
    const bool up = (flags & KEYEVENTF_KEYUP) != 0;
    // Two hex digits and the terminator; an 8-bit key code never needs more.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", vk);
    machine_.record("key", std::string(hex) + (up ? " up" : " down"));
    // With Alt held, keys are system keys, as the platform reports them.
    if (vk == VK_MENU) alt_down_ = !up;
    // The release of Alt has just cleared the flag, so the key itself is tested too and still goes
    // out as a system key.
    const bool system_key = alt_down_ || vk == VK_MENU;
    const uint32_t msg = system_key ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    // A release sets the two top bits (key was down, now going up) with a repeat count of 1.
    machine_.queue_input(msg, vk, up ? static_cast<Lparam>(0xC0000001u) : 1);
}

void InputDevice::mouse_event(uint32_t flags, int dx, int dy, uintptr_t) {
    Windows& windows = machine_.windows();
    if (flags & MOUSEEVENTF_MOVE) {
        machine_.record("mouse", "move " + std::to_string(dx) + " " + std::to_string(dy));
        const Point at = windows.get_cursor_pos();
        windows.set_cursor_pos(at.x + dx, at.y + dy);  // the pointer stays on the desktop
        // Read back because the desktop edge may have cut the move short; the message carries the
        // point reached, x in the low 16 bits and y above: (100, 50) gives 0x00320064.
        const Point now = windows.get_cursor_pos();
        machine_.queue_input(WM_MOUSEMOVE, 0, now.x | now.y << 16);
    }
    const Point cursor = windows.get_cursor_pos();
    struct Button {
        uint32_t flag;
        const char* text;
        uint32_t message;
    };
    static constexpr Button kButtons[] = {
        {MOUSEEVENTF_LEFTDOWN, "left down", WM_LBUTTONDOWN},
        {MOUSEEVENTF_LEFTUP, "left up", WM_LBUTTONUP},
        {MOUSEEVENTF_RIGHTDOWN, "right down", WM_RBUTTONDOWN},
        {MOUSEEVENTF_RIGHTUP, "right up", WM_RBUTTONUP},
    };
    // Table order fixes the message order: left down and left up in one call arrive as a click, at
    // the place any move in that call reached.
    for (const auto& b : kButtons) {
        if (!(flags & b.flag)) continue;
        machine_.record("mouse", b.text);
        machine_.queue_input(b.message, 0, cursor.x | cursor.y << 16);
    }
}

}  // namespace orvix
