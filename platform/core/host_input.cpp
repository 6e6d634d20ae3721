// A person's pointer and keys on the emulated desktop, as the host drives them (scenario commands, the live
// desk): each press is hit-tested like real input, queued as mouse or key messages for the window's thread,
// and the machine runs until those threads have taken what is ready.
#include <algorithm>
#include <memory>

#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/core/machine_internal.h"
#include "platform/core/text.h"

namespace orvix {

namespace {

// How long a hit test may take a busy program (virtual time) before the pointer gives up on it.
constexpr uint64_t kHitTestLimitMs = 5000;
// A drag moves the pointer in this many steps.
constexpr int kDragSteps = 4;

Lparam point_lparam(int x, int y) {
    return static_cast<Lparam>(static_cast<uint32_t>(x & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16);
}

}  // namespace

Hwnd Machine::find_top_level(std::string_view name) const {
    if (!name.empty() && name.front() == '@') {
        const std::string_view program = name.substr(1);
        for (Hwnd h : zorder_) {
            const Window* w = window(h);
            const Process* p = find_process(w->pid);
            // A tooltip floats above its program's window but is never the window a person means.
            if (iequals(w->class_name, "tooltips_class32")) continue;
            if (w->visible && p && iequals(p->display_name, program)) return h;
        }
        return 0;
    }
    for (Hwnd h : zorder_) {
        const Window* w = window(h);
        if (w->visible && iequals(w->title, name)) return h;
    }
    return 0;
}

std::optional<Machine::PointerTarget> Machine::pointer_target(Hwnd top, Point client,
                                                              uint32_t mouse_message) {
    Point screen = client;
    client_to_screen(top, &screen);
    cursor_ = screen;
    // Down the children to the deepest visible, enabled one under the point (a disabled child leaves the
    // point to its parent, as the platform's window-from-point does).
    Hwnd target = top;
    for (;;) {
        Point in = screen;
        screen_to_client(target, &in);
        const Hwnd child = child_window_from_point(target, in);
        if (child == target || !window(child)->enabled) break;
        target = child;
    }
    auto hit = std::make_shared<Lresult>(HTCLIENT);
    const Lparam at = point_lparam(screen.x, screen.y);
    run_task(
        "pointer",
        [this, target, at, hit, mouse_message] {
            *hit = send_message(target, WM_NCHITTEST, 0, at);
            send_message(target, WM_SETCURSOR, target, point_lparam(static_cast<int>(*hit), mouse_message));
        },
        kHitTestLimitMs);
    if (!window(target)) return std::nullopt;
    return PointerTarget{target, *hit, screen};
}

void Machine::queue_pointer(const PointerTarget& t, uint32_t client_message, Wparam keys) {
    // What the mouse does while a window holds the capture goes to that window.
    Hwnd to = capture_ && window(capture_) ? capture_ : t.hwnd;
    Window* w = window(to);
    if (!w || !w->thread || !w->thread->queue) return;
    MessageQueue& q = *w->thread->queue;
    if (q.input.size() >= kPostedQueueLimit) return;  // a full queue drops input, as the platform's does
    if (t.hit == HTCLIENT || to == capture_) {
        Point client = t.screen;
        screen_to_client(to, &client);
        q.input.push_back(
            Msg{to, client_message, keys, point_lparam(client.x, client.y), clock_.tick_count()});
    } else {
        // The non-client messages are the client ones moved down to their own range.
        const uint32_t nc = client_message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        q.input.push_back(Msg{to, nc, static_cast<Wparam>(t.hit), point_lparam(t.screen.x, t.screen.y),
                              clock_.tick_count()});
    }
    wake_for_messages(q);
}

bool Machine::click_window(std::string_view name, int x, int y, bool double_click, bool right) {
    const Hwnd top = find_top_level(name);
    return top && click_window(top, x, y, double_click, right);
}

bool Machine::click_window(Hwnd top, int x, int y, bool double_click, bool right) {
    Activation active(this);
    const Window* w = window(top);
    if (!w || w->parent || !w->visible) return false;
    if (!window(top)->enabled) return true;  // a disabled window ignores the click
    set_foreground_window(top);
    const uint32_t down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    const Wparam held = right ? MK_RBUTTON : MK_LBUTTON;
    auto target = pointer_target(top, {x, y}, down);
    if (!target) return true;
    const bool dblclks = window(target->hwnd) && (window(target->hwnd)->window_class.style & CS_DBLCLKS);
    for (int click = 0; click < (double_click ? 2 : 1); ++click) {
        // The second press of a double click is a double-click message where the class asks for them.
        const bool as_double = click == 1 && (dblclks || target->hit != HTCLIENT);
        queue_pointer(*target, as_double ? down + 2 : down, held);
        scheduler_.run_ready();
        queue_pointer(*target, down + 1, 0);
        scheduler_.run_ready();
    }
    return true;
}

bool Machine::hover_window(std::string_view name, int x, int y) {
    Activation active(this);
    const Hwnd top = find_top_level(name);
    if (!top) return false;
    if (!window(top)->enabled) return true;
    auto target = pointer_target(top, {x, y}, WM_MOUSEMOVE);
    if (target) queue_pointer(*target, WM_MOUSEMOVE, 0);
    scheduler_.run_ready();
    return true;
}

bool Machine::drag_window(std::string_view name, int x1, int y1, int x2, int y2) {
    const Hwnd top = find_top_level(name);
    return top && drag_window(top, x1, y1, x2, y2);
}

bool Machine::drag_window(Hwnd top, int x1, int y1, int x2, int y2) {
    Activation active(this);
    const Window* w = window(top);
    if (!w || w->parent || !w->visible) return false;
    if (!window(top)->enabled) return true;
    set_foreground_window(top);
    auto press = pointer_target(top, {x1, y1}, WM_LBUTTONDOWN);
    if (!press) return true;
    if (press->hit == HTCAPTION) {
        // The default handling of the press runs the move loop; the pointer ends where it is let go.
        caption_drag_ = {press->hwnd, x2 - x1, y2 - y1};
        queue_pointer(*press, WM_LBUTTONDOWN, MK_LBUTTON);
        scheduler_.run_ready();
        caption_drag_ = {};
        cursor_ = {press->screen.x + x2 - x1, press->screen.y + y2 - y1};
        return true;
    }
    queue_pointer(*press, WM_LBUTTONDOWN, MK_LBUTTON);
    scheduler_.run_ready();
    // The moves and the release: to the capture, or to whatever lies under the pointer.
    const Point start = press->screen;
    for (int step = 1; step <= kDragSteps + 1; ++step) {
        const bool release = step == kDragSteps + 1;
        const int s = std::min(step, kDragSteps);
        PointerTarget at = *press;
        at.screen = {start.x + (x2 - x1) * s / kDragSteps, start.y + (y2 - y1) * s / kDragSteps};
        cursor_ = at.screen;
        if (!capture_) {
            const Hwnd under = window_from_point(at.screen);
            if (under) at.hwnd = under;
        }
        queue_pointer(at, release ? WM_LBUTTONUP : WM_MOUSEMOVE, release ? 0 : MK_LBUTTON);
        scheduler_.run_ready();
    }
    return true;
}

bool Machine::key_to_window(std::string_view name, uint8_t vk) {
    const Hwnd top = find_top_level(name);
    return top && key_to_window(top, vk);
}

bool Machine::key_to_window(Hwnd top, uint8_t vk, bool shift) {
    Activation active(this);
    const Window* target = window(top);
    if (!target || target->parent || !target->visible) return false;
    if (!target->enabled) return true;
    set_foreground_window(top);
    const Hwnd to = focus_ && window(focus_) ? focus_ : top;
    MessageQueue& q = *window(to)->thread->queue;
    if (q.input.size() + 4 > kPostedQueueLimit)
        return true;  // a full queue drops input, as the platform's does
    const uint32_t now = clock_.tick_count();
    if (shift) q.input.push_back(Msg{to, WM_KEYDOWN, VK_SHIFT, 1, now});
    q.input.push_back(Msg{to, WM_KEYDOWN, vk, 1, now});
    q.input.push_back(Msg{to, WM_KEYUP, vk, static_cast<Lparam>(0xC0000001u), now});
    if (shift) q.input.push_back(Msg{to, WM_KEYUP, VK_SHIFT, static_cast<Lparam>(0xC0000001u), now});
    wake_for_messages(q);
    scheduler_.run_ready();
    return true;
}

}  // namespace orvix
