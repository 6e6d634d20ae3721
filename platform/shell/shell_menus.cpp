// The menu calls of EmulatedShell: handles and items (kept by MenuTable), menu bars and system menus.
#include <iterator>

#include "platform/core/machine.h"
#include "platform/shell/emulated_shell.h"

namespace orvix {

namespace {

// A null text, not the command number, is what makes system_menu append a separator.
struct SystemItem {
    const char* text;
    uint32_t command;  // 0: a separator
};

// The standard system menu, top to bottom.
constexpr SystemItem kSystemMenu[] = {
    {"&Restore", SC_RESTORE},   {"&Move", SC_MOVE}, {"&Size", SC_SIZE},           {"Mi&nimize", SC_MINIMIZE},
    {"Ma&ximize", SC_MAXIMIZE}, {nullptr, 0},       {"&Close\tAlt+F4", SC_CLOSE},
};

// Snapshot taken by refresh_system_menu, so that all the rules judge the same moment. Minimized
// and maximized are separate flags and may both be set.
struct WindowState {
    bool minimized;
    bool maximized;
    uint32_t style;
};

// Which system commands a window's state leaves grayed; Close is the program's own business.
struct SystemItemRule {
    // The command must match one in kSystemMenu, since refresh_system_menu looks the item up by
    // it.
    uint32_t command;
    bool (*grayed)(const WindowState&);
};

// A plain window with a sizing frame and both boxes gets only Restore grayed. Once maximized,
// Restore and Minimize are available while Move, Size and Maximize are grayed. A command without a
// rule here keeps whatever state the program gave it.
constexpr SystemItemRule kSystemRules[] = {
    {SC_RESTORE, [](const WindowState& w) { return !w.minimized && !w.maximized; }},
    {SC_MOVE, [](const WindowState& w) { return w.maximized; }},
    {SC_SIZE, [](const WindowState& w) { return w.minimized || w.maximized || !(w.style & WS_THICKFRAME); }},
    {SC_MINIMIZE, [](const WindowState& w) { return w.minimized || !(w.style & WS_MINIMIZEBOX); }},
    {SC_MAXIMIZE, [](const WindowState& w) { return w.maximized || !(w.style & WS_MAXIMIZEBOX); }},
};

}  // namespace

// The flag tells a pop-up (true) from a bar (false), and the menu is recorded under the calling
// process.
Hmenu EmulatedShell::create_menu() {
    return menus_.create(false, current_pid());
}

Hmenu EmulatedShell::create_popup_menu() {
    return menus_.create(true, current_pid());
}

// Stops before touching either map when the table refuses the handle. On success the handle must
// vanish from both maps, or a later lookup would hand out a dead menu.
bool EmulatedShell::destroy_menu(Hmenu menu) {
    if (!menus_.destroy(menu)) return false;
    // A window whose menu bar was destroyed has none any more.
    // A window whose bar this was has none now.
    Windows& win = machine_.windows();
    // This has to run before the entries are erased, because they are what links the bar to its
    // windows. The map may still hold a window that has closed, hence the is_window test.
    for (const auto& [h, bar] : menu_bars_)
        if (bar == menu && win.is_window(h)) win.set_menu_handle(h, 0);
    // set_menu does not refuse a bar that another window already uses, so every entry with this
    // handle goes, not just the first.
    std::erase_if(menu_bars_, [menu](const auto& entry) { return entry.second == menu; });
    // A program may destroy its copy of the system menu; with the entry gone, the next system_menu
    // call builds a fresh one.
    std::erase_if(system_menus_, [menu](const auto& entry) { return entry.second == menu; });
    return true;
}

bool EmulatedShell::append_menu(Hmenu menu, uint32_t flags, uintptr_t id, std::string_view text) {
    return menus_.append(menu, flags, id, text);
}

bool EmulatedShell::insert_menu(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id,
                                std::string_view text) {
    return menus_.insert(menu, position, flags, id, text);
}

bool EmulatedShell::modify_menu(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id,
                                std::string_view text) {
    return menus_.modify(menu, position, flags, id, text);
}

// The last argument decides the sub-menu's fate: true destroys it along with the item, false in
// remove_menu leaves it alive.
bool EmulatedShell::delete_menu(Hmenu menu, uint32_t position, uint32_t flags) {
    return menus_.remove(menu, position, flags, true);
}

bool EmulatedShell::remove_menu(Hmenu menu, uint32_t position, uint32_t flags) {
    return menus_.remove(menu, position, flags, false);
}

uint32_t EmulatedShell::enable_menu_item(Hmenu menu, uint32_t item, uint32_t flags) {
    return menus_.enable(menu, item, flags);
}

uint32_t EmulatedShell::check_menu_item(Hmenu menu, uint32_t item, uint32_t flags) {
    return menus_.check(menu, item, flags);
}

bool EmulatedShell::check_menu_radio_item(Hmenu menu, uint32_t first, uint32_t last, uint32_t check,
                                          uint32_t flags) {
    return menus_.check_radio(menu, first, last, check, flags);
}

uint32_t EmulatedShell::get_menu_state(Hmenu menu, uint32_t item, uint32_t flags) {
    return menus_.state(menu, item, flags);
}

std::optional<std::string> EmulatedShell::get_menu_string(Hmenu menu, uint32_t item, uint32_t flags) {
    auto ref = menus_.find(menu, item, flags);
    if (!ref) return std::nullopt;
    return menus_.item(*ref)->text;
}

int EmulatedShell::get_menu_item_count(Hmenu menu) {
    const Menu* m = menus_.get(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// The sign is checked before the cast, since -1 would otherwise turn into 0xFFFFFFFF and be
// searched as a position.
uint32_t EmulatedShell::get_menu_item_id(Hmenu menu, int position) {
    if (position < 0) return kMenuFail;
    auto ref = menus_.find(menu, static_cast<uint32_t>(position), MF_BYPOSITION);
    if (!ref) return kMenuFail;
    const MenuItem* item = menus_.item(*ref);
    // A sub-menu item has no command id to report, so it answers the same as a missing item.
    return item->is_popup() ? kMenuFail : item->id;
}

Hmenu EmulatedShell::get_sub_menu(Hmenu menu, int position) {
    if (position < 0) return 0;
    auto ref = menus_.find(menu, static_cast<uint32_t>(position), MF_BYPOSITION);
    return ref ? menus_.item(*ref)->submenu : 0;
}

bool EmulatedShell::set_menu_default_item(Hmenu menu, uint32_t item, bool by_position) {
    return menus_.set_default(menu, item, by_position);
}

uint32_t EmulatedShell::get_menu_default_item(Hmenu menu, bool by_position, uint32_t flags) {
    return menus_.get_default(menu, by_position, flags);
}

Hmenu EmulatedShell::load_menu_indirect(const MenuTemplate& menu) {
    return menus_.load(menu, current_pid());
}

// Menu 0 takes the bar away. A bar that is replaced or taken away is not destroyed here, and since
// menu_bars_ no longer names it, it stays the program's to destroy.
bool EmulatedShell::set_menu(Hwnd hwnd, Hmenu menu) {
    forget_gone_windows();
    Windows& win = machine_.windows();
    // Child windows are refused because on this platform they have no menu bar.
    if (!win.is_window(hwnd) || (win.get_window_long(hwnd, GWL_STYLE) & WS_CHILD)) return false;
    if (menu != 0 && !menus_.exists(menu)) return false;
    // The window manager keeps the bar with the window (it decides the client area); the shell remembers it
    // too, to destroy it with the window.
    if (menu == 0)
        menu_bars_.erase(hwnd);
    else
        menu_bars_[hwnd] = menu;
    return win.set_menu_handle(hwnd, menu);
}

Hmenu EmulatedShell::get_menu(Hwnd hwnd) {
    forget_gone_windows();
    return machine_.windows().get_menu_handle(hwnd);
}

bool EmulatedShell::draw_menu_bar(Hwnd hwnd) {
    // The desktop draws menu bars from the menus as they are whenever it composes; nothing is cached.
    return machine_.windows().is_window(hwnd);
}

// Answers the window's copy, building it from kSystemMenu on first use. The entry is stored only
// once the menu is complete, so a failed build is tried again on the next call.
Hmenu EmulatedShell::system_menu(Hwnd hwnd) {
    auto it = system_menus_.find(hwnd);
    if (it != system_menus_.end()) return it->second;
    Pid pid = 0;
    // The copy belongs to the process that owns the window, which need not be the one calling.
    machine_.windows().get_window_thread_process_id(hwnd, &pid);
    const Hmenu menu = menus_.create(true, pid);
    if (!menu) return 0;
    for (const auto& item : kSystemMenu) {
        const bool added = item.text ? menus_.append(menu, MF_STRING, item.command, item.text)
                                     : menus_.append(menu, MF_SEPARATOR, 0, {});
        // A half-built menu is destroyed rather than returned, so callers see the whole menu or 0.
        if (!added) {
            menus_.destroy(menu);
            return 0;
        }
    }
    system_menus_[hwnd] = menu;
    return menu;
}

Hmenu EmulatedShell::get_system_menu(Hwnd hwnd, bool revert) {
    forget_gone_windows();
    if (!machine_.windows().is_window(hwnd)) return 0;
    // Reverting succeeds quietly when there is no copy. The answer is 0 either way, and the next
    // call without revert starts from the standard items.
    if (revert) {
        auto it = system_menus_.find(hwnd);
        if (it != system_menus_.end()) {
            menus_.destroy(it->second);
            system_menus_.erase(it);
        }
        return 0;
    }
    return system_menu(hwnd);
}

// Brings the grayed items in line with the window's present state; the menu itself is not rebuilt,
// so items the program added stay.
void EmulatedShell::refresh_system_menu(Hwnd hwnd, Hmenu menu) {
    Windows& win = machine_.windows();
    const auto style = static_cast<uint32_t>(win.get_window_long(hwnd, GWL_STYLE));
    const WindowState state{win.is_iconic(hwnd), (style & WS_MAXIMIZE) != 0, style};
    for (const auto& rule : kSystemRules) {
        // MF_ENABLED is passed as well as MF_GRAYED, so an item grayed earlier becomes available
        // again when the state changes back.
        const uint32_t flags = rule.grayed(state) ? MF_GRAYED : MF_ENABLED;
        menus_.enable(menu, rule.command, MF_BYCOMMAND | flags);
    }
}

}  // namespace orvix
