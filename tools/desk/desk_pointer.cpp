/*
 * Turns a point on the emulated screen, or a key, into the text of one scenario line, without
 * carrying it out. Pointer lines find the window under the point, then a word that leads back to
 * exactly that window, then the client coordinates. Key lines take the foreground window instead,
 * and tray lines ask the desktop for the icon. When any step finds nothing the answer is empty,
 * and the caller has no line to act on.
 */
#include "tools/desk/desk_pointer.h"

#include <cstdio>

#include "platform/core/machine.h"
#include "platform/desktop/desktop.h"
#include "platform/shell/emulated_shell.h"
#include "tools/desk/desk_session.h"
#include "tools/orvix/pc.h"

namespace orvix::desk {

namespace {

// The right and bottom edges are outside: with left 0 and right 10, x = 9 is in and x = 10 is out,
// so windows that touch do not share a point.
bool inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The window and the point in its client coordinates, as the line's first three words.
std::optional<std::string> target(Machine& machine, Point screen, Point* client = nullptr) {
    // Zero means no window holds the point, and nothing is written to client in that case.
    const Hwnd top = window_at(machine, screen);
    if (!top) return std::nullopt;
    const std::string word = window_word(machine, top);
    if (word.empty()) return std::nullopt;
    // Converted in place from a copy. With the client area starting at (100, 80), the screen point
    // (90, 70) becomes "-10 -10".
    Point p = screen;
    machine.windows().screen_to_client(top, &p);
    if (client) *client = p;
    return word + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

}  // namespace

// The first match wins, which is right only because the windows are listed front to back. Hidden
// and minimised windows are passed over, so they do not block what lies behind them.
Hwnd window_at(Machine& machine, Point screen) {
    Windows& w = machine.windows();
    for (const Hwnd h : w.enum_windows())  // front to back
        if (w.is_window_visible(h) && !w.is_iconic(h) && inside(w.get_window_rect(h), screen)) return h;
    return 0;
}

std::string window_word(Machine& machine, Hwnd top) {
    Windows& w = machine.windows();
    const std::string title = w.get_window_text(top);
    // The title is looked up again and used only if it leads back to this window; with two windows
    // of one title, only the one the lookup answers can go by it. A title that begins with @ is
    // left out because it would read as a program name.
    if (!title.empty() && !title.starts_with("@") && machine.find_top_level(title) == top)
        return scenario_word(title);
    Pid pid = 0;
    w.get_window_thread_process_id(top, &pid);
    for (const auto& p : machine.processes().snapshot()) {
        if (p.pid != pid) continue;
        const std::string program = "@" + p.name;
        // The same check for the program: if its name leads to another of its windows, this one
        // gets no word.
        if (machine.find_top_level(program) == top) return scenario_word(program);
    }
    return {};
}

std::optional<std::string> click_line(Machine& machine, Point screen, Press press) {
    auto where = target(machine, screen);
    if (!where) return std::nullopt;
    static const char* const kSuffix[] = {"", " double", " right"};
    // Indexed by the value of Press, so the order of the suffixes must follow the enum. A double
    // click gives a line such as "click Setup 12 30 double".
    return "click " + *where + kSuffix[static_cast<int>(press)];
}

std::optional<std::string> hover_line(Machine& machine, Point screen) {
    auto where = target(machine, screen);
    if (!where) return std::nullopt;
    return "hover " + *where;
}

std::optional<std::string> drag_line(Machine& machine, Point from, Point to) {
    Point client;
    auto where = target(machine, from, &client);
    if (!where) return std::nullopt;
    // The end is the client start plus the distance moved, so it stays relative to the first
    // window even when the release is outside it. From (110, 90) at client (10, 10) to (150, 95)
    // gives (50, 15).
    const Point end{client.x + (to.x - from.x), client.y + (to.y - from.y)};
    return "drag " + *where + " " + std::to_string(end.x) + " " + std::to_string(end.y);
}

std::optional<std::string> tray_icon_line(Pc& pc, Point screen, Press press) {
    const auto icon = pc.desktop().tray_icon_at(screen);
    if (!icon) return std::nullopt;
    // Only the program's first icon in the shell's list is compared, by window and id; if the
    // pressed icon is a later one, no line is given.
    for (const auto& first : pc.shell().icons()) {
        if (first.program != icon->program) continue;
        if (first.hwnd != icon->hwnd || first.id != icon->id) return std::nullopt;
        break;
    }
    static const char* const kHow[] = {"click", "dblclick", "rclick"};
    return "trayicon " + scenario_word(icon->program) + " " + kHow[static_cast<int>(press)];
}

std::optional<std::string> key_line(Machine& machine, uint8_t vk) {
    const Hwnd top = machine.windows().get_foreground_window();
    if (!top) return std::nullopt;
    const std::string word = window_word(machine, top);
    if (word.empty()) return std::nullopt;
    char hex[3];
    // Two digits and the closing zero fill the buffer exactly; key code 13 gives "0D".
    std::snprintf(hex, sizeof hex, "%02X", vk);
    return "key " + word + " " + hex;
}

}  // namespace orvix::desk
