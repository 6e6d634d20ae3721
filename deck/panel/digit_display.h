// The panel's seven-segment counter: the track number (three digits), the hours (one) and the minutes and
// seconds (two each), drawn in cyan on black with the unlit segments in dark cyan, so the display always
// shows all its segments the way a real one does.
//
// Rules it keeps:
// - the geometry is a pure table of one-pixel lines per segment, computed from the box's size alone, and
//   lines leave out their end point as the platform's lines do;
// - every value is shown with leading zeros, and a value wider than its places shows its lowest places
//   (a track number of 1234 shows 234), so a digit never leaves its box;
// - a digit is drawn into a memory bitmap and copied in one piece, so the display never flickers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace orvix::deck {

// Segment bits: 0x40 upper left, 0x20 top, 0x10 upper right, 0x08 lower right, 0x04 bottom, 0x02 lower
// left, 0x01 middle.
uint8_t segment_mask(int digit);

// One line of a segment, from (x1, y1) up to but not including (x2, y2).
struct SegmentLine {
    uint8_t bit;
    int x1, y1, x2, y2;
};
// Every line of the seven segments of a w × h digit box, in drawing order.
std::vector<SegmentLine> segment_lines(int w, int h);

// What the counter shows.
struct CounterValue {
    int track = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const CounterValue&) const = default;
};
// The eight digits, left to right: track hundreds, tens, units, hours, minutes tens, units, seconds tens,
// units.
std::array<int, 8> counter_digits(const CounterValue& value);

inline constexpr COLORREF kLitSegment = rgb(0, 255, 255);  // cyan
inline constexpr COLORREF kDimSegment = rgb(0, 128, 128);  // dark cyan
inline constexpr COLORREF kDisplayBackground = 0;

// Draws one digit into the box (x, y, w, h) of `hdc`.
void draw_digit(Hdc hdc, int digit, int x, int y, int w, int h);
// Draws the whole counter at its places on the panel's device context.
void draw_counter(Hdc hdc, const CounterValue& value);

}  // namespace orvix::deck
