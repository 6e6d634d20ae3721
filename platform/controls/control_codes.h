// Messages, styles and notifications of the standard controls, with the platform's names and numbers.
//
// Programs, the dialog manager and the controls themselves use these and nothing else to talk about buttons,
// statics, edits, list boxes, combo boxes and scroll bars. Notifications travel in WM_COMMAND as
// make_wparam(id, code) with lParam the control's window.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/core/window_codes.h"

namespace orvix {

// Packs two 16-bit halves and drops higher bits: make_wparam(5, EN_CHANGE) is 0x03000005.
inline constexpr Wparam make_wparam(uint32_t low, uint32_t high) {
    return static_cast<Wparam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
// Masking the low half keeps a negative value from spilling into the high one: (-5, 10) packs to
// 0x000AFFFB. The step through int32_t lets the sign carry on if Lparam is wider than 32 bits, so
// (-1, -1) becomes -1. x_of and y_of undo the packing for values that fit a signed 16-bit number.
inline constexpr Lparam make_lparam(int low, int high) {
    return static_cast<Lparam>(static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) |
                                                    ((static_cast<uint32_t>(high) & 0xFFFF) << 16)));
}

// WM_GETDLGCODE answers.
inline constexpr Lresult DLGC_WANTARROWS = 0x0001;
inline constexpr Lresult DLGC_WANTTAB = 0x0002;
inline constexpr Lresult DLGC_WANTALLKEYS = 0x0004;
// Same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two apart.
inline constexpr Lresult DLGC_WANTMESSAGE = 0x0004;
// A dialog takes this as leave to send EM_SETSEL, which is how a field's text gets selected when
// Tab reaches it.
inline constexpr Lresult DLGC_HASSETSEL = 0x0008;
inline constexpr Lresult DLGC_DEFPUSHBUTTON = 0x0010;
// This and DLGC_DEFPUSHBUTTON let the dialog manager move the default frame between push buttons:
// one marks the button that has it, the other a button that could take it.
inline constexpr Lresult DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr Lresult DLGC_RADIOBUTTON = 0x0040;
inline constexpr Lresult DLGC_WANTCHARS = 0x0080;
inline constexpr Lresult DLGC_STATIC = 0x0100;
// Answers are bits to be combined: a radio button gives DLGC_BUTTON | DLGC_RADIOBUTTON, 0x2040.
inline constexpr Lresult DLGC_BUTTON = 0x2000;

// Images (BM_SETIMAGE, STM_SETIMAGE).
inline constexpr Wparam IMAGE_BITMAP = 0;
inline constexpr Wparam IMAGE_ICON = 1;

