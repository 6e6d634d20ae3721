// The remote control and the drive's front panel beside the desktop: where each button is, what it is
// called, and its picture.
//
// The layout is one table: the remote's 49 buttons (the names of the button file's [Mapping] section, each
// once), the drive's 11 front-panel keys, and the desk's own buttons (the disc drop-down, the tray, speed,
// keyboard mode, help). The bodies and buttons are drawn with the art generator's primitives; a held button
// is drawn sunken. Labels come from the desk's text painter.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/gdi/canvas.h"

namespace orvix::desk {

class TextPainter;

inline constexpr int kPanelWidth = 264;

enum class ItemKind { remote, panel_key, disc_menu, tray_open, tray_close, take_out, speed, keyboard, help };

struct PanelItem {
    Rect rect;          // in the desk frame's coordinates
    std::string label;  // what the button shows
    ItemKind kind;
    std::string name;  // the button's [Mapping] name or the front-panel key's name
    uint32_t colour;   // the button's face (0x00rrggbb)
};

// What the panel shows besides its buttons.
struct PanelStatus {
    std::string drive;  // "E: audio, tray closed"
    std::string time;   // "virtual 12.3 s"
    bool fast = false;
    bool pc_keys = false;  // the host keyboard types into the PC (else it presses remote buttons)
};

class RemotePanel {
  public:
    // The panel's left edge in the frame, its height, and the drive whose front panel it shows.
    RemotePanel(int left, int height, char drive_letter);

    const std::vector<PanelItem>& items() const { return items_; }
    const PanelItem* hit(Point p) const;
    const PanelItem* find(ItemKind kind, std::string_view name = {}) const;
    // The scenario command a remote or front-panel button stands for ("remote Menu", "panel E: Play").
    std::optional<std::string> command(const PanelItem& item) const;
    char drive_letter() const { return drive_; }
    Rect bounds() const { return bounds_; }

    // Draws the panel into the frame; `pressed` names the held items' commands.
    void draw(Canvas& frame, TextPainter& text, const std::set<std::string>& pressed,
              const PanelStatus& status) const;

  private:
    Rect bounds_;
    char drive_;
    Rect remote_body_, drive_body_;
    int status_top_ = 0;
    std::vector<PanelItem> items_;
};

}  // namespace orvix::desk
