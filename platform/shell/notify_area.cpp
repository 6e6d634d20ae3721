/*
 * Keeps the notification area's icons in one list, in the order they were added. A window and id
 * together name an icon, and adding, changing and removing all go through that lookup. Those calls
 * return copies, so the caller's result does not depend on later changes to the list.
 */
#include "platform/shell/notify_area.h"

#include <algorithm>

#include "platform/core/text.h"

namespace orvix {

namespace {

// Fields whose flag is absent keep their value: the old one on a change, the empty start value on
// an add.
void take_fields(TrayIcon& icon, const NotifyIconData& data) {
    if (data.flags & NIF_MESSAGE) {
        icon.has_message = true;
        icon.callback_message = data.callback_message;
    }
    if (data.flags & NIF_ICON) icon.icon = data.icon;
    if (data.flags & NIF_TIP) icon.tip = cut_tip(data.tip);
}

}  // namespace

std::string cut_tip(std::string_view tip) {
    // With no NUL in the tip, find gives npos and the whole text stays.
    tip = tip.substr(0, tip.find('\0'));
    return std::string(tip.substr(0, kMaxTipLength));
}

TrayIcon* NotifyArea::find(Hwnd hwnd, uint32_t id) {
    auto it = std::find_if(icons_.begin(), icons_.end(),
                           [&](const TrayIcon& i) { return i.hwnd == hwnd && i.id == id; });
    return it == icons_.end() ? nullptr : &*it;
}

std::optional<TrayIcon> NotifyArea::add(const NotifyIconData& data, Pid pid, std::string program) {
    if (find(data.hwnd, data.id) || icons_.size() >= kMaxIcons) return std::nullopt;
    TrayIcon icon{data.hwnd, data.id, pid, std::move(program), false, 0, 0, {}};
    take_fields(icon, data);
    icons_.push_back(icon);
    return icon;
}

std::optional<TrayIcon> NotifyArea::modify(const NotifyIconData& data) {
    TrayIcon* icon = find(data.hwnd, data.id);
    if (!icon) return std::nullopt;
    take_fields(*icon, data);
    return *icon;
}

std::optional<TrayIcon> NotifyArea::remove(Hwnd hwnd, uint32_t id) {
    TrayIcon* icon = find(hwnd, id);
    if (!icon) return std::nullopt;
    TrayIcon gone = std::move(*icon);
    // The pointer's distance from the start of the vector is the icon's index.
    icons_.erase(icons_.begin() + (icon - icons_.data()));
    return gone;
}

std::vector<TrayIcon> NotifyArea::remove_if(const std::function<bool(const TrayIcon&)>& gone) {
    std::vector<TrayIcon> removed;
    std::vector<TrayIcon> kept;
    // The test runs before the move, so it sees the icon intact. Both lists keep the original
    // order.
    for (auto& icon : icons_) (gone(icon) ? removed : kept).push_back(std::move(icon));
    icons_ = std::move(kept);
    return removed;
}

const TrayIcon* NotifyArea::find_program(std::string_view program) const {
    for (const auto& icon : icons_)
        if (iequals(icon.program, program)) return &icon;
    return nullptr;
}

}  // namespace orvix
