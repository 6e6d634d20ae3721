// Property sheets: a dialog of tabbed pages with OK, Cancel, Apply and Help buttons, each page a dialog of
// its own made from a template of the program's resources.
//
// property_sheet() builds the sheet as a "#32770" dialog through the dialog manager (sys().dialogs()), sized
// to hold the largest page under a tab control and above a row of buttons, and runs it modally (the owner
// disabled, the dialog manager's bounded loop and `dialog` records) or, with PSH_MODELESS, returns its
// window.
//
// Rules it keeps:
// - a page is made the first time it is shown, as a child dialog (DS_CONTROL) placed in the tab's display
//   area; its WM_INITDIALOG gets the sheet's copy of its PROPSHEETPAGE in lParam;
// - pages hear of everything through WM_NOTIFY with a PSHNOTIFY from the sheet (idFrom 0) and answer through
//   DWL_MSGRESULT: a nonzero PSN_KILLACTIVE or PSN_QUERYCANCEL answer keeps the page or the sheet, PSN_APPLY
//   answers PSNRET_INVALID (stay open) or PSNRET_INVALID_NOCHANGEPAGE (stay open on that page);
// - only pages that were made are told PSN_APPLY and PSN_RESET;
// - the sheet's own controls are made before any page, so enumerating its children gives the tab control and
//   the buttons first, then each made page followed by its controls.
#pragma once

#include <cstdint>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"
#include "platform/resources/resource_types.h"

namespace orvix {

// A page made by create_property_sheet_page, kept by the calling process.
using HPROPSHEETPAGE = uintptr_t;

struct PROPSHEETPAGE {
    uint32_t dwSize = sizeof(PROPSHEETPAGE);
    uint32_t dwFlags = PSP_DEFAULT;  // PSP_USETITLE, PSP_HASHELP
    ModuleHandle hInstance = 0;      // whose resources hold the template and the title string
    ResourceName pszTemplate;        // the page's dialog template
    ResourceName pszTitle;           // with PSP_USETITLE: the tab's text, or a string resource's number
    DlgProc pfnDlgProc;
    Lparam lParam = 0;
};

struct PROPSHEETHEADER {
    uint32_t dwSize = sizeof(PROPSHEETHEADER);
    uint32_t dwFlags = PSH_DEFAULT;  // PSH_PROPSHEETPAGE, PSH_HASHELP, PSH_NOAPPLYNOW, PSH_USEPSTARTPAGE, ...
    Hwnd hwndParent = 0;
    ModuleHandle hInstance = 0;  // whose string resources a numeric caption names
    ResourceName pszCaption;     // the sheet's caption, or a string resource's number
    uint32_t nPages = 0;
    uint32_t nStartPage = 0;
    ResourceName pStartPage;                 // with PSH_USEPSTARTPAGE: the start page's title
    const PROPSHEETPAGE* ppsp = nullptr;     // with PSH_PROPSHEETPAGE: nPages pages
    const HPROPSHEETPAGE* phpage = nullptr;  // otherwise: nPages handles
};

// WM_NOTIFY's struct for the sheet's notifications to its pages. PSN_APPLY's lParam is TRUE when the sheet
// closes (OK), FALSE for the Apply button.
struct PSHNOTIFY {
    NMHDR hdr;
    Lparam lParam = 0;
};

// Modal: 1 after OK, 0 after Cancel, -1 when the sheet cannot be made (no pages, a missing template).
// Modeless (PSH_MODELESS): the sheet's window, or -1. A closed modeless sheet answers
// PSM_GETCURRENTPAGEHWND with 0; its program then destroys it.
intptr_t property_sheet(const PROPSHEETHEADER& header);
// A page to hand to property_sheet in phpage; 0 without a dialog procedure.
HPROPSHEETPAGE create_property_sheet_page(const PROPSHEETPAGE& page);
bool destroy_property_sheet_page(HPROPSHEETPAGE page);

}  // namespace orvix
