// The emulated GDI's objects and device contexts as data (internal to platform/gdi).
//
// An object is one variant alternative in the handle table; a DC is its selected objects, its colours and
// modes, its origins and clipping, and the stack of states save_dc keeps. A Surface is what one drawing
// call resolves a DC to: the canvas, the offset from logical to canvas coordinates and the clip rectangles.
// A DIB section's bits are the truth: its canvas is loaded from them before a call and stored back after a
// call that drew into it.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/text_metrics.h"

namespace orvix {

struct BitmapObj {
    Canvas pixels;
    int bpp = 32;  // 1: monochrome (pixels are black or white)
    Hdc selected_in = 0;
    // DIB sections only.
    bool section = false;
    DibFormat format;
    std::vector<uint8_t> bits;
    std::vector<Pixel> table;
    bool mono() const { return bpp == 1; }
};

struct PenObj {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct BrushObj {
    enum class Style { Solid, Null, Pattern, Hatch } style = Style::Solid;
    COLORREF colour = 0;
    int hatch = 0;
    Canvas pattern;  // Pattern brushes: a copy of the bitmap
    bool mono_pattern = false;
};

struct FontObj {
    LOGFONT log;
    FontMetrics metrics;
};

struct PaletteObj {
    std::vector<PALETTEENTRY> entries;
};

struct RegionObj {
    Rect rect;
};

struct IconObj {
    IconImage image;
};

using GdiObject = std::variant<BitmapObj, PenObj, BrushObj, FontObj, PaletteObj, RegionObj, IconObj>;

struct DcState {
    Hbitmap bitmap = 0;
    Hpen pen = 0;
    Hbrush brush = 0;
    Hfont font = 0;
    Hpalette palette = 0;
    COLORREF text_colour = 0;
    COLORREF bk_colour = 0xFFFFFF;
    int bk_mode = OPAQUE;
    uint32_t text_align = 0;
    int stretch_mode = BLACKONWHITE;
    Point viewport_org;
    Point window_org;
    Point position;
    std::optional<std::vector<Rect>> clip;  // in device coordinates; nothing: no clipping of its own
};

struct Dc {
    enum class Kind { Memory, Window, Info } kind = Kind::Memory;
    Hwnd hwnd = 0;
    Hwnd top_level = 0;
    Point origin;    // where device (0,0) is on the top-level canvas
    Rect base_clip;  // on the top-level canvas
    DcState state;
    std::vector<DcState> saved;
};

// Keeps `rects` less `cut`, as disjoint rectangles.
std::vector<Rect> subtract(const std::vector<Rect>& rects, const Rect& cut);

// A DIB section's canvas from its bits, and back.
void load_section(BitmapObj& bm);
void store_section(BitmapObj& bm);

// What one drawing call draws on. Everything here is in canvas coordinates.
struct Surface {
    Canvas* canvas = nullptr;
    BitmapObj* bitmap = nullptr;  // a memory DC's bitmap
    bool mono = false;
    Point org;        // add to logical coordinates
    Point dc_origin;  // device (0,0), where brush patterns start
    std::vector<Rect> clip;
    bool wrote = false;

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        if (wrote && bitmap && bitmap->section) store_section(*bitmap);
    }
    bool ok() const { return canvas != nullptr && !clip.empty(); }
    bool visible(int x, int y) const;
    Rect logical_to_canvas(const Rect& r) const { return offset(r, org.x, org.y); }
    // Calls f(y, x0, x1) for every visible row piece of `r`.
    template <typename F>
    void spans(const Rect& r, F&& f) {
        for (const Rect& c : clip) {
            const Rect v = intersect(r, c);
            if (is_empty(v)) continue;
            wrote = true;
            for (int y = v.top; y < v.bottom; ++y) f(y, v.left, v.right);
        }
    }
    void fill(const Rect& r, Pixel p);
    void put(int x, int y, Pixel p);
    void blend(int x, int y, Pixel p, unsigned alpha);
};

// Black or white, whichever is nearer: what a colour becomes on a monochrome bitmap.
Pixel to_mono(Pixel p);

}  // namespace orvix
