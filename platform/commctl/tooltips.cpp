/*
 * Pops up a short text near the pointer once it has been over a registered tool for a set delay.
 * Mouse moves reach relay() from TTM_RELAYEVENT or from watch(), which makes them up from the
 * cursor position on a timer. relay() notes the tool in pending and starts the show timer, show()
 * makes it the shown one and starts the pop timer, and hide() clears both. pending and shown are
 * indexes into the tool list, so they must be cleared before a tool is removed.
 */
#include "platform/commctl/tooltips.h"

#include <algorithm>

#include "platform/commctl/control_support.h"
#include "platform/core/transcript.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

// Timer ids on the tip's own window, told apart by wParam in WM_TIMER. The first two serve a
// single tip, while the watch timer runs as long as a TTF_SUBCLASS tool is registered.
constexpr uintptr_t kShowTimer = 1;
constexpr uintptr_t kPopTimer = 2;
constexpr uintptr_t kWatchTimer = 3;
constexpr uint32_t kWatchPeriod = 50;

// Matches the window's process id against the running processes, and falls back to "system" so
// that the transcript line still has a name.
std::string program_of(Hwnd hwnd) {
    Pid pid = 0;
    sys().windows().get_window_thread_process_id(hwnd, &pid);
    for (const auto& p : sys().processes().snapshot())
        if (p.pid == pid) return p.name;
    return "system";
}

// A tool can outlive its window, so the target is checked first. The header may sit on the stack
// because send_message returns only after the receiver has handled it.
void notify_tool(Hwnd tip, const Hwnd to, uintptr_t id, uint32_t code) {
    if (!sys().windows().is_window(to)) return;
    NMHDR hdr;
    hdr.hwndFrom = tip;
    hdr.idFrom = id;
    hdr.code = code;
    sys().windows().send_message(to, WM_NOTIFY, id, reinterpret_cast<Lparam>(&hdr));
}

}  // namespace

// Window and id together identify a tool, so two windows may use the same id.
int Tooltips::find(const State& s, Hwnd hwnd, uintptr_t id) const {
    for (size_t i = 0; i < s.tools.size(); ++i)
        if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return static_cast<int>(i);
    return -1;
}

// With TTF_IDISHWND the id is itself a window handle and that whole window is the tool; otherwise
// the point must lie in the rectangle, in its window's client coordinates. Where tools overlap,
// the one added first wins.
int Tooltips::tool_at(const State& s, Hwnd hwnd, Point client) const {
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& t = s.tools[i];
        if ((t.flags & TTF_IDISHWND) ? t.id == hwnd : (t.hwnd == hwnd && rect_contains(t.rect, client)))
            return static_cast<int>(i);
    }
    return -1;
}

