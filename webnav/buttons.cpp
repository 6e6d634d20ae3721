/*
 * Maps event codes of the remote to browser actions and reports whether each code was taken.
 * ButtonHandler::handle looks the code up in a fixed table, runs the row's action on the current
 * driver, then asks for the voice prompt and the caption. Two pieces of state last between calls:
 * the typed number, which digits build and Enter consumes, and a pending-dialog flag, which
 * changes what the next Enter does.
 */
#include "webnav/buttons.h"

#include "webnav/browser_driver.h"

namespace orvix::webnav {

namespace {

using A = ButtonAction;

// A row covering several codes has consecutive labels: code 1041 lies in the row from 1039, so its
// label is 221 + 2 = 223. Rows answered 2 still carry a label, because show_caption displays it.
constexpr ButtonRow kButtons[] = {
    {1026, 1026, 210, A::web, 1},     {1038, 1038, 230, A::digit, 1},  // Button0
    {1039, 1047, 221, A::digit, 1},                                    // Button1 to Button9
    {1048, 1048, 211, A::enter, 1},   {1049, 1049, 238, A::none, 2},   // ShiftLock
    {1050, 1050, 235, A::none, 2},                                     // AppMenu
    {1051, 1051, 220, A::cancel, 1},  {1052, 1052, 219, A::reload, 1}, {1053, 1053, 212, A::home, 1},
    {1054, 1054, 214, A::print, 1},   {1055, 1055, 217, A::none, 2},  // PageUp
    {1056, 1056, 218, A::none, 2},                                    // PageDown
    {1057, 1057, 213, A::save_as, 1}, {1058, 1058, 215, A::back, 1},   {1059, 1059, 216, A::forward, 1},
    {1060, 1063, 231, A::none, 2},  // ScrollUp, ScrollDown, ScrollLeft, ScrollRight
};

}  // namespace

const ButtonRow* find_button(uint32_t code) {
    for (const ButtonRow& row : kButtons) {
        if (code >= row.first && code <= row.last) return &row;
    }
    return nullptr;
}

// Reading has a side effect: an expired number is reset to 0 for good. add_digit calls this for
// that effect alone, so 4 and then 2 gives 42, but only 2 when the time-out lies between them.
uint32_t ButtonHandler::typed_number() {
    // Unsigned millisecond counts, so the check survives the counter wrapping.
    if (last_digit_ms_ + n_timeout_ < host_.now()) typed_ = 0;
    return typed_;
}

void ButtonHandler::add_digit(uint32_t digit) {
    typed_number();
    typed_ = typed_ * 10 + digit;
    last_digit_ms_ = host_.now();
}

void ButtonHandler::enter(BrowserDriver& driver) {
    // Dialog mode covers this one call; left on, it would change how bring_to_front behaves for
    // the other buttons.
    driver.set_dialog_mode(true);
    bool in_front = driver.bring_to_front();
    driver.set_dialog_mode(false);
    if (in_front && !dialog_pending_) {
        uint32_t n = typed_number();
        if (n != 0) {
            // A number that has no link opens nothing, yet it is cleared and no Return is sent.
            if (auto url = host_.link(static_cast<int>(n))) host_.open_url(*url);
            typed_ = 0;
        } else {
            driver.enter();
        }
        return;
    }
    // A number typed before this Enter is not cleared here; it stays until it times out or a later
    // Enter uses it.
    dialog_pending_ = false;
    driver.enter();
}

uint32_t ButtonHandler::handle(uint32_t code) {
    BrowserDriver* driver = host_.driver();
    if (driver == nullptr) return kAnswerNotHandled;
    const ButtonRow* row = find_button(code);
    if (row == nullptr || row->answer != kAnswerHandled) {
        show_caption(code, row, kAnswerNotHandled);
        return kAnswerNotHandled;
    }
    uint32_t voice = code;
    switch (row->action) {
        case A::web:
            // The echo is unregistered before the outcome is known, so this happens for both
            // closing and reconnecting.
            driver->url_echo(false);
            host_.set_first();
            if (driver->bring_to_front()) {
                host_.post_close();
                voice = kVoiceWebEnds;
            } else {
                host_.post_reconnect();
            }
            break;
        case A::digit:
            add_digit(code - kEventButton0);
            break;
        case A::enter:
            enter(*driver);
            break;
        case A::cancel:
            driver->cancel();
            break;
        case A::reload:
            host_.set_first();
            driver->run_slot(kSlotReload, true);
            break;
        case A::home:
            host_.set_first();
            driver->run_slot(kSlotHome, true);
            break;
        case A::print:
            host_.set_first();
            driver->run_slot(kSlotPrint, true);
            // The next Enter is meant for the print dialog, so it must go out as Return even if a
            // number has been typed.
            dialog_pending_ = true;
            break;
        case A::save_as:
            host_.set_first();
            driver->save_as(true);
            dialog_pending_ = true;
            break;
        case A::back:
            host_.set_first();
            driver->run_slot(kSlotBack, true);
            break;
        case A::forward:
            host_.set_first();
            driver->run_slot(kSlotForward, true);
            break;
        case A::none:
            break;
    }
    if (row->action != A::digit) host_.speak(voice);
    show_caption(code, row, kAnswerHandled);
    return kAnswerHandled;
}

void ButtonHandler::show_caption(uint32_t code, const ButtonRow* row, uint32_t answer) {
    if (row == nullptr || !host_.verbose()) return;
    const std::string label = host_.label(row->label + static_cast<int>(code - row->first));
    if (answer != kAnswerHandled) {
        host_.set_caption(label);
        return;
    }
    // Enter has already cleared typed_ by now, so its caption is the bare label, while a digit
    // shows the number built so far, such as "42 " before the label.
    uint32_t n = typed_number();
    host_.set_caption("..");
    host_.sleep(25);
    host_.set_caption(n != 0 ? std::to_string(n) + " " + label : label);
}

}  // namespace orvix::webnav
