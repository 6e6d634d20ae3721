// Window-manager constants of the emulated platform: messages, styles, hit-test codes, system commands,
// system metrics indexes, with the platform's own names and numbers (types.h has the handful the service
// uses).
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace orvix {

// Messages.
inline constexpr uint32_t WM_ENABLE = 0x000A;
// The answer leaves out the terminating zero, so a text of 3 characters needs a buffer of 4.
inline constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_CANCELMODE = 0x001F;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_MOUSEACTIVATE = 0x0021;
inline constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr uint32_t WM_DRAWITEM = 0x002B;
inline constexpr uint32_t WM_MEASUREITEM = 0x002C;
inline constexpr uint32_t WM_SETFONT = 0x0030;
inline constexpr uint32_t WM_GETFONT = 0x0031;
// Sent before a change of position takes effect, while the window can still alter it;
// WM_WINDOWPOSCHANGED follows afterwards.
inline constexpr uint32_t WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_HELP = 0x0053;
inline constexpr uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr uint32_t WM_GETICON = 0x007F;
inline constexpr uint32_t WM_SETICON = 0x0080;
// Reaches a window before WM_CREATE, and answering 0 stops the creation. WM_NCDESTROY is its
// counterpart at the other end, arriving after WM_DESTROY.
inline constexpr uint32_t WM_NCCREATE = 0x0081;
inline constexpr uint32_t WM_NCDESTROY = 0x0082;
inline constexpr uint32_t WM_NCCALCSIZE = 0x0083;
// The point in lparam is in screen coordinates, as default_hit_test() expects, not in client
// coordinates.
inline constexpr uint32_t WM_NCHITTEST = 0x0084;
inline constexpr uint32_t WM_NCPAINT = 0x0085;
inline constexpr uint32_t WM_NCACTIVATE = 0x0086;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087;
// The non-client mouse messages lie 0x160 below their client twins: WM_LBUTTONDOWN 0x0201 less
// 0x160 is 0x00A1. They carry a hit-test code in wparam and screen coordinates in lparam.
inline constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;
inline constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr uint32_t WM_NCLBUTTONUP = 0x00A2;
inline constexpr uint32_t WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr uint32_t WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr uint32_t WM_NCRBUTTONUP = 0x00A5;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
// A nonzero answer lets the system set the initial focus; a dialog that sets the focus itself
// answers 0.
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_INITMENU = 0x0116;
inline constexpr uint32_t WM_INITMENUPOPUP = 0x0117;
inline constexpr uint32_t WM_MENUSELECT = 0x011F;
inline constexpr uint32_t WM_ENTERIDLE = 0x0121;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_PARENTNOTIFY = 0x0210;
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
inline constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
// The seven colour messages run without a gap from 0x0132 to 0x0138. The answer to each is the
// brush for the background.
inline constexpr uint32_t WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr uint32_t WM_CTLCOLOREDIT = 0x0133;
inline constexpr uint32_t WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr uint32_t WM_CTLCOLORBTN = 0x0135;
inline constexpr uint32_t WM_CTLCOLORDLG = 0x0136;
inline constexpr uint32_t WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
inline constexpr uint32_t WM_QUERYNEWPALETTE = 0x030F;
inline constexpr uint32_t WM_PALETTEISCHANGING = 0x0310;
inline constexpr uint32_t WM_PALETTECHANGED = 0x0311;

// WM_SIZE kinds.
inline constexpr Wparam SIZE_RESTORED = 0;
// move_and_size() tests the minimised state before the maximised one when it picks among these
// kinds.
inline constexpr Wparam SIZE_MINIMIZED = 1;
inline constexpr Wparam SIZE_MAXIMIZED = 2;

// Window styles.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
// show_window() rewrites this bit and WS_MAXIMIZE from the window's state flags, so a change made
// to them in the style alone is lost at the next call that gets that far.
inline constexpr uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_MAXIMIZE = 0x01000000;
// This is WS_BORDER and WS_DLGFRAME together (0x00800000 + 0x00400000). A test for a caption must
// compare both bits, since a plain border alone gives a nonzero result.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
// default_hit_test() reports sizing edges and corners only for windows with this bit, and not
// while they are maximised.
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The meaning depends on the
// window: boxes on a caption, grouping and tab order for controls in a dialog.
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
// The sum of WS_POPUP, WS_BORDER and WS_SYSMENU: 0x80000000 + 0x00800000 + 0x00080000.
inline constexpr uint32_t WS_POPUPWINDOW = 0x80880000;
// Extended styles live in a word of their own and reuse the numbers of ordinary ones:
// WS_EX_CONTROLPARENT equals WS_TABSTOP. Testing one against the wrong word compiles without
// complaint.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;
// A dialog's modal frame (a dialog style, drawn like WS_EX_DLGMODALFRAME).
inline constexpr uint32_t DS_MODALFRAME = 0x00000080;

// Class styles.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
// Without this class style a quick second click arrives as another button-down message instead of
// a double-click.
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_OWNDC = 0x0020;
inline constexpr uint32_t CS_NOCLOSE = 0x0200;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;

// WM_NCHITTEST answers.
inline constexpr Lresult HTERROR = -2;
// Tells the system to look for another window of the same thread beneath this one. The negative
// answers are why these codes use the signed Lresult.
inline constexpr Lresult HTTRANSPARENT = -1;
inline constexpr Lresult HTNOWHERE = 0;
inline constexpr Lresult HTCLIENT = 1;
inline constexpr Lresult HTCAPTION = 2;
inline constexpr Lresult HTSYSMENU = 3;
inline constexpr Lresult HTMENU = 5;
inline constexpr Lresult HTHSCROLL = 6;
inline constexpr Lresult HTVSCROLL = 7;
inline constexpr Lresult HTMINBUTTON = 8;
inline constexpr Lresult HTMAXBUTTON = 9;
// The eight sizing codes are contiguous, 10 to 17, so a range test from HTLEFT to HTBOTTOMRIGHT
// covers edges and corners.
inline constexpr Lresult HTLEFT = 10;
inline constexpr Lresult HTRIGHT = 11;
inline constexpr Lresult HTTOP = 12;
inline constexpr Lresult HTTOPLEFT = 13;
inline constexpr Lresult HTTOPRIGHT = 14;
inline constexpr Lresult HTBOTTOM = 15;
inline constexpr Lresult HTBOTTOMLEFT = 16;
inline constexpr Lresult HTBOTTOMRIGHT = 17;
inline constexpr Lresult HTBORDER = 18;
inline constexpr Lresult HTCLOSE = 20;
inline constexpr Lresult HTHELP = 21;

// WM_SYSCOMMAND commands.
inline constexpr Wparam SC_SIZE = 0xF000;
// The low four bits of a system command are used by the system itself, so mask with 0xFFF0 before
// comparing: 0xF012 is still SC_MOVE.
inline constexpr Wparam SC_MOVE = 0xF010;
inline constexpr Wparam SC_MINIMIZE = 0xF020;
inline constexpr Wparam SC_MAXIMIZE = 0xF030;
inline constexpr Wparam SC_CLOSE = 0xF060;
inline constexpr Wparam SC_MOUSEMENU = 0xF090;
inline constexpr Wparam SC_KEYMENU = 0xF100;
inline constexpr Wparam SC_RESTORE = 0xF120;
inline constexpr Wparam SC_CONTEXTHELP = 0xF180;

// Mouse-message key flags.
inline constexpr Wparam MK_LBUTTON = 0x0001;
// These flags combine: 0x0005 is the left button held together with Shift.
inline constexpr Wparam MK_RBUTTON = 0x0002;
inline constexpr Wparam MK_SHIFT = 0x0004;
inline constexpr Wparam MK_CONTROL = 0x0008;

// WM_SETICON / WM_GETICON.
inline constexpr Wparam ICON_SMALL = 0;
inline constexpr Wparam ICON_BIG = 1;

// Has the same value as SW_SHOWMAXIMIZED, so one switch label serves both, and listing both in one
// switch would not compile.
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr uint32_t SWP_NOREDRAW = 0x0008;
// Makes set_window_pos() redraw the frame even if position and size stay the same, as is needed
// after a style change.
inline constexpr uint32_t SWP_FRAMECHANGED = 0x0020;

// GetWindow relations.
inline constexpr uint32_t GW_HWNDFIRST = 0;
inline constexpr uint32_t GW_HWNDLAST = 1;
// Next means one step towards the back of the z-order, previous one step towards the front.
inline constexpr uint32_t GW_HWNDNEXT = 2;
inline constexpr uint32_t GW_HWNDPREV = 3;
inline constexpr uint32_t GW_OWNER = 4;
inline constexpr uint32_t GW_CHILD = 5;

// RedrawWindow flags.
inline constexpr uint32_t RDW_INVALIDATE = 0x0001;
// Takes effect only together with RDW_INVALIDATE.
inline constexpr uint32_t RDW_ERASE = 0x0004;
inline constexpr uint32_t RDW_FRAME = 0x0400;
inline constexpr uint32_t RDW_ALLCHILDREN = 0x0080;
inline constexpr uint32_t RDW_UPDATENOW = 0x0100;

// System cursors (LoadCursor with no module).
inline constexpr uint16_t IDC_ARROW = 32512;
inline constexpr uint16_t IDC_IBEAM = 32513;
inline constexpr uint16_t IDC_WAIT = 32514;
inline constexpr uint16_t IDC_CROSS = 32515;
inline constexpr uint16_t IDC_SIZEALL = 32646;
inline constexpr uint16_t IDC_NO = 32648;
inline constexpr uint16_t IDC_HAND = 32649;
inline constexpr uint16_t IDC_APPSTARTING = 32650;
inline constexpr uint16_t IDC_HELP = 32651;
// System icons (LoadIcon with no module).
inline constexpr uint16_t IDI_APPLICATION = 32512;
// Icon and cursor numbers overlap: 32513 is this icon and also IDC_IBEAM. The number alone does
// not tell which kind is meant.
inline constexpr uint16_t IDI_HAND = 32513;
inline constexpr uint16_t IDI_QUESTION = 32514;
inline constexpr uint16_t IDI_EXCLAMATION = 32515;
inline constexpr uint16_t IDI_ASTERISK = 32516;

// Multimedia timer capabilities.
struct TimeCaps {
    // Both periods are in milliseconds.
    uint32_t wPeriodMin = 0;
    uint32_t wPeriodMax = 0;
};
inline constexpr uint32_t TIMERR_NOERROR = 0;
inline constexpr uint32_t TIMERR_NOCANDO = 97;

// Last-error numbers the window manager sets.
inline constexpr uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;

}  // namespace orvix
