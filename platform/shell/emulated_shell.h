// EmulatedShell: the shell of one emulated PC — its notification area, menus, accelerator tables, key
// state, help requests and beeps — with the host-side operations a person at the desktop would perform.
//
// Rules it keeps:
// - a person's menu choices come from a bounded queue (queue_choice); a menu that opens takes the next one,
//   and a menu that opens with none queued is dismissed at once, without any virtual time passing;
// - with a choice queued, the person looks at the open menu for kLookMs of virtual time before choosing;
//   meanwhile the owner's thread keeps handling sent and posted messages (the menu takes keyboard and mouse
//   input, which is dropped); a quit message ends the menu, dismissed, and is posted again;
// - a grayed or disabled item, a separator, a sub-menu item or a choice that names no item dismisses the
//   menu: nothing is sent, and the record is `menu PROGRAM none`;
// - icons, menu bars and system menus go with their window; a process's icons, menus and tables go with the
//   process. The shell learns of a destroyed window at its next call (or when a process ends), as it has no
//   notice of it; an icon that goes is recorded as deleted;
// - host-side calls (click_icon, open_menu_bar, choose_system_command) are made from outside every emulated
//   thread; they start what a person does and run what is ready now, moving no virtual time themselves.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/accelerators.h"
#include "platform/shell/menu_choice.h"
#include "platform/shell/menus.h"
#include "platform/shell/notify_area.h"
#include "platform/shell/shell.h"

namespace orvix {

class Machine;

enum class IconClick { click, double_click, right_click };

class EmulatedShell final : public Shell {
  public:
    // How long a person looks at an open menu before choosing, in virtual milliseconds.
    static constexpr uint32_t kLookMs = 300;
    static constexpr size_t kMaxQueuedChoices = 64;
    // Messages handled while a menu is open, at most (a program that keeps posting to itself cannot hold
    // the menu open forever).
    static constexpr int kMaxMessagesWhileOpen = 10000;

    explicit EmulatedShell(Machine& machine);

    // --- Shell ---
    bool notify_icon(uint32_t message, const NotifyIconData& data) override;
    Hmenu create_menu() override;
    Hmenu create_popup_menu() override;
    bool destroy_menu(Hmenu menu) override;
    bool append_menu(Hmenu menu, uint32_t flags, uintptr_t id, std::string_view text) override;
    bool insert_menu(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id,
                     std::string_view text) override;
    bool modify_menu(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id,
                     std::string_view text) override;
    bool delete_menu(Hmenu menu, uint32_t position, uint32_t flags) override;
    bool remove_menu(Hmenu menu, uint32_t position, uint32_t flags) override;
    uint32_t enable_menu_item(Hmenu menu, uint32_t item, uint32_t flags) override;
    uint32_t check_menu_item(Hmenu menu, uint32_t item, uint32_t flags) override;
    bool check_menu_radio_item(Hmenu menu, uint32_t first, uint32_t last, uint32_t check,
                               uint32_t flags) override;
    uint32_t get_menu_state(Hmenu menu, uint32_t item, uint32_t flags) override;
    std::optional<std::string> get_menu_string(Hmenu menu, uint32_t item, uint32_t flags) override;
    int get_menu_item_count(Hmenu menu) override;
    uint32_t get_menu_item_id(Hmenu menu, int position) override;
    Hmenu get_sub_menu(Hmenu menu, int position) override;
    bool set_menu_default_item(Hmenu menu, uint32_t item, bool by_position) override;
    uint32_t get_menu_default_item(Hmenu menu, bool by_position, uint32_t flags) override;
    Hmenu load_menu_indirect(const MenuTemplate& menu) override;
    bool set_menu(Hwnd hwnd, Hmenu menu) override;
    Hmenu get_menu(Hwnd hwnd) override;
    bool draw_menu_bar(Hwnd hwnd) override;
    Hmenu get_system_menu(Hwnd hwnd, bool revert) override;
    Lresult track_popup_menu(Hmenu menu, uint32_t flags, int x, int y, Hwnd owner) override;
    Haccel create_accelerator_table(const AcceleratorTable& table) override;
    bool destroy_accelerator_table(Haccel table) override;
    bool translate_accelerator(Hwnd hwnd, Haccel table, const Msg& msg) override;
    bool win_help(Hwnd hwnd, std::string_view help_file, uint32_t command, uintptr_t data) override;
    bool message_beep(uint32_t type) override;

    // --- host side ---
    // The icons of the notification area, in the order they were added.
    std::vector<TrayIcon> icons();
    // A person clicks the first icon of `program`: its window gets the callback message (wParam = the
    // icon's id, lParam = each mouse message in turn). False when the program has no icon. The program is
    // not brought to the front.
    bool click_icon(std::string_view program, IconClick click);
    // The choice for the next menu that opens; false when the queue is full.
    bool queue_choice(ItemChoice choice);
    size_t queued_choices() const { return choices_.size(); }
    // A person opens the window's menu bar and makes the next queued choice. False when the window has no
    // menu bar or a menu is open already.
    bool open_menu_bar(Hwnd hwnd);
    // The same on the window's own thread: what the default procedure does when a person clicks the bar.
    bool track_menu_bar(Hwnd hwnd);
    // A person picks `command` from the window's system menu. False when there is no such window or a menu
    // is open already.
    bool choose_system_command(Hwnd hwnd, uint32_t command);
    // Whoever synthesizes key input reports each key going down or up here.
    const MenuTable& menus() const { return menus_; }
    // The last menu that opened with no choice queued (and so was dismissed), as a person saw it: whose it
    // was and the items one could have picked (text as shown, a sub-menu's as "Sub > Item"; command id), a
    // menu's own before those of its sub-menus. `serial` counts
    // such menus, so a host that offers a live choice sees a new one.
    struct DismissedMenu {
        uint64_t serial = 0;
        std::string program;
        std::vector<std::pair<std::string, uint32_t>> items;
    };
    const DismissedMenu& last_dismissed_menu() const { return dismissed_; }

  private:
    using Look = std::function<bool()>;
    // A menu open before a person: the initialising messages, the queued choice and what it picks (nothing
    // when dismissed). Records `menu`.
    std::optional<MenuItem> run_menu(Hwnd owner, Hmenu root, bool bar, bool notify, const Look& look);
    // The owner thread's modal loop while a person looks at its menu; false when it ended by a quit.
    bool look_while_open();
    // Sends WM_INITMENUPOPUP for each sub-menu on the way to the choice, then finds it again (the program
    // may change its menus as they open); the item when it can be chosen.
    std::optional<MenuItem> follow_choice(Hwnd owner, Hmenu root, const ItemChoice& choice, bool notify);
    void remember_dismissed(const std::string& program, Hmenu root);
    void refresh_system_menu(Hwnd hwnd, Hmenu menu);
    Hmenu system_menu(Hwnd hwnd);

    void forget_gone_windows();
    void on_process_exit(Pid pid);
    void record_icon(const TrayIcon& icon, const char* change);
    std::string program_of_window(Hwnd hwnd) const;
    std::string program_of_process(Pid pid) const;
    Pid current_pid() const;

    Machine& machine_;
    NotifyArea area_;
    MenuTable menus_;
    AcceleratorTables accelerators_;
    std::deque<ItemChoice> choices_;
    std::map<Hwnd, Hmenu> menu_bars_;
    std::map<Hwnd, Hmenu> system_menus_;
    bool menu_open_ = false;
    DismissedMenu dismissed_;
};

// Creates the shell, plugs it into the machine (which keeps it) and answers it for host use.
EmulatedShell& install_shell(Machine& machine);

}  // namespace orvix
