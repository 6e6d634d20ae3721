// Shapes: rectangles and fills, lines, ellipses, polygons, the focus rectangle, 3-D edges and pixels.
#include <algorithm>
#include <cmath>

#include "platform/gdi/emulated_gdi.h"

namespace orvix {

namespace {

// Dashes and dots, in pixels: on, off.
constexpr int kDashOn = 18, kDashOff = 6;
constexpr int kDotOn = 3, kDotOff = 3;

// A value that is a COLOR_ index plus one stands for that system colour's brush, as on the platform.
bool is_sys_colour_brush(Hbrush b) {
    // Zero is left out, so the callers can subtract one and index sys_brushes_ directly:
    // COLOR_WINDOW + 1 is 6 and picks entry 5. The translation has to come before the
    // object<BrushObj> lookup, because these small values are not handles.
    return b >= 1 && b <= static_cast<Hbrush>(kSysColorCount);
}

// One ring of a 3-D edge: the BDR_ bit that asks for it and the COLOR_ indices of its two sides.
// They stay indices until draw_edge looks them up, so each call uses the system colours current at
// that moment.
struct EdgeColours {
    uint32_t bit;
    int top_left;
    int bottom_right;
};
// Outer border first, then inner.
constexpr EdgeColours kOuter[] = {{BDR_RAISEDOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                                  {BDR_SUNKENOUTER, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}};
constexpr EdgeColours kInner[] = {{BDR_RAISEDINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                                  {BDR_SUNKENINNER, COLOR_3DDKSHADOW, COLOR_3DLIGHT}};

// Lets rectangle and ellipse take their corners in either order: (10, 8, 2, 3) becomes {2, 3, 10,
// 8}, so later width and height tests see non-negative sizes.
Rect ordered(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Fills a canvas rectangle with a resolved brush. The pattern branch dereferences s.canvas, so
// callers check it first.
void paint(Surface& s, const Rect& r, const auto& brush) {
    if (brush.null) return;
    if (brush.solid) {
        s.fill(r, brush.colour);
        return;
    }
    // Pattern pixels go straight into the canvas row, so this branch reduces them to black or
    // white itself on a monochrome surface. Where the brush gives no colour, the old pixel stays.
    s.spans(r, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (const auto p = brush.at(x, y)) s.canvas->row(y)[x] = s.mono ? to_mono(*p) : *p;
    });
}

}  // namespace

// Returns 0 for a bad DC or brush, but 1 when there is merely nothing to draw on. Any change to a
// DIB section reaches its bits when `s` is destroyed on return.
int EmulatedGdi::fill_rect(Hdc hdc, const Rect& r, Hbrush brush) {
    Dc* d = dc(hdc);
    if (is_sys_colour_brush(brush)) brush = sys_brushes_[brush - 1];
    if (!d || !object<BrushObj>(brush)) return 0;
    Surface s;
    open_surface(*d, s);
    if (s.canvas) paint(s, s.logical_to_canvas(r), brush_paint(*d, s, brush));
    return 1;
}

// Draws a border one pixel thick inside the rectangle, with the brush rather than the pen. An
// empty rectangle counts as success and leaves the canvas alone.
int EmulatedGdi::frame_rect(Hdc hdc, const Rect& r, Hbrush brush) {
    Dc* d = dc(hdc);
    if (is_sys_colour_brush(brush)) brush = sys_brushes_[brush - 1];
    if (!d || !object<BrushObj>(brush)) return 0;
    if (is_empty(r)) return 1;
    Surface s;
    open_surface(*d, s);
    if (!s.canvas) return 1;
    const BrushPaint bp = brush_paint(*d, s, brush);
    const Rect c = s.logical_to_canvas(r);
    paint(s, {c.left, c.top, c.right, c.top + 1}, bp);
    paint(s, {c.left, c.bottom - 1, c.right, c.bottom}, bp);
    // The sides skip the rows already painted: for {0, 0, 10, 5} the strips above cover rows 0 and
    // 4, and these cover rows 1 to 3.
    paint(s, {c.left, c.top + 1, c.left + 1, c.bottom - 1}, bp);
    paint(s, {c.right - 1, c.top + 1, c.right, c.bottom - 1}, bp);
    return 1;
}

// Calling this twice on the same area restores it. That relies on the clip rectangles being
// disjoint, since a pixel covered by two of them would be flipped twice in one call.
bool EmulatedGdi::invert_rect(Hdc hdc, const Rect& r) {
    Dc* d = dc(hdc);
    if (!d) return false;
    Surface s;
    open_surface(*d, s);
    if (s.canvas)
        s.spans(s.logical_to_canvas(r), [&](int y, int x0, int x1) {
            // Flips the low 24 bits and keeps the top byte of the pixel as it was.
            for (int x = x0; x < x1; ++x) s.canvas->row(y)[x] ^= 0xFFFFFF;
        });
    return true;
}

// Draws from `a` up to but not including `b`, both in canvas coordinates. Joined lines therefore
// meet without painting the shared point twice, and a line whose ends coincide draws nothing. The
// dash count restarts at each call.
void EmulatedGdi::draw_line(Surface& s, const Dc& d, Point a, Point b, const PenObj& pen) {
    if (pen.style == PS_NULL || !s.canvas) return;
    const Pixel ink = colour(d, pen.colour);
    const Pixel gap = colour(d, d.state.bk_colour);
    // In OPAQUE mode the gaps of a dashed or dotted line take the background colour; otherwise
    // they leave the canvas untouched.
    const bool fill_gaps = d.state.bk_mode == OPAQUE;
    const int on = pen.style == PS_DASH ? kDashOn : kDotOn;
    const int period = pen.style == PS_DASH ? kDashOn + kDashOff : kDotOn + kDotOff;
    const bool styled = pen.width == 1 && (pen.style == PS_DASH || pen.style == PS_DOT);
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int steps = std::max(adx, ady);
    for (int i = 0; i < steps; ++i) {
        // Along the major axis one pixel a step; the minor axis rounds halves toward the start.
        int x, y;
        if (adx >= ady) {
            x = a.x + sx * i;
            // From (0,0) to (4,2) the y values are 0, 0, 1, 1: at i = 1 the exact height is one
            // half, and (4 + 3) / 8 gives 0. The divisor can't be zero here, because the loop runs
            // only when the longer axis is at least 1.
            y = a.y + sy * static_cast<int>((2L * i * ady + adx - 1) / (2L * adx));
        } else {
            y = a.y + sy * i;
            x = a.x + sx * static_cast<int>((2L * i * adx + ady - 1) / (2L * ady));
        }
        Pixel p = ink;
        // A dash has a period of 24: steps 0 to 17 are ink and 18 to 23 are gap.
        if (styled && i % period >= on) {
            if (!fill_gaps) continue;
            p = gap;
        }
        if (pen.width == 1) {
            s.put(x, y, p);
        } else {
            // A wide pen stamps a square at each step. Width 3 covers x - 1 to x + 1; an even
            // width leans to the left and top, so width 2 covers x - 1 and x.
            const int h = pen.width / 2;
            s.fill({x - h, y - h, x - h + pen.width, y - h + pen.width}, p);
        }
    }
}

bool EmulatedGdi::move_to_ex(Hdc hdc, int x, int y, Point* previous) {
    Dc* d = dc(hdc);
    if (!d) return false;
    if (previous) *previous = d->state.position;
    d->state.position = {x, y};
    return true;
}

// Draws from the current position and then moves it to the end point. The end pixel is left out,
// and a following line_to starts by drawing it.
bool EmulatedGdi::line_to(Hdc hdc, int x, int y) {
    Dc* d = dc(hdc);
    if (!d) return false;
    Surface s;
    open_surface(*d, s);
    if (const auto* pen = object<PenObj>(d->state.pen)) {
        // The stored position is in logical coordinates, so the surface offset is added only for
        // drawing.
        const Point a = d->state.position;
        draw_line(s, *d, {a.x + s.org.x, a.y + s.org.y}, {x + s.org.x, y + s.org.y}, *pen);
    }
    // The position moves even when no pen was found or there is no canvas, so a later line_to
    // still starts in the right place.
    d->state.position = {x, y};
    return true;
}

// Fills the inside first and then draws the outline over it. The right and bottom coordinates are
// exclusive, so the last outlined column is right - 1.
bool EmulatedGdi::rectangle(Hdc hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return false;
    Surface s;
    open_surface(*d, s);
    if (!s.canvas) return true;
    const Rect c = s.logical_to_canvas(ordered(left, top, right, bottom));
    const auto* pen = object<PenObj>(d->state.pen);
    const bool outlined = pen && pen->style != PS_NULL;
    // Without a pen the filled area is one pixel smaller on the right and bottom, as on the platform.
    paint(s,
          outlined ? Rect{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1}
                   : Rect{c.left, c.top, c.right - 1, c.bottom - 1},
          brush_paint(*d, s, d->state.brush));
    if (outlined && !is_empty(c)) {
        const Point corners[] = {
            {c.left, c.top}, {c.right - 1, c.top}, {c.right - 1, c.bottom - 1}, {c.left, c.bottom - 1}};
        // Each side leaves out its end, which the next side starts with. For a 4 by 3 box and a
        // one-pixel pen that is 3 + 2 + 3 + 2 = 10 pixels, the whole border once.
        for (int i = 0; i < 4; ++i) draw_line(s, *d, corners[i], corners[(i + 1) % 4], *pen);
        // In a 1 by 1 box all corners coincide and the four sides take no steps, so this one-step
        // line sets the single pixel.
        if (c.width() == 1 || c.height() == 1)
            draw_line(s, *d, corners[2], {corners[2].x + 1, corners[2].y}, *pen);
    }
    return true;
}

// Works out the column range of each row first, then colours pixel by pixel. The outline test
// needs the rows above and below, which is why the ranges are stored before anything is drawn.
bool EmulatedGdi::ellipse(Hdc hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return false;
    Surface s;
    open_surface(*d, s);
    const Rect c = s.logical_to_canvas(ordered(left, top, right, bottom));
    if (!s.canvas || c.width() < 1 || c.height() < 1) return true;
    // Each row's span inside the ellipse that touches the box's edges.
    const double cx = (c.left + c.right - 1) / 2.0, cy = (c.top + c.bottom - 1) / 2.0;
    const double a = c.width() / 2.0, b = c.height() / 2.0;
    std::vector<std::pair<int, int>> rows;
    for (int y = c.top; y < c.bottom; ++y) {
        const double t = (y - cy) / b;
        const double half = a * std::sqrt(std::max(0.0, 1.0 - t * t));
        // For a 5 by 5 box at 0 the centre is 2: row 0 has a half width of 1.5 and covers columns
        // 1 to 3, row 1 has about 2.29 and covers 0 to 4. In a narrow, tall box an end row can
        // come out with first greater than second, and then draws nothing.
        rows.push_back({static_cast<int>(std::ceil(cx - half)), static_cast<int>(std::floor(cx + half))});
    }
    const auto* pen = object<PenObj>(d->state.pen);
    const bool outlined = pen && pen->style != PS_NULL;
    const BrushPaint bp = brush_paint(*d, s, d->state.brush);
    const Pixel ink = outlined ? colour(*d, pen->colour) : 0;
    auto inside = [&](int row, int x) {
        return row >= 0 && row < static_cast<int>(rows.size()) && x >= rows[static_cast<size_t>(row)].first &&
               x <= rows[static_cast<size_t>(row)].second;
    };
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto [x0, x1] = rows[static_cast<size_t>(i)];
        for (int x = x0; x <= x1; ++x) {
            // Besides the row's two ends, a pixel is on the edge when the pixel above or below it
            // is outside. This closes the flat top and bottom and the places where one row is much
            // wider than the next.
            const bool edge = x == x0 || x == x1 || !inside(i - 1, x) || !inside(i + 1, x);
            if (edge && outlined) {
                s.put(x, c.top + i, ink);
            } else if (const auto p = bp.at(x, c.top + i)) {
                s.put(x, c.top + i, *p);
            }
        }
    }
    return true;
}

// Fills by scanline and then outlines, closing the figure from the last point back to the first.
// Fewer than two points is a failure.
bool EmulatedGdi::polygon(Hdc hdc, const Point* points, int count) {
    Dc* d = dc(hdc);
    if (!d || !points || count < 2) return false;
    Surface s;
    open_surface(*d, s);
    if (!s.canvas) return true;
    std::vector<Point> p(points, points + count);
    for (Point& q : p) q = {q.x + s.org.x, q.y + s.org.y};
    // Alternate fill: pixel centres between pairs of edge crossings.
    const BrushPaint bp = brush_paint(*d, s, d->state.brush);
    int top = p[0].y, bottom = p[0].y;
    for (const Point& q : p) top = std::min(top, q.y), bottom = std::max(bottom, q.y);
    // The bottom row is excluded because its centre lies below every vertex.
    for (int y = top; y < bottom && !bp.null; ++y) {
        const double yc = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < p.size(); ++i) {
            const Point a = p[i], b = p[(i + 1) % p.size()];
            // The centre line is at a half and vertices are whole numbers, so no vertex lies on
            // it. Horizontal edges always have both ends on one side and are skipped, which also
            // keeps the division below from being by zero.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        // Crossings are found in edge order; pairing them as left and right ends needs them
        // sorted. A closed outline gives an even number, so none is left over.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            paint(s,
                  {static_cast<int>(std::ceil(xs[i] - 0.5)), y, static_cast<int>(std::ceil(xs[i + 1] - 0.5)),
                   y + 1},
                  bp);
    }
    if (const auto* pen = object<PenObj>(d->state.pen))
        for (size_t i = 0; i < p.size(); ++i) draw_line(s, *d, p[i], p[(i + 1) % p.size()], *pen);
    return true;
}

// Drawing the same rectangle again removes it, since the pixels are inverted and not painted.
bool EmulatedGdi::draw_focus_rect(Hdc hdc, const Rect& r) {
    Dc* d = dc(hdc);
    if (!d) return false;
    Surface s;
    open_surface(*d, s);
    const Rect c = s.logical_to_canvas(r);
    if (!s.canvas || is_empty(c)) return true;
    // Every other pixel of the border, counted from the top-left corner, is inverted once.
    auto flip = [&](int x, int y) {
        // This writes to the canvas directly, so it must check the clipping itself and set
        // `wrote`, without which a DIB section's bits would not be updated.
        if (((x - c.left) + (y - c.top)) % 2 == 0 && s.visible(x, y)) {
            s.canvas->row(y)[x] ^= 0xFFFFFF;
            s.wrote = true;
        }
    };
    for (int x = c.left; x < c.right; ++x) {
        flip(x, c.top);
        // A box one pixel high has the same top and bottom row; flipping it twice would erase it.
        // The column test below does the same for one-pixel widths.
        if (c.bottom - 1 > c.top) flip(x, c.bottom - 1);
    }
    for (int y = c.top + 1; y < c.bottom - 1; ++y) {
        flip(c.left, y);
        if (c.right - 1 > c.left) flip(c.right - 1, y);
    }
    return true;
}

// Draws an outer ring, then an inner ring inside it, shrinking `c` after each. With both rings on
// all four sides, {0, 0, 75, 23} becomes {2, 2, 73, 21}; that remainder is what BF_MIDDLE fills
// and BF_ADJUST hands back.
bool EmulatedGdi::draw_edge(Hdc hdc, Rect* r, uint32_t edge, uint32_t flags) {
    Dc* d = dc(hdc);
    if (!d || !r) return false;
    Surface s;
    open_surface(*d, s);
    Rect c = s.logical_to_canvas(*r);
    auto border = [&](const EdgeColours* table, int outer_or_inner) {
        for (int i = 0; i < 2; ++i) {
            if (!(edge & table[i].bit)) continue;
            Pixel tl = make_pixel(0, 0, 0), br = tl;
            if (flags & BF_MONO) {
                tl = br = colour(*d, get_sys_color(outer_or_inner == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW));
            } else if (flags & BF_FLAT) {
                tl = br = colour(*d, get_sys_color(outer_or_inner == 0 ? COLOR_BTNSHADOW : COLOR_BTNFACE));
            } else {
                tl = colour(*d, get_sys_color(table[i].top_left));
                br = colour(*d, get_sys_color(table[i].bottom_right));
            }
            // Top-left lines first; the bottom-right ones run the full length over the far corners.
            if (s.canvas) {
                if (flags & BF_LEFT) s.fill({c.left, c.top, c.left + 1, c.bottom}, tl);
                if (flags & BF_TOP) s.fill({c.left, c.top, c.right, c.top + 1}, tl);
                if (flags & BF_RIGHT) s.fill({c.right - 1, c.top, c.right, c.bottom}, br);
                if (flags & BF_BOTTOM) s.fill({c.left, c.bottom - 1, c.right, c.bottom}, br);
            }
            // One ring has one look: if both the raised and sunken bits are set, the earlier table
            // entry wins.
            break;
        }
        // A ring that was not asked for takes no space, so the inner one then lies on the outer
        // edge.
        if (!(edge & (table[0].bit | table[1].bit))) return;
        if (flags & BF_LEFT) ++c.left;
        if (flags & BF_TOP) ++c.top;
        if (flags & BF_RIGHT) --c.right;
        if (flags & BF_BOTTOM) --c.bottom;
    };
    border(kOuter, 0);
    border(kInner, 1);
    if ((flags & BF_MIDDLE) && s.canvas)
        s.fill(c, colour(*d, get_sys_color((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE)));
    // Back to logical coordinates, as the caller passed them. This happens even without a canvas,
    // so layout code gets the same answer.
    if (flags & BF_ADJUST) *r = offset(c, -s.org.x, -s.org.y);
    return true;
}

}  // namespace orvix
