/*
 * Runs a property sheet whose two pages share one Choices record. Each page procedure fills its
 * controls when its dialog starts and writes its answers into the record on PSN_APPLY. The speed
 * page also checks its number, both when it is left and when the sheet is applied. Once the sheet
 * returns 1, the main function reads the record and shows it in a message box.
 */
#include "tests/platform/desktop/sheet_demo.h"

#include <memory>
#include <string>

#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/core/machine.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "tests/platform/desktop/sheet_demo_ids.h"

namespace orvix {

const ResourceSet& sheet_demo_resources();  // written by orvix-rc

namespace {

// What the pages hand over when the sheet closes with OK.
struct Choices {
    std::string name = "nobody";
    bool loop = false;
    std::string drive = "no drive";
    // Zero lies outside the accepted 1 to 10, so a reported speed of 0 means the speed page stored
    // nothing.
    int speed = 0;
};

// Handles the first page. It has nothing to check, so it returns 0 for its notifications and
// leaves the page result alone.
intptr_t general_page(Choices& out, Hwnd page, uint32_t msg, Wparam, Lparam lp) {
    Dialogs& d = sys().dialogs();
    if (msg == WM_INITDIALOG) {
        for (const char* drive : {"D:", "E:"})
            d.send_dlg_item_message(page, IDC_SD_DRIVE, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(drive));
        return 1;
    }
    if (msg != WM_NOTIFY) return 0;
    const auto* n = reinterpret_cast<const NMHDR*>(lp);
    if (n->code == PSN_APPLY) {
        out.name = d.get_dlg_item_text(page, IDC_SD_NAME);
        out.loop = d.is_dlg_button_checked(page, IDC_SD_LOOP);
        // Zeroed so that the test below can tell whether a drive was copied in. "D:" takes three
        // of the eight bytes with its terminator.
        char drive[8] = {};
        // The index is negative while nothing is selected. The text is then not fetched, and
        // out.drive keeps "no drive".
        const Lresult index = d.send_dlg_item_message(page, IDC_SD_DRIVE, CB_GETCURSEL, 0, 0);
        if (index >= 0)
            d.send_dlg_item_message(page, IDC_SD_DRIVE, CB_GETLBTEXT, static_cast<Wparam>(index),
                                    reinterpret_cast<Lparam>(drive));
        if (drive[0]) out.drive = drive;
    }
    if (n->code == PSN_HELP) sys().shell().win_help(page, "SHEETDEMO.HLP", HELP_CONTEXT, 1);
    return 0;
}

// The speed must be 1 to 10 before the page may be left or the sheet closed.
intptr_t speed_page(Choices& out, Hwnd page, uint32_t msg, Wparam, Lparam lp) {
    Dialogs& d = sys().dialogs();
    if (msg == WM_INITDIALOG) {
        // The range message takes its lower bound in wParam and its upper in lParam, while the
        // position message takes the position, 5, in lParam.
        d.send_dlg_item_message(page, IDC_SD_ARROWS, UDM_SETRANGE32, 1, 10);
        d.send_dlg_item_message(page, IDC_SD_ARROWS, UDM_SETPOS32, 0, 5);
        return 1;
    }
    if (msg != WM_NOTIFY) return 0;
    const auto* n = reinterpret_cast<const NMHDR*>(lp);
    // Leaving the page and applying the sheet share one check, but only applying stores the speed.
    if (n->code == PSN_KILLACTIVE || n->code == PSN_APPLY) {
        bool number = false;
        // The call reports through number whether the text was a number at all, so empty text and
        // a typed 0 are both refused, each by its own part of the test.
        const int speed = static_cast<int>(d.get_dlg_item_int(page, IDC_SD_SPEED, &number, false));
        const bool valid = number && speed >= 1 && speed <= 10;
        if (!valid) {
            d.message_box(page, "The speed is a number from 1 to 10.", "Sheet demo", MB_OK | MB_ICONWARNING);
            sys().windows().set_focus(d.get_dlg_item(page, IDC_SD_SPEED));
        } else if (n->code == PSN_APPLY) {
            out.speed = speed;
        }
        // The two notifications refuse with different values. With 12 typed, leaving answers 1 and
        // applying answers PSNRET_INVALID_NOCHANGEPAGE; with 7 both answer 0, which lets the sheet
        // go on.
        const Lresult refuse = n->code == PSN_KILLACTIVE ? 1 : PSNRET_INVALID_NOCHANGEPAGE;
        // A dialog procedure's return value only says that the message was handled. The sheet
        // reads the real answer from DWL_MSGRESULT, so it must be set before returning 1.
        sys().windows().set_window_long(page, DWL_MSGRESULT, valid ? 0 : refuse);
        return 1;
    }
    if (n->code == PSN_HELP) sys().shell().win_help(page, "SHEETDEMO.HLP", HELP_CONTEXT, 2);
    return 0;
}

int sheet_demo_main(const StartInfo&) {
    auto choices = std::make_shared<Choices>();
    const ModuleHandle module = sys().modules().get_module_handle("");
    PROPSHEETPAGE pages[2];
    const std::pair<int, int> templates[] = {{IDD_SD_GENERAL, IDS_SD_GENERAL}, {IDD_SD_SPEED, IDS_SD_SPEED}};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwFlags = PSP_USETITLE | PSP_HASHELP;
        pages[i].hInstance = module;
        pages[i].pszTemplate = static_cast<uint16_t>(templates[i].first);
        pages[i].pszTitle = static_cast<uint16_t>(templates[i].second);
        auto proc = i == 0 ? general_page : speed_page;
        // Each page's procedure keeps its own share of the record, so both pages write to the same
        // Choices that is read after the sheet closes.
        pages[i].pfnDlgProc = [choices, proc](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
            return proc(*choices, h, m, wp, lp);
        };
    }
    PROPSHEETHEADER header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP | PSH_NOAPPLYNOW;
    header.hInstance = module;
    header.pszCaption = static_cast<uint16_t>(IDS_SD_CAPTION);
    header.nPages = 2;
    header.ppsp = pages;
    const intptr_t answer = property_sheet(header);
    // Any other answer skips the box and is only passed on as the exit code.
    if (answer == 1)
        sys().dialogs().message_box(0,
                                    choices->name + ", loop " + (choices->loop ? "on" : "off") + ", " +
                                        choices->drive + ", speed " + std::to_string(choices->speed),
                                    "Sheet demo", MB_OK);
    return static_cast<int>(answer);
}

}  // namespace

void add_sheet_demo(Machine& machine) {
    Program program{"SHEETDEMO.EXE", "sheetdemo", "C:\\TEST", {}, sheet_demo_main};
    // The resource set is returned by reference and not owned here, so the shared pointer gets a
    // deleter that does nothing.
    program.resources =
        std::shared_ptr<const ResourceSet>(&sheet_demo_resources(), [](const ResourceSet*) {});
    machine.add_program(std::move(program));
}

}  // namespace orvix
