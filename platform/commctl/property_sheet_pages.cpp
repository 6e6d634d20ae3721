// A property sheet at work: switching pages, telling pages with PSN_ notifications, the buttons, the PSM_
// messages and the sheet's own keys.
#include "platform/commctl/property_sheet_window.h"
#include "platform/core/keyboard.h"
#include "platform/dialogs/dialog_codes.h"

namespace orvix {

// Runs the sheet's dialog procedure and the page changes behind it. proc() takes tab
// notifications, button commands and PSM_ messages to select(), show(), apply() and close(), and
// notify() carries each PSN_ code to a page. current_ is the page shown, changed_pages_ drives the
// Apply button, and closed_ stops further commands once the sheet has ended. Message results go
// back through answer(), which stores the value in the sheet's DWL_MSGRESULT and returns TRUE to
// mark the message handled.
intptr_t SheetWindow::answer(intptr_t value) {
    sys().windows().set_window_long(sheet_, DWL_MSGRESULT, value);
    return TRUE;
}

// Returns the page's answer, or 0 for a bad index or a page not made yet. Callers read 0 as
// consent, so a page nobody opened never blocks leaving, applying or cancelling.
intptr_t SheetWindow::notify(int index, uint32_t code, Lparam lp) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return 0;
    const Hwnd page = pages_[static_cast<size_t>(index)]->hwnd;
    if (!page) return 0;
    PSHNOTIFY n;
    n.hdr.hwndFrom = sheet_;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lParam = lp;
    return sys().windows().send_message(page, WM_NOTIFY, 0, reinterpret_cast<Lparam>(&n));
}

// The current page is asked before anything changes, and the tab moves only once the new page
// exists, so a refusal or a failed creation leaves tab and page in step. Choosing the current page
// returns false.
bool SheetWindow::select(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size()) || index == current_) return false;
    if (current_ >= 0 && notify(current_, PSN_KILLACTIVE) != 0) return false;
    if (!show(index)) return false;
    sys().windows().send_message(tabs_, TCM_SETCURSEL, static_cast<Wparam>(index), 0);
    return true;
}

// Makes the page if needed and swaps it in without asking the old one; callers that need consent
// send PSN_KILLACTIVE first. The index must be valid, and false means only that the page could not
// be created.
bool SheetWindow::show(int index) {
    Windows& win = sys().windows();
    Page& page = *pages_[static_cast<size_t>(index)];
    if (!page.hwnd) {
        // A new page's WM_INITDIALOG may take the focus; a person choosing a tab keeps it where it was.
        const Hwnd focus = win.get_focus();
        page.hwnd = sys().dialogs().create_dialog_indirect_param(page.tmpl, sheet_, page.psp.pfnDlgProc,
                                                                 reinterpret_cast<Lparam>(&page.psp));
        if (!page.hwnd) return false;  // the old page stays
        win.move_window(page.hwnd, page_rect_.left, page_rect_.top, page_rect_.width(), page_rect_.height(),
                        false);
        if (focus && win.get_focus() != focus && win.is_window(focus)) win.set_focus(focus);
    }
    // current_ moves only after creation, so during a new page's WM_INITDIALOG the old page still
    // counts as current. It is set before PSN_SETACTIVE so that a page querying the sheet from
    // there finds itself, and the page can adjust its controls before it is shown.
    const int old = current_;
    current_ = index;
    notify(index, PSN_SETACTIVE);
    win.show_window(page.hwnd, SW_SHOWNA);
    if (old >= 0 && old != index) {
        const Hwnd old_page = pages_[static_cast<size_t>(old)]->hwnd;
        // The focus must not stay on a control that is being hidden.
        if (win.is_child(old_page, win.get_focus())) win.set_focus(tabs_);
        win.show_window(old_page, SW_HIDE);
    }
    if (const Hwnd help = sys().dialogs().get_dlg_item(sheet_, IDHELP))
        win.enable_window(help, (page.psp.dwFlags & PSP_HASHELP) != 0);
    return true;
}

