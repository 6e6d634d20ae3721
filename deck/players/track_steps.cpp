/*
 * Converts between milliseconds and counter fields, steps positions by ten seconds and works out
 * the centred zoom rectangle. These are plain calculations without shared state; the players use
 * them to find a target before they send anything to a device.
 */
#include "deck/players/track_steps.h"

namespace orvix::deck {

void set_counter_time(Counter& counter, uint32_t p) {
    counter.hours = static_cast<int>(p / 3600000);
    // For 3725000 ms: 1 hour, 62 - 60 = 2 minutes, 3725 - 120 - 3600 = 5 seconds.
    counter.minutes = static_cast<int>(p / 60000) - counter.hours * 60;
    counter.seconds = static_cast<int>(p / 1000) - counter.minutes * 60 - counter.hours * 3600;
}

uint32_t counter_position_ms(const Counter& c) {
    const int64_t seconds = int64_t{c.hours} * 3600 + int64_t{c.minutes} * 60 + c.seconds;
    return seconds > 0 ? static_cast<uint32_t>(seconds * 1000) : 0;
}

bool cd_step_forward(Counter& counter, int length, int next_track) {
    counter.seconds += 10;
    if (counter.seconds > 59) {
        counter.seconds -= 60;
        counter.minutes += 1;
    }
    const int at = counter.minutes * 60 + counter.seconds;
    // Landing exactly on the length stays in the track. With a length of 200, 3:15 becomes 3:25,
    // which is 205, so the next track starts at 0:05.
    if (at <= length) return false;
    counter.track = next_track;
    counter.minutes = 0;
    counter.seconds = at - length;
    return true;
}

std::optional<uint32_t> file_step_forward(uint32_t position_ms, bool add, uint32_t length_ms) {
    // Added in 64 bits so that a position near the 32-bit limit cannot wrap round to a small
    // target.
    const uint64_t target = uint64_t{position_ms} + (add ? kStepMs : 0);
    if (target >= length_ms) return std::nullopt;
    return static_cast<uint32_t>(target);
}

std::optional<uint32_t> file_step_backward(uint32_t position_ms) {
    if (position_ms < kStepMs) return std::nullopt;
    return position_ms - kStepMs;
}

int msf_seconds(uint32_t msf) {
    return static_cast<int>((msf & 0xFF) * 60 + (msf >> 8 & 0xFF));
}

Rect zoom_rectangle(int level, int width, int height) {
    // Multiplying first makes level 3 fill the area exactly. Level 2 on 1024 by 768 gives 682 by
    // 512 at 171, 128.
    const int w = level * width / 3;
    const int h = level * height / 3;
    const int x = (width - w) / 2;
    const int y = (height - h) / 2;
    return Rect{x, y, x + w, y + h};
}

}  // namespace orvix::deck
