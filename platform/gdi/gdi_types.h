// Types and constants of the emulated platform's drawing interface.
//
// Handles are opaque pointer-sized numbers (0 is "none"); colours are COLORREF values 0x00bbggrr. The structs
// programs fill keep the platform's names, field names and layouts, so a program reads as it was written. The
// numbers (raster operations, flags, indexes, messages) are the platform's own. Messages that already live in
// platform/core/types.h (WM_PAINT) are not repeated here.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/core/window_codes.h"

namespace orvix {

using Hgdiobj = uintptr_t;
using Hdc = uintptr_t;
using Hbitmap = uintptr_t;
using Hpalette = uintptr_t;
using Hpen = uintptr_t;
using Hbrush = uintptr_t;
using Hfont = uintptr_t;
using Hrgn = uintptr_t;
using Hicon = uintptr_t;
using COLORREF = uint32_t;

// Red lands in the low byte, so rgb(0x12, 0x34, 0x56) gives 0x00563412. Each channel is widened to
// 32 bits before its shift, and the top byte stays 0, which keeps a plain colour apart from the
// tagged forms of palette_index and palette_rgb.
constexpr COLORREF rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
// The narrowing cast drops everything above the low byte, so a tag in the top byte does no harm:
// palette_rgb(1, 2, 3) still yields 1. A palette_index value holds no red at all; the result is
// then the low byte of the index.
constexpr uint8_t get_r_value(COLORREF c) {
    return static_cast<uint8_t>(c);
}
// For 0x00563412 the shift leaves 0x5634 and the cast keeps 0x34.
constexpr uint8_t get_g_value(COLORREF c) {
    return static_cast<uint8_t>(c >> 8);
}
// The cast also cuts off the top byte, so blue comes out the same from rgb and palette_rgb values.
constexpr uint8_t get_b_value(COLORREF c) {
    return static_cast<uint8_t>(c >> 16);
}
// A colour naming an entry of the DC's selected palette, and one matched against it.
constexpr COLORREF palette_index(uint16_t i) {
    // The top byte 0x01 is the tag and the low 16 bits are the index: entry 5 is 0x01000005. The
    // 16-bit parameter cannot reach the tag.
    return 0x01000000u | i;
}
constexpr COLORREF palette_rgb(uint8_t r, uint8_t g, uint8_t b) {
    // The top byte 0x02 is the tag over an ordinary rgb value: (255, 0, 0) becomes 0x020000FF.
    return 0x02000000u | rgb(r, g, b);
}
// The top byte 0xFF is one that rgb, palette_index and palette_rgb never produce, so this cannot
// be confused with a colour they build; white is 0x00FFFFFF.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

#pragma pack(push, 2)
// Two-byte packing puts bfSize at offset 2, as in the file. With natural alignment it would move
// to 4 and the struct would grow to 16 bytes. Unlike the structs below, the fields have no initial
// values, so set them all before writing the header out.
struct BITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    // Distance in bytes from the start of the file to the pixel rows, so it counts this header,
    // the info header and any colour table.
    uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    // Also the distance from the start of the header to the colour table: decode_image in icon.cpp
    // starts reading the table at this offset.
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows stored bottom-up; negative: top-down
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    // May stay 0 for uncompressed BI_RGB pictures, whose size follows from width, height and
    // depth.
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    // 0 means the full table for the depth, such as 256 colours at 8 bits a pixel.
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
// decode_image copies this many bytes straight from a file into the struct, so padding or an added
// field would shift every later value.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first, the reverse of PALETTEENTRY, so converting between the two has to swap the
// outer bytes rather than copy them.
struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

// Room for a full 8-bit colour table, so a program can declare one on the stack. With DIB_PAL_COLORS the
// table holds 16-bit palette indexes instead, laid over the same bytes.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// Red comes first, the same order as the bytes of a COLORREF in little-endian memory, but not that
// of RGBQUAD.
struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

// Holds up to 256 entries; palNumEntries says how many are used.
struct LOGPALETTE {
    // The version number the platform expects in a logical palette.
    uint16_t palVersion = 0x300;
    // Starts at 0, so filling palPalEntry alone describes an empty palette; set the count as well.
    uint16_t palNumEntries = 0;
    PALETTEENTRY palPalEntry[256];
};

struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    // Bytes from one row to the next, padding included. Step through bmBits with this rather than
    // with a value worked out from bmWidth.
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 0;
    // A plain pointer: the struct has no destructor, so copying or dropping a BITMAP never frees
    // the bits.
    void* bmBits = nullptr;
};

