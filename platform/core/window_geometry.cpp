// Window geometry of the emulated PC: client and non-client areas, coordinate conversions, placement
// (minimise, maximise, restore with the normal rectangle kept), hit testing and the system commands.
#include <algorithm>
#include <cassert>

#include "platform/core/machine.h"
#include "platform/core/machine_internal.h"
#include "platform/core/metrics.h"

namespace orvix {

namespace {

// Right and bottom edges are excluded: in a rectangle from 0 to 10, 9 is inside and 10 is not.
// Adjacent rectangles thus share no point, and an empty one contains none.
bool inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Rect offset(Rect r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Packs x into the low and y into the high 16 bits, as mouse, move and size messages expect. The
// masks keep a negative x from spilling into y: (-4, 20) gives 0x0014FFFC. Readers must
// sign-extend each half.
Lparam point_lparam(int x, int y) {
    return static_cast<Lparam>(static_cast<uint32_t>(x & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16);
}

}  // namespace

// ---- Metrics and rectangles
// --------------------------------------------------------------------------------

int Machine::get_system_metrics(int index) const {
    return system_metric(index, config_.screen_width, config_.screen_height);
}

// The task bar is taken off the bottom edge only, so the work area begins at the screen's origin.
Rect Machine::get_work_area() const {
    return {0, 0, config_.screen_width, config_.screen_height - kTaskBarHeight};
}

// A child's rect is relative to its parent's client area, a top-level one is already in screen
// coordinates. This and client_screen_rect() call each other up the parent chain: a child at (10,
// 10) in a client area starting at (104, 123) lands at (114, 133). A null window gives an empty
// rectangle.
Rect Machine::screen_rect(const Window* w) const {
    if (!w) return {};
    if (!w->parent) return w->rect;
    const Rect parent_client = client_screen_rect(window(w->parent));
    return offset(w->rect, parent_client.left, parent_client.top);
}

Rect Machine::client_screen_rect(const Window* w) const {
    if (!w) return {};
    const Rect r = screen_rect(w);
    const NonClientInsets n = nonclient_insets(w->style, w->ex_style, w->menu != 0);
    Rect c{r.left + n.left, r.top + n.top, r.right - n.right, r.bottom - n.bottom};
    // A window smaller than its frame gets an empty client area, not a negative one: edges 0 to 6
    // with insets of 4 give left 4 and right 2, and right is raised to 4.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

Rect Machine::get_window_rect(Hwnd hwnd) const {
    return screen_rect(window(hwnd));
}

// The origin is (0, 0) by definition, so only the size carries information; an unknown handle
// gives a size of zero.
Rect Machine::get_client_rect(Hwnd hwnd) const {
    const Rect c = client_screen_rect(window(hwnd));
    return {0, 0, c.width(), c.height()};
}

bool Machine::client_to_screen(Hwnd hwnd, Point* point) const {
    const Window* w = window(hwnd);
    if (!w || !point) return false;
    const Rect c = client_screen_rect(w);
    point->x += c.left;
    point->y += c.top;
    return true;
}

bool Machine::screen_to_client(Hwnd hwnd, Point* point) const {
    const Window* w = window(hwnd);
    if (!w || !point) return false;
    const Rect c = client_screen_rect(w);
    point->x -= c.left;
    point->y -= c.top;
    return true;
}

// Goes from one client area to the other by way of the screen. Handle 0 stands for the screen,
// with origin (0, 0), so the same sum serves all combinations. With client origins (100, 50) and
// (30, 20), each point moves by (70, 30).
void Machine::map_window_points(Hwnd from, Hwnd to, Point* points, int count) const {
    const Rect a = from ? client_screen_rect(window(from)) : Rect{};
    const Rect b = to ? client_screen_rect(window(to)) : Rect{};
    for (int i = 0; i < count; ++i) {
        points[i].x += a.left - b.left;
        points[i].y += a.top - b.top;
    }
}

// The inner function takes the extended style before the menu flag, the other way round from here.
// Both convert silently, so a swap would still compile.
bool Machine::adjust_window_rect_ex(Rect* rect, uint32_t style, bool menu, uint32_t ex_style) const {
    if (!rect) return false;
    *rect = adjust_window_rect(*rect, style, ex_style, menu);
    return true;
}

// Walks up the parent chain, so grandchildren count too. A window is not its own child, and the
// walk stops at a top-level window, so parent 0 does not match.
bool Machine::is_child(Hwnd parent, Hwnd hwnd) const {
    for (const Window* w = window(hwnd); w && w->parent; w = window(w->parent))
        if (w->parent == parent) return true;
    return false;
}

Hwnd Machine::get_window(Hwnd hwnd, uint32_t relation) const {
    const Window* w = window(hwnd);
    if (!w) return 0;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    // Siblings: children in creation order stand for their z-order, top-level windows front to back.
    const std::vector<Hwnd>& siblings = w->parent ? window(w->parent)->children : zorder_;
    // Answers are relative to this position; stepping past either end of the list gives 0.
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return it + 1 == siblings.end() ? 0 : *(it + 1);
        case GW_HWNDPREV:
            return it == siblings.begin() ? 0 : *(it - 1);
        default:
            return 0;
    }
}

// The point and the children's rectangles are both relative to the parent's client area, so they
// compare directly. With no child hit the answer is the parent itself, which window_from_point()
// relies on to stop; 0 means an unknown parent.
Hwnd Machine::child_window_from_point(Hwnd parent, Point client) const {
    const Window* p = window(parent);
    if (!p) return 0;
    // The last created child is on top.
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        const Window* c = window(*it);
        if (c->visible && inside(c->rect, client)) return *it;
    }
    return parent;
}

Hwnd Machine::window_from_point(Point screen) const {
    for (Hwnd h : zorder_) {
        const Window* w = window(h);
        // Windows are tried front to back, so the first hit covers those behind it. The rect
        // serves unconverted because top-level windows hold screen coordinates.
        if (!w->visible || w->minimized || !inside(w->rect, screen)) continue;
        Hwnd found = h;
        // Goes down one level per round, converting the original screen point afresh for each
        // window, until no visible child contains it.
        for (;;) {
            Point client = screen;
            screen_to_client(found, &client);
            const Hwnd child = child_window_from_point(found, client);
            if (child == found) break;
            found = child;
        }
        return found;
    }
    return 0;
}

// ---- Moving, sizing and placement -------------------------------------------------------------------------

void Machine::move_and_size(Window* w, Rect rect) {
    const Hwnd hwnd = w->hwnd;
    const bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    const bool sized = rect.width() != w->rect.width() || rect.height() != w->rect.height();
    if (!moved && !sized) return;
    if (w->visible && w->parent) invalidate_rect(w->parent, nullptr, true);  // what it uncovers
    w->rect = rect;
    // Only the normal state updates the rectangle to restore to; otherwise the parked or maximised
    // one would overwrite it.
    if (!w->minimized && !w->maximized) w->normal_rect = rect;
    if (sized) invalidate_rect(hwnd, nullptr, true);
    // The window hears of it as it next handles messages (at once on its own thread).
    if (moved) {
        // WM_MOVE reports the corner of the client area, not of the frame: in screen coordinates
        // for a top-level window, in the parent's client coordinates for a child.
        Point origin{0, 0};
        client_to_screen(hwnd, &origin);
        if (w->parent) screen_to_client(w->parent, &origin);
        send_notify_message(hwnd, WM_MOVE, 0, point_lparam(origin.x, origin.y));
    }
    if (sized) {
        const Rect c = get_client_rect(hwnd);
        const Wparam kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        send_notify_message(hwnd, WM_SIZE, kind, point_lparam(c.width(), c.height()));
    }
}

bool Machine::set_window_pos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy, uint32_t flags) {
    Window* w = window(hwnd);
    if (!w) return false;
    Rect r = w->rect;
    // Moving comes before sizing, because the new size is measured from the new corner. {10, 10,
    // 110, 60} moved to (50, 20) is {50, 20, 150, 70}, and a size of 200 by 80 then makes it {50,
    // 20, 250, 100}. Negative sizes count as 0.
    if (!(flags & SWP_NOMOVE)) r = {x, y, x + r.width(), y + r.height()};
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    move_and_size(w, r);
    // Only top-level windows take part in zorder_; for a child the insertion argument has no
    // effect.
    if (!(flags & SWP_NOZORDER) && w->parent == 0) {
        if (insert_after == HWND_TOPMOST) {
            w->ex_style |= WS_EX_TOPMOST;
            bring_to_front(hwnd);
        } else if (insert_after == HWND_NOTOPMOST) {
            w->ex_style &= ~WS_EX_TOPMOST;
            bring_to_front(hwnd);
        } else if (insert_after == HWND_TOP) {
            bring_to_front(hwnd);
        } else if (insert_after == HWND_BOTTOM) {
            std::erase(zorder_, hwnd);
            zorder_.push_back(hwnd);
        }
    }
    // Showing follows the move, so the window appears in its final place. SW_SHOWNA is used
    // because it does not activate.
    if (flags & SWP_SHOWWINDOW && !w->visible) show_window(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW && w->visible) show_window(hwnd, SW_HIDE);
    if (flags & SWP_FRAMECHANGED) redraw_window(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    return true;
}

bool Machine::move_window(Hwnd hwnd, int x, int y, int width, int height, bool) {
    return set_window_pos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Machine::is_zoomed(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w && w->maximized && !w->minimized;
}

// Works in steps: the command sets the state flags and a target rectangle, the style bits follow,
// then visibility, geometry and activation. The result is whether the window was visible before,
// not whether the call succeeded.
bool Machine::show_window(Hwnd hwnd, int cmd) {
    Window* w = window(hwnd);
    if (!w) return false;
    const bool was_visible = w->visible;
    const bool top_level = w->parent == 0;
    Rect target = w->rect;
    switch (cmd) {
        case SW_HIDE:
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            // A second minimise must not run this block: maximized is already cleared, so
            // restore_to_maximized would be overwritten with false.
            if (!w->minimized) {
                w->restore_to_maximized = w->maximized;
                w->minimized = true;
                w->maximized = false;
                // Minimised windows live in the task bar only; their rectangle is parked off the screen.
                const int cx = get_system_metrics(SM_CXMINIMIZED), cy = get_system_metrics(SM_CYMINIMIZED);
                target = {-32000, -32000, -32000 + cx, -32000 + cy};
            }
            break;
        case SW_MAXIMIZE:
            if (!w->maximized || w->minimized) {
                w->minimized = false;
                w->maximized = true;
                // A child fills its parent's client area, whose zero origin matches the
                // coordinates of its own rect. With a work area of {0, 0, 1024, 740} and a frame
                // of 4, the target becomes {-4, -4, 1028, 744}.
                const Rect work = w->parent ? get_client_rect(w->parent) : get_work_area();
                const NonClientInsets n = nonclient_insets(w->style, w->ex_style, w->menu != 0);
                // The frame hangs over the edges, so the caption and the client area fill the work area.
                target = {work.left - n.frame, work.top - n.frame, work.right + n.frame,
                          work.bottom + n.frame};
            }
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            // Only SW_RESTORE returns to the maximised state; the other two go to the normal
            // rectangle. The nested call does all the remaining steps, hence the early return.
            if (w->minimized && w->restore_to_maximized && cmd == SW_RESTORE) {
                w->minimized = false;
                return show_window(hwnd, SW_MAXIMIZE) || was_visible;
            }
            if (w->minimized || w->maximized) {
                w->minimized = false;
                w->maximized = false;
                target = w->normal_rect;
            }
            break;
        default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE: the state stays as it is
            break;
    }
    // The styles say it too, as programs read them.
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | (w->minimized ? WS_MINIMIZE : 0) |
               (w->maximized ? WS_MAXIMIZE : 0);
    // A minimised window counts as visible; only SW_HIDE clears the flag.
    const bool visible = cmd != SW_HIDE;
    if (visible != was_visible) {
        w->visible = visible;
        send_notify_message(hwnd, WM_SHOWWINDOW, visible ? 1 : 0, 0);
        if (visible) invalidate_rect(hwnd, nullptr, true);
        if (!visible && w->parent) invalidate_rect(w->parent, nullptr, true);
    }
    // Comes after the flags are set, as move_and_size() reads them. If no case chose a target,
    // this is the current rectangle and nothing happens.
    move_and_size(w, target);
    const bool activates = cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_SHOWMAXIMIZED ||
                           cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT || cmd == SW_SHOWMINIMIZED;
    if (activates && top_level && !w->minimized) activate(hwnd);
    // Hiding or minimising the foreground window passes the foreground to the frontmost window
    // that is visible, enabled and not minimised, or to none.
    if (top_level && (cmd == SW_HIDE || w->minimized) && foreground_ == hwnd) {
        // The next visible window of the z-order becomes active, as a person would expect.
        Hwnd next = 0;
        for (Hwnd h : zorder_) {
            const Window* o = window(h);
            if (h != hwnd && o->visible && !o->minimized && o->enabled) {
                next = h;
                break;
            }
        }
        if (next)
            activate(next);
        else
            foreground_ = 0;
    }
    return was_visible;
}

bool Machine::get_window_placement(Hwnd hwnd, WindowPlacement* placement) const {
    const Window* w = window(hwnd);
    if (!w || !placement) return false;
    // Minimised is tested first, and whether the window was maximised before that is told by the
    // flag below. The normal rectangle is reported in every state, not the current one.
    placement->show_cmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->flags = w->minimized && w->restore_to_maximized ? WPF_RESTORETOMAXIMIZED : 0;
    placement->min_position = {-1, -1};
    placement->max_position = {-1, -1};
    placement->normal_position = w->normal_rect;
    return true;
}

bool Machine::set_window_placement(Hwnd hwnd, const WindowPlacement& placement) {
    Window* w = window(hwnd);
    if (!w) return false;
    // Stored before show_window() runs, which takes its restore target from here when leaving the
    // minimised or maximised state.
    w->normal_rect = placement.normal_position;
    if (!w->minimized && !w->maximized) move_and_size(w, placement.normal_position);
    if (placement.show_cmd != SW_SHOWNORMAL || w->minimized || w->maximized)
        show_window(hwnd, placement.show_cmd);
    return true;
}

// ---- Hit testing and system commands ----------------------------------------------------------------------

Lresult Machine::default_hit_test(Hwnd hwnd, Point screen) const {
    const Window* w = window(hwnd);
    if (!w) return HTNOWHERE;
    const Rect r = screen_rect(w);
    if (!inside(r, screen)) return HTNOWHERE;
    // The client area is tested first, so everything below deals with the frame, the caption and
    // the menu bar.
    if (inside(client_screen_rect(w), screen)) return HTCLIENT;
    const NonClientInsets n = nonclient_insets(w->style, w->ex_style, w->menu != 0);
    const Point p{screen.x - r.left, screen.y - r.top};  // window coordinates
    const int width = r.width(), height = r.height();
    // Sizing edges come before the caption, so its frame strip resizes. With a frame of 4 and a
    // width of 200, (2, 1) is HTTOPLEFT, (100, 1) is HTTOP and (198, 50) is HTRIGHT, provided the
    // window is tall enough for 50 to lie above the bottom edge.
    if (w->style & WS_THICKFRAME && !w->maximized) {
        const bool left = p.x < n.frame, right = p.x >= width - n.frame;
        const bool top = p.y < n.frame, bottom = p.y >= height - n.frame;
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
    }
    // The bands stack downwards as frame, caption, menu. With a frame of 4 and a caption of 18, y
    // from 4 to 21 is caption and the menu starts at 22. Buttons are tested before the bare
    // caption around them; what is left over is border.
    if (n.caption && p.y >= n.frame && p.y < n.frame + n.caption) {
        const CaptionLayout c = caption_layout(width, w->style, w->ex_style, n);
        if (inside(c.close, p)) return HTCLOSE;
        if (inside(c.maximize, p)) return HTMAXBUTTON;
        if (inside(c.minimize, p)) return HTMINBUTTON;
        if (inside(c.help, p)) return HTHELP;
        if (inside(c.system_menu, p)) return HTSYSMENU;
        return HTCAPTION;
    }
    if (n.menu && p.y >= n.frame + n.caption && p.y < n.frame + n.caption + n.menu) return HTMENU;
    return HTBORDER;
}

Lresult Machine::default_sys_command(Hwnd hwnd, Wparam command) {
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            // Closing is only requested here: the window's own WM_CLOSE handling decides what
            // follows.
            send_message(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            show_window(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            show_window(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            show_window(hwnd, SW_RESTORE);
            return 0;
        case SC_MOUSEMENU:
        case SC_KEYMENU:
            // The tracker is optional, so it is tested before the call, and a window without a
            // menu is left alone.
            if (menu_bar_tracker_ && get_menu_handle(hwnd)) menu_bar_tracker_(hwnd);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // The keyboard move or size loop: a person leaves it where it was.
            send_message(hwnd, WM_ENTERSIZEMOVE, 0, 0);
            send_message(hwnd, WM_EXITSIZEMOVE, 0, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace orvix
