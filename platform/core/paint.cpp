// The paint cycle of the emulated PC: update regions, WM_PAINT when a thread has nothing else to do but
// timers, BeginPaint with the frame (WM_NCPAINT) and the background (WM_ERASEBKGND) first.
//
// An update region is kept as one rectangle (the bounding box of what was invalidated). Invalidating a
// window invalidates its children too, and a parent paints before its children, so a child is always drawn
// over what its parent painted. Siblings made later lie above the ones made earlier (a property sheet's page
// over its tab control): invalidating a child invalidates the parts of later siblings over it, and a child
// paints only after the earlier siblings under it, so what lies above is drawn last.
#include <algorithm>

#include "platform/core/machine.h"
#include "platform/core/machine_internal.h"

namespace orvix {

namespace {

Rect bounding(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Rect intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return {};
    return r;
}

bool empty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

bool Machine::invalidate_rect(Hwnd hwnd, const Rect* rect, bool erase) {
    if (hwnd == 0) {
        for (Hwnd h : std::vector<Hwnd>(zorder_)) invalidate_rect(h, nullptr, erase);
        return true;
    }
    Window* w = window(hwnd);
    if (!w) return false;
    const Rect client = get_client_rect(hwnd);
    const Rect wanted = rect ? intersection(*rect, client) : client;
    if (!empty(wanted)) {
        w->update = w->update ? bounding(*w->update, wanted) : wanted;
        w->erase_pending = w->erase_pending || erase;
    }
    if (!rect) w->frame_pending = true;
    for (Hwnd c : w->children) {
        const Window* child = window(c);
        const Rect overlap = intersection(child->rect, wanted);
        if (child->visible && !empty(overlap)) {
            Rect in_child{overlap.left - child->rect.left, overlap.top - child->rect.top,
                          overlap.right - child->rect.left, overlap.bottom - child->rect.top};
            invalidate_rect(c, rect ? &in_child : nullptr, erase);
        }
    }
    if (!empty(wanted)) invalidate_siblings_above(hwnd, wanted, erase);
    if (w->thread && w->thread->queue) wake_for_messages(*w->thread->queue);
    return true;
}

void Machine::invalidate_siblings_above(Hwnd hwnd, const Rect& client_part, bool erase) {
    const Window* w = window(hwnd);
    const Window* parent = w ? window(w->parent) : nullptr;
    if (!parent || !(w->style & WS_CHILD)) return;
    Point origin{0, 0};
    client_to_screen(hwnd, &origin);
    const Rect on_screen{client_part.left + origin.x, client_part.top + origin.y, client_part.right + origin.x,
                         client_part.bottom + origin.y};
    const std::vector<Hwnd> siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return;
    for (++it; it != siblings.end(); ++it) {
        const Window* s = window(*it);
        if (!s || !s->visible) continue;
        const Rect overlap = intersection(get_window_rect(*it), on_screen);
        if (empty(overlap)) continue;
        Point s_origin{0, 0};
        client_to_screen(*it, &s_origin);
        const Rect in_sibling{overlap.left - s_origin.x, overlap.top - s_origin.y, overlap.right - s_origin.x,
                              overlap.bottom - s_origin.y};
        invalidate_rect(*it, &in_sibling, erase);
    }
}

// Whether a window must let an earlier sibling under it (or under one of its parents) paint first.
bool Machine::sibling_below_waits(Hwnd hwnd) const {
    for (const Window* a = window(hwnd); a && (a->style & WS_CHILD); a = window(a->parent)) {
        const Window* parent = window(a->parent);
        if (!parent) break;
        const Rect mine = get_window_rect(a->hwnd);
        for (Hwnd s : parent->children) {
            if (s == a->hwnd) break;
            const Window* below = window(s);
            if (below && below->visible && below->update && !empty(intersection(get_window_rect(s), mine)))
                return true;
        }
    }
    return false;
}

bool Machine::validate_rect(Hwnd hwnd, const Rect* rect) {
    Window* w = window(hwnd);
    if (!w) return false;
    // One rectangle cannot hold what is left of a partial validation; only validating all of it empties it.
    if (!rect || (w->update && rect->left <= w->update->left && rect->top <= w->update->top &&
                  rect->right >= w->update->right && rect->bottom >= w->update->bottom)) {
        w->update.reset();
        w->erase_pending = false;
    }
    return true;
}

bool Machine::get_update_rect(Hwnd hwnd, Rect* rect, bool erase) {
    Window* w = window(hwnd);
    if (!w) return false;
    if (rect) *rect = w->update.value_or(Rect{});
    if (erase && w->update && w->erase_pending) {
        PaintStruct ps;
        ps.hdc = paint_backend_.get_dc ? paint_backend_.get_dc(hwnd, true) : 0;
        w->erase_pending = send_message(hwnd, WM_ERASEBKGND, ps.hdc, 0) == 0;
        if (paint_backend_.release_dc) paint_backend_.release_dc(hwnd, ps.hdc);
    }
    return w->update.has_value();
}

bool Machine::update_window(Hwnd hwnd) {
    Window* w = window(hwnd);
    if (!w) return false;
    if (w->frame_pending && is_window_visible(hwnd)) update_frame(hwnd);
    if (window(hwnd) && window(hwnd)->update && is_window_visible(hwnd)) send_message(hwnd, WM_PAINT, 0, 0);
    for (Hwnd c : std::vector<Hwnd>(w->children))
        if (window(c)) update_window(c);
    return true;
}

bool Machine::redraw_window(Hwnd hwnd, const Rect* rect, uint32_t flags) {
    Window* w = window(hwnd);
    if (!w) return false;
    if (flags & RDW_INVALIDATE) invalidate_rect(hwnd, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) {
        w->frame_pending = true;
        if (w->thread && w->thread->queue) wake_for_messages(*w->thread->queue);
    }
    if (flags & RDW_UPDATENOW && scheduler_.current() == w->thread) update_window(hwnd);
    return true;
}

bool Machine::take_paint_message(MessageQueue& q, Msg* out, Hwnd filter, uint32_t min, uint32_t max) {
    if (!(min == 0 && max == 0) && !(WM_PAINT >= min && WM_PAINT <= max)) return false;
    for (auto& [hwnd, w] : windows_) {
        if (w->thread != q.thread || !(w->update || w->frame_pending)) continue;
        if (filter && hwnd != filter && !is_child(filter, hwnd)) continue;
        if (!is_window_visible(hwnd) || w->minimized) continue;
        // Parents first.
        bool parent_waits = false;
        for (const Window* a = window(w->parent); a && !parent_waits; a = window(a->parent))
            parent_waits = a->update.has_value();
        if (parent_waits || sibling_below_waits(hwnd)) continue;
        if (w->frame_pending) {
            const Hwnd h = hwnd;
            update_frame(h);
            if (!window(h) || !window(h)->update) return take_paint_message(q, out, filter, min, max);
        }
        *out = Msg{hwnd, WM_PAINT, 0, 0, clock_.tick_count()};
        return true;
    }
    return false;
}

uintptr_t Machine::begin_paint(Hwnd hwnd, PaintStruct* paint) {
    Window* w = window(hwnd);
    if (!w || !paint) return 0;
    if (w->frame_pending) update_frame(hwnd);
    w = window(hwnd);
    if (!w) return 0;
    paint->hdc = paint_backend_.get_dc ? paint_backend_.get_dc(hwnd, true) : 0;
    paint->paint = w->update.value_or(Rect{});
    const bool erase = w->erase_pending;
    w->update.reset();
    w->erase_pending = false;
    paint->erase = erase && send_message(hwnd, WM_ERASEBKGND, paint->hdc, 0) == 0;
    return paint->hdc;
}

bool Machine::end_paint(Hwnd hwnd, const PaintStruct& paint) {
    if (paint.hdc && paint_backend_.release_dc) paint_backend_.release_dc(hwnd, paint.hdc);
    return true;
}

Lresult Machine::erase_background(Hwnd hwnd, uintptr_t hdc) {
    const Window* w = window(hwnd);
    if (!w || !w->window_class.background) return 0;
    if (paint_backend_.erase) paint_backend_.erase(hwnd, hdc, w->window_class.background);
    return 1;
}

void Machine::update_frame(Hwnd hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    w->frame_pending = false;
    call_window_proc(hwnd, WM_NCPAINT, 1, 0);
}

void Machine::paint_nonclient(Hwnd hwnd) {
    if (paint_backend_.paint_nonclient && is_window_visible(hwnd)) paint_backend_.paint_nonclient(hwnd);
}

}  // namespace orvix
