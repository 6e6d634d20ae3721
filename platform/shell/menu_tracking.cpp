// The modal part of EmulatedShell's menus: a menu open before a person, who makes the queued choice.
#include <memory>
#include <set>

#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/shell/emulated_shell.h"

namespace orvix {

namespace {

// Key and mouse messages, as two ranges with both ends included. While a menu is open these are
// taken off the queue but not dispatched, so the windows don't act on them.
bool is_person_input(uint32_t message) {
    return (message >= WM_KEYDOWN && message <= 0x0109) || (message >= WM_MOUSEMOVE && message <= 0x020E);
}

// The low 16 bits hold the item's index and bit 16 marks the system menu: index 2 there gives
// 0x10002.
Lparam popup_lparam(size_t index, bool system_menu) {
    return static_cast<Lparam>((index & 0xFFFF) | (system_menu ? 0x10000u : 0u));
}

// Marks a menu open for as long as it lives.
class OpenMenu {
  public:
    // The destructor clears the flag on each way out of the scope, so an early return can't leave
    // the shell believing a menu is still open. The flag must outlive this object.
    explicit OpenMenu(bool& open) : open_(open) { open_ = true; }
    ~OpenMenu() { open_ = false; }
    OpenMenu(const OpenMenu&) = delete;
    OpenMenu& operator=(const OpenMenu&) = delete;

  private:
    bool& open_;
};

}  // namespace

// A full queue refuses the new choice and keeps the ones already waiting.
bool EmulatedShell::queue_choice(ItemChoice choice) {
    if (choices_.size() >= kMaxQueuedChoices) return false;
    choices_.push_back(std::move(choice));
    return true;
}

// Keeps the calling thread's messages moving while the menu is before the person. True means the
// choice may now be made, false that the menu must close without one.
bool EmulatedShell::look_while_open() {
    Windows& win = machine_.windows();
    const uint64_t deadline = machine_.clock().now() + kLookMs;
    for (int handled = 0; handled < kMaxMessagesWhileOpen; ++handled) {
        Msg msg;
        if (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Peeking has removed the quit message, so it is posted again with its exit code
                // for the program's own message loop to find.
                win.post_quit_message(static_cast<int>(msg.wparam));
                return false;
            }
            if (!is_person_input(msg.message)) win.dispatch_message(msg);
            continue;
        }
        const uint64_t now = machine_.clock().now();
        if (now >= deadline) return true;
        // False before the deadline only while the thread is being ended.
        if (!win.wait_message(static_cast<uint32_t>(deadline - now)) && machine_.clock().now() < deadline)
            return false;
    }
    // Reached when the limit on passes runs out before the deadline. A steady flow of messages
    // thus can't hold the menu open forever, and the choice still goes ahead.
    return true;
}

// Finds the item, tells the owner of each sub-menu opened on the way, and returns a copy, so that
// the result stays good if the menu changes later.
std::optional<MenuItem> EmulatedShell::follow_choice(Hwnd owner, Hmenu root, const ItemChoice& choice,
                                                     bool notify) {
    auto path = find_choice(menus_, root, choice);
    if (!path) return std::nullopt;
    if (notify) {
        const bool system = system_menus_.count(owner) && system_menus_[owner] == root;
        // The last step is the chosen item and opens nothing, so a path of three steps sends two
        // messages. Each opener is fetched anew because the handler of the message before may have
        // changed the menus.
        for (size_t i = 0; i + 1 < path->size(); ++i) {
            const MenuItem* opener = menus_.item((*path)[i]);
            if (!opener) return std::nullopt;
            machine_.windows().send_message(owner, WM_INITMENUPOPUP, opener->submenu,
                                            popup_lparam((*path)[i].index, system));
        }
        // The handlers may have added, removed or moved items, which makes the first path's
        // indexes stale.
        path = find_choice(menus_, root, choice);
        if (!path) return std::nullopt;
    }
    const MenuItem* item = menus_.item(path->back());
    // A greyed or disabled item counts as no choice, and this is judged after the handlers have
    // had their chance to enable it.
    if (!item || !item->is_enabled()) return std::nullopt;
    return *item;
}

// Runs one menu from opening to record. The caller sets the open flag, supplies the way to wait in
// `look`, and posts the command for the item returned.
std::optional<MenuItem> EmulatedShell::run_menu(Hwnd owner, Hmenu root, bool bar, bool notify,
                                                const Look& look) {
    std::optional<ItemChoice> choice;
    // The choice leaves the queue even if this menu turns out not to hold it, so it can't reach a
    // later menu by mistake.
    if (!choices_.empty()) {
        choice = std::move(choices_.front());
        choices_.pop_front();
    }
    // Taken before any message is sent, since a handler may destroy the owner window.
    const std::string program = program_of_window(owner);
    if (notify) machine_.windows().send_message(owner, bar ? WM_INITMENU : WM_INITMENUPOPUP, root, 0);
    std::optional<MenuItem> chosen;
    // The order matters: `look` can dispatch messages that destroy the menu, so its existence is
    // tested afterwards. With no choice queued there is no wait at all.
    if (choice && look() && menus_.exists(root)) chosen = follow_choice(owner, root, *choice, notify);
    // Only a menu that found the queue empty is remembered; a queued "none" is a choice and is
    // not.
    if (!choice) remember_dismissed(program, root);
    machine_.record("menu",
                    program + " " + (chosen ? Transcript::quote(menu_display_text(chosen->text)) : "none"));
    return chosen;
}