// --- Buttons.
inline constexpr uint32_t BM_GETCHECK = 0x00F0;
inline constexpr uint32_t BM_SETCHECK = 0x00F1;
inline constexpr uint32_t BM_GETSTATE = 0x00F2;
inline constexpr uint32_t BM_SETSTATE = 0x00F3;
inline constexpr uint32_t BM_SETSTYLE = 0x00F4;
inline constexpr uint32_t BM_CLICK = 0x00F5;
inline constexpr uint32_t BM_GETIMAGE = 0x00F6;
inline constexpr uint32_t BM_SETIMAGE = 0x00F7;
inline constexpr Lresult BST_UNCHECKED = 0x0;
inline constexpr Lresult BST_CHECKED = 0x1;
// The check state is a number from 0 to 2, not a set of flags; mask with 0x3 before comparing it
// with a BM_GETSTATE answer.
inline constexpr Lresult BST_INDETERMINATE = 0x2;
inline constexpr Lresult BST_PUSHED = 0x4;
// Pushed and focus are flags added to the check state: checked with the focus is 0x9.
inline constexpr Lresult BST_FOCUS = 0x8;
// Zero is also what a menu choice carries in the high half of WM_COMMAND's wParam; lParam tells
// them apart, being the control's window here and 0 for a menu.
inline constexpr uint32_t BN_CLICKED = 0;
inline constexpr uint32_t BN_PAINT = 1;
inline constexpr uint32_t BN_HILITE = 2;
inline constexpr uint32_t BN_UNHILITE = 3;
inline constexpr uint32_t BN_DISABLE = 4;
inline constexpr uint32_t BN_DOUBLECLICKED = 5;
inline constexpr uint32_t BN_SETFOCUS = 6;
inline constexpr uint32_t BN_KILLFOCUS = 7;
inline constexpr uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr uint32_t BS_CHECKBOX = 0x2;
// The AUTO kinds change their own check state on a click; the plain ones leave that to the parent.
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr uint32_t BS_RADIOBUTTON = 0x4;
inline constexpr uint32_t BS_3STATE = 0x5;
inline constexpr uint32_t BS_AUTO3STATE = 0x6;
inline constexpr uint32_t BS_GROUPBOX = 0x7;
inline constexpr uint32_t BS_USERBUTTON = 0x8;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr uint32_t BS_OWNERDRAW = 0xB;
// The kinds are numbers, so mask first and compare for equality. Testing bits goes wrong:
// BS_AUTOCHECKBOX (3) contains the bits of both BS_CHECKBOX (2) and BS_DEFPUSHBUTTON (1).
inline constexpr uint32_t BS_TYPEMASK = 0xF;
inline constexpr uint32_t BS_LEFTTEXT = 0x20;
// Zero, so it cannot be tested with &; a button shows text when neither BS_ICON nor BS_BITMAP is
// set.
inline constexpr uint32_t BS_TEXT = 0x0;
inline constexpr uint32_t BS_ICON = 0x40;
inline constexpr uint32_t BS_BITMAP = 0x80;
inline constexpr uint32_t BS_LEFT = 0x100;
inline constexpr uint32_t BS_RIGHT = 0x200;
// Equal to BS_LEFT | BS_RIGHT, so a test for BS_LEFT alone also matches centred buttons; compare
// the whole two-bit field. With neither bit set the button's kind decides.
inline constexpr uint32_t BS_CENTER = 0x300;
inline constexpr uint32_t BS_TOP = 0x400;
inline constexpr uint32_t BS_BOTTOM = 0x800;
// Both vertical bits together, to be read as a field in the same way as BS_CENTER.
inline constexpr uint32_t BS_VCENTER = 0xC00;
inline constexpr uint32_t BS_PUSHLIKE = 0x1000;
inline constexpr uint32_t BS_MULTILINE = 0x2000;
inline constexpr uint32_t BS_NOTIFY = 0x4000;
inline constexpr uint32_t BS_FLAT = 0x8000;

// --- Statics.
inline constexpr uint32_t SS_LEFT = 0x0;
inline constexpr uint32_t SS_CENTER = 0x1;
inline constexpr uint32_t SS_RIGHT = 0x2;
inline constexpr uint32_t SS_ICON = 0x3;
inline constexpr uint32_t SS_BLACKRECT = 0x4;
inline constexpr uint32_t SS_GRAYRECT = 0x5;
inline constexpr uint32_t SS_WHITERECT = 0x6;
inline constexpr uint32_t SS_BLACKFRAME = 0x7;
inline constexpr uint32_t SS_GRAYFRAME = 0x8;
inline constexpr uint32_t SS_WHITEFRAME = 0x9;
inline constexpr uint32_t SS_SIMPLE = 0xB;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0xC;
inline constexpr uint32_t SS_OWNERDRAW = 0xD;
inline constexpr uint32_t SS_BITMAP = 0xE;
inline constexpr uint32_t SS_ETCHEDHORZ = 0x10;
inline constexpr uint32_t SS_ETCHEDVERT = 0x11;
inline constexpr uint32_t SS_ETCHEDFRAME = 0x12;
// Five bits, one more than for buttons, because the etched kinds start at 0x10; a mask of 0xF
// would turn SS_ETCHEDHORZ into SS_LEFT.
inline constexpr uint32_t SS_TYPEMASK = 0x1F;
inline constexpr uint32_t SS_NOPREFIX = 0x80;
inline constexpr uint32_t SS_NOTIFY = 0x100;
inline constexpr uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr uint32_t SS_SUNKEN = 0x1000;
// The icon-only pair of messages; STM_SETIMAGE and STM_GETIMAGE name the kind of image in wParam.
inline constexpr uint32_t STM_SETICON = 0x0170;
inline constexpr uint32_t STM_GETICON = 0x0171;
inline constexpr uint32_t STM_SETIMAGE = 0x0172;
inline constexpr uint32_t STM_GETIMAGE = 0x0173;
inline constexpr uint32_t STN_CLICKED = 0;
inline constexpr uint32_t STN_DBLCLK = 1;
inline constexpr uint32_t STN_ENABLE = 2;
inline constexpr uint32_t STN_DISABLE = 3;

