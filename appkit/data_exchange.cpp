/*
 * Copies values between variables and dialog controls, in the one direction that save_ fixes. Each
 * exchange method tests failed_ first, so once refuse() has set it the later calls do nothing,
 * while values saved before the bad field stay changed. text() and number() can refuse; the others
 * take what the control reports.
 */
#include "appkit/data_exchange.h"

#include <cassert>
#include <climits>

#include "appkit/app.h"
#include "appkit/dialog.h"
#include "platform/controls/control_codes.h"
#include "platform/dialogs/dialog_codes.h"

namespace orvix::appkit {

namespace {

// Every number the person may type is read whole: blanks, an optional sign, digits, blanks.
bool parse_int(const std::string& text, long long* out) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digits = i;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // One more than INT_MAX is let through so that -2147483648 can be read; a positive
        // 2147483648 passes here and fails the range test in number(). Testing after every digit
        // also keeps v from overflowing on long input.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (i == digits) return false;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return false;
    *out = negative ? -v : v;
    return true;
}

bool is_list_box(Hwnd hwnd) {
    // List boxes and combo boxes use different message numbers for the same request, so
    // selection() has to know which one it has.
    return sys().windows().get_class_name(hwnd) == "ListBox";
}

}  // namespace

Hwnd DataExchange::control(int id) {
    const Hwnd hwnd = dialog_.item(id);
    assert(hwnd != 0 && "data exchange with a control the dialog does not have");
    return hwnd;
}

void DataExchange::refuse(int id, const std::string& message) {
    failed_ = true;
    message_box(message, MB_OK | MB_ICONWARNING);
    // Back to the field, its text selected, so the person can put it right.
    Windows& win = sys().windows();
    const Hwnd field = dialog_.item(id);
    // The last argument 1 says that the third is a window handle, not a direction. Going through
    // the dialog keeps its default button in step with the focus.
    win.send_message(dialog_.hwnd(), WM_NEXTDLGCTL, field, 1);
    win.send_message(field, EM_SETSEL, 0, -1);
}

void DataExchange::text(int id, std::string& value, size_t max_chars) {
    if (failed_) return;
    const Hwnd field = control(id);
    if (!save_) {
        if (max_chars) sys().windows().send_message(field, EM_LIMITTEXT, max_chars, 0);
        dialog_.set_item_text(id, value);
        return;
    }
    std::string typed = dialog_.item_text(id);
    // The length is checked again because EM_LIMITTEXT restrains typing, not text that a program
    // puts into the edit.
    if (max_chars && typed.size() > max_chars) {
        refuse(id, "Please type no more than " + std::to_string(max_chars) + " characters.");
        return;
    }
    value = std::move(typed);
}

void DataExchange::number(int id, int& value, int min, int max) {
    if (failed_) return;
    // Called only for its assert that the control exists.
    control(id);
    if (!save_) {
        dialog_.set_item_text(id, std::to_string(value));
        return;
    }
    long long typed = 0;
    if (!parse_int(dialog_.item_text(id), &typed)) {
        refuse(id, "Please type a whole number.");
        return;
    }
    if (typed < min || typed > max) {
        refuse(id, "Please type a number from " + std::to_string(min) + " to " + std::to_string(max) + ".");
        return;
    }
    value = static_cast<int>(typed);
}

void DataExchange::check(int id, int& value) {
    if (failed_) return;
    const Hwnd box = control(id);
    if (save_)
        value = static_cast<int>(sys().windows().send_message(box, BM_GETCHECK, 0, 0));
    else
        sys().windows().send_message(box, BM_SETCHECK, static_cast<Wparam>(value), 0);
}

void DataExchange::radio(int first_id, int& index) {
    if (failed_) return;
    Windows& win = sys().windows();
    Hwnd button = control(first_id);
    int found = -1;
    for (int i = 0; button != 0; ++i, button = win.get_window(button, GW_HWNDNEXT)) {
        // The first button usually carries WS_GROUP itself, so the test starts with the second.
        // The walk also ends at the first control that is not a radio button or when no sibling is
        // left.
        if (i > 0 && (win.get_window_long(button, GWL_STYLE) & WS_GROUP)) break;
        if (!(win.send_message(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) break;
        if (save_) {
            if (win.send_message(button, BM_GETCHECK, 0, 0) == BST_CHECKED && found < 0) found = i;
        } else {
            // An index of -1 matches no button, so loading it unchecks the whole group.
            win.send_message(button, BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    if (save_) index = found;
}

void DataExchange::selection(int id, int& index) {
    if (failed_) return;
    const Hwnd list = control(id);
    const bool list_box = is_list_box(list);
    // Both kinds of control use -1 for no selection, so that value passes either way without a
    // special case.
    if (save_)
        index = static_cast<int>(
            sys().windows().send_message(list, list_box ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    else
        sys().windows().send_message(list, list_box ? LB_SETCURSEL : CB_SETCURSEL, static_cast<Wparam>(index),
                                     0);
}

}  // namespace orvix::appkit
