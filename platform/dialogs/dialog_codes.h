// Constants of the dialog manager and of the standard controls it talks to, with the platform's own names
// and numbers: dialog styles and messages, WM_GETDLGCODE answers, the button messages, styles and
// notifications it sends, and the dialog window's extra longs.
#pragma once

#include <cstdint>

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

// WM_GETDLGCODE answers.
inline constexpr Lresult DLGC_WANTARROWS = 0x0001;
inline constexpr Lresult DLGC_WANTTAB = 0x0002;
inline constexpr Lresult DLGC_WANTALLKEYS = 0x0004;
inline constexpr Lresult DLGC_WANTMESSAGE = 0x0004;
inline constexpr Lresult DLGC_HASSETSEL = 0x0008;
inline constexpr Lresult DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr Lresult DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr Lresult DLGC_RADIOBUTTON = 0x0040;
inline constexpr Lresult DLGC_WANTCHARS = 0x0080;
inline constexpr Lresult DLGC_STATIC = 0x0100;
inline constexpr Lresult DLGC_BUTTON = 0x2000;

// Button messages, styles, states and notifications.
inline constexpr uint32_t BM_GETCHECK = 0x00F0;
inline constexpr uint32_t BM_SETCHECK = 0x00F1;
inline constexpr uint32_t BM_GETSTATE = 0x00F2;
inline constexpr uint32_t BM_SETSTATE = 0x00F3;
inline constexpr uint32_t BM_SETSTYLE = 0x00F4;
inline constexpr uint32_t BM_CLICK = 0x00F5;
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr uint32_t BS_CHECKBOX = 0x0002;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr uint32_t BS_RADIOBUTTON = 0x0004;
inline constexpr uint32_t BS_3STATE = 0x0005;
inline constexpr uint32_t BS_AUTO3STATE = 0x0006;
inline constexpr uint32_t BS_GROUPBOX = 0x0007;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
inline constexpr uint32_t BS_TYPEMASK = 0x000F;
inline constexpr uint32_t BST_UNCHECKED = 0;
inline constexpr uint32_t BST_CHECKED = 1;
inline constexpr uint32_t BST_INDETERMINATE = 2;
inline constexpr uint32_t BN_CLICKED = 0;

// Static control styles the mnemonic search looks at.
inline constexpr uint32_t SS_NOPREFIX = 0x0080;

// Edit selection (a control answering DLGC_HASSETSEL has all its text selected when tabbed to).
inline constexpr uint32_t EM_SETSEL = 0x00B1;

// WM_ENTERIDLE's source.
inline constexpr Wparam MSGF_DIALOGBOX = 0;

// The dialog window's extra longs (a dialog class of a program's own gives wnd_extra = DLGWINDOWEXTRA).
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = 4;
inline constexpr int DWLP_USER = 8;
inline constexpr int DLGWINDOWEXTRA = 30;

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