// --- Edits.
inline constexpr uint32_t ES_LEFT = 0x0;
// Left alignment is the absence of this and ES_RIGHT, as ES_LEFT is 0.
inline constexpr uint32_t ES_CENTER = 0x1;
inline constexpr uint32_t ES_RIGHT = 0x2;
inline constexpr uint32_t ES_MULTILINE = 0x4;
inline constexpr uint32_t ES_UPPERCASE = 0x8;
inline constexpr uint32_t ES_LOWERCASE = 0x10;
inline constexpr uint32_t ES_PASSWORD = 0x20;
inline constexpr uint32_t ES_AUTOVSCROLL = 0x40;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x80;
inline constexpr uint32_t ES_NOHIDESEL = 0x100;
inline constexpr uint32_t ES_READONLY = 0x800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;
inline constexpr uint32_t ES_NUMBER = 0x2000;
// The platform's answer packs start and end into 16 bits each, so positions above 65535 do not fit
// in it; the pointers in wParam and lParam carry them in full.
inline constexpr uint32_t EM_GETSEL = 0x00B0;
// By the platform's convention 0 and -1 select the whole text, and a start of -1 removes the
// selection.
inline constexpr uint32_t EM_SETSEL = 0x00B1;
inline constexpr uint32_t EM_GETRECT = 0x00B2;
inline constexpr uint32_t EM_SCROLLCARET = 0x00B7;
inline constexpr uint32_t EM_GETMODIFY = 0x00B8;
inline constexpr uint32_t EM_SETMODIFY = 0x00B9;
inline constexpr uint32_t EM_GETLINECOUNT = 0x00BA;
inline constexpr uint32_t EM_REPLACESEL = 0x00C2;
inline constexpr uint32_t EM_GETLINE = 0x00C4;
inline constexpr uint32_t EM_LIMITTEXT = 0x00C5;
// A second name for the same number, so one switch cannot have a case for each.
inline constexpr uint32_t EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr uint32_t EM_CANUNDO = 0x00C6;
inline constexpr uint32_t EM_UNDO = 0x00C7;
inline constexpr uint32_t EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr uint32_t EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr uint32_t EM_SETREADONLY = 0x00CF;
inline constexpr uint32_t EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr uint32_t EM_GETLIMITTEXT = 0x00D5;
// Edit codes run from 0x0100 to 0x0602 and coincide with no BN_, LBN_ or CBN_ code in this header.
inline constexpr uint32_t EN_SETFOCUS = 0x0100;
inline constexpr uint32_t EN_KILLFOCUS = 0x0200;
inline constexpr uint32_t EN_CHANGE = 0x0300;
// Despite the higher number this comes before EN_CHANGE: the platform sends it before the altered
// text is drawn, and EN_CHANGE after.
inline constexpr uint32_t EN_UPDATE = 0x0400;
inline constexpr uint32_t EN_ERRSPACE = 0x0500;
inline constexpr uint32_t EN_MAXTEXT = 0x0501;
inline constexpr uint32_t EN_HSCROLL = 0x0601;
inline constexpr uint32_t EN_VSCROLL = 0x0602;

