// Accelerator tables and the key state they are matched against.
//
// An entry with FVIRTKEY matches a key-down message (WM_KEYDOWN, WM_SYSKEYDOWN) of that virtual key when
// Shift, Ctrl and Alt are held exactly as its flags say (a WM_SYSKEYDOWN counts as Alt held); an entry
// without it matches a character: WM_CHAR, or WM_SYSCHAR when it has FALT. The first matching entry wins.
// The modifiers come from the window manager's key state (Windows::get_key_state).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/system.h"
#include "platform/core/types.h"
#include "platform/resources/resource_types.h"
#include "platform/shell/shell.h"

namespace orvix {

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Shift, Ctrl and Alt as the window manager's key state has them now.
Modifiers held_modifiers(const Windows& windows);

// The command of the first entry matching the message, or nothing.
std::optional<uint16_t> match_accelerator(const AcceleratorTable& table, const Msg& msg, Modifiers held);

// Tables by handle, each remembering the process that made it. Bounded by kMaxTables.
class AcceleratorTables {
  public:
    static constexpr size_t kMaxTables = 4096;

    Haccel create(const AcceleratorTable& table, Pid owner);
    bool destroy(Haccel handle);
    void destroy_owned_by(Pid owner);
    const AcceleratorTable* get(Haccel handle) const;

  private:
    struct Entry {
        AcceleratorTable table;
        Pid owner = 0;
    };
    std::map<Haccel, Entry> tables_;
    Haccel next_ = 0x3000;
};

}  // namespace orvix
