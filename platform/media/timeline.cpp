/*
 * Keeps a play's position as a start time and a rate, and computes the rest when asked. A nonzero
 * end_callback_ is what marks a play as running, so starting, halting and ending all turn on that
 * one field. Halting and ending settle the pending notification first and then wake the waiters,
 * who check the state again for themselves.
 */
#include "platform/media/timeline.h"

#include <algorithm>

#include "platform/core/machine.h"

namespace orvix {

Timeline::Timeline(MciSystem& mci, std::function<void()> on_end) : mci_(mci), on_end_(std::move(on_end)) {}

Timeline::~Timeline() {
    if (end_callback_) mci_.machine().scheduler().cancel_callback(end_callback_);
}

uint64_t Timeline::end_time() const {
    // Rounded up, so that a play never ends before its last unit.
    return started_at_ + (uint64_t{to_ - from_} * 1000 + rate_ - 1) / rate_;
}

uint32_t Timeline::position() const {
    if (!playing()) return position_;
    const uint64_t elapsed = mci_.machine().clock().now() - started_at_;
    return static_cast<uint32_t>(std::min<uint64_t>(to_, from_ + elapsed * rate_ / 1000));
}

void Timeline::settle(Wparam flag) {
    if (!pending_) return;
    const Notify n = *pending_;
    pending_.reset();
    mci_.notify(n.callback, flag, n.device);
}

void Timeline::play(uint32_t from, uint32_t to, uint32_t units_per_second, std::optional<Notify> notify) {
    settle(notify ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
    if (end_callback_) mci_.machine().scheduler().cancel_callback(end_callback_);
    from_ = from;
    to_ = std::max(from, to);
    position_ = from;
    rate_ = std::max<uint32_t>(units_per_second, 1);
    started_at_ = mci_.machine().clock().now();
    pending_ = notify;
    end_callback_ = mci_.machine().scheduler().schedule_callback(end_time(), [this] { reach_end(); });
}

void Timeline::halt() {
    // Taken before end_callback_ is cleared, because position() computes from the clock only while
    // playing() holds.
    position_ = position();
    if (end_callback_) mci_.machine().scheduler().cancel_callback(end_callback_);
    end_callback_ = 0;
    settle(MCI_NOTIFY_ABORTED);
    for (Thread* t : waiters_) mci_.machine().scheduler().wake(t);
}

void Timeline::set_position(uint32_t position) {
    halt();
    position_ = position;
}

void Timeline::forget(MciDeviceId device) {
    if (pending_ && pending_->device == device) pending_.reset();
}

void Timeline::reach_end() {
    end_callback_ = 0;
    position_ = to_;
    settle(MCI_NOTIFY_SUCCESSFUL);
    for (Thread* t : waiters_) mci_.machine().scheduler().wake(t);
    if (on_end_) on_end_();
}

void Timeline::wait_for_end() {
    Scheduler& s = mci_.machine().scheduler();
    Thread* self = s.current();
    while (self && playing()) {
        waiters_.push_back(self);
        // A new play does not wake the waiters, so the loop tests again and waits for the new end.
        s.block(end_time() + 1);
        std::erase(waiters_, self);
    }
}

}  // namespace orvix
