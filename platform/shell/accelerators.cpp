/*
 * Decides which command a keyboard message stands for and keeps the tables that decision is made
 * from. The held modifiers are passed into the matching, so it depends on its arguments alone.
 */
#include "platform/shell/accelerators.h"

#include <iterator>

#include "platform/core/keyboard.h"
#include "platform/shell/shell.h"

namespace orvix {

Modifiers held_modifiers(const Windows& windows) {
    // A negative state has its top bit set, which means the key is down.
    return {windows.get_key_state(VK_SHIFT) < 0, windows.get_key_state(VK_CONTROL) < 0,
            windows.get_key_state(VK_MENU) < 0};
}

std::optional<uint16_t> match_accelerator(const AcceleratorTable& table, const Msg& msg, Modifiers held) {
    const bool key_down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!key_down && !character) return std::nullopt;
    if (msg.message == WM_SYSKEYDOWN) held.alt = true;
    for (const auto& entry : table) {
        if (entry.key != msg.wparam) continue;
        const bool wants_alt = (entry.flags & FALT) != 0;
        if (entry.flags & FVIRTKEY) {
            // Modifiers must be equal, not merely present: a Ctrl+S entry does not fire for
            // Ctrl+Shift+S.
            if (key_down && held.shift == ((entry.flags & FSHIFT) != 0) &&
                held.control == ((entry.flags & FCONTROL) != 0) && held.alt == wants_alt)
                return entry.cmd;
        } else if (character && (msg.message == WM_SYSCHAR) == wants_alt) {
            return entry.cmd;
        }
    }
    return std::nullopt;
}

Haccel AcceleratorTables::create(const AcceleratorTable& table, Pid owner) {
    // Zero is the failure value, for an empty table as well as for a full store.
    if (tables_.size() >= kMaxTables || table.empty()) return 0;
    // Destroying a table does not give its number back.
    const Haccel h = next_++;
    tables_[h] = Entry{table, owner};
    return h;
}

bool AcceleratorTables::destroy(Haccel handle) {
    return tables_.erase(handle) > 0;
}

void AcceleratorTables::destroy_owned_by(Pid owner) {
    std::erase_if(tables_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

const AcceleratorTable* AcceleratorTables::get(Haccel handle) const {
    // The pointer returned stays good until that table is destroyed, as map entries do not move.
    auto it = tables_.find(handle);
    return it == tables_.end() ? nullptr : &it->second.table;
}

}  // namespace orvix
