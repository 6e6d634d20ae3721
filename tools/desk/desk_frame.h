// The desk's picture: the emulated desktop at the top left, the remote panel to its right, the transcript
// pane along the bottom, and over them the disc drop-down and the help overlay when they are open.
//
// It is composed in software into one canvas the host window shows as it is, so a picture of the window
// (a screenshot) is this canvas, and the layout is testable without a display.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/canvas.h"
#include "tools/desk/desk_text.h"
#include "tools/desk/remote_panel.h"

namespace orvix::desk {

inline constexpr int kPaneHeight = 150;

// The sample discs the drop-down offers (a disc-image folder is dropped on the window instead).
const std::vector<std::string>& sample_disc_names();

struct FrameState {
    std::deque<std::string> pane;  // transcript lines, oldest first
    std::set<std::string> pressed;
    PanelStatus status;
    bool help = false;
    bool disc_menu = false;
    std::vector<std::string> help_lines;
    std::string notice;  // the last error, shown in the pane's title line
    // A menu the PC dismissed for want of a choice, offered to the person: its items, at this point.
    std::vector<std::string> offer;
    Point offer_at;
};

// Adds a transcript line to the pane (at most kPaneLines kept). A record that only repeats the one before
// (the same text after the time stamp: a player polling its status) takes that line's place, counted:
// "14070 mci cdaudio status 0 (x8)". The transcript itself keeps every line.
void add_pane_line(std::deque<std::string>& pane, std::string line);

class DeskFrame {
  public:
    DeskFrame(int screen_width, int screen_height, char drive_letter);

    int width() const { return canvas_.width(); }
    int height() const { return canvas_.height(); }
    Rect desktop_rect() const { return desktop_; }
    RemotePanel& panel() { return panel_; }
    // The drop-down's entry under the point (while it is open).
    std::optional<std::string> disc_menu_hit(Point p) const;

    // The offered item under the point (while an offer is shown).
    std::optional<size_t> offer_hit(const FrameState& state, Point p) const;

    const Canvas& compose(const Canvas& desktop, const FrameState& state);

  private:
    Rect menu_entry(size_t i) const;
    Rect offer_entry(const FrameState& state, size_t i) const;

    Rect desktop_;
    Rect pane_;
    RemotePanel panel_;
    Canvas canvas_;
    TextPainter text_;
};

}  // namespace orvix::desk
