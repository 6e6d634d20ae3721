// The deck's counter and the arithmetic of its ten-second steps, apart from any device so it can be checked
// on its own.
//
// Rules it keeps:
// - a CD counter is a track and a time into it; a step forward past the track's length crosses into the
//   next entry at the seconds left over, a step backward before 0:00 crosses into the previous entry at its
//   length less the seconds missing;
// - a file is stepped only while the target stays inside it: forward below its length, backward from 10 s on;
// - lengths are whole seconds, positions of files milliseconds.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/types.h"

namespace orvix::deck {

struct Counter {
    int track = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

inline constexpr uint32_t kStepMs = 10000;

// hours, minutes and seconds of a position in milliseconds (the track is left alone).
void set_counter_time(Counter& counter, uint32_t position_ms);
// The position the counter's time stands for, in milliseconds.
uint32_t counter_position_ms(const Counter& counter);

// Ten seconds on within a track of `length` seconds; true when it crossed into track `next_track`.
bool cd_step_forward(Counter& counter, int length, int next_track);
// Ten seconds back; on crossing, `previous_length` is asked for the length of `previous_track`.
template <typename LengthOf>
bool cd_step_backward(Counter& counter, int previous_track, LengthOf previous_length) {
    if (counter.seconds >= 10) {
        counter.seconds -= 10;
        return false;
    }
    if (counter.minutes > 0) {
        counter.minutes -= 1;
        counter.seconds += 50;
        return false;
    }
    const int length = previous_length(previous_track);
    counter.track = previous_track;
    // A previous track shorter than the seconds missing starts at its beginning rather than before it.
    const int at = length + counter.seconds - 10 > 0 ? length + counter.seconds - 10 : 0;
    counter.minutes = at / 60;
    counter.seconds = at % 60;
    return true;
}

// The target of a ten-second step of a file, or nothing when the step would leave the file.
std::optional<uint32_t> file_step_forward(uint32_t position_ms, bool add, uint32_t length_ms);
std::optional<uint32_t> file_step_backward(uint32_t position_ms);

// A CD track's length from an MSF status value (minutes in the low byte, seconds in the next).
int msf_seconds(uint32_t msf);

// The video window's rectangle at zoom level 1..3 on a desktop client area of `width` × `height`: a
// level-third of each side, centred.
Rect zoom_rectangle(int level, int width, int height);

}  // namespace orvix::deck
