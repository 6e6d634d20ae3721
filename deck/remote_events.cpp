// The service's events as the deck takes them: a table from event code to action and answer. Answer 1 means
// handled; 2 sends the event on (the service finally acts globally).
#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "deck/media_kind.h"
#include "deck/order_text.h"
#include "platform/core/system.h"
#include "service/rclkapi.h"

namespace orvix::deck {

namespace {

// What an event asks of the panel. Several codes may share one action, and the digits have none
// because they are handled before the table is searched.
enum class Action {
    Zoom,
    Mute,
    Play,
    Stop,
    Pause,
    Eject,
    SkipBack,
    SkipForward,
    Previous,
    Next,
    Volume,
    Enter,
    Query,
};

struct EventRow {
    uint16_t first;
    uint16_t last;  // a range of codes, as the digit buttons are
    Action action;
    int button;  // the panel button that must be enabled; 0 for none
};

// The search in on_remote_event keeps the last row that matches, so ranges must not overlap. A
// code that is neither here nor a digit is passed on.
constexpr EventRow kEvents[] = {
    {1025, 1025, Action::Zoom, 0},
    {1027, 1027, Action::Mute, 0},
    {1028, 1028, Action::Play, kPlayButton},
    {1079, 1079, Action::Play, kPlayButton},
    {1029, 1029, Action::Stop, kStopButton},
    {1082, 1082, Action::Stop, kStopButton},
    {1030, 1030, Action::Pause, kPauseButton},
    {1080, 1081, Action::Pause, kPauseButton},
    {1031, 1031, Action::Eject, kEjectButton},
    {1083, 1084, Action::Eject, kEjectButton},
    {1032, 1032, Action::SkipBack, kSkipBackButton},
    {1073, 1073, Action::SkipBack, kSkipBackButton},
    {1033, 1033, Action::SkipForward, kSkipForwardButton},
    {1074, 1074, Action::SkipForward, kSkipForwardButton},
    {1034, 1034, Action::Previous, kPreviousButton},
    {1075, 1075, Action::Previous, kPreviousButton},
    {1035, 1035, Action::Next, kNextButton},
    {1076, 1076, Action::Next, kNextButton},
    {1036, 1037, Action::Volume, 0},
    {1077, 1078, Action::Volume, 0},
    {1048, 1048, Action::Enter, 0},
    {rclk::AppMessageEvent, rclk::AppMessageEvent, Action::Query, 0},
};

constexpr uint16_t kFirstDigit = 1038;  // Button0; Button9 is 1047
constexpr uint16_t kLastDigit = 1047;

// The events the deck takes whichever drive the service is on.
bool any_drive(Wparam code) {
    // These are the table's mute and volume codes. Their branch only refreshes the sound display
    // and passes the event on, so it does not depend on the drive.
    return code == 1027 || code == 1036 || code == 1037;
}

}  // namespace

// Digits are collected first, then the table gives the action and its button. Branches that break
// out of the switch reach the shared end, which empties the digit buffer and answers handled;
// branches that return early must deal with the buffer themselves.
appkit::Reply DeckPanel::on_remote_event(Wparam code, Lparam record) {
    if (!service_.on_service_drive() && !any_drive(code)) return rclk::kPassOn;
    if (code >= kFirstDigit && code <= kLastDigit) {
        // Code 1038 adds 0 and 1043 adds 5. Returning here leaves the buffer alone, so that
        // successive digits build one number.
        add_digit(static_cast<int>(code - kFirstDigit));
        return rclk::kHandled;
    }
    const EventRow* row = nullptr;
    for (const EventRow& r : kEvents)
        if (code >= r.first && code <= r.last) row = &r;
    if (!row) return rclk::kPassOn;
    // A disabled button still takes its event, and nothing happens.
    const bool enabled = row->button == 0 || is_enabled(row->button);
    // Digits count as an entry number except on a CD-i, which has a single entry.
    const bool typed = !digit_buffer_.empty() && media_kind_ != kKindCdi;
    // A CD keeps its track list even when started from a single file, so its entries stay
    // reachable. Other kinds started that way have no list to move through.
    const bool entries_allowed =
        media_kind_ != kKindCdi && (is_cd_kind(media_kind_) || start_mode_ != StartMode::SingleFile);
    switch (row->action) {
        case Action::Zoom:
            cycle_zoom();
            break;
        case Action::Mute:
        case Action::Volume:
            // The service changes the volume or mute itself; the deck only follows.
            if (row->action == Action::Mute) {
                face_.sound().refresh_mute();
            } else {
                face_.sound().forget_mute();
                face_.sound().refresh_volume();
            }
            // This branch returns before the shared end, so it has to empty the buffer here.
            digit_buffer_.clear();
            return rclk::kPassOn;
        case Action::Play:
            if (!enabled) break;
            // After the digits 1 and 2, Play goes to entry 12 instead of calling play. Text that
            // yields no number is passed on as entry 0.
            if (typed)
                go_to_entry(static_cast<int>(order_number(digit_buffer_).value_or(0)));
            else
                play();
            break;
        case Action::Stop:
            if (enabled) stop();
            break;
        case Action::Pause:
            if (enabled) toggle_pause();
            break;
        case Action::Eject:
            if (enabled) eject();
            break;
        case Action::SkipBack:
            if (enabled) skip_backward();
            break;
        case Action::SkipForward:
            if (enabled) skip_forward();
            break;
        case Action::Previous:
            if (enabled && entries_allowed) previous_entry();
            break;
        case Action::Next:
            if (!enabled || !entries_allowed) break;
            // The buffer can be tested directly because entries_allowed has already ruled out a
            // CD-i.
            if (!digit_buffer_.empty())
                go_to_entry(static_cast<int>(order_number(digit_buffer_).value_or(0)));
            else
                next_entry();
            break;
        case Action::Enter:
            // Without a typed number Enter means nothing to the deck, so the event goes on and the
            // buffer is not touched.
            if (!typed) return rclk::kPassOn;
            go_to_entry(static_cast<int>(order_number(digit_buffer_).value_or(0)));
            break;
        case Action::Query: {
            auto* header = reinterpret_cast<rclk::AppMessageHeader*>(record);
            // The mask ignores the top bit of kind, so 1 and 0x8001 are both accepted. The range
            // check on sub also guards the array index below.
            if (header && (header->kind & 0x7FFF) == 1 && header->sub >= 1 && header->sub <= 3) {
                const int values[] = {play_state_, entry_number_, zoom_level_};
                // The answer goes back in the caller's own record: sub 1 gives the play state, 2
                // the entry number and 3 the zoom level.
                header->value = static_cast<uint32_t>(values[header->sub - 1]);
                // Returning here keeps a half-typed number alive when a query arrives between two
                // digits. A query that is not recognised falls through and clears it.
                return rclk::kHandled;
            }
            break;
        }
    }
    digit_buffer_.clear();
    return rclk::kHandled;
}

}  // namespace orvix::deck
