// Device contexts: creation and release, saved states, origins, clipping, and resolving a DC to the
// surface one call draws on.
#include <algorithm>
#include <climits>
#include <utility>

#include "platform/gdi/emulated_gdi.h"

namespace orvix {

namespace {

// "No clipping of its own" meets a rectangle as this one.
constexpr Rect kEverywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// The type follows the length of the list, not the shape it covers: two rectangles that together
// form one larger rectangle still count as COMPLEXREGION.
int region_type(const std::vector<Rect>& rects) {
    if (rects.empty()) return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Added to a logical point, this gives a point relative to the DC's origin. With the viewport
// origin at (10, 0) and the window origin at (3, 0) the offset is (7, 0), so logical x 5 becomes
// 12.
Point device_offset(const DcState& st) {
    return {st.viewport_org.x - st.window_org.x, st.viewport_org.y - st.window_org.y};
}

}  // namespace

// Each rectangle the cut touches is replaced by up to four pieces that do not overlap, so a
// disjoint list stays disjoint. Cutting {2,3,5,6} out of {0,0,10,10} leaves {0,0,10,3},
// {0,6,10,10}, {0,3,2,6} and {5,3,10,6}: 30 + 40 + 6 + 15 = 91 pixels, the 100 less the 9 removed.
std::vector<Rect> subtract(const std::vector<Rect>& rects, const Rect& cut) {
    std::vector<Rect> out;
    for (const Rect& r : rects) {
        const Rect i = intersect(r, cut);
        if (is_empty(i)) {
            out.push_back(r);
            continue;
        }
        // Above, below, then the left and right of the band the cut spans.
        const Rect pieces[] = {{r.left, r.top, r.right, i.top},
                               {r.left, i.bottom, r.right, r.bottom},
                               {r.left, i.top, i.left, i.bottom},
                               {i.right, i.top, r.right, i.bottom}};
        // A cut that reaches an edge makes the piece on that side empty. Dropping it keeps the
        // rule region_type depends on: an empty list means that nothing is left.
        for (const Rect& p : pieces)
            if (!is_empty(p)) out.push_back(p);
    }
    return out;
}

// The weights add up to 100, so a grey keeps its own value and turns white from 128 up. Pure green
// gives 255 * 59 / 100 = 150 and becomes white; pure red gives 76 and becomes black.
Pixel to_mono(Pixel p) {
    const unsigned lum = ((p >> 16 & 0xFF) * 30 + (p >> 8 & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
    return lum >= 128 ? 0xFFFFFF : 0;
}

bool Surface::visible(int x, int y) const {
    for (const Rect& c : clip)
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
    return false;
}

// The ink is reduced to black or white once, before the rows are walked. The lambda writes x0 up
// to but not including x1 without a check of its own, so the spans it receives must already lie
// inside the canvas.
void Surface::fill(const Rect& r, Pixel p) {
    const Pixel ink = mono ? to_mono(p) : p;
    spans(r, [&](int y, int x0, int x1) { std::fill(canvas->row(y) + x0, canvas->row(y) + x1, ink); });
}

// The canvas is null when open_surface found nothing to draw on. Since open_surface cuts the clip
// rectangles to the canvas bounds, a visible point is also a valid index into the row.
void Surface::put(int x, int y, Pixel p) {
    if (!canvas || !visible(x, y)) return;
    wrote = true;
    canvas->row(y)[x] = mono ? to_mono(p) : p;
}

// Mixes each channel as (new * alpha + old * (255 - alpha)) / 255, with 127 added to round to
// nearest. White over black at alpha 128 gives 32767 / 255 = 128 a channel. On a monochrome
// surface the mixture is thresholded afterwards, so that pixel ends up white, while alpha 127
// leaves it black.
void Surface::blend(int x, int y, Pixel p, unsigned alpha) {
    if (alpha == 0 || !canvas || !visible(x, y)) return;
    wrote = true;
    Pixel& d = canvas->row(y)[x];
    if (alpha >= 255) {
        d = mono ? to_mono(p) : p;
        return;
    }
    auto mix = [&](int shift) {
        const unsigned a = p >> shift & 0xFF, b = d >> shift & 0xFF;
        return ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    };
    const Pixel out = mix(16) | mix(8) | mix(0);
    d = mono ? to_mono(out) : out;
}

EmulatedGdi::~EmulatedGdi() = default;

Canvas* EmulatedGdi::window_canvas(Hwnd top_level) {
    auto it = windows_.find(top_level);
    return it == windows_.end() ? nullptr : &it->second;
}

const Canvas* EmulatedGdi::window_canvas(Hwnd top_level) const {
    auto it = windows_.find(top_level);
    return it == windows_.end() ? nullptr : &it->second;
}

// DCs still open on the window keep their handles, but canvas_of then finds no canvas for them and
// their drawing goes nowhere.
void EmulatedGdi::forget_window(Hwnd top_level) {
    windows_.erase(top_level);
}

Dc* EmulatedGdi::dc(Hdc h) {
    auto it = dcs_.find(h);
    return it == dcs_.end() ? nullptr : &it->second;
}

// Overwrites whatever pen, brush, font and palette the caller put in the state, so the stock
// objects must exist before the first DC is made. Only a memory DC gets a bitmap, the shared
// default one, until the program selects its own.
Hdc EmulatedGdi::add_dc(Dc d) {
    d.state.pen = stock_[BLACK_PEN];
    d.state.brush = stock_[WHITE_BRUSH];
    d.state.font = stock_[SYSTEM_FONT];
    d.state.palette = stock_[DEFAULT_PALETTE];
    if (d.kind == Dc::Kind::Memory) d.state.bitmap = default_bitmap_;
    const Hdc h = next_handle_;
    next_handle_ += 4;
    dcs_.emplace(h, std::move(d));
    return h;
}

// The given DC is only checked for existence; none of its state is copied. Zero is accepted and
// stands for the screen.
Hdc EmulatedGdi::create_compatible_dc(Hdc hdc) {
    if (hdc != 0 && !dc(hdc)) return 0;
    Dc d;
    d.kind = Dc::Kind::Memory;
    return add_dc(std::move(d));
}

Hdc EmulatedGdi::window_dc(Hwnd hwnd, bool client) {
    Dc d;
    if (hwnd == 0) {
        d.kind = Dc::Kind::Info;
        return add_dc(std::move(d));
    }
    const auto target = resolver_ ? resolver_(hwnd, client) : std::nullopt;
    if (!target || target->top_level == 0) return 0;
    // Indexing creates the canvas on the first request for this top-level window. The resize must
    // come before base_clip is computed, because the clip is cut to the canvas's new bounds.
    Canvas& canvas = windows_[target->top_level];
    canvas.resize(std::clamp(target->top_width, 0, kMaxBitmapSide),
                  std::clamp(target->top_height, 0, kMaxBitmapSide));
    d.kind = Dc::Kind::Window;
    d.hwnd = hwnd;
    d.top_level = target->top_level;
    d.origin = target->origin;
    d.base_clip = intersect(target->clip, canvas.bounds());
    return add_dc(std::move(d));
}

Hdc EmulatedGdi::get_dc(Hwnd hwnd) {
    return window_dc(hwnd, true);
}
Hdc EmulatedGdi::get_window_dc(Hwnd hwnd) {
    return window_dc(hwnd, false);
}

bool EmulatedGdi::delete_dc(Hdc hdc) {
    Dc* d = dc(hdc);
    if (!d) return false;
    // Gives up the claim on the selected bitmap while the DC can still be read. Without this the
    // bitmap would go on naming a DC that no longer exists.
    if (auto* bm = object<BitmapObj>(d->state.bitmap); bm && bm->selected_in == hdc) bm->selected_in = 0;
    dcs_.erase(hdc);
    return true;
}

int EmulatedGdi::release_dc(Hwnd hwnd, Hdc hdc) {
    Dc* d = dc(hdc);
    if (!d || d->kind == Dc::Kind::Memory || d->hwnd != hwnd) return 0;
    dcs_.erase(hdc);
    return 1;
}

// Levels count from 1, so the first save returns 1 and 0 is free to mean failure.
int EmulatedGdi::save_dc(Hdc hdc) {
    Dc* d = dc(hdc);
    if (!d) return 0;
    d->saved.push_back(d->state);
    return static_cast<int>(d->saved.size());
}

bool EmulatedGdi::restore_dc(Hdc hdc, int saved) {
    Dc* d = dc(hdc);
    if (!d) return false;
    const int depth = static_cast<int>(d->saved.size());
    // With three saved states, -1 means level 3 and -3 means level 1; 0 and -4 fall outside 1 to 3
    // and fail.
    const int level = saved < 0 ? depth + 1 + saved : saved;
    if (level < 1 || level > depth) return false;
    // The bitmap a saved state names goes back into this DC, unless it has since gone elsewhere.
    DcState restored = d->saved[static_cast<size_t>(level - 1)];
    // Drops the restored level and those above it, which is why the state was copied out first.
    // Restoring level 2 of 3 leaves one saved state.
    d->saved.resize(static_cast<size_t>(level - 1));
    if (restored.bitmap != d->state.bitmap) {
        auto* now = object<BitmapObj>(d->state.bitmap);
        auto* then = object<BitmapObj>(restored.bitmap);
        if (!then ||
            (then->selected_in != 0 && then->selected_in != hdc && restored.bitmap != default_bitmap_))
            restored.bitmap = default_bitmap_;
        // The old bitmap is released before the restored one is claimed, so at most one of the two
        // names this DC. The default bitmap is not claimed, since many memory DCs share it.
        if (now && now->selected_in == hdc) now->selected_in = 0;
        if (auto* b = object<BitmapObj>(restored.bitmap); b && restored.bitmap != default_bitmap_)
            b->selected_in = hdc;
    }
    d->state = std::move(restored);
    return true;
}

int EmulatedGdi::get_device_caps(Hdc hdc, int index) {
    if (!dc(hdc)) return 0;
    struct Cap {
        int index;
        int value;
    };
    const Cap caps[] = {
        {HORZRES, screen_width_},
        {VERTRES, screen_height_},
        {BITSPIXEL, 24},
        {PLANES, 1},
        {NUMCOLORS, -1},
        {RASTERCAPS, RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB},
        {LOGPIXELSX, 96},
        {LOGPIXELSY, 96},
        {SIZEPALETTE, 0}};
    for (const Cap& c : caps)
        if (c.index == index) return c.value;
    return 0;
}

// Looked up on each use instead of being kept in the DC, so a forgotten window yields null and not
// a dangling pointer.
Canvas* EmulatedGdi::canvas_of(const Dc& d) {
    auto it = windows_.find(d.top_level);
    return it == windows_.end() ? nullptr : &it->second;
}

// Leaves the canvas null and the clip list empty when the DC has nowhere to draw: a screen DC, a
// bitmap that is gone or a forgotten window. A DIB section is loaded first because the program may
// have written its bits directly.
void EmulatedGdi::open_surface(Dc& d, Surface& s) {
    Rect base;
    if (d.kind == Dc::Kind::Memory) {
        s.bitmap = object<BitmapObj>(d.state.bitmap);
        if (!s.bitmap) return;
        if (s.bitmap->section) load_section(*s.bitmap);
        s.canvas = &s.bitmap->pixels;
        s.mono = s.bitmap->mono();
        base = s.canvas->bounds();
    } else if (d.kind == Dc::Kind::Window) {
        s.canvas = canvas_of(d);
        if (!s.canvas) return;
        base = intersect(d.base_clip, s.canvas->bounds());
    } else {
        return;
    }
    s.dc_origin = d.origin;
    const Point off = device_offset(d.state);
    // A DC origin of (4, 20) with a logical offset of (7, 0) puts logical (0, 0) at canvas point
    // (11, 20).
    s.org = {d.origin.x + off.x, d.origin.y + off.y};
    if (!d.state.clip) {
        if (!is_empty(base)) s.clip.push_back(base);
        return;
    }
    // Stored clip rectangles are relative to the DC's origin, with the logical offset already
    // applied, so only d.origin is added. Changing the window or viewport origin later therefore
    // does not move the clipping. A present but empty list hides everything, unlike an absent one.
    for (const Rect& r : *d.state.clip) {
        const Rect c = intersect(offset(r, d.origin.x, d.origin.y), base);
        if (!is_empty(c)) s.clip.push_back(c);
    }
}

bool EmulatedGdi::set_viewport_org_ex(Hdc hdc, int x, int y, Point* previous) {
    Dc* d = dc(hdc);
    if (!d) return false;
    if (previous) *previous = d->state.viewport_org;
    d->state.viewport_org = {x, y};
    return true;
}

bool EmulatedGdi::set_window_org_ex(Hdc hdc, int x, int y, Point* previous) {
    Dc* d = dc(hdc);
    if (!d) return false;
    if (previous) *previous = d->state.window_org;
    d->state.window_org = {x, y};
    return true;
}

int EmulatedGdi::intersect_clip_rect(Hdc hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return REGION_ERROR;
    const Point off = device_offset(d->state);
    const Rect cut = offset({left, top, right, bottom}, off.x, off.y);
    std::vector<Rect> out;
    for (const Rect& r : d->state.clip.value_or(std::vector<Rect>{kEverywhere})) {
        const Rect i = intersect(r, cut);
        if (!is_empty(i)) out.push_back(i);
    }
    // Stored even when nothing is left: the empty list then blocks all drawing, where an absent
    // list would allow it.
    d->state.clip = out;
    return region_type(out);
}

int EmulatedGdi::exclude_clip_rect(Hdc hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return REGION_ERROR;
    const Point off = device_offset(d->state);
    const Rect cut = offset({left, top, right, bottom}, off.x, off.y);
    // On a DC without clipping, the cut leaves up to four huge pieces around the hole, so
    // excluding a small rectangle reports COMPLEXREGION.
    d->state.clip = subtract(d->state.clip.value_or(std::vector<Rect>{kEverywhere}), cut);
    return region_type(*d->state.clip);
}

// The rectangle is copied, so the region can be deleted afterwards without changing the clipping.
// It is taken as it stands, without the logical offset. A bad region handle leaves the old
// clipping in place.
int EmulatedGdi::select_clip_rgn(Hdc hdc, Hrgn region) {
    Dc* d = dc(hdc);
    if (!d) return REGION_ERROR;
    if (region == 0) {
        d->state.clip.reset();
        return SIMPLEREGION;
    }
    const auto* rgn = object<RegionObj>(region);
    if (!rgn) return REGION_ERROR;
    d->state.clip = is_empty(rgn->rect) ? std::vector<Rect>{} : std::vector<Rect>{rgn->rect};
    return region_type(*d->state.clip);
}

int EmulatedGdi::get_clip_box(Hdc hdc, Rect* r) {
    Dc* d = dc(hdc);
    if (!d || !r) return REGION_ERROR;
    Surface s;
    open_surface(*d, s);
    if (s.clip.empty()) {
        *r = {};
        return NULLREGION;
    }
    // The box encloses every visible rectangle, while the returned type still reflects the list:
    // {0,0,10,3} and {0,6,10,10} give {0,0,10,10} with COMPLEXREGION. Subtracting s.org turns
    // canvas coordinates back into logical ones.
    Rect box = s.clip.front();
    for (const Rect& c : s.clip)
        box = {std::min(box.left, c.left), std::min(box.top, c.top), std::max(box.right, c.right),
               std::max(box.bottom, c.bottom)};
    *r = offset(box, -s.org.x, -s.org.y);
    return region_type(s.clip);
}

int EmulatedGdi::set_bk_mode(Hdc hdc, int mode) {
    Dc* d = dc(hdc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(d->state.bk_mode, mode);
}

COLORREF EmulatedGdi::set_bk_color(Hdc hdc, COLORREF colour) {
    Dc* d = dc(hdc);
    return d ? std::exchange(d->state.bk_colour, colour) : CLR_INVALID;
}

COLORREF EmulatedGdi::set_text_color(Hdc hdc, COLORREF colour) {
    Dc* d = dc(hdc);
    return d ? std::exchange(d->state.text_colour, colour) : CLR_INVALID;
}

// The bits are stored unchecked; failure needs its own value because 0 is a valid alignment.
uint32_t EmulatedGdi::set_text_align(Hdc hdc, uint32_t align) {
    Dc* d = dc(hdc);
    return d ? std::exchange(d->state.text_align, align) : 0xFFFFFFFF;  // GDI_ERROR
}

int EmulatedGdi::set_stretch_blt_mode(Hdc hdc, int mode) {
    Dc* d = dc(hdc);
    if (!d || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(d->state.stretch_mode, mode);
}

}  // namespace orvix
