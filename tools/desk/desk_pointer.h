// The person's pointer on the emulated desktop, put into scenario lines.
//
// A point of the screen belongs to the foremost visible top-level window that holds it; the line names that
// window as a scenario does (its title, or @PROGRAM when the title does not find it first) and gives the
// point in its client coordinates, negative over the frame and caption. A point over no window, or over a
// window no scenario word can name, gives no line: the bare desktop takes no input.
#pragma once

#include <optional>
#include <string>

#include "platform/core/types.h"

namespace orvix {
class Machine;
class Pc;
}  // namespace orvix

namespace orvix::desk {

enum class Press { single, double_click, right };

// The top-level window under the screen point (0 when none).
Hwnd window_at(Machine& machine, Point screen);
// The scenario word that finds exactly `top` (empty when none does).
std::string window_word(Machine& machine, Hwnd top);

std::optional<std::string> click_line(Machine& machine, Point screen, Press press);
std::optional<std::string> hover_line(Machine& machine, Point screen);
// A press at `from` and a release at `to`, both in the client coordinates of the window under `from`.
std::optional<std::string> drag_line(Machine& machine, Point from, Point to);
// A press on the task bar's notification area: the `trayicon` line of the icon under the point, when it is
// its program's first icon (the one the command reaches).
std::optional<std::string> tray_icon_line(Pc& pc, Point screen, Press press);
// A key press (virtual-key code) for the foreground window.
std::optional<std::string> key_line(Machine& machine, uint8_t vk);

}  // namespace orvix::desk
