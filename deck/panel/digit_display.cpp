/*
 * Shows the counter as eight seven-segment digits. The counter value is split into decimal places,
 * each place selects a mask of lit segments, and every segment's lines are drawn lit or dim
 * according to its bit. Each digit is composed in its own memory bitmap and then copied to its
 * place on the panel.
 */
#include "deck/panel/digit_display.h"

#include <cassert>

#include "deck/panel/panel_layout.h"
#include "platform/core/system.h"
#include "platform/gdi/gdi.h"

namespace orvix::deck {

namespace {

constexpr uint8_t kMasks[10] = {0x7E, 0x18, 0x37, 0x3D, 0x59, 0x6D, 0x6F, 0x38, 0x7F, 0x7D};

// One bit per segment, so that a line's bit can be tested against a digit's mask.
constexpr uint8_t kUpperLeft = 0x40, kTop = 0x20, kUpperRight = 0x10, kLowerRight = 0x08, kBottom = 0x04,
                  kLowerLeft = 0x02, kMiddle = 0x01;

// The `places` lowest decimal places of a value, highest first; negative values show as zeros.
void put_places(std::array<int, 8>& out, size_t at, int value, int places) {
    // Higher places are dropped: 123 in two places gives 2 and 3.
    if (value < 0) value = 0;
    for (int p = places - 1; p >= 0; --p) {
        out[at + static_cast<size_t>(p)] = value % 10;
        value /= 10;
    }
}

}  // namespace

// The digit must be 0 to 9, as it indexes the table directly; the assert is absent from builds
// with NDEBUG.
uint8_t segment_mask(int digit) {
    assert(digit >= 0 && digit <= 9);
    return kMasks[digit];
}

// The outer segments are two lines thick and the middle one three. The inner lines are shorter,
// which bevels the ends: for h = 20, m is 10 and the upper-left pair spans 1 to 10 and 2 to 9.
std::vector<SegmentLine> segment_lines(int w, int h) {
    const int m = h / 2;
    return {
        {kUpperLeft, 1, 1, 1, m},
        {kUpperLeft, 2, 2, 2, m - 1},
        {kTop, 3, 1, w - 3, 1},
        {kTop, 4, 2, w - 4, 2},
        {kUpperRight, w - 2, 1, w - 2, m},
        {kUpperRight, w - 3, 2, w - 3, m - 1},
        {kLowerRight, w - 2, m + 1, w - 2, h - 1},
        {kLowerRight, w - 3, m + 2, w - 3, h - 2},
        {kBottom, 3, h - 2, w - 3, h - 2},
        {kBottom, 4, h - 3, w - 4, h - 3},
        {kLowerLeft, 1, m + 1, 1, h - 1},
        {kLowerLeft, 2, m + 2, 2, h - 2},
        {kMiddle, 3, m + 1, w - 3, m + 1},
        {kMiddle, 2, m, w - 2, m},
        {kMiddle, 3, m - 1, w - 3, m - 1},
    };
}

// Track 12 at 1:03:45 gives 0 1 2, 1, 0 3, 4 5. A track of 1005 would show as 005.
std::array<int, 8> counter_digits(const CounterValue& value) {
    std::array<int, 8> out{};
    put_places(out, 0, value.track, 3);
    put_places(out, 3, value.hours, 1);
    put_places(out, 4, value.minutes, 2);
    put_places(out, 6, value.seconds, 2);
    return out;
}

void draw_digit(Hdc hdc, int digit, int x, int y, int w, int h) {
    Gdi& gdi = sys().gdi();
    const Hdc memory = gdi.create_compatible_dc(hdc);
    const Hbitmap bitmap = gdi.create_compatible_bitmap(hdc, w, h);
    // If either object could not be created, the other is freed and the digit is left undrawn.
    if (!memory || !bitmap) {
        if (memory) gdi.delete_dc(memory);
        if (bitmap) gdi.delete_object(bitmap);
        return;
    }
    const Hgdiobj old_bitmap = gdi.select_object(memory, bitmap);
    const Hbrush background = gdi.create_solid_brush(kDisplayBackground);
    gdi.fill_rect(memory, Rect{0, 0, w, h}, background);
    gdi.delete_object(background);

    const Hpen lit = gdi.create_pen(PS_SOLID, 1, kLitSegment);
    const Hpen dim = gdi.create_pen(PS_SOLID, 1, kDimSegment);
    const Hgdiobj old_pen = gdi.select_object(memory, dim);
    const uint8_t mask = segment_mask(digit);
    for (const SegmentLine& line : segment_lines(w, h)) {
        gdi.select_object(memory, (mask & line.bit) ? lit : dim);
        gdi.move_to_ex(memory, line.x1, line.y1, nullptr);
        gdi.line_to(memory, line.x2, line.y2);
    }
    // GDI objects must not be deleted while selected, so the old pen goes back before both pens
    // are deleted.
    gdi.select_object(memory, old_pen);
    gdi.delete_object(lit);
    gdi.delete_object(dim);

    gdi.bit_blt(hdc, x, y, w, h, memory, 0, 0, SRCCOPY);
    gdi.select_object(memory, old_bitmap);
    gdi.delete_object(bitmap);
    gdi.delete_dc(memory);
}

void draw_counter(Hdc hdc, const CounterValue& value) {
    const std::array<int, 8> digits = counter_digits(value);
    for (size_t i = 0; i < digits.size(); ++i)
        draw_digit(hdc, digits[i], kDigitLefts[i], kDigitTop, kDigitWidth, kDigitHeight);
}

}  // namespace orvix::deck
