/*
 * Supplies the fixed sizes of window decorations and works out from them where a window's frame,
 * caption and caption buttons lie. Sizes come from a constant table through system_metric, which
 * computes the screen-dependent ones from the dimensions passed in. nonclient_insets turns style
 * bits into border thicknesses; caption_layout needs those insets for the same window, and
 * adjust_window_rect uses them to grow a client rectangle into a window rectangle. Nothing here
 * keeps state, so results depend on the arguments alone.
 */
#include "platform/core/metrics.h"

#include <array>
#include <utility>

#include "platform/core/window_codes.h"

namespace orvix {

namespace {

// The classic look at 96 dots per inch. Screen-dependent entries are filled in by system_metric.
constexpr std::array<std::pair<int, int>, 42> kMetrics{{
    {SM_CXVSCROLL, 16},    {SM_CYHSCROLL, 16},   {SM_CYCAPTION, 18},    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},      {SM_CXDLGFRAME, 3},   {SM_CYDLGFRAME, 3},    {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},     {SM_CXICON, 32},      {SM_CYICON, 32},       {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},     {SM_CYMENU, 18},      {SM_CYVSCROLL, 16},    {SM_CXHSCROLL, 16},
    {SM_CXMIN, 112},       {SM_CYMIN, 27},       {SM_CXSIZE, 18},       {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},       {SM_CYFRAME, 4},      {SM_CXMINTRACK, 112},  {SM_CYMINTRACK, 27},
    {SM_CXDOUBLECLK, 4},   {SM_CYDOUBLECLK, 4},  {SM_CMOUSEBUTTONS, 2}, {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},        {SM_CXSMICON, 16},    {SM_CYSMICON, 16},     {SM_CYSMCAPTION, 14},
    {SM_CXSMSIZE, 12},     {SM_CYSMSIZE, 14},    {SM_CXMENUSIZE, 18},   {SM_CYMENUSIZE, 18},
    {SM_CXMINIMIZED, 160}, {SM_CYMINIMIZED, 24}, {SM_CXSCREEN, 0},      {SM_CYSCREEN, 0},
    {SM_CXMAXIMIZED, 0},   {SM_CYMAXIMIZED, 0},
}};

}  // namespace

int system_metric(int index, int screen_width, int screen_height) {
    // Screen-dependent indices must be answered before the table search, because the table holds 0
    // for several of them. The nested calls ask only for table entries, so recursion stops after
    // one level.
    switch (index) {
        case SM_CXSCREEN:
            return screen_width;
        case SM_CYSCREEN:
            return screen_height;
        case SM_CXFULLSCREEN:
            return screen_width;
        case SM_CYFULLSCREEN:  // the work area less a caption
            return screen_height - kTaskBarHeight - system_metric(SM_CYCAPTION, screen_width, screen_height);
        // With a frame of 4, a screen 1024 wide gives 1032.
        case SM_CXMAXIMIZED:  // a maximised window's frame hangs over the work area's edges
            return screen_width + 2 * system_metric(SM_CXFRAME, screen_width, screen_height);
        case SM_CYMAXIMIZED:
            return screen_height - kTaskBarHeight +
                   2 * system_metric(SM_CYFRAME, screen_width, screen_height);
        default:
            break;
    }
    for (const auto& [i, value] : kMetrics)
        if (i == index) return value;
    // An index found in neither place yields 0, not an error.
    return 0;
}

NonClientInsets nonclient_insets(uint32_t style, uint32_t ex_style, bool has_menu) {
    NonClientInsets n;
    // Zero dimensions do no harm here, since every index requested below comes from the constant
    // table.
    const int no_screen = 0;
    auto metric = [&](int index) { return system_metric(index, no_screen, no_screen); };
    // The low style bits mean different things to child controls, so DS_MODALFRAME counts only
    // without WS_CHILD.
    const bool dialog_frame = (style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME) ||
                              (style & DS_MODALFRAME && !(style & WS_CHILD));
    if (style & WS_THICKFRAME)
        n.frame = metric(SM_CXFRAME);
    else if (dialog_frame)
        n.frame = metric(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        n.frame = metric(SM_CXBORDER);
    // WS_CAPTION combines the WS_BORDER and WS_DLGFRAME bits, so the whole mask is compared; a
    // plain border earns no caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        n.caption = metric((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (has_menu && !(style & WS_CHILD)) n.menu = metric(SM_CYMENU);
    if (ex_style & WS_EX_CLIENTEDGE)
        n.edge = metric(SM_CXEDGE);
    else if (ex_style & WS_EX_STATICEDGE)
        n.edge = metric(SM_CXBORDER);
    n.left = n.right = n.bottom = n.frame + n.edge;
    // A thick frame, normal caption and menu without an edge give 4 + 18 + 18 = 40 on top, but 4
    // on the other sides.
    n.top = n.frame + n.caption + n.menu + n.edge;
    return n;
}

CaptionLayout caption_layout(int window_width, uint32_t style, uint32_t ex_style, const NonClientInsets& n) {
    CaptionLayout c;
    if (!n.caption) return c;
    // Coordinates are relative to the window's top-left corner, not the client area.
    c.bar = {n.frame, n.frame, window_width - n.frame, n.frame + n.caption};
    if (!(style & WS_SYSMENU)) return c;
    const bool tool = ex_style & WS_EX_TOOLWINDOW;
    const int button_w = system_metric(tool ? SM_CXSMSIZE : SM_CXSIZE, 0, 0) - 2;
    const int button_h = n.caption - 4;
    const int top = c.bar.top + 2;
    // Buttons are placed from right to left. For a normal thick-framed window 200 wide, close
    // spans 178 to 194, maximize 160 to 176 and minimize 144 to 160.
    int right = c.bar.right - 2;
    c.close = {right - button_w, top, right, top + button_h};
    right = c.close.left - 2;
    // Either box style reserves both rectangles, and then the help button gets none.
    if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        c.maximize = {right - button_w, top, right, top + button_h};
        c.minimize = {c.maximize.left - button_w, top, c.maximize.left, top + button_h};
    } else if (ex_style & WS_EX_CONTEXTHELP) {
        c.help = {right - button_w, top, right, top + button_h};
    }
    const bool dialog = (ex_style & WS_EX_DLGMODALFRAME) || (style & DS_MODALFRAME);
    if (!tool && !dialog) {
        const int icon = system_metric(SM_CXSMICON, 0, 0);
        c.system_menu = {c.bar.left + 1, c.bar.top + (n.caption - icon) / 2, c.bar.left + 1 + icon,
                         c.bar.top + (n.caption - icon) / 2 + icon};
    }
    return c;
}

Rect adjust_window_rect(Rect client, uint32_t style, uint32_t ex_style, bool has_menu) {
    const NonClientInsets n = nonclient_insets(style, ex_style, has_menu);
    return {client.left - n.left, client.top - n.top, client.right + n.right, client.bottom + n.bottom};
}

}  // namespace orvix