// --- List boxes.
inline constexpr uint32_t LB_ADDSTRING = 0x0180;
// Puts the item at the given index even in a sorted list, with -1 for the end; LB_ADDSTRING is the
// one that respects LBS_SORT.
inline constexpr uint32_t LB_INSERTSTRING = 0x0181;
inline constexpr uint32_t LB_DELETESTRING = 0x0182;
inline constexpr uint32_t LB_SELITEMRANGEEX = 0x0183;
inline constexpr uint32_t LB_RESETCONTENT = 0x0184;
inline constexpr uint32_t LB_SETSEL = 0x0185;
// For single-selection lists; LB_SETSEL serves the multiple ones. An index of -1 clears the
// selection and answers LB_ERR, though nothing failed.
inline constexpr uint32_t LB_SETCURSEL = 0x0186;
inline constexpr uint32_t LB_GETSEL = 0x0187;
inline constexpr uint32_t LB_GETCURSEL = 0x0188;
inline constexpr uint32_t LB_GETTEXT = 0x0189;
// The length leaves out the terminating zero, and LB_GETTEXT is not told the buffer's size, so a
// text of 5 characters needs a buffer of at least 6.
inline constexpr uint32_t LB_GETTEXTLEN = 0x018A;
inline constexpr uint32_t LB_GETCOUNT = 0x018B;
inline constexpr uint32_t LB_SELECTSTRING = 0x018C;
inline constexpr uint32_t LB_DIR = 0x018D;
inline constexpr uint32_t LB_GETTOPINDEX = 0x018E;
inline constexpr uint32_t LB_FINDSTRING = 0x018F;
inline constexpr uint32_t LB_GETSELCOUNT = 0x0190;
inline constexpr uint32_t LB_GETSELITEMS = 0x0191;
inline constexpr uint32_t LB_SETTABSTOPS = 0x0192;
inline constexpr uint32_t LB_GETHORIZONTALEXTENT = 0x0193;
inline constexpr uint32_t LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr uint32_t LB_SETCOLUMNWIDTH = 0x0195;
inline constexpr uint32_t LB_ADDFILE = 0x0196;
inline constexpr uint32_t LB_SETTOPINDEX = 0x0197;
inline constexpr uint32_t LB_GETITEMRECT = 0x0198;
inline constexpr uint32_t LB_GETITEMDATA = 0x0199;
inline constexpr uint32_t LB_SETITEMDATA = 0x019A;
// Takes first and last packed in lParam, 16 bits each; LB_SELITEMRANGEEX has a whole parameter for
// each.
inline constexpr uint32_t LB_SELITEMRANGE = 0x019B;
inline constexpr uint32_t LB_SETANCHORINDEX = 0x019C;
inline constexpr uint32_t LB_GETANCHORINDEX = 0x019D;
inline constexpr uint32_t LB_SETCARETINDEX = 0x019E;
inline constexpr uint32_t LB_GETCARETINDEX = 0x019F;
inline constexpr uint32_t LB_SETITEMHEIGHT = 0x01A0;
inline constexpr uint32_t LB_GETITEMHEIGHT = 0x01A1;
inline constexpr uint32_t LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr Lresult LB_OKAY = 0;
// Item data of -1 looks the same as this in an LB_GETITEMDATA answer.
inline constexpr Lresult LB_ERR = -1;
inline constexpr Lresult LB_ERRSPACE = -2;
inline constexpr uint32_t LBN_ERRSPACE = 0xFFFE;  // -2 in a notification's 16 bits
inline constexpr uint32_t LBN_SELCHANGE = 1;
inline constexpr uint32_t LBN_DBLCLK = 2;
inline constexpr uint32_t LBN_SELCANCEL = 3;
inline constexpr uint32_t LBN_SETFOCUS = 4;
inline constexpr uint32_t LBN_KILLFOCUS = 5;
inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002;
inline constexpr uint32_t LBS_NOREDRAW = 0x0004;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr uint32_t LBS_MULTICOLUMN = 0x0200;
inline constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
// Extended selection works with Shift and Ctrl, while LBS_MULTIPLESEL toggles an item on each
// click; code asking whether several items may be selected must look at both bits.
inline constexpr uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;
inline constexpr uint32_t LBS_NODATA = 0x2000;
inline constexpr uint32_t LBS_NOSEL = 0x4000;
// The WS_ bits come from window_codes.h and belong to every window; the LBS_ bits mean this only
// on a list box.
inline constexpr uint32_t LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// --- Combo boxes.
inline constexpr uint32_t CB_GETEDITSEL = 0x0140;
inline constexpr uint32_t CB_LIMITTEXT = 0x0141;
inline constexpr uint32_t CB_SETEDITSEL = 0x0142;
// Combo box messages are not list box messages at a fixed distance: ADDSTRING differs by 0x3D
// (0x0180 and 0x0143), INSERTSTRING by 0x37 (0x0181 and 0x014A). Forwarding needs a mapping for
// each message.
inline constexpr uint32_t CB_ADDSTRING = 0x0143;
inline constexpr uint32_t CB_DELETESTRING = 0x0144;
inline constexpr uint32_t CB_DIR = 0x0145;
inline constexpr uint32_t CB_GETCOUNT = 0x0146;
inline constexpr uint32_t CB_GETCURSEL = 0x0147;
inline constexpr uint32_t CB_GETLBTEXT = 0x0148;
inline constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
inline constexpr uint32_t CB_INSERTSTRING = 0x014A;
inline constexpr uint32_t CB_RESETCONTENT = 0x014B;
inline constexpr uint32_t CB_FINDSTRING = 0x014C;
inline constexpr uint32_t CB_SELECTSTRING = 0x014D;
inline constexpr uint32_t CB_SETCURSEL = 0x014E;
inline constexpr uint32_t CB_SHOWDROPDOWN = 0x014F;
inline constexpr uint32_t CB_GETITEMDATA = 0x0150;
inline constexpr uint32_t CB_SETITEMDATA = 0x0151;
inline constexpr uint32_t CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr uint32_t CB_SETITEMHEIGHT = 0x0153;
inline constexpr uint32_t CB_GETITEMHEIGHT = 0x0154;
inline constexpr uint32_t CB_SETEXTENDEDUI = 0x0155;
inline constexpr uint32_t CB_GETEXTENDEDUI = 0x0156;
inline constexpr uint32_t CB_GETDROPPEDSTATE = 0x0157;
inline constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
inline constexpr Lresult CB_OKAY = 0;
inline constexpr Lresult CB_ERR = -1;
inline constexpr Lresult CB_ERRSPACE = -2;
// Not the 16-bit form of CB_ERRSPACE, which is -2, so the notification cannot be derived from the
// message's answer as it can for list boxes.
inline constexpr uint32_t CBN_ERRSPACE = 0xFFFF;  // -1 in a notification's 16 bits
inline constexpr uint32_t CBN_SELCHANGE = 1;
inline constexpr uint32_t CBN_DBLCLK = 2;
// From 3 on the numbers part from the list box ones: 3 is LBN_SELCANCEL there. A code has meaning
// only together with the control that sent it.
inline constexpr uint32_t CBN_SETFOCUS = 3;
inline constexpr uint32_t CBN_KILLFOCUS = 4;
inline constexpr uint32_t CBN_EDITCHANGE = 5;
inline constexpr uint32_t CBN_EDITUPDATE = 6;
inline constexpr uint32_t CBN_DROPDOWN = 7;
inline constexpr uint32_t CBN_CLOSEUP = 8;
inline constexpr uint32_t CBN_SELENDOK = 9;
inline constexpr uint32_t CBN_SELENDCANCEL = 10;
inline constexpr uint32_t CBS_SIMPLE = 0x0001;
inline constexpr uint32_t CBS_DROPDOWN = 0x0002;
// Has the bits of both CBS_SIMPLE and CBS_DROPDOWN, so mask with 0x3 and compare; testing for
// CBS_DROPDOWN alone also matches a drop-down list.
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr uint32_t CBS_OEMCONVERT = 0x0080;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t CBS_HASSTRINGS = 0x0200;
inline constexpr uint32_t CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr uint32_t CBS_DISABLENOSCROLL = 0x0800;
inline constexpr uint32_t CBS_UPPERCASE = 0x2000;
inline constexpr uint32_t CBS_LOWERCASE = 0x4000;

