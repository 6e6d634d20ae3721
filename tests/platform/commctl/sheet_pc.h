// A booted PC running SHEETTEST.EXE: its window "Owner" opens a property sheet "Sheet test" of the pages in
// sheet_test.rc (General, Sound with PSP_HASHELP, Advanced titled from a string) at once, and logs what the
// pages hear: "INIT n" and each notification as "SETACTIVE n", "KILLACTIVE n", "APPLY n", "RESET n",
// "QUERYCANCEL n", "HELP n" (n: the page's place, read from its PROPSHEETPAGE's lParam).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/commctl/property_sheet.h"
#include "platform/dialogs/dialog_codes.h"
#include "tools/orvix/pc.h"

namespace orvix::test {

class SheetPc {
  public:
    // What the program and its pages do; set before start().
    uint32_t flags = 0;  // besides PSH_PROPSHEETPAGE
    uint32_t pages = 3;
    uint32_t start_page = 0;
    std::vector<uint32_t> page_flags = {0, PSP_HASHELP, PSP_USETITLE};
    std::map<int, bool> refuse_kill;       // by page: answer PSN_KILLACTIVE with TRUE
    std::map<int, intptr_t> apply_answer;  // by page: PSN_APPLY's answer
    bool refuse_cancel = false;
    bool use_handles = false;       // pages by create_property_sheet_page, not PSH_PROPSHEETPAGE
    uint16_t missing_template = 0;  // a page whose template does not exist, in place of the last one
    std::string start_title;        // with PSH_USEPSTARTPAGE
    bool hidden_owner = false;      // the owner window is never shown

    // The page handles when use_handles, and what destroying them answered after the sheet closed.
    std::vector<HPROPSHEETPAGE> handles;
    std::vector<bool> destroyed;

    // What happened.
    std::vector<std::string> log;
    std::map<Hwnd, int> page_of;  // each made page's window
    std::vector<Hwnd> notifiers;  // hwndFrom of every notification whose idFrom was 0 (else 0)
    HELPINFO help;                // the last WM_HELP a page got
    int help_page = -1;
    intptr_t result = -100;
    bool returned = false;
    Hwnd owner = 0;

    void start();
    Machine& machine() { return pc_->machine(); }
    Pc& pc() { return *pc_; }
    // The open sheet (0 when none).
    Hwnd sheet();
    Hwnd item(int id);
    Hwnd page(int index);
    Lresult send(Hwnd hwnd, uint32_t msg, Wparam wp = 0, Lparam lp = 0);
    // A window's rectangle in the sheet's client coordinates.
    Rect in_sheet(Hwnd hwnd);
    // A person's click on a tab, a button of the sheet, or a point of the sheet's client area.
    void click_tab(int index);
    void click_item(int id);
    void click(Point p);
    void key(uint8_t vk, bool shift = false);
    void ctrl_tab(bool shift = false);
    // The log since the last call.
    std::vector<std::string> take_log();
    std::vector<std::string> records(const std::string& kind);

  private:
    intptr_t page_proc(Hwnd h, uint32_t m, Wparam wp, Lparam lp);
    std::unique_ptr<Pc> pc_;
};

}  // namespace orvix::test
