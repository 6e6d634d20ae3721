// Constants of the dialog manager, with the platform's own names and numbers: dialog styles and messages and
// the dialog window's extra longs; those of the controls it talks to come with them.
#pragma once

#include <cstdint>

#include "platform/controls/control_codes.h"
#include "platform/core/types.h"
#include "platform/core/window_codes.h"

namespace orvix {

// What a dialog procedure answers: handled or not.
inline constexpr intptr_t TRUE = 1;
inline constexpr intptr_t FALSE = 0;

// Dialog styles (DS_MODALFRAME is in window_codes.h).
inline constexpr uint32_t DS_ABSALIGN = 0x0001;
inline constexpr uint32_t DS_SYSMODAL = 0x0002;
inline constexpr uint32_t DS_SETFONT = 0x0040;
inline constexpr uint32_t DS_NOIDLEMSG = 0x0100;
inline constexpr uint32_t DS_SETFOREGROUND = 0x0200;
inline constexpr uint32_t DS_3DLOOK = 0x0004;
inline constexpr uint32_t DS_FIXEDSYS = 0x0008;
inline constexpr uint32_t DS_CONTROL = 0x0400;
inline constexpr uint32_t DS_CENTER = 0x0800;
inline constexpr uint32_t DS_CENTERMOUSE = 0x1000;
inline constexpr uint32_t DS_CONTEXTHELP = 0x2000;

// Dialog messages.
inline constexpr uint32_t WM_NEXTDLGCTL = 0x0028;
inline constexpr uint32_t DM_GETDEFID = WM_USER + 0;
inline constexpr uint32_t DM_SETDEFID = WM_USER + 1;
inline constexpr uint32_t DM_REPOSITION = WM_USER + 2;
inline constexpr Lresult DC_HASDEFID = 0x534B;  // DM_GETDEFID's high word when there is a default button

// The WM_GETDLGCODE answers, the button messages, styles and notifications, SS_NOPREFIX and EM_SETSEL are the
// standard controls' (platform/controls/control_codes.h).

// WM_ENTERIDLE's source.
inline constexpr Wparam MSGF_DIALOGBOX = 0;

// The dialog window's extra longs (a dialog class of a program's own gives wnd_extra = DLGWINDOWEXTRA).
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = 4;
inline constexpr int DWLP_USER = 8;
inline constexpr int DLGWINDOWEXTRA = 30;
// The older name of the result slot, which property-sheet pages use to answer notifications.
inline constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;

// WM_HELP's lParam: what F1 was pressed on. A dialog that does not handle it passes it to its parent while
// it is a child window (a page inside a property sheet).
inline constexpr int HELPINFO_WINDOW = 0x0001;
inline constexpr int HELPINFO_MENUITEM = 0x0002;
struct HELPINFO {
    uint32_t cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;
    Hwnd hItemHandle = 0;
    uint32_t dwContextId = 0;  // the control's help id from its template (DIALOGEX), else 0
    Point MousePos;            // the pointer, in screen coordinates
};

// The predefined control classes of a template, by atom.
inline constexpr uint16_t kButtonAtom = 0x0080;
inline constexpr uint16_t kEditAtom = 0x0081;
inline constexpr uint16_t kStaticAtom = 0x0082;
inline constexpr uint16_t kListBoxAtom = 0x0083;
inline constexpr uint16_t kScrollBarAtom = 0x0084;
inline constexpr uint16_t kComboBoxAtom = 0x0085;

// The dialog class.
inline constexpr const char* kDialogClassName = "#32770";

}  // namespace orvix