// tmHeight is tmAscent plus tmDescent. Internal leading lies inside that height, while external
// leading is extra space to add between lines.
struct TEXTMETRIC {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 96;
    int32_t tmDigitizedAspectY = 96;
    // The default range 0x20 to 0x7E is printable ASCII.
    char tmFirstChar = 0x20;
    char tmLastChar = 0x7E;
    char tmDefaultChar = '?';
    char tmBreakChar = ' ';
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

// Counts the terminating zero, so a face name has at most 31 characters.
inline constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    int32_t lfHeight = 0;  // < 0: character height in pixels; > 0: cell height; 0: the default
    int32_t lfWidth = 0;   // 0: the table's widths; otherwise the average character width wanted
    // Angles here and in lfOrientation are in tenths of a degree: 900 is a quarter turn.
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    // The default 0 equals FW_DONTCARE, which leaves the weight open.
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    // Zero-filled, so a shorter name copied in without its terminator still ends properly.
    char lfFaceName[LF_FACESIZE] = {};
};

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// Raster operations (ternary: pattern, source, destination).
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
// Code 0xEE, source OR destination.
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;
// Code 0x44 sets bits 2 and 6, the cases with S = 1 and D = 0 whatever P is: source AND NOT
// destination.
inline constexpr uint32_t SRCERASE = 0x00440328;
// Code 0x33 sets bits 0, 1, 4 and 5, all with S = 0: the inverted source.
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;
// Code 0x11 sets bits 0 and 4, where S and D are both 0: NOT (source OR destination).
inline constexpr uint32_t NOTSRCERASE = 0x001100A6;
// Code 0xC0 sets bits 6 and 7, where P and S are both 1: pattern AND source.
inline constexpr uint32_t MERGECOPY = 0x00C000CA;
// Code 0xBB clears only bits 2 and 6 (S = 1, D = 0): NOT source OR destination.
inline constexpr uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr uint32_t PATCOPY = 0x00F00021;
// Code 0xFB clears only bit 2 (P = 0, S = 1, D = 0): pattern OR NOT source OR destination.
inline constexpr uint32_t PATPAINT = 0x00FB0A09;
// Code 0x5A is pattern XOR destination, so drawing the same pattern twice restores the picture.
inline constexpr uint32_t PATINVERT = 0x005A0049;
inline constexpr uint32_t DSTINVERT = 0x00550009;
// Code 0x00 needs no pattern, source or destination; the rop_uses_ helpers in raster_ops.h return
// false for it, as they do for WHITENESS.
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

// Stretch modes.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
// The STRETCH_ names are second spellings of the four modes above, so a switch must not list both
// forms of one mode.
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

// DIB colour tables and bitmaps.
inline constexpr uint32_t DIB_RGB_COLORS = 0;
inline constexpr uint32_t DIB_PAL_COLORS = 1;
inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t CBM_INIT = 4;

// Pens, brushes, background.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
// The stock numbers have gaps: 9 to 11, 14 and 16 have no name here, so a table indexed by them
// needs to allow for empty slots.
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Text drawing.
inline constexpr uint32_t DT_TOP = 0x0;
// Zero, like DT_TOP, so it cannot be tested with &. Left alignment is what remains when neither
// DT_CENTER nor DT_RIGHT is set.
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
// This and DT_BOTTOM take effect only together with DT_SINGLELINE.
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
// Measures the text and adjusts the rectangle instead of drawing.
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_PATH_ELLIPSIS = 0x4000;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t TA_NOUPDATECP = 0;
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
// The alignments are values within a bit group, not separate flags: 6 contains the bit of TA_RIGHT
// (2). Mask first and then compare, as in (align & 6) == TA_RIGHT.
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
// 24 contains the bit of TA_BOTTOM (8), so the vertical group also has to be masked with 24 and
// compared whole.
inline constexpr uint32_t TA_BASELINE = 24;
inline constexpr uint32_t ETO_OPAQUE = 0x2;
inline constexpr uint32_t ETO_CLIPPED = 0x4;

