/*
 * Turns the machine's current window list into an RGB raster and hands rasters to the PNG encoder.
 * draw_desktop paints from back to front, so a nearer window simply covers what is behind it. All
 * painting ends in fill, which clips, so callers may pass rectangles that reach past the desktop.
 */
#include "tools/orvix/snapshot.h"

#include <algorithm>

#include "platform/core/machine.h"
#include "platform/gdi/png.h"

namespace orvix {

namespace {

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kDesktop{0, 128, 128};
constexpr Colour kFace{192, 192, 192};
constexpr Colour kFrame{0, 0, 0};
constexpr Colour kActiveTitle{0, 0, 128};
constexpr Colour kInactiveTitle{128, 128, 128};
constexpr Colour kChild{96, 96, 96};
constexpr int kTitleHeight = 18;

void fill(Picture& p, Rect r, Colour c) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, p.width);
    r.bottom = std::min(r.bottom, p.height);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // Rows have no padding and a pixel takes three bytes: in a picture 640 wide, x = 2 and
            // y = 1 gives (640 + 2) * 3 = 1926.
            uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    }
}

void outline(Picture& p, Rect r, Colour c) {
    fill(p, {r.left, r.top, r.right, r.top + 1}, c);
    fill(p, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill(p, {r.left, r.top, r.left + 1, r.bottom}, c);
    fill(p, {r.right - 1, r.top, r.right, r.bottom}, c);
}

// dx and dy place the parent's origin for its children in the picture: a window at 100, 50 passes
// 100, 68, so a child at 10, 20 is drawn at 110, 88. The parent test leaves deeper descendants to
// the recursion, which has their offset; a hidden child hides its whole subtree.
void draw_children(Picture& p, Windows& win, Hwnd parent, int dx, int dy) {
    for (Hwnd c : win.enum_child_windows(parent)) {
        if (win.get_parent(c) != parent || !win.is_window_visible(c)) continue;
        Rect r = win.get_window_rect(c);
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        outline(p, r, kChild);
        draw_children(p, win, c, r.left, r.top);
    }
}

}  // namespace

Picture draw_desktop(Machine& machine) {
    Windows& win = machine.windows();
    const Rect desk = win.get_desktop_rect();
    Picture p{desk.width(), desk.height(), {}};
    p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
    fill(p, desk, kDesktop);
    const Hwnd front = win.get_foreground_window();
    auto order = win.enum_windows();
    std::reverse(order.begin(), order.end());  // back to front
    for (Hwnd h : order) {
        if (!win.is_window_visible(h) || win.is_iconic(h)) continue;
        const Rect r = win.get_window_rect(h);
        fill(p, r, kFace);
        fill(p, {r.left, r.top, r.right, std::min(r.bottom, r.top + kTitleHeight)},
             h == front ? kActiveTitle : kInactiveTitle);
        outline(p, r, kFrame);
        draw_children(p, win, h, r.left, r.top + kTitleHeight);
    }
    return p;
}

std::vector<uint8_t> encode_png(const Picture& picture) {
    return encode_png_rgb(picture.rgb.data(), picture.width, picture.height,
                          static_cast<size_t>(picture.width) * 3);
}

}  // namespace orvix
