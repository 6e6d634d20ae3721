/*
 * Fills, inverts and copies rectangles of 32-bit pixels. Each operation first clips its rectangle
 * with intersect and returns early when nothing is left, so the row loops can work on raw pointers
 * without checking bounds. Resizing is built on the copy.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cstring>

namespace orvix {

// Rectangles that do not meet give a zero width or height, not a negative one: spans 0..10 and
// 20..30 give 20..20.
Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool is_empty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

Rect offset(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Canvas::Canvas(int width, int height, Pixel fill) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
}

// An unchanged size returns at once and `fill` goes unused. Otherwise the pixels move to a new
// buffer, so pointers obtained earlier from row() no longer hold.
void Canvas::resize(int width, int height, Pixel fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    Canvas grown(width, height, fill);
    grown.copy_from(*this, bounds(), {0, 0});
    *this = std::move(grown);
}

void Canvas::fill(const Rect& r, Pixel p) {
    const Rect c = intersect(r, bounds());
    if (is_empty(c)) return;
    for (int y = c.top; y < c.bottom; ++y) std::fill(row(y) + c.left, row(y) + c.right, p);
}

void Canvas::invert(const Rect& r, Pixel mask) {
    const Rect c = intersect(r, bounds());
    if (is_empty(c)) return;
    for (int y = c.top; y < c.bottom; ++y) {
        Pixel* px = row(y);
        for (int x = c.left; x < c.right; ++x) px[x] ^= mask;
    }
}

void Canvas::copy_from(const Canvas& src, const Rect& from, Point to) {
    Rect s = intersect(from, src.bounds());
    // Shift the destination by what clipping the source removed, then clip the destination.
    Point d{to.x + (s.left - from.left), to.y + (s.top - from.top)};
    const Rect dst = intersect({d.x, d.y, d.x + s.width(), d.y + s.height()}, bounds());
    if (is_empty(dst)) return;
    // Take from the source what clipping the destination removed: with d.x = -3 the destination
    // starts at 0 and the source moves 3 to the right. From here on the size comes from dst alone.
    s.left += dst.left - d.x;
    s.top += dst.top - d.y;
    const size_t n = static_cast<size_t>(dst.width()) * sizeof(Pixel);
    // A copy within one canvas that moves down must take the rows from the bottom.
    const bool upward = this == &src && dst.top > s.top;
    // Row order handles vertical overlap, and memmove handles sideways overlap within one row.
    for (int i = 0; i < dst.height(); ++i) {
        const int y = upward ? dst.height() - 1 - i : i;
        std::memmove(row(dst.top + y) + dst.left, src.row(s.top + y) + s.left, n);
    }
}

}  // namespace orvix
