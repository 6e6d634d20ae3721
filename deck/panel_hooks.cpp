// Where the engine meets the painted panel: the buttons' commands, and the places the engine asks the panel
// to show what changed. The panel's painting (counter digits, kind indicator frames) draws from the state
// these repaint.
#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "platform/controls/control_codes.h"
#include "platform/core/system.h"

namespace orvix::deck {

namespace {

struct ButtonRow {
    int id;
    void (DeckPanel::*action)();
};

// Clicks are matched by id from the top and the first match wins, so each id needs just one row. A
// new button whose action takes no arguments and returns nothing needs only a row here.
constexpr ButtonRow kButtons[] = {
    {kPreviousButton, &DeckPanel::previous_entry},
    {kPauseButton, &DeckPanel::toggle_pause},
    {kSkipBackButton, &DeckPanel::skip_backward},
    {kPlayButton, &DeckPanel::play},
    {kSkipForwardButton, &DeckPanel::skip_forward},
    {kStopButton, &DeckPanel::stop},
    {kNextButton, &DeckPanel::next_entry},
    {kEjectButton, &DeckPanel::eject},
    {kHelpButton, &DeckPanel::help},
    {kZoomButton, &DeckPanel::cycle_zoom},
    {kEditListButton, &DeckPanel::edit_play_list},
    {kPlayModeButton, &DeckPanel::toggle_play_mode},
    {kMuteButton, &DeckPanel::toggle_mute},
    {kAboutButton, &DeckPanel::show_about},
    {kMinimizeButton, &DeckPanel::minimize},
};

}  // namespace

// Tries the table first, then the power button, the digits and Enter. What is handled answers
// true; other ids, and notifications other than a click, go to the base dialog.
bool DeckPanel::on_command(int id, int code) {
    if (code != BN_CLICKED) return appkit::Dialog::on_command(id, code);
    for (const ButtonRow& row : kButtons) {
        if (row.id != id) continue;
        (this->*row.action)();
        return true;
    }
    if (id == kPowerButton) {
        close_panel();
        return true;
    }
    // The ten digit ids are consecutive with 0 last: kDigitButton0 - 9 gives 1, kDigitButton0 - 1
    // gives 9, and kDigitButton0 itself needs its own case because the subtraction would give 10.
    if (id >= kDigitButton0 - 9 && id <= kDigitButton0) {
        add_digit(id == kDigitButton0 ? 0 : id - (kDigitButton0 - 10));
        return true;
    }
    if (id == kEnterButton) {
        // The empty test must come before std::stoi, which throws on an empty string. Enter counts
        // as handled even when it goes nowhere.
        if (!digit_buffer_.empty() && media_kind_ != 9) go_to_entry(std::stoi(digit_buffer_));
        return true;
    }
    return appkit::Dialog::on_command(id, code);
}

void DeckPanel::set_kind_indicator(int kind) {
    face_.set_kind(kind);
}

void DeckPanel::draw_counter() {
    face_.set_counter({counter_.track, counter_.hours, counter_.minutes, counter_.seconds});
}

void DeckPanel::repaint_panel() {
    // A null rectangle marks the whole client area, background included; the painting follows with
    // the next paint message.
    sys().windows().invalidate_rect(hwnd(), nullptr, true);
}

}  // namespace orvix::deck