// Stores what the person could have picked, replacing the previous menu. The serial goes up by
// one, so two dismissals of the same menu can be told apart.
void EmulatedShell::remember_dismissed(const std::string& program, Hmenu root) {
    DismissedMenu menu{dismissed_.serial + 1, program, {}};
    // A menu's own items first, then its sub-menus' (named "Sub > Item"), bounded by the table's limits; a
    // sub-menu met twice is walked once.
    std::vector<std::pair<Hmenu, std::string>> pending{{root, ""}};
    std::set<Hmenu> seen;
    // The item limit is tested between menus, so a menu once begun is listed to its end.
    while (!pending.empty() && menu.items.size() < MenuTable::kMaxItems) {
        const auto [h, prefix] = pending.back();
        pending.pop_back();
        const Menu* m = menus_.get(h);
        if (!m || !seen.insert(h).second) continue;
        // The last pushed is the first popped, so sub-menus are pushed in reverse to be walked in
        // item order.
        for (auto it = m->items.rbegin(); it != m->items.rend(); ++it)
            if (it->is_popup())
                pending.emplace_back(it->submenu, prefix + menu_display_text(it->text) + " > ");
        for (const MenuItem& item : m->items)
            if (!item.is_popup() && !item.is_separator() && item.is_enabled())
                menu.items.emplace_back(prefix + menu_display_text(item.text), item.id);
    }
    dismissed_ = std::move(menu);
}

// Returns only when the menu has closed. The owner must be a window of the calling thread, and no
// other menu may be open.
Lresult EmulatedShell::track_popup_menu(Hmenu menu, uint32_t flags, int, int, Hwnd owner) {
    forget_gone_windows();
    Windows& win = machine_.windows();
    if (!menus_.exists(menu) || menu_open_ || !win.is_window(owner)) return 0;
    if (win.get_window_thread_process_id(owner, nullptr) != machine_.processes().get_current_thread_id())
        return 0;
    const bool notify = !(flags & TPM_NONOTIFY);
    std::optional<MenuItem> chosen;
    {
        // The scope ends before the result is handed on, so the menu no longer counts as open by
        // then.
        OpenMenu open(menu_open_);
        chosen = run_menu(owner, menu, false, notify, [this] { return look_while_open(); });
    }
    if (!chosen) return 0;
    if (flags & TPM_RETURNCMD) return chosen->id;
    if (notify) win.post_message(owner, WM_COMMAND, chosen->id, 0);
    return 1;
}

// True means that the menu opened, even if nothing was chosen.
bool EmulatedShell::track_menu_bar(Hwnd hwnd) {
    forget_gone_windows();
    Windows& win = machine_.windows();
    const Hmenu menu = static_cast<Hmenu>(win.get_menu_handle(hwnd));
    if (!menu || menu_open_) return false;
    std::optional<MenuItem> chosen;
    {
        OpenMenu open(menu_open_);
        chosen = run_menu(hwnd, menu, true, true, [this] { return look_while_open(); });
    }
    if (chosen && win.is_window(hwnd)) win.post_message(hwnd, WM_COMMAND, chosen->id, 0);
    return true;
}

bool EmulatedShell::open_menu_bar(Hwnd hwnd) {
    forget_gone_windows();
    const Hmenu menu = machine_.windows().get_menu_handle(hwnd);
    if (!menu || menu_open_) return false;
    // Set before the thread exists, so that a second call can't open another menu before the first
    // one's thread starts. The thread's OpenMenu clears it.
    menu_open_ = true;
    machine_.spawn_system_thread("menu bar", [this, hwnd, menu] {
        OpenMenu open(menu_open_);
        // This runs on a thread of its own, so the look only sleeps and takes no messages.
        auto chosen = run_menu(hwnd, menu, true, true, [this] {
            machine_.time().sleep(kLookMs);
            return true;
        });
        if (chosen && machine_.windows().is_window(hwnd))
            machine_.windows().post_message(hwnd, WM_COMMAND, chosen->id, 0);
    });
    machine_.run_ready();
    return true;
}

bool EmulatedShell::choose_system_command(Hwnd hwnd, uint32_t command) {
    forget_gone_windows();
    if (!machine_.windows().is_window(hwnd) || menu_open_) return false;
    const Hmenu menu = system_menu(hwnd);
    if (!menu) return false;
    menu_open_ = true;
    machine_.spawn_system_thread("system menu", [this, hwnd, menu, command] {
        OpenMenu open(menu_open_);
        Windows& win = machine_.windows();
        // Done before run_menu, so the command is looked up in the refreshed menu.
        refresh_system_menu(hwnd, menu);
        // The person's pick goes ahead of whatever else was queued: it is this menu's.
        choices_.push_front(ItemChoice::by_command(command));
        auto chosen = run_menu(hwnd, menu, true, true, [this] {
            machine_.time().sleep(kLookMs);
            return true;
        });
        if (chosen && win.is_window(hwnd)) win.post_message(hwnd, WM_SYSCOMMAND, chosen->id, 0);
    });
    machine_.run_ready();
    return true;
}

}  // namespace orvix
