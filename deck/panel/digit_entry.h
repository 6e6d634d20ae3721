// Choosing a track by its number on the panel's digit keys: up to three digits, shown on the counter while
// they are typed, then either confirmed with Enter or forgotten five seconds after the first digit.
//
// Rules it keeps:
// - only the last three digits typed are kept (1 2 3 4 leaves 234);
// - the first digit starts the five-second wait and remembers the track the counter showed, so the counter
//   returns to it when the wait runs out; a wait that cannot start drops the digit (the caller says why);
// - nothing is typed while the deck has no player.
// Pure logic: the timer is started by the caller, which passes whether it could.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvix::deck {

// The wait after the first digit, and its timer's number on the panel.
inline constexpr uint32_t kDigitWaitMs = 5000;
inline constexpr uintptr_t kDigitTimer = 2;

class DigitEntry {
  public:
    enum class Added {
        ignored,      // no player, or not a digit
        cleared,      // -1 emptied the entry
        needs_timer,  // the first digit: start the wait, then call begin()
        appended,     // the digit joined the entry
    };

    // d is 0 … 9, or -1 to clear.
    Added add(int d, bool has_player);
    // After needs_timer: `timer_started` says whether the wait could start; false drops the digit.
    void begin(int d, int current_track, bool timer_started);

    // The wait ran out, or the entry was used (Enter): the next poll gives the counter back.
    void time_out() { timed_out_ = true; }
    // At each poll: the track to show again when the entry timed out (the entry is then empty), else none.
    std::optional<int> poll();

    const std::string& digits() const { return digits_; }
    bool active() const { return !digits_.empty(); }
    // The typed number; 0 when nothing is typed.
    int value() const;

  private:
    std::string digits_;
    int saved_track_ = 0;
    bool timed_out_ = false;
};

}  // namespace orvix::deck