// Asks the pages in index order and stops at the first refusal. If page 1 of 0 to 2 refuses, page
// 0 has already applied and page 2 is not asked; the change marks and the Apply button then stay
// as they were.
bool SheetWindow::apply(bool closing) {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        const intptr_t result = notify(i, PSN_APPLY, closing ? TRUE : FALSE);
        if (result == PSNRET_INVALID_NOCHANGEPAGE) {
            // The page with the fault is brought forward without asking the current one.
            if (i != current_) {
                sys().windows().send_message(tabs_, TCM_SETCURSEL, static_cast<Wparam>(i), 0);
                show(i);
            }
            return false;
        }
        if (result == PSNRET_INVALID) return false;
    }
    changed_pages_.clear();
    if (const Hwnd button = sys().dialogs().get_dlg_item(sheet_, ID_APPLY_NOW))
        sys().windows().enable_window(button, false);
    return true;
}

void SheetWindow::ok() {
    // PSN_KILLACTIVE gives the current page its chance to reject its input before any page is told
    // to apply.
    if (notify(current_, PSN_KILLACTIVE) != 0) return;
    if (apply(true)) close(1);
}

void SheetWindow::apply_now() {
    if (notify(current_, PSN_KILLACTIVE) != 0) return;
    // The sheet stays open, so PSN_SETACTIVE makes the page active again after the PSN_KILLACTIVE
    // above.
    if (apply(false)) notify(current_, PSN_SETACTIVE);
}

void SheetWindow::cancel() {
    // Only the current page can refuse; answers to PSN_RESET are ignored.
    if (notify(current_, PSN_QUERYCANCEL) != 0) return;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) notify(i, PSN_RESET);
    close(0);
}

void SheetWindow::close(intptr_t result) {
    // Set before end_dialog() so that anything arriving while the dialog ends already sees a
    // closed sheet.
    closed_ = true;
    sys().dialogs().end_dialog(sheet_, result);
}

// Returns true when the key was used up: Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab
// and Ctrl+Page Up go back. That holds even if the current page refuses to be left.
bool SheetWindow::filter(Msg* msg) {
    Windows& win = sys().windows();
    if (!msg || msg->message != WM_KEYDOWN || closed_) return false;
    if (msg->hwnd != sheet_ && !win.is_child(sheet_, msg->hwnd)) return false;
    // A negative key state means the key is down.
    if (win.get_key_state(VK_CONTROL) >= 0) return false;
    const int count = static_cast<int>(pages_.size());
    int step = 0;
    if (msg->wparam == VK_TAB) step = win.get_key_state(VK_SHIFT) < 0 ? -1 : 1;
    if (msg->wparam == VK_NEXT) step = 1;
    if (msg->wparam == VK_PRIOR) step = -1;
    if (step == 0) return false;
    // Adding count keeps the remainder from going negative: with 3 pages, back from 0 gives (0 - 1
    // + 3) % 3 = 2, and forward from 2 gives 0.
    select((current_ + step + count) % count);
    return true;
}