void Tooltips::relay(Hwnd hwnd, State& s, const Msg& msg) {
    Windows& win = sys().windows();
    switch (msg.message) {
        case WM_MOUSEMOVE: {
            // While the control is inactive, a move counts as being over no tool.
            const int tool = s.active ? tool_at(s, msg.hwnd, point_of(msg.lparam)) : -1;
            if (tool == s.shown && tool >= 0) return;
            if (s.shown >= 0) hide(hwnd, s);
            // The timer starts on entering a tool and further moves inside do not restart it, so
            // the delay runs from entry. hide() has just reset pending to -1 if a tip was up, so
            // passing straight to another tool begins a fresh wait.
            if (tool != s.pending) {
                s.pending = tool;
                if (tool >= 0)
                    win.set_timer(hwnd, kShowTimer, s.initial);
                else
                    win.kill_timer(hwnd, kShowTimer);
            }
            return;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            hide(hwnd, s);
            // hide() stops only the pop timer, so a tip still waiting to show has to be cancelled
            // here.
            win.kill_timer(hwnd, kShowTimer);
            return;
        default:
            return;
    }
}

// Accepts -1 for no tool, so that watch() can pass pending and shown as they are.
bool Tooltips::watched(const State& s, int tool) const {
    return tool >= 0 && (s.tools[static_cast<size_t>(tool)].flags & TTF_SUBCLASS);
}

void Tooltips::watch(Hwnd hwnd, State& s) {
    Windows& win = sys().windows();
    const Point cursor = win.get_cursor_pos();
    if (cursor.x == s.last_cursor.x && cursor.y == s.last_cursor.y) return;  // resting: nothing new
    s.last_cursor = cursor;
    const Hwnd under = win.window_from_point(cursor);
    Point client = cursor;
    win.screen_to_client(under, &client);
    // Moves over a watched tool, or away from the one a watch started, count as relayed moves.
    const int tool = tool_at(s, under, client);
    // The last two tests let a pointer leaving a watched tool for bare ground be reported; without
    // them its tip would stay up until the pop timer ran out.
    if (!watched(s, tool) && !watched(s, s.pending) && !watched(s, s.shown)) return;
    // The point is packed as a real WM_MOUSEMOVE carries it, in client coordinates, because
    // relay() unpacks it with point_of().
    relay(hwnd, s, Msg{under, WM_MOUSEMOVE, 0, make_long(client.x, client.y), 0});
}

// Runs when the show timer fires, and stops that timer first so that it acts once per wait.
void Tooltips::show(Hwnd hwnd, State& s) {
    Windows& win = sys().windows();
    win.kill_timer(hwnd, kShowTimer);
    if (s.pending < 0 || !s.active) return;
    s.shown = s.pending;
    const Tool& tool = s.tools[static_cast<size_t>(s.shown)];
    const Point cursor = win.get_cursor_pos();
    const int width = measure_text(s.font, tool.text) + 8;
    win.set_window_text(hwnd, tool.text);
    // Placed 20 pixels below the pointer so as not to cover the tool: with the cursor at 100, 50
    // and text 60 wide, the popup is 68 by 18 at 100, 70. SWP_NOACTIVATE leaves the user's window
    // active.
    win.set_window_pos(hwnd, HWND_TOPMOST, cursor.x, cursor.y + 20, width, 18,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
    win.invalidate_rect(hwnd, nullptr, false);
    sys().observe("tooltip", program_of(hwnd) + " " + Transcript::quote(tool.text));
    notify_tool(hwnd, tool.hwnd, tool.id, TTN_SHOW);
    win.set_timer(hwnd, kPopTimer, s.autopop);
}

// Drops a waiting tool even when no tip is up, but sends TTN_POP only if one was.
void Tooltips::hide(Hwnd hwnd, State& s) {
    Windows& win = sys().windows();
    win.kill_timer(hwnd, kPopTimer);
    s.pending = -1;
    if (s.shown < 0) return;
    // Takes a copy and clears shown before hiding, so that a message sent back to this control
    // during the hiding or TTN_POP finds no tip showing.
    const Tool tool = s.tools[static_cast<size_t>(s.shown)];
    s.shown = -1;
    win.show_window(hwnd, SW_HIDE);
    notify_tool(hwnd, tool.hwnd, tool.id, TTN_POP);
}

Lresult Tooltips::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    // State is made by the first message and goes with WM_DESTROY, the last one a window gets.
    auto found = controls_.try_emplace(hwnd).first;
    State& s = found->second;
    switch (msg) {
        case WM_DESTROY:
            controls_.erase(found);
            return win.def_window_proc(hwnd, msg, wp, lp);
        case WM_SETFONT:
            s.font = wp;
            return 0;
        case WM_GETFONT:
            return static_cast<Lresult>(s.font);
        case WM_PAINT:
            paint(hwnd, s);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            // Lets the mouse through to the window beneath, so the tip does not get in the way of
            // the tool it describes.
            return HTTRANSPARENT;
        case WM_TIMER:
            if (wp == kShowTimer) show(hwnd, s);
            if (wp == kPopTimer) hide(hwnd, s);
            if (wp == kWatchTimer) watch(hwnd, s);
            return 0;
        case TTM_ADDTOOL: {
            const auto* info = reinterpret_cast<const TOOLINFO*>(lp);
            // A second tool with the same window and id is refused with 0, and the first stays
            // unchanged.
            if (!info || find(s, info->hwnd, info->uId) >= 0) return 0;
            s.tools.push_back(Tool{info->uFlags, info->hwnd, info->uId, info->rect, text_of(info->lpszText)});
            if (info->uFlags & TTF_SUBCLASS) win.set_timer(hwnd, kWatchTimer, kWatchPeriod);
            return 1;
        }
        case TTM_DELTOOL: {
            const auto* info = reinterpret_cast<const TOOLINFO*>(lp);
            const int i = info ? find(s, info->hwnd, info->uId) : -1;
            if (i < 0) return 0;
            // Erasing moves later tools down: with tool 2 pending, removing tool 0 would leave
            // pending on the wrong one. Any tip or wait is therefore dropped, even if it belongs
            // to another tool.
            if (s.shown >= 0 || s.pending >= 0) {
                hide(hwnd, s);
                win.kill_timer(hwnd, kShowTimer);
            }
            s.tools.erase(s.tools.begin() + i);
            // The watch timer is shared, so it stops only when no watched tool remains.
            if (std::none_of(s.tools.begin(), s.tools.end(),
                             [](const Tool& t) { return t.flags & TTF_SUBCLASS; }))
                win.kill_timer(hwnd, kWatchTimer);
            return 0;
        }
        case TTM_UPDATETIPTEXT: {
            const auto* info = reinterpret_cast<const TOOLINFO*>(lp);
            const int i = info ? find(s, info->hwnd, info->uId) : -1;
            if (i < 0) return 0;
            s.tools[static_cast<size_t>(i)].text = text_of(info->lpszText);
            // A tool that is not showing needs nothing more, as show() reads the text when it
            // opens the tip.
            if (i == s.shown) {
                win.set_window_text(hwnd, s.tools[static_cast<size_t>(i)].text);
                win.invalidate_rect(hwnd, nullptr, false);
            }
            return 0;
        }
        case TTM_GETTOOLCOUNT:
            return static_cast<Lresult>(s.tools.size());
        case TTM_ACTIVATE:
            s.active = wp != 0;
            // Switching off drops the tip and any wait; switching on shows nothing until the
            // pointer next moves.
            if (!s.active) {
                hide(hwnd, s);
                win.kill_timer(hwnd, kShowTimer);
            }
            return 0;
        case TTM_SETDELAYTIME: {
            const int ms = low_word(static_cast<uintptr_t>(lp));
            // A negative time puts back the default for the chosen delay.
            const bool reset = ms < 0;
            switch (wp) {
                case TTDT_AUTOMATIC:
                    // The other two delays follow this one: 200 gives an auto-pop of 2000 and a
                    // reshow of 40, and a reset gives 500, 5000 and 100, as in a new State.
                    s.initial = reset ? 500 : static_cast<uint32_t>(ms);
                    s.autopop = s.initial * 10;
                    s.reshow = s.initial / 5;
                    break;
                case TTDT_INITIAL:
                    s.initial = reset ? 500 : static_cast<uint32_t>(ms);
                    break;
                case TTDT_AUTOPOP:
                    s.autopop = reset ? 5000 : static_cast<uint32_t>(ms);
                    break;
                case TTDT_RESHOW:
                    s.reshow = reset ? 100 : static_cast<uint32_t>(ms);
                    break;
                default:
                    break;
            }
            return 0;
        }
        case TTM_GETDELAYTIME:
            switch (wp) {
                case TTDT_INITIAL:
                    return s.initial;
                case TTDT_AUTOPOP:
                    return s.autopop;
                case TTDT_RESHOW:
                    return s.reshow;
                default:
                    return 0;
            }
        case TTM_RELAYEVENT:
            if (lp) relay(hwnd, s, *reinterpret_cast<const Msg*>(lp));
            return 0;
        case TTM_POP:
            hide(hwnd, s);
            win.kill_timer(hwnd, kShowTimer);
            return 0;
        default:
            return win.def_window_proc(hwnd, msg, wp, lp);
    }
}

void Tooltips::paint(Hwnd hwnd, const State& s) {
    Painter p(hwnd, s.font);
    if (!p.ok() || !can_paint()) return;
    const Rect c = sys().windows().get_client_rect(hwnd);
    p.fill(c, COLOR_INFOBK);
    sys().gdi().frame_rect(p.hdc(), c, sys().gdi().get_stock_object(BLACK_BRUSH));
    Rect text{c.left + 4, c.top, c.right - 2, c.bottom};
    // Without this check, painting with no tip up would index the list with -1.
    if (s.shown >= 0)
        p.text(s.tools[static_cast<size_t>(s.shown)].text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               COLOR_INFOTEXT);
}

}  // namespace orvix
