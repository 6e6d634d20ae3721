// VirtualClock: the emulated PC's millisecond clock.
//
// Time starts at 0 when the machine boots and only moves forward, under the scheduler's control: nothing in
// the tree reads the host's clock. The tick count a program sees (system uptime, multimedia time) is the
// uptime the machine was configured with at boot plus the time since boot.
#pragma once

#include <cassert>
#include <cstdint>

namespace orvix {

class VirtualClock {
  public:
    explicit VirtualClock(uint64_t uptime_at_boot_ms = 60000) : uptime_at_boot_(uptime_at_boot_ms) {}

    // Milliseconds since boot: the time stamp of transcript records.
    uint64_t now() const { return now_; }

    // System uptime in milliseconds (what a tick-count or multimedia-time query answers).
    uint64_t uptime() const { return uptime_at_boot_ + now_; }
    uint32_t tick_count() const { return static_cast<uint32_t>(uptime()); }

    void advance_to(uint64_t t) {
        assert(t >= now_);
        now_ = t;
    }

  private:
    uint64_t uptime_at_boot_;
    uint64_t now_ = 0;
};

}  // namespace orvix