intptr_t SheetWindow::sheet_message(uint32_t msg, Wparam wp, Lparam lp, bool* handled) {
    Windows& win = sys().windows();
    *handled = true;
    switch (msg) {
        case PSM_SETCURSEL: {
            // A page handle, when given, names the page instead of the index.
            int index = static_cast<int>(wp);
            for (int i = 0; lp && i < static_cast<int>(pages_.size()); ++i)
                if (pages_[static_cast<size_t>(i)]->handle == static_cast<HPROPSHEETPAGE>(lp)) index = i;
            // Asking for the page already shown succeeds without notifying it.
            return answer(index == current_ || select(index));
        }
        case PSM_GETCURRENTPAGEHWND:
            return answer(closed_ || current_ < 0
                              ? 0
                              : static_cast<intptr_t>(pages_[static_cast<size_t>(current_)]->hwnd));
        // Pages are kept as a set of windows, so repeated reports count once and Apply stays
        // enabled until the last changed page withdraws: if two report changes and one takes it
        // back, the button stays on.
        case PSM_CHANGED:
        case PSM_UNCHANGED: {
            const Hwnd page = static_cast<Hwnd>(wp);
            if (msg == PSM_CHANGED)
                changed_pages_.insert(page);
            else
                changed_pages_.erase(page);
            if (const Hwnd button = sys().dialogs().get_dlg_item(sheet_, ID_APPLY_NOW))
                win.enable_window(button, !changed_pages_.empty());
            return answer(0);
        }
        case PSM_PRESSBUTTON: {
            struct Press {
                int button;
                int id;
            };
            static constexpr Press kPresses[] = {{PSBTN_OK, IDOK},
                                                 {PSBTN_CANCEL, IDCANCEL},
                                                 {PSBTN_APPLYNOW, ID_APPLY_NOW},
                                                 {PSBTN_HELP, IDHELP}};
            for (const Press& p : kPresses) {
                if (p.button != static_cast<int>(wp)) continue;
                // Looking up the real button means that an absent or disabled one ignores the
                // request.
                const Hwnd button = sys().dialogs().get_dlg_item(sheet_, p.id);
                // Posted, as a click would come: the page asking may be in the middle of a notification.
                if (button && win.is_window_enabled(button))
                    win.post_message(sheet_, WM_COMMAND, static_cast<Wparam>(p.id),
                                     static_cast<Lparam>(button));
            }
            return answer(0);
        }
        case PSM_GETTABCONTROL:
            return answer(static_cast<intptr_t>(tabs_));
        case PSM_SETTITLE:
            if (lp) win.set_window_text(sheet_, reinterpret_cast<const char*>(lp));
            return answer(0);
        case PSM_ISDIALOGMESSAGE: {
            auto* m = reinterpret_cast<Msg*>(lp);
            // filter() goes first, or the dialog manager could treat Ctrl+Tab as an ordinary Tab
            // between controls.
            return answer(filter(m) || sys().dialogs().is_dialog_message(sheet_, m));
        }
        default:
            *handled = false;
            return FALSE;
    }
}

intptr_t SheetWindow::proc(Hwnd sheet, uint32_t msg, Wparam wp, Lparam lp) {
    switch (msg) {
        case WM_SETFONT:
            // build() passes this font to the tab control and the buttons, so it must be stored
            // before WM_INITDIALOG.
            font_ = wp;
            return FALSE;
        case WM_INITDIALOG:
            build(sheet);
            return FALSE;  // the tab control has the focus already
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
            if (hdr->hwndFrom != tabs_) return FALSE;
            // A person's choice of tab: the current page may refuse to be left.
            if (hdr->code == TCN_SELCHANGING)
                return answer(current_ >= 0 && notify(current_, PSN_KILLACTIVE));
            // The tab has already moved and TCN_SELCHANGING has already asked the old page, so
            // show() is called directly; select() would send PSN_KILLACTIVE twice.
            if (hdr->code == TCN_SELCHANGE) {
                const auto index = static_cast<int>(sys().windows().send_message(tabs_, TCM_GETCURSEL, 0, 0));
                // A page that cannot be made leaves the old one current, and its tab chosen.
                if (index != current_ && !show(index))
                    sys().windows().send_message(tabs_, TCM_SETCURSEL, static_cast<Wparam>(current_), 0);
            }
            return answer(0);
        }
        case WM_COMMAND:
            // A posted button press can arrive after the sheet has closed; swallowing it keeps
            // pages from being applied or reset again.
            if (closed_) return TRUE;
            switch (static_cast<int>(wp & 0xFFFF)) {
                case IDOK:
                    ok();
                    return TRUE;
                case IDCANCEL:
                    cancel();
                    return TRUE;
                case ID_APPLY_NOW:
                    apply_now();
                    return TRUE;
                case IDHELP:
                    notify(current_, PSN_HELP);
                    return TRUE;
                default:
                    return FALSE;
            }
        default: {
            bool handled = false;
            const intptr_t result = sheet_message(msg, wp, lp, &handled);
            return handled ? result : FALSE;
        }
    }
}

}  // namespace orvix
