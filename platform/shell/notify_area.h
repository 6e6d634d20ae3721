// NotifyArea: the icons in the task bar's notification area, in the order they were added.
//
// An icon is named by its window and the program's id for it; only the fields a change flags (NIF_MESSAGE,
// NIF_ICON, NIF_TIP) are taken. A tip is cut to kMaxTipLength characters (and at an embedded terminator).
// The area holds at most kMaxIcons icons; adding past that fails as a full area would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/shell/shell.h"

namespace orvix {

struct TrayIcon {
    Hwnd hwnd = 0;
    uint32_t id = 0;
    Pid pid = 0;
    std::string program;  // the owning process's display name
    bool has_message = false;
    uint32_t callback_message = 0;
    uintptr_t icon = 0;
    std::string tip;
};

class NotifyArea {
  public:
    static constexpr size_t kMaxIcons = 64;

    // The icon as added or changed, or nothing when the change is refused.
    std::optional<TrayIcon> add(const NotifyIconData& data, Pid pid, std::string program);
    std::optional<TrayIcon> modify(const NotifyIconData& data);
    std::optional<TrayIcon> remove(Hwnd hwnd, uint32_t id);
    // Removes every icon `gone` selects, answering them in order.
    std::vector<TrayIcon> remove_if(const std::function<bool(const TrayIcon&)>& gone);

    const std::vector<TrayIcon>& icons() const { return icons_; }
    // The first icon of the program (display names compare without regard to case).
    const TrayIcon* find_program(std::string_view program) const;

  private:
    TrayIcon* find(Hwnd hwnd, uint32_t id);

    std::vector<TrayIcon> icons_;
};

// A tip as the area keeps it.
std::string cut_tip(std::string_view tip);

}  // namespace orvix
