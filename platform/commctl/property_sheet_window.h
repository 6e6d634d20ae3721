// The inside of one property sheet: its pages, its controls, and how it answers its dialog messages.
//
// A SheetWindow lives as long as the sheet's dialog procedure (the dialog manager drops it with the dialog).
// property_sheet.cpp builds it and lays the sheet out; property_sheet_pages.cpp switches pages, tells pages
// what happens and answers the PSM_ messages and the sheet's keys.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/commctl/property_sheet.h"

namespace orvix {

class SheetWindow {
  public:
    struct Page {
        PROPSHEETPAGE psp;    // the sheet's copy: WM_INITDIALOG's lParam points here
        DialogTemplate tmpl;  // made a child page (DS_CONTROL)
        std::string title;
        Hwnd hwnd = 0;              // 0 until first shown
        HPROPSHEETPAGE handle = 0;  // the handle it was given by, if any
    };

    SheetWindow(uint32_t flags, std::vector<std::unique_ptr<Page>> pages, int start)
        : flags_(flags), pages_(std::move(pages)), start_(start) {}

    // The sheet's dialog procedure.
    intptr_t proc(Hwnd sheet, uint32_t msg, Wparam wp, Lparam lp);
    // Keys the sheet keeps before the dialog manager's keyboard interface (Ctrl+Tab): true when taken.
    bool filter(Msg* msg);

  private:
    // property_sheet.cpp
    void build(Hwnd sheet);
    void lay_out(int button_count);
    Hwnd make_button(int id, const char* text, uint32_t style, Rect r);

    // property_sheet_pages.cpp
    intptr_t notify(int index, uint32_t code, Lparam lp = 0);
    // Leaves the current page (it may refuse) and shows another; false when refused or out of range.
    bool select(int index);
    bool show(int index);  // false when the page cannot be made
    void ok();
    void apply_now();
    // Runs PSN_APPLY over the made pages; false when one keeps the sheet open.
    bool apply(bool closing);
    void cancel();
    void close(intptr_t result);
    intptr_t sheet_message(uint32_t msg, Wparam wp, Lparam lp, bool* handled);
    intptr_t answer(intptr_t value);  // DWL_MSGRESULT and TRUE

    uint32_t flags_;
    std::vector<std::unique_ptr<Page>> pages_;
    int start_;
    int current_ = -1;
    bool closed_ = false;
    Hwnd sheet_ = 0;
    Hwnd tabs_ = 0;
    uintptr_t font_ = 0;
    Rect page_rect_;                // in the sheet's client coordinates
    std::set<Hwnd> changed_pages_;  // PSM_CHANGED without PSM_UNCHANGED or an apply since
};

}  // namespace orvix
