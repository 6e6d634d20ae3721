// The remote's buttons while the navigator owns the remote: the button table, digit entry with its time-out,
// numbered links opened by Enter, and the verbose caption.
//
// Rules kept:
// - while no driver is connected every button is answered 2 (left to the service);
// - a digit extends the typed number unless NTimeout passed since the last digit (then it starts again);
// - Enter opens the typed link when the browser is in front (judged in dialog mode) and no Print or Save As
//   dialog is pending; otherwise it presses Return and clears the pending dialog;
// - every answered code but a digit asks the service for its voice prompt (1099 when Web ends the program).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvix::webnav {

class BrowserDriver;

// Event codes of the remote's buttons.
inline constexpr uint32_t kEventWeb = 1026, kEventButton0 = 1038, kEventButton9 = 1047, kEventEnter = 1048;
inline constexpr uint32_t kVoiceWebEnds = 1099;
inline constexpr uint32_t kAnswerHandled = 1, kAnswerNotHandled = 2;

// What a button does.
enum class ButtonAction { none, web, digit, enter, cancel, reload, home, print, save_as, back, forward };

struct ButtonRow {
    uint32_t first;
    uint32_t last;
    int label;  // string id, 0 for none
    ButtonAction action;
    uint32_t answer;
};

// The row of an event code; null for a code the table does not list.
const ButtonRow* find_button(uint32_t code);

// The program around the handler.
class ButtonHost {
  public:
    virtual ~ButtonHost() = default;
    virtual BrowserDriver* driver() = 0;  // null while not connected
    virtual void set_first() = 0;
    virtual void speak(uint32_t code) = 0;
    virtual void post_close() = 0;
    virtual void post_reconnect() = 0;
    virtual uint32_t now() = 0;
    virtual void sleep(uint32_t ms) = 0;
    virtual std::optional<std::string> link(int n) = 0;
    virtual void open_url(std::string_view url) = 0;
    virtual bool verbose() = 0;
    virtual void set_caption(std::string_view text) = 0;
    virtual std::string label(int id) = 0;
};

class ButtonHandler {
  public:
    ButtonHandler(ButtonHost& host, uint32_t n_timeout) : host_(host), n_timeout_(n_timeout) {}

    // Answers 1 (handled) or 2 (left to the service).
    uint32_t handle(uint32_t code);

    // The typed number after the time-out check.
    uint32_t typed_number();
    bool dialog_pending() const { return dialog_pending_; }

  private:
    void add_digit(uint32_t digit);
    void enter(BrowserDriver& driver);
    void show_caption(uint32_t code, const ButtonRow* row, uint32_t answer);

    ButtonHost& host_;
    uint32_t n_timeout_;
    uint32_t typed_ = 0;
    uint32_t last_digit_ms_ = 0;
    bool dialog_pending_ = false;
};

}  // namespace orvix::webnav
