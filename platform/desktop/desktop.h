// The desktop: where windows' pictures come together.
//
// It plugs the drawing layer into the window manager: a window's device context draws into its top-level
// window's canvas (the resolver), the paint cycle erases backgrounds and draws frames, captions and menu bars
// in the classic three-dimensional look, and a gone window's canvas goes with it. It composes the screen from
// the visible top-level windows, back to front, over the desktop's colour, with the task bar along the
// bottom: a start button, a button for each program window, and the notification area with the tray icons
// and a clock of virtual time. Pixels never reach the transcript.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/types.h"
#include "platform/gdi/canvas.h"
#include "platform/shell/notify_area.h"

namespace orvix {

class Machine;
class EmulatedGdi;
class EmulatedShell;

// The screen's own "window" for the drawing layer: the composed desktop is drawn through it.
inline constexpr Hwnd kDesktopWindow = 0x10;

class Desktop {
  public:
    Desktop(Machine& machine, EmulatedGdi& gdi, EmulatedShell& shell);

    // The screen as a person sees it now. Asked from outside the PC's programs, it first runs the hooks that
    // want a fresh picture (the video windows of playing films) and lets their programs paint.
    const Canvas& compose();
    void before_compose(std::function<void()> hook) { before_compose_.push_back(std::move(hook)); }
    std::vector<uint8_t> snapshot_png();
    // The notification-area icon a person points at on the task bar (as the task bar draws them), if any.
    std::optional<TrayIcon> tray_icon_at(Point screen);

    // Draws a window's frame, caption and menu bar (the default WM_NCPAINT).
    void paint_nonclient(Hwnd hwnd);

  private:
    void draw_caption_button(uintptr_t hdc, const Rect& r, int glyph);
    void draw_menu_bar(uintptr_t hdc, Hwnd hwnd, const Rect& bar);
    void draw_task_bar(uintptr_t hdc);

    Machine& machine_;
    EmulatedGdi& gdi_;
    EmulatedShell& shell_;
    uintptr_t caption_font_ = 0;
    std::vector<std::function<void()>> before_compose_;
};

// Builds the drawing layer on the machine (as sys().gdi()) and the desktop over it.
Desktop& install_desktop(Machine& machine, EmulatedShell& shell);

}  // namespace orvix
