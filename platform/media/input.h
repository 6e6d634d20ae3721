// Synthesized keyboard and pointer input.
//
// Each key or pointer event is a `key` or `mouse` transcript record, moves the emulated cursor (pointer
// moves are relative and stay on the desktop), and reaches the foreground window's thread as the matching
// key or mouse message, through its input queue (after posted messages, as real input comes).
#pragma once

#include <cstdint>

#include "platform/core/keyboard.h"
#include "platform/core/types.h"

namespace orvix {

inline constexpr uint32_t KEYEVENTF_KEYUP = 0x2;
inline constexpr uint32_t MOUSEEVENTF_MOVE = 0x1;
inline constexpr uint32_t MOUSEEVENTF_LEFTDOWN = 0x2;
inline constexpr uint32_t MOUSEEVENTF_LEFTUP = 0x4;
inline constexpr uint32_t MOUSEEVENTF_RIGHTDOWN = 0x8;
inline constexpr uint32_t MOUSEEVENTF_RIGHTUP = 0x10;

class Input {
  public:
    virtual ~Input() = default;
    virtual void keybd_event(uint8_t vk, uint32_t flags, uintptr_t extra_info) = 0;
    virtual void mouse_event(uint32_t flags, int dx, int dy, uintptr_t extra_info) = 0;
    virtual Point get_cursor_pos() const = 0;
};

class Machine;

class InputDevice final : public Input {
  public:
    explicit InputDevice(Machine& machine);
    void keybd_event(uint8_t vk, uint32_t flags, uintptr_t extra_info) override;
    void mouse_event(uint32_t flags, int dx, int dy, uintptr_t extra_info) override;
    Point get_cursor_pos() const override;

  private:
    Machine& machine_;
    bool alt_down_ = false;
};

}  // namespace orvix
