// A tooltip control of the common controls, as an object: tools for a window's controls with a text or a
// string of a module, activation, and the mouse messages relayed to it.
//
// Rules it keeps:
// - the tooltip is a popup owned by the window it serves; it goes with the object (or with its owner);
// - while it exists it is known to the current App, whose pump relays every message for the owner or one of
//   its children (the control itself relays only mouse messages);
// - a tool is the whole control window (TTF_IDISHWND), so no rectangle needs keeping when controls move.
#pragma once

#include <string>
#include <string_view>

#include "appkit/window.h"
#include "platform/core/system.h"

namespace orvix::appkit {

class ToolTip : public Window {
  public:
    ToolTip() = default;
    ~ToolTip() override;

    // Makes the tooltip for the window `owner`; false when it cannot be made.
    bool create(Hwnd owner);
    void destroy();
    Hwnd owner() const { return owner_; }

    bool add_tool(Hwnd control, std::string_view text);
    // The text is string `id` of `module` (0: the current App's resources); false when it is missing.
    bool add_tool(Hwnd control, int string_id, ModuleHandle module = 0);
    bool update_tip_text(Hwnd control, std::string_view text);
    void activate(bool active);
    int tool_count() const;
    // Hands a mouse message to the tooltip; other messages are ignored.
    void relay_event(const Msg& msg);

  private:
    bool tool_message(uint32_t message, Hwnd control, std::string_view text);

    Hwnd owner_ = 0;
};

}  // namespace orvix::appkit
