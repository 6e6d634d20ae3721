/*
 * Collects a typed track number as text. The first digit takes two calls, add() and then begin(),
 * and later ones add() alone; time_out() only raises a flag, which the next poll() acts on.
 */
#include "deck/panel/digit_entry.h"

namespace orvix::deck {

namespace {

constexpr size_t kMaxDigits = 3;

char digit_char(int d) {
    return static_cast<char>('0' + d);
}

}  // namespace

DigitEntry::Added DigitEntry::add(int d, bool has_player) {
    if (!has_player || d < -1 || d > 9) return Added::ignored;
    if (d == -1) {
        digits_.clear();
        return Added::cleared;
    }
    if (digits_.empty()) return Added::needs_timer;
    if (digits_.size() >= kMaxDigits) digits_.erase(0, 1);
    digits_ += digit_char(d);
    return Added::appended;
}

void DigitEntry::begin(int d, int current_track, bool timer_started) {
    if (!timer_started || d < 0 || d > 9) return;
    saved_track_ = current_track;
    // A flag left from an earlier entry would make the next poll() wipe this new one.
    timed_out_ = false;
    digits_ = std::string(1, digit_char(d));
}

std::optional<int> DigitEntry::poll() {
    if (!timed_out_) return std::nullopt;
    timed_out_ = false;
    // With the entry already cleared, the flag is used up and no track is given back.
    if (digits_.empty()) return std::nullopt;
    digits_.clear();
    return saved_track_;
}

int DigitEntry::value() const {
    int v = 0;
    for (char c : digits_) v = v * 10 + (c - '0');
    return v;
}

}  // namespace orvix::deck
