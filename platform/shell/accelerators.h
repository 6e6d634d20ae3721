// Accelerator tables and the key state they are matched against.
//
// An entry with FVIRTKEY matches a key-down message (WM_KEYDOWN, WM_SYSKEYDOWN) of that virtual key when
// Shift, Ctrl and Alt are held exactly as its flags say (a WM_SYSKEYDOWN counts as Alt held); an entry
// without it matches a character: WM_CHAR, or WM_SYSCHAR when it has FALT. The first matching entry wins.
//
// The input layer keeps no key state a program can read, so the shell keeps its own small table: whoever
// synthesizes input (the input device, a scenario) tells it when a key goes down or up.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/types.h"
#include "platform/resources/resource_types.h"
#include "platform/shell/shell.h"

namespace orvix {

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class KeyStates {
  public:
    void set_down(uint8_t vk, bool down) { down_[vk] = down; }
    bool is_down(int vk) const { return vk >= 0 && vk < 256 && down_[static_cast<size_t>(vk)]; }
    // The platform's form: the high bit while the key is down.
    int16_t key_state(int vk) const { return is_down(vk) ? static_cast<int16_t>(0x8000) : 0; }
    Modifiers modifiers() const;

  private:
    std::array<bool, 256> down_{};
};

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
