// Windows, message queues and timers of the emulated PC.
#include <algorithm>
#include <cassert>

#include "platform/core/machine.h"
#include "platform/core/machine_internal.h"
#include "platform/core/text.h"

namespace orvix {

namespace {

// Creation falls back on this rectangle for CW_USEDEFAULT. Its size is 640 by 480 (740 - 100 and
// 580 - 100), and create_window applies that size at the caller's position when only the width is
// left to default.
constexpr Rect kDefaultRect{100, 100, 740, 580};

// A filter of 0 lets messages for any window through, and min and max both 0 switch the range test
// off. Otherwise both ends are included: 0x100 to 0x108 accepts 0x100 and 0x108 but not 0x109.
bool message_matches(const Msg& m, Hwnd filter, uint32_t min, uint32_t max) {
    if (filter != 0 && m.hwnd != filter) return false;
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

}  // namespace

// The lookup every handle goes through. The pointer is good only until the record is erased, so
// code that runs a window procedure has to look the handle up again afterwards.
Window* Machine::window(Hwnd hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

// ----------------------------------------------------------------------------------------------------------
// Classes and windows

bool Machine::register_class(const WindowClass& wc) {
    Process* p = current_process();
    // Classes are keyed by process and lower-cased name, so two processes can use the same name
    // without clashing, while one process cannot register "Main" and "MAIN" both. Without a
    // current process the pid part is 0.
    const auto key = std::make_pair(p ? p->pid : Pid{0}, to_lower(wc.name));
    if (wc.name.empty() || classes_.count(key)) return false;
    classes_[key] = wc;
    return true;
}

void Machine::register_system_class(WindowClass wc) {
    // The key has to be built before wc is moved from. Unlike register_class, a second
    // registration under the same name replaces the first.
    const std::string key = to_lower(wc.name);
    system_classes_[key] = std::move(wc);
}

bool Machine::unregister_class(std::string_view name) {
    Process* p = current_process();
    // Existing windows are unaffected, because create_window gave each its own copy of the class.
    return classes_.erase({p ? p->pid : Pid{0}, to_lower(name)}) > 0;
}

// Builds the record, links it into the parent's children or the z-order, and only then sends
// WM_CREATE. Returns 0 when the class is unknown, a child's parent does not exist, or the window
// does not survive WM_CREATE.
Hwnd Machine::create_window(const CreateWindowArgs& args) {
    Thread* thread = scheduler_.current();
    Process* p = current_process();
    assert(thread && "windows belong to a thread");
    const WindowClass* cls = nullptr;
    // The process's own classes are searched before the system ones, so a program can register a
    // class under a system class's name and get its own.
    if (auto own = classes_.find({p ? p->pid : Pid{0}, to_lower(args.class_name)}); own != classes_.end())
        cls = &own->second;
    else if (auto system = system_classes_.find(to_lower(args.class_name)); system != system_classes_.end())
        cls = &system->second;
    if (!cls) return 0;
    const bool child = (args.style & WS_CHILD) != 0;
    if (child && !window(args.parent)) return 0;

    auto w = std::make_unique<Window>();
    w->hwnd = next_hwnd_;
    next_hwnd_ += 4;
    w->class_name = cls->name;
    w->title = args.title;
    w->proc = cls->proc;
    // The window keeps a copy of the class, with the procedure held separately in proc. That
    // leaves one place to look for the procedure, and cls need not stay valid once handlers run.
    w->window_class = *cls;
    w->window_class.proc = nullptr;
    w->thread = thread;
    w->pid = p ? p->pid : 0;
    w->style = args.style;
    w->ex_style = args.ex_style;
    w->id = args.id;
    if (child) {
        // For a window without WS_CHILD the parent argument means an owner: it is not listed among
        // that window's children, but destroy_window takes it down with its owner. A handle that
        // names no window simply leaves it unowned.
        w->parent = args.parent;
    } else if (window(args.parent)) {
        w->owner = args.parent;
    }
    w->rect = kDefaultRect;
    // CW_USEDEFAULT in x decides for both coordinates, so y is then ignored. Width does the same
    // for height below.
    if (args.x != CW_USEDEFAULT) {
        w->rect.left = args.x;
        w->rect.top = args.y;
    }
    if (args.width != CW_USEDEFAULT) {
        w->rect.right = w->rect.left + args.width;
        w->rect.bottom = w->rect.top + args.height;
    } else {
        // The default size is measured from the position chosen above: at x 10, y 20 the rectangle
        // becomes 10, 20, 650, 500.
        w->rect.right = w->rect.left + kDefaultRect.width();
        w->rect.bottom = w->rect.top + kDefaultRect.height();
    }
    w->normal_rect = w->rect;
    w->enabled = !(args.style & WS_DISABLED);
    // The handle is saved because w is empty after the move on the next line.
    const Hwnd hwnd = w->hwnd;
    // The record must be in the map before WM_CREATE, since call_window_proc and whatever the
    // handler calls find the window by its handle.
    windows_[hwnd] = std::move(w);
    if (child) {
        window(args.parent)->children.push_back(hwnd);
    } else {
        // New top-level windows go to the front of their band.
        zorder_.push_back(hwnd);
        bring_to_front(hwnd);
    }

    CreateStruct cs{args.create_params, args.parent, args.style, args.ex_style};
    // An answer of -1 refuses the creation. The record is then dropped without a WM_DESTROY,
    // provided the handler has not already destroyed the window itself.
    if (call_window_proc(hwnd, WM_CREATE, 0, reinterpret_cast<Lparam>(&cs)) == -1) {
        if (window(hwnd)) remove_window_record(hwnd);
        return 0;
    }
    // The handler may have destroyed the window and still answered something other than -1; the
    // caller must not get a dead handle.
    if (!window(hwnd)) return 0;
    if (args.style & WS_VISIBLE) {
        // The window becomes visible only after WM_CREATE has succeeded, so a refused window is
        // not marked for painting here.
        window(hwnd)->visible = true;
        invalidate_rect(hwnd, nullptr, true);
        if (args.style & (WS_MAXIMIZE | WS_MINIMIZE))
            show_window(hwnd, args.style & WS_MINIMIZE ? SW_SHOWMINIMIZED : SW_MAXIMIZE);
        // Looked up afresh because show_window can run handlers. Children and minimized windows
        // are not activated.
        if (!child && window(hwnd) && !window(hwnd)->minimized) activate(hwnd);
    }
    return hwnd;
}

// Takes a window and its descendants out of all shared state without sending them messages;
// destroy_window does the telling beforehand. Messages still queued for the handle stay where they
// are, and call_window_proc answers 0 for them once the record is gone.
void Machine::remove_window_record(Hwnd hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    // The loop walks a copy, because each recursive call erases its own handle from this window's
    // children.
    for (Hwnd c : std::vector<Hwnd>(w->children)) remove_window_record(c);
    if (Window* parent = window(w->parent)) std::erase(parent->children, hwnd);
    std::erase(zorder_, hwnd);
    if (w->thread && w->thread->queue) {
        // Looking in the queue of the window's own thread is enough: set_timer refuses a window
        // that belongs to another thread.
        std::erase_if(w->thread->queue->timers, [hwnd](const TimerEntry& t) { return t.hwnd == hwnd; });
    }
    // Foreground, focus and capture must not keep naming a window that is gone. They are cleared
    // directly rather than through change_focus or release_capture, so nobody is notified.
    if (foreground_ == hwnd) foreground_ = 0;
    if (focus_ == hwnd) focus_ = 0;
    if (capture_ == hwnd) capture_ = 0;
    if (!w->parent && paint_backend_.forget_window) paint_backend_.forget_window(hwnd);
    // This frees the record and makes w dangle, so it has to stay the last step.
    windows_.erase(hwnd);
}

// Any handler run on the way may destroy further windows, this one included, so the lists are
// walked as copies and the handle is looked up again after each stage.
bool Machine::destroy_window(Hwnd hwnd) {
    Window* w = window(hwnd);
    if (!w || w->thread != scheduler_.current()) return false;  // only the window's own thread may
    // Owned windows go first, then the window itself is told, then its children.
    for (Hwnd other : std::vector<Hwnd>(zorder_)) {
        Window* o = window(other);
        // Owned windows may own others, which the recursion takes care of. One that belongs to
        // another thread is refused by the check at the top and stays.
        if (o && o->owner == hwnd) destroy_window(other);
    }
    // A handler of an owned window may already have destroyed this one; the caller's wish is then
    // fulfilled, hence true.
    if (!window(hwnd)) return true;
    window(hwnd)->visible = false;
    call_window_proc(hwnd, WM_DESTROY, 0, 0);
    if (Window* still = window(hwnd)) {
        // Children still exist while their parent handles WM_DESTROY and get their own afterwards.
        // A child of another thread is refused here and goes with remove_window_record below,
        // without the message.
        for (Hwnd c : std::vector<Hwnd>(still->children)) destroy_window(c);
    }
    remove_window_record(hwnd);
    return true;
}

bool Machine::is_window(Hwnd hwnd) const {
    return window(hwnd) != nullptr;
}

bool Machine::is_window_visible(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    while (w) {
        if (!w->visible) return false;
        w = window(w->parent);
    }
    return true;
}

bool Machine::is_iconic(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w && w->minimized;
}

// The front of zorder_ is the top of the screen order. With topmost T1 and T2 in T1, T2, A, B,
// raising B gives T1, T2, B, A, and raising T2 gives T2, T1, A, B. Child windows are not in the
// list, so for them nothing happens.
void Machine::bring_to_front(Hwnd hwnd) {
    auto it = std::find(zorder_.begin(), zorder_.end(), hwnd);
    if (it == zorder_.end()) return;
    // Taken out first, so that the search for the insertion point sees only the other windows.
    zorder_.erase(it);
    const bool topmost = is_topmost(hwnd);
    // Topmost windows stay in front of all others.
    auto pos = zorder_.begin();
    if (!topmost) {
        while (pos != zorder_.end() && is_topmost(*pos)) ++pos;
    }
    zorder_.insert(pos, hwnd);
}

// For the caller's own windows this runs the window procedure twice, once for the length and once
// for the text, so it can have whatever side effects that handler has despite being const.
std::string Machine::get_window_text(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    if (!w) return std::string();
    // A window of the caller's own thread is asked (a control keeps its own text); others give their caption.
    Thread* self = scheduler_.current();
    if (!self || w->thread != self) return w->title;
    Machine* self_machine = const_cast<Machine*>(this);
    const Lresult length = self_machine->send_message(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return std::string();
    // One byte more than the length, for the terminator that WM_GETTEXT writes. A three-letter
    // title gets a buffer of 4 and is cut back to 3 below.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const Lresult copied =
        self_machine->send_message(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<Lparam>(text.data()));
    // The handler's answer is not taken at face value: a negative count or one above the announced
    // length would otherwise resize the string wrongly.
    text.resize(static_cast<size_t>(std::clamp<Lresult>(copied, 0, length)));
    return text;
}

bool Machine::set_window_text(Hwnd hwnd, std::string_view text) {
    Window* w = window(hwnd);
    if (!w) return false;
    // A string_view need not end in a zero byte, but WM_SETTEXT passes a bare C string. The copy
    // supplies the terminator and lives until the send returns.
    const std::string copy(text);
    Thread* self = scheduler_.current();
    if (!self) {  // the host's own change: straight into the record
        store_window_text(hwnd, copy);
        return true;
    }
    return send_message(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(copy.c_str())) != 0;
}

// Reached from the default WM_SETTEXT handling and from the host. An unchanged title returns
// early, so setting the same caption repeatedly adds nothing to the transcript and causes no
// repaint.
void Machine::store_window_text(Hwnd hwnd, const std::string& text) {
    Window* w = window(hwnd);
    if (!w || w->title == text) return;
    w->title = text;
    // Only top-level titles are recorded and have their frame redrawn; a child's text is just
    // stored.
    if (w->parent == 0) {
        Process* p = find_process(w->pid);
        record("title", (p ? p->display_name : std::string("system")) + " " + Transcript::quote(text));
        redraw_window(hwnd, nullptr, RDW_FRAME);
    }
}

std::string Machine::get_class_name(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w ? w->class_name : std::string();
}

Hwnd Machine::get_parent(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    // A top-level window has no parent, so its owner is given instead; 0 when it has neither.
    return w ? (w->parent ? w->parent : w->owner) : 0;
}

Hwnd Machine::get_owner(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w ? w->owner : 0;
}

Lparam Machine::get_window_long(Hwnd hwnd, int index) const {
    const Window* w = window(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_USERDATA:
            return w->user_data;
        case GWL_ID:
            return static_cast<Lparam>(w->id);
        case GWL_STYLE:
            return static_cast<Lparam>(w->style);
        case GWL_EXSTYLE:
            return static_cast<Lparam>(w->ex_style);
        default:
            // Extra values are kept sparsely, and an index that was never set reads as 0, like
            // zero-filled class memory.
            if (auto it = w->extra.find(index); it != w->extra.end()) return it->second;
            return 0;
    }
}

Lparam Machine::set_window_long(Hwnd hwnd, int index, Lparam value) {
    Window* w = window(hwnd);
    if (!w) return 0;
    // Read before the switch overwrites it, since the previous value is the return value.
    const Lparam old = get_window_long(hwnd, index);
    switch (index) {
        case GWL_USERDATA:
            w->user_data = value;
            break;
        case GWL_ID:
            w->id = static_cast<uintptr_t>(value);
            break;
        case GWL_STYLE:
            w->style = static_cast<uint32_t>(value);
            break;
        case GWL_EXSTYLE:
            w->ex_style = static_cast<uint32_t>(value);
            break;
        default:
            // A slot counts as four bytes and must lie within the extra bytes the class asked for.
            // With wnd_extra 8, index 4 is accepted (4 + 4 = 8) and index 5 is refused. Negative
            // indexes not handled above end here too.
            if (index < 0 || index + 4 > w->window_class.wnd_extra) return 0;
            w->extra[index] = value;
            break;
    }
    return old;
}

uint32_t Machine::get_window_thread_process_id(Hwnd hwnd, Pid* pid) const {
    const Window* w = window(hwnd);
    if (pid) *pid = w ? w->pid : 0;
    return w && w->thread ? w->thread->id() : 0;
}

bool Machine::is_topmost(Hwnd hwnd) const {
    const Window* w = window(hwnd);
    return w && (w->ex_style & WS_EX_TOPMOST);
}

// Makes a top-level window the foreground one. Shared state changes first and messages follow, so
// a handler that asks for the foreground window already sees the new one. The early return keeps a
// nested call for the same window from starting over.
void Machine::activate(Hwnd hwnd) {
    if (foreground_ == hwnd) return;
    const Hwnd old = foreground_;
    Pid old_pid = 0, new_pid = 0;
    // The pids are read before anything is sent. With no previous window old_pid stays 0, which
    // counts as a change of process for any window with a nonzero pid.
    get_window_thread_process_id(old, &old_pid);
    get_window_thread_process_id(hwnd, &new_pid);
    foreground_ = hwnd;
    bring_to_front(hwnd);
    // The captions change colour.
    if (old && window(old)) redraw_window(old, nullptr, RDW_FRAME);
    redraw_window(hwnd, nullptr, RDW_FRAME);
    // Focus that already lies on a child of this window is left there; otherwise the window takes
    // it itself.
    if (!is_child(hwnd, focus_)) change_focus(hwnd);
    // The windows hear of it when they next wait for messages; nobody waits for their answer.
    if (old && window(old)) {
        // WM_ACTIVATEAPP goes out only when the foreground moves between processes, not between
        // two windows of one program.
        if (old_pid != new_pid) send_notify_message(old, WM_ACTIVATEAPP, 0, 0);
        send_notify_message(old, WM_ACTIVATE, WA_INACTIVE, static_cast<Lparam>(hwnd));
    }
    if (old_pid != new_pid) send_notify_message(hwnd, WM_ACTIVATEAPP, 1, 0);
    send_notify_message(hwnd, WM_ACTIVATE, WA_ACTIVE, static_cast<Lparam>(old));
    // The window coming to the front may realise its palette.
    send_notify_message(hwnd, WM_QUERYNEWPALETTE, 0, 0);
}

bool Machine::set_foreground_window(Hwnd hwnd) {
    Window* w = window(hwnd);
    if (!w || w->parent != 0) return false;
    activate(hwnd);
    return true;
}

std::vector<Hwnd> Machine::enum_thread_windows(uint32_t thread_id) const {
    std::vector<Hwnd> out;
    for (Hwnd h : zorder_) {
        const Window* w = window(h);
        // The handle needs no null check: remove_window_record takes it out of zorder_ before it
        // erases the record. Any new way of deleting windows must keep that up.
        if (w->thread && w->thread->id() == thread_id) out.push_back(h);
    }
    return out;
}

// Each child is followed at once by its own descendants: children A and B, with A1 and A2 inside
// A, give A, A1, A2, B.
std::vector<Hwnd> Machine::enum_child_windows(Hwnd parent) const {
    std::vector<Hwnd> out;
    const Window* w = window(parent);
    if (!w) return out;
    for (Hwnd c : w->children) {
        out.push_back(c);
        for (Hwnd g : enum_child_windows(c)) out.push_back(g);
    }
    return out;
}

namespace {
// A missing class name or title matches anything, while an empty title matches only windows
// without a caption. The stored title is compared; the window is not asked.
bool window_matches(const Window* w, std::optional<std::string_view> class_name,
                    std::optional<std::string_view> title) {
    return w && (!class_name || iequals(w->class_name, *class_name)) && (!title || iequals(w->title, *title));
}
}  // namespace

Hwnd Machine::find_window(std::optional<std::string_view> class_name,
                          std::optional<std::string_view> title) const {
    // The search runs from front to back, so of several matches the frontmost wins.
    for (Hwnd h : zorder_)
        if (window_matches(window(h), class_name, title)) return h;
    return 0;
}

// Parent 0 searches the top-level windows, otherwise only direct children are looked at. Passing
// the last result as child_after walks through all matches one by one.
Hwnd Machine::find_window_ex(Hwnd parent, Hwnd child_after, std::optional<std::string_view> class_name,
                             std::optional<std::string_view> title) const {
    const std::vector<Hwnd>* list = &zorder_;
    if (parent != 0) {
        const Window* p = window(parent);
        if (!p) return 0;
        list = &p->children;
    }
    bool searching = child_after == 0;
    for (Hwnd h : *list) {
        if (searching && window_matches(window(h), class_name, title)) return h;
        // Set after the test above, so child_after itself is not returned: in A, B, C with
        // child_after A the first candidate is B. If child_after is not in the list, nothing is
        // found.
        if (h == child_after) searching = true;
    }
    return 0;
}

Rect Machine::get_desktop_rect() const {
    return {0, 0, config_.screen_width, config_.screen_height};
}

// ----------------------------------------------------------------------------------------------------------
// Messages

Lresult Machine::call_window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Window* w = window(hwnd);
    if (!w) return 0;
    // A copy: the handler may destroy the window (and with it the stored procedure).
    WndProc proc = w->proc;
    return proc ? proc(hwnd, msg, wp, lp) : def_window_proc(hwnd, msg, wp, lp);
}

void Machine::wake_for_messages(MessageQueue& q) {
    // A thread waiting for a reply is woken as well, because it must serve messages sent to it
    // meanwhile. A thread not waiting at all finds the message at its next queue call.
    if (q.wait != MessageQueue::Wait::none) scheduler_.wake(q.thread);
}

// Runs the messages other threads sent to this queue, in order of arrival, on the thread that owns
// it. Handlers may send or wait themselves and so enter this loop again.
void Machine::deliver_sent_messages(MessageQueue& q) {
    while (!q.sent.empty()) {
        std::shared_ptr<SentMessage> sm = q.sent.front();
        // Removed before the handler runs, so a nested delivery cannot run the same message twice.
        // The shared pointer keeps it alive even if the sender gives up.
        q.sent.pop_front();
        // Answer the sender even when the handler unwinds (its process was terminated meanwhile).
        struct Reply {
            Machine* m;
            SentMessage* sm;
            ~Reply() {
                sm->done = true;
                // There is no sender for a notification, nor for a send that has timed out; then
                // nobody is woken.
                if (sm->sender) m->scheduler_.wake(sm->sender);
            }
        } reply{this, sm.get()};
        // The result is stored before reply goes out of scope and sets done, so a woken sender
        // finds the answer in place.
        sm->result = call_window_proc(sm->hwnd, sm->message, sm->wparam, sm->lparam);
    }
}

// A failed send also gives 0, which looks the same as a handler answering 0; send_message_timeout
// tells the two apart.
Lresult Machine::send_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Lresult result = 0;
    send_message_timeout(hwnd, msg, wp, lp, INFINITE, &result);
    return result;
}

// A window of the calling thread is called directly and the timeout plays no part. For another
// thread the message is queued and this thread blocks, still serving its own sent messages so that
// two threads sending to each other do not deadlock. False means no such window, a finished
// thread, a timeout or a kill request.
bool Machine::send_message_timeout(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp, uint32_t timeout_ms,
                                   Lresult* result) {
    if (result) *result = 0;
    if (hwnd == HWND_BROADCAST) {
        // Windows are asked one after another and each gets the full timeout, so three
        // unresponsive ones at 100 ms can take 300 ms. The copy is needed because handlers may
        // create or destroy windows.
        for (Hwnd h : std::vector<Hwnd>(zorder_))
            if (window(h)) send_message_timeout(h, msg, wp, lp, timeout_ms, nullptr);
        return true;
    }
    Window* w = window(hwnd);
    if (!w) return false;
    Thread* self = scheduler_.current();
    assert(self && "a send needs an emulated thread");
    if (w->thread == self) {
        const Lresult r = call_window_proc(hwnd, msg, wp, lp);
        if (result) *result = r;
        return true;
    }
    Thread* target = w->thread;
    if (!target || target->state() == Thread::State::finished) return false;
    auto sm = std::make_shared<SentMessage>();
    *sm = SentMessage{hwnd, msg, wp, lp, 0, false, self};
    target->queue->sent.push_back(sm);
    wake_for_messages(*target->queue);

    MessageQueue& mine = *self->queue;
    // The wait kind is put back after every block, so handlers run while waiting do not see this
    // send's reply state.
    const auto saved_wait = mine.wait;
    const std::optional<uint64_t> deadline =
        timeout_ms == INFINITE ? std::nullopt : std::optional<uint64_t>(clock_.now() + timeout_ms);
    while (!sm->done) {
        // While waiting for the answer this thread handles what others send to it.
        deliver_sent_messages(mine);
        // A handler run just above may itself have blocked while the answer arrived. Blocking now
        // would mean waiting for a wake-up that has already happened.
        if (sm->done) break;
        if ((deadline && clock_.now() >= *deadline) || self->kill_requested) break;
        mine.wait = MessageQueue::Wait::reply;
        // Other messages wake the thread too, so returning from here does not mean there is an
        // answer; the loop tests done again.
        scheduler_.block(deadline);
        mine.wait = saved_wait;
    }
    mine.wait = saved_wait;
    if (!sm->done) {
        // Timed out: a message not taken yet is withdrawn (its parameters may point into the sender's
        // frame); one being handled answers nobody.
        std::erase(target->queue->sent, sm);
        // Tells Reply in deliver_sent_messages not to wake this thread when the late handler
        // finishes.
        sm->sender = nullptr;
        return false;
    }
    if (result) *result = sm->result;
    return true;
}

// Runs the handler at once when the window belongs to the calling thread, otherwise queues the
// message and returns without waiting. lp must therefore not point into the caller's frame when
// the window may belong to another thread.
bool Machine::send_notify_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Window* w = window(hwnd);
    if (!w) return false;
    Thread* self = scheduler_.current();
    // Testing self matters when the host calls outside any emulated thread: a window without a
    // thread would otherwise compare equal, null to null.
    if (w->thread == self && self) {
        call_window_proc(hwnd, msg, wp, lp);
        return true;
    }
    if (!w->thread || w->thread->state() == Thread::State::finished) return false;
    auto sm = std::make_shared<SentMessage>();
    *sm = SentMessage{hwnd, msg, wp, lp, 0, false, nullptr};
    w->thread->queue->sent.push_back(sm);
    wake_for_messages(*w->thread->queue);
    return true;
}

bool Machine::post_message(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    if (hwnd == HWND_BROADCAST) {
        // A broadcast reports success even if some windows refuse the message, for instance
        // because their queue is full.
        for (Hwnd h : std::vector<Hwnd>(zorder_)) post_message(h, msg, wp, lp);
        return true;
    }
    Window* w = window(hwnd);
    if (!w || !w->thread || w->thread->state() == Thread::State::finished) return false;
    MessageQueue& q = *w->thread->queue;
    // A full queue refuses new messages rather than dropping old ones, so a thread that stops
    // reading cannot make it grow without end.
    if (q.posted.size() >= kPostedQueueLimit) return false;
    q.posted.push_back(Msg{hwnd, msg, wp, lp, clock_.tick_count()});
    wake_for_messages(q);
    return true;
}

void Machine::queue_input(uint32_t msg, Wparam wp, Lparam lp) {
    // Input goes to the focused window, or to the foreground one when nothing has the focus. It is
    // dropped silently if that window or one of its ancestors is hidden or disabled.
    Window* w = window(focus_ ? focus_ : foreground_);
    if (!w || !w->thread || w->thread->state() == Thread::State::finished || !accepts_input(w)) return;
    MessageQueue& q = *w->thread->queue;
    if (q.input.size() >= kPostedQueueLimit) return;
    // Input has a queue of its own, which take_message reads after the posted messages.
    q.input.push_back(Msg{w->hwnd, msg, wp, lp, clock_.tick_count()});
    wake_for_messages(q);
}

bool Machine::post_thread_message(uint32_t thread_id, uint32_t msg, Wparam wp, Lparam lp) {
    for (auto& [thread, q] : queues_) {
        if (thread->id() != thread_id) continue;
        if (thread->state() == Thread::State::finished || q->posted.size() >= kPostedQueueLimit) return false;
        // The message carries no window, and dispatch_message ignores such messages, so the
        // receiving loop has to act on it itself.
        q->posted.push_back(Msg{0, msg, wp, lp, clock_.tick_count()});
        wake_for_messages(*q);
        return true;
    }
    return false;
}

// Quitting is a flag rather than a queued message, so take_message reports it once no matching
// posted or input message is left. Calling this again before then only replaces the exit code.
void Machine::post_quit_message(int exit_code) {
    MessageQueue& q = current_queue();
    q.quit = true;
    q.quit_code = exit_code;
}

// Gives the time at which a blocked wait must wake for a timer. Empty means that no timer matches
// and only a message can end the wait.
std::optional<uint64_t> Machine::next_timer_due(const MessageQueue& q, Hwnd filter, uint32_t min,
                                                uint32_t max) const {
    std::optional<uint64_t> due;
    for (const auto& t : q.timers) {
        if (!message_matches(Msg{t.hwnd, WM_TIMER, t.id, 0, 0}, filter, min, max))
            continue;  // it cannot wake this wait
        if (!due || t.due < *due) due = t.due;
    }
    return due;
}

// Messages are looked for in a fixed order: posted, input, quit, paint, then timers. A busy queue
// therefore holds back painting and timers. With remove false, the queues, the quit flag and the
// timers' due times stay as they are.
bool Machine::take_message(MessageQueue& q, Msg* out, Hwnd filter, uint32_t min, uint32_t max, bool remove) {
    for (auto* queue : {&q.posted, &q.input}) {
        for (auto it = queue->begin(); it != queue->end(); ++it) {
            if (!message_matches(*it, filter, min, max)) continue;
            *out = *it;
            if (remove) {
                // The key state follows the keys as their messages are taken, as the platform's does.
                if (queue == &q.input) note_key(it->message, it->wparam);
                // Erasing invalidates the iterator, which is harmless only because the function
                // returns straight after.
                queue->erase(it);
            }
            return true;
        }
    }
    // The quit flag is reported whatever the filter, so a loop that waits for one window's
    // messages still ends.
    if (q.quit) {
        *out = Msg{0, WM_QUIT, static_cast<Wparam>(q.quit_code), 0, clock_.tick_count()};
        if (remove) q.quit = false;
        return true;
    }
    if (take_paint_message(q, out, filter, min, max)) return true;
    // The earliest due timer of those that match; a timer's message is made when it is taken.
    TimerEntry* best = nullptr;
    for (auto& t : q.timers) {
        if (t.due > clock_.now()) continue;
        Msg m{t.hwnd, WM_TIMER, t.id, 0, 0};
        if (!message_matches(m, filter, min, max)) continue;
        // The strict comparison lets the earlier entry in the list win when two timers are due at
        // the same time.
        if (!best || t.due < best->due) best = &t;
    }
    if (best) {
        *out = Msg{best->hwnd, WM_TIMER, best->id, 0, clock_.tick_count()};
        // The next tick counts from now, not from the missed time. A timer with period 100 that
        // was due at 1000 and is taken at 1350 is next due at 1450; the ticks in between merge
        // into one.
        if (remove) best->due = clock_.now() + best->period;
        return true;
    }
    return false;
}

// Called when a thread finds no message for it. The first such moment releases the threads waiting
// for it to become idle; idle_once stays set, so later calls return at once.
void Machine::mark_idle(MessageQueue& q) {
    if (q.idle_once) return;
    q.idle_once = true;
    for (Thread* t : q.idle_waiters) scheduler_.wake(t);
    q.idle_waiters.clear();
}

bool Machine::get_message(Msg* msg, Hwnd filter, uint32_t min, uint32_t max) {
    MessageQueue& q = current_queue();
    for (;;) {
        // Sent messages come before queued ones and are served again after each wake-up, since a
        // send may have been what woke the thread.
        deliver_sent_messages(q);
        if (take_message(q, msg, filter, min, max, true)) return msg->message != WM_QUIT;
        if (q.thread->kill_requested) {  // being unwound: the loop ends as if told to quit
            *msg = Msg{0, WM_QUIT, 0, 0, clock_.tick_count()};
            return false;
        }
        mark_idle(q);
        // wake_for_messages wakes the thread only while this is set; without it a posted message
        // would go unnoticed until a timer fell due.
        q.wait = MessageQueue::Wait::messages;
        scheduler_.block(next_timer_due(q, filter, min, max));
        q.wait = MessageQueue::Wait::none;
    }
}

// The non-blocking counterpart of get_message. It returns true for WM_QUIT as well, so the caller
// must check the message itself, and the quit flag is cleared only with PM_REMOVE.
bool Machine::peek_message(Msg* msg, Hwnd filter, uint32_t min, uint32_t max, uint32_t remove) {
    MessageQueue& q = current_queue();
    deliver_sent_messages(q);
    if (take_message(q, msg, filter, min, max, (remove & PM_REMOVE) != 0)) return true;
    mark_idle(q);
    return false;
}

bool Machine::wait_message(uint32_t timeout_ms) {
    MessageQueue& q = current_queue();
    const uint64_t deadline = clock_.now() + timeout_ms;
    for (;;) {
        deliver_sent_messages(q);
        Msg probe;
        // Only looks, without a filter and without removing: the message stays for the next
        // get_message or peek_message.
        if (take_message(q, &probe, 0, 0, 0, false)) return true;
        if (clock_.now() >= deadline || q.thread->kill_requested) return false;
        mark_idle(q);
        std::optional<uint64_t> wake_at = next_timer_due(q, 0, 0, 0);
        // Sleeps until the timer or the deadline, whichever is earlier. At time 1000 with a
        // timeout of 500, a timer due at 1200 wakes it at 1200, one due at 1800 only at 1500.
        if (!wake_at || *wake_at > deadline) wake_at = deadline;
        q.wait = MessageQueue::Wait::messages;
        scheduler_.block(wake_at);
        q.wait = MessageQueue::Wait::none;
    }
}

Lresult Machine::dispatch_message(const Msg& msg) {
    if (msg.hwnd == 0) return 0;
    const Lresult result = call_window_proc(msg.hwnd, msg.message, msg.wparam, msg.lparam);
    // A window that paints without validating would be asked again at once, for ever: what it was asked to
    // paint counts as painted.
    if (msg.message == WM_PAINT) validate_rect(msg.hwnd, nullptr);
    return result;
}

// The behaviour of a window whose procedure is null or passes the message on. Several cases send
// further messages instead of acting directly, so that the window's own procedure can step in.
Lresult Machine::def_window_proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Window* w = window(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_CLOSE:
            destroy_window(hwnd);
            return 0;
        case WM_QUERYENDSESSION:
            return 1;
        case WM_SETTEXT:
            store_window_text(hwnd, lp ? std::string(reinterpret_cast<const char*>(lp)) : std::string());
            return 1;
        case WM_GETTEXTLENGTH:
            return static_cast<Lresult>(w->title.size());
        case WM_GETTEXT: {
            // wp is the buffer size including the terminator; 0 must be caught here because wp - 1
            // would wrap round to a huge count.
            if (wp == 0 || !lp) return 0;
            // A small buffer cuts the title short: "Notes" with wp 4 copies "Not" plus the zero
            // byte and answers 3.
            const size_t n = std::min<size_t>(wp - 1, w->title.size());
            char* out = reinterpret_cast<char*>(lp);
            std::copy_n(w->title.data(), n, out);
            out[n] = '\0';
            return static_cast<Lresult>(n);
        }
        case WM_SETICON: {
            uintptr_t& slot = wp == ICON_SMALL ? w->icon_small : w->icon_big;
            const uintptr_t old = slot;
            slot = static_cast<uintptr_t>(lp);
            redraw_window(hwnd, nullptr, RDW_FRAME);
            return static_cast<Lresult>(old);
        }
        case WM_GETICON:
            return static_cast<Lresult>(wp == ICON_SMALL ? w->icon_small : w->icon_big);
        case WM_NCHITTEST:
            // The screen coordinates are signed 16-bit halves of lp. Without the casts a point at
            // x = -10, sent as 0xFFF6, would be read as 65526.
            return default_hit_test(
                hwnd, {static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF)});
        case WM_SETCURSOR: {
            // The parent may choose first; over the client area the class cursor, elsewhere the arrow.
            if (w->parent && send_message(w->parent, WM_SETCURSOR, wp, lp)) return 1;
            const Lresult hit = static_cast<int16_t>(lp & 0xFFFF);
            if (hit == HTCLIENT && w->window_class.cursor) {
                set_cursor(w->window_class.cursor);
                return 1;
            }
            // Over a child's non-client area the cursor is left alone. The answer 0 lets a child
            // that asked its parent go on to choose its own.
            if (hit == HTCLIENT || !w->parent) set_cursor(system_cursor(IDC_ARROW));
            return 0;
        }
        case WM_NCLBUTTONDOWN:
            // The move loop of a drag by the caption (or by whatever answered HTCAPTION); caption buttons act
            // when they are let go.
            if (static_cast<Lresult>(wp) == HTMENU) send_message(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
            // The caption hit alone is not enough: a drag must have been noted for this very
            // window, otherwise the press does nothing.
            if (static_cast<Lresult>(wp) == HTCAPTION && caption_drag_.hwnd == hwnd) {
                // Copied and cleared before any message goes out, so a handler that brings on
                // another WM_NCLBUTTONDOWN cannot apply the same drag twice.
                const CaptionDrag drag = caption_drag_;
                caption_drag_ = {};
                const Rect r = get_window_rect(hwnd);
                send_message(hwnd, WM_ENTERSIZEMOVE, 0, 0);
                // The whole drag is applied in one step: a left edge at 100 with dx 30 goes to
                // 130. Size, z-order and activation stay as they are.
                set_window_pos(hwnd, 0, r.left + drag.dx, r.top + drag.dy, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                send_message(hwnd, WM_EXITSIZEMOVE, 0, 0);
            }
            return 0;
        case WM_NCLBUTTONUP:
            // The buttons go through WM_SYSCOMMAND, so a program that handles SC_CLOSE or
            // SC_MINIMIZE itself catches clicks as well as the keyboard.
            switch (static_cast<Lresult>(wp)) {
                case HTCLOSE:
                    send_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
                    break;
                case HTMINBUTTON:
                    send_message(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lp);
                    break;
                case HTMAXBUTTON:
                    send_message(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lp);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_NCLBUTTONDBLCLK:
            if (static_cast<Lresult>(wp) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
                send_message(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lp);
            else if (static_cast<Lresult>(wp) == HTSYSMENU)
                send_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
            return 0;
        case WM_SYSCOMMAND:
            return default_sys_command(hwnd, wp);
        case WM_SYSKEYDOWN:
            // Alt+F4 closes top-level windows only, by the same SC_CLOSE route as the close
            // button.
            if (wp == 0x73 /* VK_F4 */ && w->parent == 0) send_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_ACTIVATE:
            // An activated window takes the keyboard focus unless it gave it to one of its children.
            if ((wp & 0xFFFF) != WA_INACTIVE && !w->minimized && !is_child(hwnd, focus_)) change_focus(hwnd);
            return 0;
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_ERASEBKGND:
            return erase_background(hwnd, static_cast<uintptr_t>(wp));
        case WM_PAINT: {
            PaintStruct ps;
            begin_paint(hwnd, &ps);
            end_paint(hwnd, ps);
            return 0;
        }
        case WM_NCPAINT:
            paint_nonclient(hwnd);
            return 0;
        default:
            return 0;
    }
}

uint32_t Machine::register_window_message(std::string_view name) {
    if (name.empty()) return 0;
    // The table is shared by all processes, so two programs registering the same name get the same
    // number and can talk to each other. Names differing only in case count as the same.
    auto [it, inserted] = registered_messages_.try_emplace(to_lower(name), next_registered_message_);
    // The counter moves on only for a new name; asking again uses up no number.
    if (inserted) ++next_registered_message_;
    return it->second;
}

// Timers live in the calling thread's queue, and take_message turns them into WM_TIMER when they
// fall due. A window timer returns 1 whatever its id, so 0 means failure; a thread timer returns
// the id that kill_timer needs.
uintptr_t Machine::set_timer(Hwnd hwnd, uintptr_t id, uint32_t period_ms) {
    MessageQueue& q = current_queue();
    if (hwnd != 0) {
        Window* w = window(hwnd);
        if (!w || w->thread != q.thread) return 0;
    } else {
        // A thread timer gets an id of its own.
        id = 0x7FFF;
        while (std::any_of(q.timers.begin(), q.timers.end(),
                           [&](const TimerEntry& t) { return t.hwnd == 0 && t.id == id; }))
            ++id;
    }
    // A period of 0 becomes 1; otherwise the timer would be due again the moment it was taken.
    const uint32_t period = std::max<uint32_t>(period_ms, 1);
    for (auto& t : q.timers) {
        // Setting a window timer that already exists changes its period and restarts it instead of
        // adding a second one. A thread timer does not match here, as its id was just chosen to be
        // free.
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = clock_.now() + period;
            return hwnd ? 1 : id;
        }
    }
    q.timers.push_back(TimerEntry{hwnd, id, period, clock_.now() + period});
    return hwnd ? 1 : id;
}

// Looks only in the calling thread's queue. Since take_message makes WM_TIMER on demand, no tick
// of the removed timer is left waiting there.
bool Machine::kill_timer(Hwnd hwnd, uintptr_t id) {
    MessageQueue& q = current_queue();
    return std::erase_if(q.timers, [&](const TimerEntry& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

}  // namespace orvix
