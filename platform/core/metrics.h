// The fixed system metrics of the emulated desktop, and the geometry of a window's non-client area.
//
// One table gives every size the window manager and the programs lay out with (frames, caption, menu bar,
// icons, scroll bars, the task bar), so layout never depends on anything but this table and the screen size.
// The non-client area of a window follows from its styles alone: a sizing frame, a dialog frame or a thin
// border, then a caption (a small one for tool windows), then a menu bar, then a client edge.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace orvix {

// GetSystemMetrics indexes.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CMOUSEBUTTONS = 43;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXSMSIZE = 52;
inline constexpr int SM_CYSMSIZE = 53;
inline constexpr int SM_CXMENUSIZE = 54;
inline constexpr int SM_CYMENUSIZE = 55;
inline constexpr int SM_CXMINIMIZED = 57;
inline constexpr int SM_CYMINIMIZED = 58;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

// The height of the task bar along the bottom of the screen; the work area is the screen above it.
inline constexpr int kTaskBarHeight = 28;

// The metric for the index on a screen of the given size; 0 for an unknown index.
int system_metric(int index, int screen_width, int screen_height);

// What the non-client area takes off each side of a window's rectangle.
struct NonClientInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    int frame = 0;    // width of the outer frame (sizing frame, dialog frame or border)
    int caption = 0;  // height of the caption bar, 0 without one
    int menu = 0;     // height of the menu bar, 0 without one
    int edge = 0;     // the client edge inside everything else
};
NonClientInsets nonclient_insets(uint32_t style, uint32_t ex_style, bool has_menu);

// Where the caption bar and its parts lie, in window coordinates (empty rectangles for parts a window does
// not have): the small icon of the system menu at the left, the buttons at the right (close; maximise and
// minimise side by side a little to its left, or the help button in their place).
struct CaptionLayout {
    Rect bar;
    Rect system_menu;
    Rect minimize;
    Rect maximize;
    Rect close;
    Rect help;
};
CaptionLayout caption_layout(int window_width, uint32_t style, uint32_t ex_style,
                             const NonClientInsets& insets);

// The window rectangle that gives the client rectangle `client` (AdjustWindowRectEx).
Rect adjust_window_rect(Rect client, uint32_t style, uint32_t ex_style, bool has_menu);

}  // namespace orvix
