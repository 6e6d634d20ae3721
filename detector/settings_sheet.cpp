/*
 * Opens the settings sheet and gives its pages their common helpers for help, texts, notification
 * answers and capability calls. Control enters at settings_command, which raises a sheet that
 * already exists or stays inside property_sheet until a new one ends. While it runs, the page
 * procedures in kPages call back into these helpers, which take the resource library and the hook
 * handle from the shared state().
 */
#include "detector/settings_sheet.h"

#include <iterator>

#include "detector/detector_state.h"
#include "detector/entry_pages.h"
#include "detector/settings_pages.h"
#include "platform/commctl/property_sheet.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/shell/shell.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

struct PageEntry {
    intptr_t (*proc)(Hwnd, uint32_t, Wparam, Lparam);
    bool has_help;
};
// A page's place here picks its resources: entry i gets template 100 + i and title 2004 + i, so
// voice_page at index 4 shows template 104 under title 2008. Moving an entry without renumbering
// the resources pairs a procedure with another page's dialog.
constexpr PageEntry kPages[kPageCount] = {
    {general_page, true}, {options_page, true}, {players_page, true}, {launcher_page, true},
    {voice_page, true},   {browser_page, true}, {remote_page, true},
};

void open_settings_sheet() {
    DetectorState& s = state();
    PROPSHEETPAGE pages[kPageCount];
    for (int i = 0; i < kPageCount; ++i) {
        pages[i].dwFlags = PSP_USETITLE | (kPages[i].has_help ? PSP_HASHELP : 0);
        pages[i].hInstance = s.resources;
        pages[i].pszTemplate = static_cast<uint16_t>(kFirstPageTemplate + i);
        pages[i].pszTitle = static_cast<uint16_t>(kFirstPageTitle + i);
        pages[i].pfnDlgProc = kPages[i].proc;
    }
    PROPSHEETHEADER header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP | PSH_NOAPPLYNOW;
    header.hwndParent = s.menu;
    header.hInstance = s.resources;
    header.pszCaption = static_cast<uint16_t>(kSheetCaption);
    header.nPages = kPageCount;
    header.nStartPage = 0;
    header.ppsp = pages;
    property_sheet(header);
    // The handle is gone with the sheet; a stale one could name a later window.
    s.settings_sheet = 0;
}

}  // namespace

std::string help_file() {
    auto app_path = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kSuiteKey, "AppPath");
    if (!app_path || app_path->type != REG_SZ) return {};
    return reg_sz_text(app_path->data).substr(0, 255) + "\\mmdeck.hlp";
}

void settings_command() {
    DetectorState& s = state();
    Windows& win = sys().windows();
    if (win.is_window_visible(s.menu)) return;
    // The recorded handle alone is not enough: the window must still exist before it can be
    // brought forward.
    if (s.settings_sheet && win.is_window(s.settings_sheet)) {
        win.set_foreground_window(s.settings_sheet);
        return;
    }
    open_settings_sheet();
}

bool answer_help(Hwnd page, uint32_t message, Lparam lparam, uint32_t page_topic, const uint32_t* controls) {
    // lparam is a notification header only for WM_NOTIFY, so the message is tested before the cast
    // is used.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == PSN_HELP) {
        const std::string file = help_file();
        if (!file.empty()) sys().shell().win_help(page, file, HELP_CONTEXT, page_topic);
        return true;
    }
    if (message == WM_HELP) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lparam);
        const std::string file = help_file();
        if (!file.empty() && info->iContextType == HELPINFO_WINDOW && info->hItemHandle)
            sys().shell().win_help(info->hItemHandle, file, HELP_WM_HELP,
                                   reinterpret_cast<uintptr_t>(controls));
        // A dialog procedure's return value only says that the message was handled; the result
        // itself goes through DWL_MSGRESULT.
        sys().windows().set_window_long(page, DWL_MSGRESULT, 1);
        return true;
    }
    return false;
}

std::string load_text(int id) {
    // Zeroed first, so an id that loads nothing gives an empty string.
    char buffer[512] = {};
    sys().modules().load_string(state().resources, id, buffer, sizeof buffer);
    return buffer;
}

intptr_t answer_notify(Hwnd page, Lresult result) {
    sys().windows().set_window_long(page, DWL_MSGRESULT, result);
    return 1;
}

uint32_t get_cap(uint16_t capability, void* out1, void* out2) {
    const DetectorState& s = state();
    return s.service.get_cap ? s.service.get_cap(s.hook, capability, out1, out2) : rclk::RCLK_ERR_NOT_READY;
}

uint32_t set_cap(uint16_t capability, uintptr_t value, void* data) {
    const DetectorState& s = state();
    return s.service.set_cap ? s.service.set_cap(s.hook, capability, value, data) : rclk::RCLK_ERR_NOT_READY;
}

}  // namespace orvix::detector
