// Timeline: the moving position of a playing media device, in virtual time.
//
// A play runs from one position to another at a fixed number of units a second (frames of a disc,
// milliseconds of a file). The position is computed from the virtual clock when asked; the end is a scheduler
// callback at the exact virtual time the position reaches it, which posts the pending MCI notification and
// wakes callers waiting for the end. Stopping, pausing or a new play settle the pending notification as
// aborted or superseded, as the platform does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/media/mci.h"

namespace orvix {

class Thread;

class Timeline {
  public:
    // on_end runs when a play reaches its end, after the notification was posted.
    Timeline(MciSystem& mci, std::function<void()> on_end = {});
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    struct Notify {
        Hwnd callback;
        MciDeviceId device;
    };

    // Starts a play; a pending notification is superseded (when this play wants one) or aborted.
    void play(uint32_t from, uint32_t to, uint32_t units_per_second, std::optional<Notify> notify);
    // Stops where the position is now; a pending notification is aborted.
    void halt();
    void set_position(uint32_t position);
    // Drops a pending notification of a device that is closing.
    void forget(MciDeviceId device);

    bool playing() const { return end_callback_ != 0; }
    uint32_t position() const;
    // Blocks the calling thread until the play ends (or is stopped).
    void wait_for_end();

  private:
    void settle(Wparam flag);
    void reach_end();
    uint64_t end_time() const;

    MciSystem& mci_;
    std::function<void()> on_end_;
    uint32_t from_ = 0;
    uint32_t to_ = 0;
    uint32_t position_ = 0;
    uint32_t rate_ = 1000;
    uint64_t started_at_ = 0;
    uint64_t end_callback_ = 0;
    std::optional<Notify> pending_;
    std::vector<Thread*> waiters_;
};

}  // namespace orvix
