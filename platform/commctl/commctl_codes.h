// Numbers and structs of the common controls, as programs of the emulated PC use them.
//
// Every message, style, notification and struct keeps the platform's own name and number, so that code reads
// like the descriptions it is built from. Texts are the platform's narrow (ANSI) form: a `char*` buffer with
// its size in cchTextMax. Notification codes are negative numbers carried in NMHDR's unsigned code field.
#pragma once

#include <cstdint>

#include "platform/controls/control_codes.h"
#include "platform/core/types.h"

namespace orvix {

using Himagelist = uintptr_t;
using Htreeitem = uintptr_t;

// Common notification header, first in every WM_NOTIFY struct.
struct NMHDR {
    Hwnd hwndFrom = 0;
    uintptr_t idFrom = 0;
    // Read this before anything past the header: the code, together with the sender, tells the
    // receiver which larger struct the message's pointer leads to.
    uint32_t code = 0;
};
// The conversion wraps modulo 2^32, so notify_code(-2) is 0xFFFFFFFE. Being constexpr, the results
// can serve as case labels in a switch over NMHDR::code.
constexpr uint32_t notify_code(int code) {
    return static_cast<uint32_t>(code);
}
inline constexpr uint32_t NM_CLICK = notify_code(-2);
inline constexpr uint32_t NM_DBLCLK = notify_code(-3);
inline constexpr uint32_t NM_RETURN = notify_code(-4);
inline constexpr uint32_t NM_RCLICK = notify_code(-5);
inline constexpr uint32_t NM_SETFOCUS = notify_code(-7);
inline constexpr uint32_t NM_KILLFOCUS = notify_code(-8);

// --- Image lists.
inline constexpr uint32_t ILC_MASK = 0x0001;
// The colour depths are values of one field, equal to the bits per pixel, not separate flags: 0x18
// is 24 and contains the bits of both 0x10 and 0x08. Compare the whole field; a test for
// ILC_COLOR8 alone would also match ILC_COLOR24.
inline constexpr uint32_t ILC_COLOR = 0x0000;
inline constexpr uint32_t ILC_COLOR4 = 0x0004;
inline constexpr uint32_t ILC_COLOR8 = 0x0008;
inline constexpr uint32_t ILC_COLOR16 = 0x0010;
inline constexpr uint32_t ILC_COLOR24 = 0x0018;
inline constexpr uint32_t ILC_COLOR32 = 0x0020;
inline constexpr uint32_t ILD_NORMAL = 0x0000;
inline constexpr uint32_t ILD_TRANSPARENT = 0x0001;
inline constexpr uint32_t ILD_FOCUS = 0x0002;
// Shares its value with ILD_SELECTED, so the two cannot be told apart in a draw call or both be
// case labels of one switch.
inline constexpr uint32_t ILD_BLEND50 = 0x0004;
inline constexpr uint32_t ILD_SELECTED = 0x0004;
inline constexpr uint32_t ILD_MASK = 0x0010;
// An ordinary colour value uses only the low 24 bits. Both special values have the high byte set,
// so neither can be mistaken for a real colour.
inline constexpr uint32_t CLR_NONE = 0xFFFFFFFF;
inline constexpr uint32_t CLR_DEFAULT = 0xFF000000;

// --- Tree view.
inline constexpr uint32_t TV_FIRST = 0x1100;
// The offsets are the platform's and have gaps, so a new message needs its own number, not the
// next free one. List view (0x1000), tree view (0x1100) and tab control (0x1300) have separate
// bases, so their messages here don't collide.
inline constexpr uint32_t TVM_INSERTITEM = TV_FIRST + 0;
inline constexpr uint32_t TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr uint32_t TVM_EXPAND = TV_FIRST + 2;
inline constexpr uint32_t TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr uint32_t TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr uint32_t TVM_GETINDENT = TV_FIRST + 6;
inline constexpr uint32_t TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr uint32_t TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr uint32_t TVM_GETNEXTITEM = TV_FIRST + 10;
inline constexpr uint32_t TVM_SELECTITEM = TV_FIRST + 11;
inline constexpr uint32_t TVM_GETITEM = TV_FIRST + 12;
inline constexpr uint32_t TVM_SETITEM = TV_FIRST + 13;
inline constexpr uint32_t TVM_GETVISIBLECOUNT = TV_FIRST + 16;
inline constexpr uint32_t TVM_HITTEST = TV_FIRST + 17;
inline constexpr uint32_t TVM_ENSUREVISIBLE = TV_FIRST + 20;

// Sent before the selection moves, and a nonzero answer keeps the old selection. TVN_SELCHANGED
// follows a completed change and cannot stop it. TVN_ITEMEXPANDING and TVN_ITEMEXPANDED form the
// same kind of pair.
inline constexpr uint32_t TVN_SELCHANGING = notify_code(-401);
inline constexpr uint32_t TVN_SELCHANGED = notify_code(-402);
inline constexpr uint32_t TVN_ITEMEXPANDING = notify_code(-405);
inline constexpr uint32_t TVN_ITEMEXPANDED = notify_code(-406);
inline constexpr uint32_t TVN_DELETEITEM = notify_code(-409);
inline constexpr uint32_t TVN_KEYDOWN = notify_code(-412);

// These are markers in place of item handles, at the very top of the address range: in 32 bits
// they run from 0xFFFF0000 to 0xFFFF0003. TVI_ROOT stands for a parent, the other three for a
// position in hInsertAfter. Check for them before treating a handle as an item.
inline constexpr Htreeitem TVI_ROOT = static_cast<Htreeitem>(-0x10000);
inline constexpr Htreeitem TVI_FIRST = static_cast<Htreeitem>(-0x0FFFF);
inline constexpr Htreeitem TVI_LAST = static_cast<Htreeitem>(-0x0FFFE);
inline constexpr Htreeitem TVI_SORT = static_cast<Htreeitem>(-0x0FFFD);

// Bits of TVITEM::mask. They name the fields that take part in a get or set, so a field whose bit
// is clear must be neither read from nor written to the caller's struct.
inline constexpr uint32_t TVIF_TEXT = 0x0001;
inline constexpr uint32_t TVIF_IMAGE = 0x0002;
inline constexpr uint32_t TVIF_PARAM = 0x0004;
inline constexpr uint32_t TVIF_STATE = 0x0008;
inline constexpr uint32_t TVIF_HANDLE = 0x0010;
inline constexpr uint32_t TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr uint32_t TVIF_CHILDREN = 0x0040;
inline constexpr uint32_t TVIS_SELECTED = 0x0002;
inline constexpr uint32_t TVIS_BOLD = 0x0010;
inline constexpr uint32_t TVIS_EXPANDED = 0x0020;
inline constexpr uint32_t TVIS_EXPANDEDONCE = 0x0040;

// The TVGN numbers are alternatives, not flags: 0x3 asks for the parent, not for next plus
// previous. TVGN_CARET means the selected item, both when asking with TVM_GETNEXTITEM and when
// selecting with TVM_SELECTITEM.
inline constexpr uint32_t TVGN_ROOT = 0x0;
inline constexpr uint32_t TVGN_NEXT = 0x1;
inline constexpr uint32_t TVGN_PREVIOUS = 0x2;
inline constexpr uint32_t TVGN_PARENT = 0x3;
inline constexpr uint32_t TVGN_CHILD = 0x4;
inline constexpr uint32_t TVGN_FIRSTVISIBLE = 0x5;
inline constexpr uint32_t TVGN_NEXTVISIBLE = 0x6;
inline constexpr uint32_t TVGN_PREVIOUSVISIBLE = 0x7;
inline constexpr uint32_t TVGN_CARET = 0x9;
inline constexpr uint32_t TVE_COLLAPSE = 0x1;
inline constexpr uint32_t TVE_EXPAND = 0x2;
// Equals TVE_COLLAPSE | TVE_EXPAND, so the action has to be compared as a whole; a bit test for
// expand would also catch a toggle.
inline constexpr uint32_t TVE_TOGGLE = 0x3;
// Carried in NMTREEVIEW::action for selection changes. For the expanding notifications the same
// field holds a TVE_ value, so its meaning depends on the code.
inline constexpr uint32_t TVC_UNKNOWN = 0x0;
inline constexpr uint32_t TVC_BYMOUSE = 0x1;
inline constexpr uint32_t TVC_BYKEYBOARD = 0x2;
inline constexpr uint32_t TVSIL_NORMAL = 0;

inline constexpr uint32_t TVS_HASBUTTONS = 0x0001;
inline constexpr uint32_t TVS_HASLINES = 0x0002;
inline constexpr uint32_t TVS_LINESATROOT = 0x0004;
inline constexpr uint32_t TVS_SHOWSELALWAYS = 0x0020;

// Result bits of a hit test. Icon and label are separate bits, so code that wants a hit on either
// tests against both together.
inline constexpr uint32_t TVHT_NOWHERE = 0x0001;
inline constexpr uint32_t TVHT_ONITEMICON = 0x0002;
inline constexpr uint32_t TVHT_ONITEMLABEL = 0x0004;
inline constexpr uint32_t TVHT_ONITEMINDENT = 0x0008;
inline constexpr uint32_t TVHT_ONITEMBUTTON = 0x0010;
inline constexpr uint32_t TVHT_ONITEMRIGHT = 0x0020;

struct TVITEM {
    uint32_t mask = 0;
    Htreeitem hItem = 0;
    uint32_t state = 0;
    // Selects which bits of state count. With stateMask 0x0010 and state 0, a set clears TVIS_BOLD
    // and leaves TVIS_EXPANDED as it was.
    uint32_t stateMask = 0;
    // For a get, the caller supplies the buffer and gives its size, terminator included, in
    // cchTextMax. For a set, the text is a zero-terminated string and the size is not used.
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    Lparam lParam = 0;
};
struct TVINSERTSTRUCT {
    Htreeitem hParent = 0;
    Htreeitem hInsertAfter = 0;
    TVITEM item;
};
struct NMTREEVIEW {
    NMHDR hdr;
    uint32_t action = 0;
    // Selection changes fill both items, the one losing and the one gaining the selection.
    // Notifications about a single item use just one of them, so look at the code before reading
    // either.
    TVITEM itemOld;
    TVITEM itemNew;
    Point ptDrag;
};
struct NMTVKEYDOWN {
    NMHDR hdr;
    uint16_t wVKey = 0;
    uint32_t flags = 0;
};
struct TVHITTESTINFO {
    // Input: the point in client coordinates. The control fills in flags and hItem.
    Point pt;
    uint32_t flags = 0;
    Htreeitem hItem = 0;
};

// --- List view.
inline constexpr uint32_t LVM_FIRST = 0x1000;
inline constexpr uint32_t LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr uint32_t LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr uint32_t LVM_GETITEM = LVM_FIRST + 5;
inline constexpr uint32_t LVM_SETITEM = LVM_FIRST + 6;
inline constexpr uint32_t LVM_INSERTITEM = LVM_FIRST + 7;
inline constexpr uint32_t LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr uint32_t LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr uint32_t LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr uint32_t LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr uint32_t LVM_HITTEST = LVM_FIRST + 18;
inline constexpr uint32_t LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr uint32_t LVM_GETCOLUMN = LVM_FIRST + 25;
inline constexpr uint32_t LVM_SETCOLUMN = LVM_FIRST + 26;
inline constexpr uint32_t LVM_INSERTCOLUMN = LVM_FIRST + 27;
inline constexpr uint32_t LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr uint32_t LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr uint32_t LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr uint32_t LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr uint32_t LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr uint32_t LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr uint32_t LVM_GETITEMTEXT = LVM_FIRST + 45;
inline constexpr uint32_t LVM_SETITEMTEXT = LVM_FIRST + 46;
inline constexpr uint32_t LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
// Extended styles travel through this message because their numbers overlap the window styles:
// LVS_EX_GRIDLINES and LVS_REPORT are both 0x0001. The first parameter is a mask of the styles to
// change, with zero meaning all of them.
inline constexpr uint32_t LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr uint32_t LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;

// Sent before an item changes, and a nonzero answer refuses the change; LVN_ITEMCHANGED reports it
// afterwards.
inline constexpr uint32_t LVN_ITEMCHANGING = notify_code(-100);
inline constexpr uint32_t LVN_ITEMCHANGED = notify_code(-101);
inline constexpr uint32_t LVN_DELETEITEM = notify_code(-103);
inline constexpr uint32_t LVN_KEYDOWN = notify_code(-155);

inline constexpr uint32_t LVS_ICON = 0x0000;
inline constexpr uint32_t LVS_REPORT = 0x0001;
inline constexpr uint32_t LVS_SMALLICON = 0x0002;
inline constexpr uint32_t LVS_LIST = 0x0003;
// The view is a two-bit number, not a set of flags, and LVS_LIST (3) contains the bits of both
// report and small icon. Mask first, then compare: style 0x0005 & 0x0003 gives 1, a report view,
// while the remaining 0x0004 is LVS_SINGLESEL.
inline constexpr uint32_t LVS_TYPEMASK = 0x0003;
inline constexpr uint32_t LVS_SINGLESEL = 0x0004;
inline constexpr uint32_t LVS_SHOWSELALWAYS = 0x0008;
inline constexpr uint32_t LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr uint32_t LVS_EX_GRIDLINES = 0x0001;
inline constexpr uint32_t LVS_EX_FULLROWSELECT = 0x0020;

inline constexpr uint32_t LVIF_TEXT = 0x0001;
inline constexpr uint32_t LVIF_IMAGE = 0x0002;
inline constexpr uint32_t LVIF_PARAM = 0x0004;
inline constexpr uint32_t LVIF_STATE = 0x0008;
inline constexpr uint32_t LVIS_FOCUSED = 0x0001;
inline constexpr uint32_t LVIS_SELECTED = 0x0002;
// Zero means no filter. LVM_GETNEXTITEM searches after the given index, so -1 starts at the first
// item, and passing each result back in walks all selected items.
inline constexpr uint32_t LVNI_ALL = 0x0000;
inline constexpr uint32_t LVNI_FOCUSED = 0x0001;
inline constexpr uint32_t LVNI_SELECTED = 0x0002;
inline constexpr uint32_t LVCF_FMT = 0x0001;
inline constexpr uint32_t LVCF_WIDTH = 0x0002;
// Column masks have their own numbering: text is 0x0004 here but 0x0001 in LVIF_TEXT, so the two
// families must not be mixed.
inline constexpr uint32_t LVCF_TEXT = 0x0004;
inline constexpr uint32_t LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
// LVM_GETITEMRECT takes this code in the left field of the caller's rectangle and then overwrites
// that field with the result, so it must be set again before every call.
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr int LVIR_SELECTBOUNDS = 3;
inline constexpr uint32_t LVHT_NOWHERE = 0x0001;
inline constexpr uint32_t LVHT_ONITEMICON = 0x0002;
inline constexpr uint32_t LVHT_ONITEMLABEL = 0x0004;
// Covers 0x0002, 0x0004 and 0x0008. Test it with a nonzero AND, since a hit sets one part rather
// than the whole mask.
inline constexpr uint32_t LVHT_ONITEM = 0x000E;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;

struct LVITEM {
    uint32_t mask = 0;
    int iItem = 0;
    // Zero is the item itself, shown in the first column; 1 and up are the texts of the further
    // columns.
    int iSubItem = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    Lparam lParam = 0;
    int iIndent = 0;
};
struct LVCOLUMN {
    uint32_t mask = 0;
    int fmt = 0;
    int cx = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = 0;
    int iSubItem = 0;
    // Compare with uOldState to find what happened: old 0x0001 and new 0x0003 means the focused
    // item has just become selected. uChanged holds LVIF_ bits, so state changes are marked by
    // LVIF_STATE.
    uint32_t uNewState = 0;
    uint32_t uOldState = 0;
    uint32_t uChanged = 0;
    Point ptAction;
    Lparam lParam = 0;
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    uint16_t wVKey = 0;
    uint32_t flags = 0;
};
struct LVHITTESTINFO {
    Point pt;
    uint32_t flags = 0;
    int iItem = 0;
    int iSubItem = 0;
};

// --- Tab control.
inline constexpr uint32_t TCM_FIRST = 0x1300;
inline constexpr uint32_t TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr uint32_t TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr uint32_t TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr uint32_t TCM_GETITEM = TCM_FIRST + 5;
inline constexpr uint32_t TCM_SETITEM = TCM_FIRST + 6;
inline constexpr uint32_t TCM_INSERTITEM = TCM_FIRST + 7;
inline constexpr uint32_t TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr uint32_t TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr uint32_t TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr uint32_t TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr uint32_t TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr uint32_t TCM_HITTEST = TCM_FIRST + 13;
// Converts between the control's outer rectangle and the page area inside it; the first parameter
// gives the direction, nonzero for page area to outer rectangle.
inline constexpr uint32_t TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr uint32_t TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr uint32_t TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr uint32_t TCN_KEYDOWN = notify_code(-550);
inline constexpr uint32_t TCN_SELCHANGE = notify_code(-551);
inline constexpr uint32_t TCN_SELCHANGING = notify_code(-552);
inline constexpr uint32_t TCIF_TEXT = 0x0001;
inline constexpr uint32_t TCIF_IMAGE = 0x0002;
// Differs from TVIF_PARAM and LVIF_PARAM, which are 0x0004.
inline constexpr uint32_t TCIF_PARAM = 0x0008;
inline constexpr uint32_t TCIF_STATE = 0x0010;
inline constexpr uint32_t TCHT_NOWHERE = 0x0001;
inline constexpr uint32_t TCHT_ONITEMLABEL = 0x0004;
inline constexpr uint32_t TCHT_ONITEM = 0x0006;

struct TCITEM {
    uint32_t mask = 0;
    uint32_t dwState = 0;
    uint32_t dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    // Means no image. Zero would name the first picture of the image list, so this default must
    // not become 0 like that of the other item structs.
    int iImage = -1;
    Lparam lParam = 0;
};
struct TCHITTESTINFO {
    // There is no item field: TCM_HITTEST returns the tab's index, or -1 when the point is on no
    // tab.
    Point pt;
    uint32_t flags = 0;
};

// --- Up-down control.
inline constexpr uint32_t UDM_SETRANGE = WM_USER + 101;
inline constexpr uint32_t UDM_GETRANGE = WM_USER + 102;
inline constexpr uint32_t UDM_SETPOS = WM_USER + 103;
inline constexpr uint32_t UDM_GETPOS = WM_USER + 104;
inline constexpr uint32_t UDM_SETBUDDY = WM_USER + 105;
inline constexpr uint32_t UDM_GETBUDDY = WM_USER + 106;
// The older UDM_SETRANGE packs two signed 16-bit limits into one parameter, upper limit in the low
// word: make_long(100, 0) is 0 to 100. This form passes full-width limits, lower first, and is
// needed beyond 32767.
inline constexpr uint32_t UDM_SETRANGE32 = WM_USER + 111;
inline constexpr uint32_t UDM_GETRANGE32 = WM_USER + 112;
inline constexpr uint32_t UDM_SETPOS32 = WM_USER + 113;
inline constexpr uint32_t UDM_GETPOS32 = WM_USER + 114;
inline constexpr uint32_t UDS_WRAP = 0x0001;
inline constexpr uint32_t UDS_SETBUDDYINT = 0x0002;
inline constexpr uint32_t UDS_ALIGNRIGHT = 0x0004;
inline constexpr uint32_t UDS_ALIGNLEFT = 0x0008;
inline constexpr uint32_t UDS_AUTOBUDDY = 0x0010;
inline constexpr uint32_t UDS_ARROWKEYS = 0x0020;
inline constexpr uint32_t UDS_HORZ = 0x0040;
inline constexpr uint32_t UDS_NOTHOUSANDS = 0x0080;
// Sent before the position changes, so iPos is still the old value and iDelta the proposed step.
// The parent may alter iDelta, or answer nonzero to stop the change.
inline constexpr uint32_t UDN_DELTAPOS = notify_code(-722);
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// --- Trackbar.
inline constexpr uint32_t TBM_GETPOS = WM_USER;
// Trackbar, tooltip, up-down and property sheet messages all count from WM_USER and overlap: this
// one equals TTM_ACTIVATE, and UDM_SETRANGE equals PSM_SETCURSEL. Such a number has meaning only
// together with the class of the window receiving it.
inline constexpr uint32_t TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr uint32_t TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr uint32_t TBM_SETPOS = WM_USER + 5;
// Packs the minimum in the low word and the maximum in the high word, the reverse of UDM_SETRANGE.
inline constexpr uint32_t TBM_SETRANGE = WM_USER + 6;
inline constexpr uint32_t TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr uint32_t TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr uint32_t TBM_GETNUMTICS = WM_USER + 16;
inline constexpr uint32_t TBM_SETTICFREQ = WM_USER + 20;
inline constexpr uint32_t TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr uint32_t TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr uint32_t TBM_SETLINESIZE = WM_USER + 23;
inline constexpr uint32_t TBM_GETLINESIZE = WM_USER + 24;
inline constexpr uint32_t TBM_GETTHUMBRECT = WM_USER + 25;
inline constexpr uint32_t TBM_GETCHANNELRECT = WM_USER + 26;
inline constexpr uint32_t TBS_AUTOTICKS = 0x0001;
inline constexpr uint32_t TBS_VERT = 0x0002;
inline constexpr uint32_t TBS_HORZ = 0x0000;
inline constexpr uint32_t TBS_NOTICKS = 0x0010;
// Sent to the parent in the low word of the WM_HSCROLL or WM_VSCROLL parameter. The high word
// holds the position only for TB_THUMBPOSITION and TB_THUMBTRACK; for the other codes, ask with
// TBM_GETPOS.
inline constexpr uint32_t TB_LINEUP = 0;
inline constexpr uint32_t TB_LINEDOWN = 1;
inline constexpr uint32_t TB_PAGEUP = 2;
inline constexpr uint32_t TB_PAGEDOWN = 3;
inline constexpr uint32_t TB_THUMBPOSITION = 4;
inline constexpr uint32_t TB_THUMBTRACK = 5;
inline constexpr uint32_t TB_TOP = 6;
inline constexpr uint32_t TB_BOTTOM = 7;
inline constexpr uint32_t TB_ENDTRACK = 8;

// --- Tooltips.
inline constexpr uint32_t TTM_ACTIVATE = WM_USER + 1;
inline constexpr uint32_t TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr uint32_t TTM_ADDTOOL = WM_USER + 4;
inline constexpr uint32_t TTM_DELTOOL = WM_USER + 5;
inline constexpr uint32_t TTM_RELAYEVENT = WM_USER + 7;
inline constexpr uint32_t TTM_UPDATETIPTEXT = WM_USER + 12;
inline constexpr uint32_t TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr uint32_t TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr uint32_t TTM_POP = WM_USER + 28;
// Makes uId a window handle, with that whole window as the tool and rect unused. Without it, uId
// is a number chosen by the program and rect bounds the tool.
inline constexpr uint32_t TTF_IDISHWND = 0x0001;
inline constexpr uint32_t TTF_CENTERTIP = 0x0002;
// Lets the tooltip watch the tool window's mouse messages itself; otherwise the program has to
// forward them with TTM_RELAYEVENT.
inline constexpr uint32_t TTF_SUBCLASS = 0x0010;
// Sets the other three delays together, deriving them from one base time.
inline constexpr uint32_t TTDT_AUTOMATIC = 0;
inline constexpr uint32_t TTDT_RESHOW = 1;
inline constexpr uint32_t TTDT_AUTOPOP = 2;
inline constexpr uint32_t TTDT_INITIAL = 3;
inline constexpr uint32_t TTN_SHOW = notify_code(-521);
inline constexpr uint32_t TTN_POP = notify_code(-522);
inline constexpr uint32_t TTS_ALWAYSTIP = 0x01;
struct TOOLINFO {
    uint32_t cbSize = sizeof(TOOLINFO);
    uint32_t uFlags = 0;
    // Together with uId this identifies a tool, so later calls to update or delete it must pass
    // the same pair.
    Hwnd hwnd = 0;
    uintptr_t uId = 0;
    Rect rect;
    uintptr_t hinst = 0;
    const char* lpszText = nullptr;
    Lparam lParam = 0;
};

// --- Property sheets (the structs are in property_sheet.h).
inline constexpr uint32_t PSH_DEFAULT = 0x0000;
inline constexpr uint32_t PSH_PROPSHEETPAGE = 0x0008;
// The start page is then given by a page name or resource rather than by its index.
inline constexpr uint32_t PSH_USEPSTARTPAGE = 0x0040;
inline constexpr uint32_t PSH_NOAPPLYNOW = 0x0080;
inline constexpr uint32_t PSH_HASHELP = 0x0200;
inline constexpr uint32_t PSH_MODELESS = 0x0400;
inline constexpr uint32_t PSP_DEFAULT = 0x0000;
inline constexpr uint32_t PSP_USETITLE = 0x0008;
inline constexpr uint32_t PSP_HASHELP = 0x0020;

inline constexpr uint32_t PSN_SETACTIVE = notify_code(-200);
// Asks the active page whether it may be left, so a page checks its input here; a nonzero answer
// keeps it active. PSN_APPLY then asks for the changes to be saved.
inline constexpr uint32_t PSN_KILLACTIVE = notify_code(-201);
inline constexpr uint32_t PSN_APPLY = notify_code(-202);
inline constexpr uint32_t PSN_RESET = notify_code(-203);
inline constexpr uint32_t PSN_HELP = notify_code(-205);
inline constexpr uint32_t PSN_QUERYCANCEL = notify_code(-209);
inline constexpr intptr_t PSNRET_NOERROR = 0;
// Both invalid answers to PSN_APPLY keep the sheet open. This one brings back the page that
// refused, whereas the next leaves the page that was showing.
inline constexpr intptr_t PSNRET_INVALID = 1;
inline constexpr intptr_t PSNRET_INVALID_NOCHANGEPAGE = 2;

inline constexpr uint32_t PSM_SETCURSEL = WM_USER + 101;
inline constexpr uint32_t PSM_CHANGED = WM_USER + 104;
inline constexpr uint32_t PSM_UNCHANGED = WM_USER + 109;
inline constexpr uint32_t PSM_SETTITLE = WM_USER + 111;
inline constexpr uint32_t PSM_PRESSBUTTON = WM_USER + 113;
inline constexpr uint32_t PSM_GETTABCONTROL = WM_USER + 116;
inline constexpr uint32_t PSM_ISDIALOGMESSAGE = WM_USER + 117;
inline constexpr uint32_t PSM_GETCURRENTPAGEHWND = WM_USER + 118;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

// The sheet's own controls.
inline constexpr int IDHELP = 9;
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int IDC_SHEET_TABS = 0x3020;

// MAKELONG / LOWORD / HIWORD of message parameters.
constexpr Lparam make_long(int low, int high) {
    // Each half is cut to 16 bits before joining, or a negative low word would fill the high one:
    // make_long(-1, 2) gives 0x0002FFFF. The shift is done unsigned, so a high word with its top
    // bit set is fine.
    return static_cast<Lparam>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}
// Sign-extends, unlike the platform's LOWORD: 0xFFFF gives -1, which suits coordinates left of or
// above a window. A value meant as unsigned comes back negative from 0x8000 up.
constexpr int low_word(uintptr_t v) {
    return static_cast<int16_t>(v & 0xFFFF);
}
// Signed in the same way; bits above the lowest 32 are dropped. high_word(0x0002FFFF) gives 2.
constexpr int high_word(uintptr_t v) {
    return static_cast<int16_t>((v >> 16) & 0xFFFF);
}

}  // namespace orvix