// Device capabilities.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
// The RC_ values are single bits that are combined in the RASTERCAPS answer.
inline constexpr int RC_BITBLT = 0x1;
inline constexpr int RC_BITMAP64 = 0x8;
inline constexpr int RC_DI_BITMAP = 0x80;
inline constexpr int RC_PALETTE = 0x100;
inline constexpr int RC_DIBTODEV = 0x200;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// Clipping results (ERROR is spelt REGION_ERROR here).
inline constexpr int REGION_ERROR = 0;
// An empty region is a valid result and differs from REGION_ERROR, which is 0.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// 3-D edges.
inline constexpr uint32_t BDR_RAISEDOUTER = 0x1;
inline constexpr uint32_t BDR_SUNKENOUTER = 0x2;
inline constexpr uint32_t BDR_RAISEDINNER = 0x4;
inline constexpr uint32_t BDR_SUNKENINNER = 0x8;
// An edge is one outer and one inner border: raised is 0x1 | 0x4 = 0x5, sunken 0xA, etched 0x6 and
// bump 0x9.
inline constexpr uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr uint32_t EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr uint32_t EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr uint32_t BF_LEFT = 0x1;
inline constexpr uint32_t BF_TOP = 0x2;
inline constexpr uint32_t BF_RIGHT = 0x4;
inline constexpr uint32_t BF_BOTTOM = 0x8;
inline constexpr uint32_t BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr uint32_t BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr uint32_t BF_MIDDLE = 0x800;
inline constexpr uint32_t BF_SOFT = 0x1000;
inline constexpr uint32_t BF_ADJUST = 0x2000;
inline constexpr uint32_t BF_FLAT = 0x4000;
inline constexpr uint32_t BF_MONO = 0x8000;

// Icons.
inline constexpr uint32_t DI_MASK = 0x1;
inline constexpr uint32_t DI_IMAGE = 0x2;
inline constexpr uint32_t DI_NORMAL = DI_MASK | DI_IMAGE;
inline constexpr uint32_t DI_DEFAULTSIZE = 0x8;

// System colours (get_sys_color).
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
// The 3D names share the numbers of the button colours, so each pair always gives one colour.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
// One more than the highest index, COLOR_INFOBK (24). A new colour with a higher index has to
// raise it.
inline constexpr int kSysColorCount = 25;

// The classic grey 3-D look.
COLORREF get_sys_color(int index);

// The painting, owner-draw and palette messages are the window manager's (platform/core/window_codes.h).

inline constexpr uint32_t ODT_MENU = 1;
inline constexpr uint32_t ODT_LISTBOX = 2;
inline constexpr uint32_t ODT_COMBOBOX = 3;
inline constexpr uint32_t ODT_BUTTON = 4;
inline constexpr uint32_t ODT_STATIC = 5;
inline constexpr uint32_t ODA_DRAWENTIRE = 0x1;
inline constexpr uint32_t ODA_SELECT = 0x2;
inline constexpr uint32_t ODA_FOCUS = 0x4;
inline constexpr uint32_t ODS_SELECTED = 0x1;
inline constexpr uint32_t ODS_GRAYED = 0x2;
inline constexpr uint32_t ODS_DISABLED = 0x4;
inline constexpr uint32_t ODS_CHECKED = 0x8;
inline constexpr uint32_t ODS_FOCUS = 0x10;
inline constexpr uint32_t ODS_DEFAULT = 0x20;
inline constexpr uint32_t ODS_COMBOBOXEDIT = 0x1000;

// CtlType takes an ODT_ value, while itemAction and itemState hold combinations of ODA_ and ODS_
// bits. The owner draws into hDC within rcItem.
struct DRAWITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemAction = 0;
    uint32_t itemState = 0;
    Hwnd hwndItem = 0;
    Hdc hDC = 0;
    Rect rcItem;
    uintptr_t itemData = 0;
};

// A request for a size: the owner reads the identifying fields and writes itemWidth and
// itemHeight. No DC comes with it.
struct MEASUREITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemWidth = 0;
    uint32_t itemHeight = 0;
    uintptr_t itemData = 0;
};

}  // namespace orvix