// --- Scroll bars.
inline constexpr uint32_t SBS_HORZ = 0x0;
inline constexpr uint32_t SBS_VERT = 0x1;
inline constexpr uint32_t SBS_TOPALIGN = 0x2;
// Same bit as SBS_TOPALIGN; SBS_VERT decides which of the two is meant. The bottom and right pair
// works the same way.
inline constexpr uint32_t SBS_LEFTALIGN = 0x2;
inline constexpr uint32_t SBS_BOTTOMALIGN = 0x4;
inline constexpr uint32_t SBS_RIGHTALIGN = 0x4;
inline constexpr uint32_t SBS_SIZEBOX = 0x8;
inline constexpr uint32_t SBM_SETPOS = 0x00E0;
inline constexpr uint32_t SBM_GETPOS = 0x00E1;
inline constexpr uint32_t SBM_SETRANGE = 0x00E2;
inline constexpr uint32_t SBM_GETRANGE = 0x00E3;
inline constexpr uint32_t SBM_ENABLE_ARROWS = 0x00E4;
inline constexpr uint32_t SBM_SETRANGEREDRAW = 0x00E6;
inline constexpr uint32_t SBM_SETSCROLLINFO = 0x00E9;
inline constexpr uint32_t SBM_GETSCROLLINFO = 0x00EA;
inline constexpr uint32_t SB_LINEUP = 0;
// The horizontal names share the vertical ones' numbers; the direction comes from the message,
// WM_HSCROLL or WM_VSCROLL.
inline constexpr uint32_t SB_LINELEFT = 0;
inline constexpr uint32_t SB_LINEDOWN = 1;
inline constexpr uint32_t SB_LINERIGHT = 1;
inline constexpr uint32_t SB_PAGEUP = 2;
inline constexpr uint32_t SB_PAGELEFT = 2;
inline constexpr uint32_t SB_PAGEDOWN = 3;
inline constexpr uint32_t SB_PAGERIGHT = 3;
inline constexpr uint32_t SB_THUMBPOSITION = 4;
// Comes repeatedly while the thumb is dragged, SB_THUMBPOSITION once it is let go. Both carry the
// position in wParam's upper 16 bits, so larger positions have to be read from nTrackPos or nPos.
inline constexpr uint32_t SB_THUMBTRACK = 5;
inline constexpr uint32_t SB_TOP = 6;
inline constexpr uint32_t SB_LEFT = 6;
inline constexpr uint32_t SB_BOTTOM = 7;
inline constexpr uint32_t SB_RIGHT = 7;
inline constexpr uint32_t SB_ENDSCROLL = 8;
// These pick a bar and are not scroll codes, although SB_HORZ equals SB_LINEUP and SB_VERT equals
// SB_LINEDOWN.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr uint32_t SIF_RANGE = 0x1;
inline constexpr uint32_t SIF_PAGE = 0x2;
inline constexpr uint32_t SIF_POS = 0x4;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x8;
inline constexpr uint32_t SIF_TRACKPOS = 0x10;
// The four field bits, 0x17. SIF_DISABLENOSCROLL stays out because it asks for a behaviour and
// names no field.
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Travels both ways with SBM_SETSCROLLINFO and SBM_GETSCROLLINFO; fMask names the fields that
// count, so set it before either message.
struct SCROLLINFO {
    // Filled in by default, so callers need not set the size; it is 28 with four-byte ints and
    // changes if a field is added.
    uint32_t cbSize = sizeof(SCROLLINFO);
    uint32_t fMask = 0;
    int nMin = 0;
    // Inclusive: 0 to 99 is a range of 100 positions.
    int nMax = 0;
    // A page shortens the reachable range: the highest position is nMax - nPage + 1, so 0 to 99
    // with a page of 10 stops at 90. With a page of 0 it is nMax itself.
    uint32_t nPage = 0;
    int nPos = 0;
    // The position during a drag, meaningful when reading; the platform ignores it when setting.
    int nTrackPos = 0;
};

}  // namespace orvix
