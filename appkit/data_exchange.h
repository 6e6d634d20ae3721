// Data exchange between a dialog's members and its controls, for Dialog::do_data_exchange.
//
// One DataExchange goes one way: loading puts the members into the controls, saving reads and checks the
// controls into the members. A value that fails its check is refused with a message box (the application's
// title as caption); the field gets the focus with its text selected, and the rest of the exchange is
// skipped, so nothing after the bad field changes.
//
// Rules it keeps: a text over its limit, a number that is not one or lies outside min..max, never reach the
// member; loading a text with a limit also limits the edit (EM_LIMITTEXT).
#pragma once

#include <string>

#include "platform/core/types.h"

namespace orvix::appkit {

class Dialog;

class DataExchange {
  public:
    DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}

    bool saving() const { return save_; }
    bool failed() const { return failed_; }

    // An edit's text; max_chars 0 means no limit.
    void text(int id, std::string& value, size_t max_chars = 0);
    // A signed number within min..max.
    void number(int id, int& value, int min, int max);
    // A check box: 0 unchecked, 1 checked, 2 indeterminate.
    void check(int id, int& value);
    // A group of radio buttons starting at `first_id` and ending before the next WS_GROUP control: the
    // checked one's index, -1 for none.
    void radio(int first_id, int& index);
    // The selected item of a list box or combo box, -1 for none.
    void selection(int id, int& index);

  private:
    Hwnd control(int id);
    void refuse(int id, const std::string& message);

    Dialog& dialog_;
    bool save_;
    bool failed_ = false;
};

}  // namespace orvix::appkit
