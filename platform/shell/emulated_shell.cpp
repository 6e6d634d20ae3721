/*
 * Carries out a program's shell calls on tray icons, accelerators, help and beeps, and writes what
 * a person would notice to the machine's record. Icons, menu bars and system menus are tied to
 * windows whose destruction is not announced, so most entry points that deal with windows first
 * sweep out entries of windows that are gone. Process exit triggers the same sweep and then drops
 * what the process owned. Messages to programs are either posted, for icon clicks, or sent and
 * waited for, for accelerator commands.
 */
#include "platform/shell/emulated_shell.h"

#include <iterator>
#include <memory>

#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/shell/help.h"
#include "platform/storage/file_system.h"

namespace orvix {

EmulatedShell::EmulatedShell(Machine& machine) : machine_(machine) {
    // The listener holds a bare `this`, so the shell must live as long as the machine can report
    // exits; install_shell arranges that by handing it to the machine.
    machine_.add_process_exit_listener([this](Pid pid) { on_process_exit(pid); });
}

EmulatedShell& install_shell(Machine& machine) {
    auto shell = std::make_shared<EmulatedShell>(machine);
    machine.devices().shell = shell.get();
    // A click on a window's menu bar opens it (the default procedure's SC_MOUSEMENU).
    machine.set_menu_bar_tracker([s = shell.get()](Hwnd hwnd) { s->track_menu_bar(hwnd); });
    // The device slot and the tracker above hold only plain pointers. This shared pointer is what
    // keeps the shell alive once the function returns.
    machine.keep(shell);
    return *shell;
}

// ----------------------------------------------------------------------------------------------------------
// Owners

std::string EmulatedShell::program_of_process(Pid pid) const {
    for (const auto& p : machine_.processes().snapshot())
        if (p.pid == pid) return p.name;
    // Reached for pid 0 and for a process that is no longer in the snapshot.
    return "system";
}

std::string EmulatedShell::program_of_window(Hwnd hwnd) const {
    Pid pid = 0;
    machine_.windows().get_window_thread_process_id(hwnd, &pid);
    return program_of_process(pid);
}

Pid EmulatedShell::current_pid() const {
    // With no emulated thread running, as in a call from the host side, the answer is 0.
    return machine_.scheduler().current() ? machine_.processes().get_current_process_id() : 0;
}

void EmulatedShell::record_icon(const TrayIcon& icon, const char* change) {
    machine_.record("trayicon", icon.program + " " + change + " " + Transcript::quote(icon.tip));
}

void EmulatedShell::forget_gone_windows() {
    Windows& win = machine_.windows();
    // The removed icons are handed back so that each deletion can be recorded with its program and
    // tip.
    for (const auto& icon : area_.remove_if([&](const TrayIcon& i) { return !win.is_window(i.hwnd); }))
        record_icon(icon, "delete");
    for (auto* table : {&menu_bars_, &system_menus_}) {
        for (auto it = table->begin(); it != table->end();) {
            if (win.is_window(it->first)) {
                ++it;
                continue;
            }
            // The menu is destroyed before its map entry, which holds the handle, is erased.
            // erase() returns the next entry, so the iterator advances by itself only for windows
            // that remain.
            menus_.destroy(it->second);
            it = table->erase(it);
        }
    }
}

void EmulatedShell::on_process_exit(Pid pid) {
    // Icons go by process here, whether or not their window still exists. The sweep that follows
    // no longer finds them, so each deletion is recorded once.
    for (const auto& icon : area_.remove_if([pid](const TrayIcon& i) { return i.pid == pid; }))
        record_icon(icon, "delete");
    forget_gone_windows();
    menus_.destroy_owned_by(pid);
    accelerators_.destroy_owned_by(pid);
}

// ----------------------------------------------------------------------------------------------------------
// The notification area

bool EmulatedShell::notify_icon(uint32_t message, const NotifyIconData& data) {
    forget_gone_windows();
    std::optional<TrayIcon> changed;
    const char* change = nullptr;
    switch (message) {
        case NIM_ADD: {
            // The icon belongs to the process that owns the window, which need not be the one
            // making the call.
            Pid pid = 0;
            if (!machine_.windows().get_window_thread_process_id(data.hwnd, &pid)) return false;
            changed = area_.add(data, pid, program_of_process(pid));
            change = "add";
            break;
        }
        case NIM_MODIFY:
            changed = area_.modify(data);
            change = "modify";
            break;
        case NIM_DELETE:
            changed = area_.remove(data.hwnd, data.id);
            change = "delete";
            break;
        default:
            return false;
    }
    // A change the area did not make is reported as false and leaves no record.
    if (!changed) return false;
    record_icon(*changed, change);
    return true;
}

std::vector<TrayIcon> EmulatedShell::icons() {
    forget_gone_windows();
    return area_.icons();
}

bool EmulatedShell::click_icon(std::string_view program, IconClick click) {
    struct Clicks {
        IconClick click;
        std::vector<uint32_t> messages;
    };
    // A double click is four messages: down, up, double-click, up. They are posted in this order,
    // each as the lParam of its own callback message.
    static const Clicks kClicks[] = {
        {IconClick::click, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {IconClick::double_click, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {IconClick::right_click, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
    };
    forget_gone_windows();
    const TrayIcon* icon = area_.find_program(program);
    if (!icon) return false;
    // An icon that asked for no callback message still counts as clicked: nothing is posted, yet
    // the result is true.
    if (icon->has_message) {
        for (const auto& c : kClicks) {
            if (c.click != click) continue;
            for (uint32_t m : c.messages)
                machine_.windows().post_message(icon->hwnd, icon->callback_message, icon->id, m);
        }
    }
    // Comes after the last use of `icon`: the programs that run now may add or delete icons, and
    // the pointer into the area could then be stale.
    machine_.run_ready();
    return true;
}

// ----------------------------------------------------------------------------------------------------------
// Accelerators

Haccel EmulatedShell::create_accelerator_table(const AcceleratorTable& table) {
    return accelerators_.create(table, current_pid());
}

bool EmulatedShell::destroy_accelerator_table(Haccel table) {
    return accelerators_.destroy(table);
}

bool EmulatedShell::translate_accelerator(Hwnd hwnd, Haccel table, const Msg& msg) {
    forget_gone_windows();
    Windows& win = machine_.windows();
    const AcceleratorTable* entries = accelerators_.get(table);
    if (!entries || !win.is_window(hwnd)) return false;
    // The command is copied out of the table, so the messages sent below may lead the program to
    // destroy that table without harm to this call.
    const std::optional<uint16_t> command = match_accelerator(*entries, msg, held_modifiers(win));
    if (!command) return false;
    // A command that is also an item of the window's menu bar is brought up to date as if its menu opened;
    // when that leaves it grayed, the key is taken but no command goes out.
    const Hmenu bar = win.get_menu_handle(hwnd);
    const ItemChoice as_item = ItemChoice::by_command(*command);
    // A command that is not in the menu bar, or a window without one, skips the update and goes
    // straight to WM_COMMAND.
    if (bar && find_choice(menus_, bar, as_item)) {
        win.send_message(hwnd, WM_INITMENU, bar, 0);
        if (!follow_choice(hwnd, bar, as_item, true)) return true;
    }
    // The 1 in the high word tells the window procedure that the command came from an accelerator:
    // command 100 arrives as 0x10064.
    win.send_message(hwnd, WM_COMMAND, (Wparam{1} << 16) | *command, 0);
    return true;
}

// ----------------------------------------------------------------------------------------------------------
// Help and sound

bool EmulatedShell::win_help(Hwnd hwnd, std::string_view help_file, uint32_t command, uintptr_t data) {
    forget_gone_windows();
    Windows& win = machine_.windows();
    // For most commands `data` is the topic number itself. For the two below it is an address, so
    // this value is replaced by the topic looked up for the control.
    uint32_t topic = static_cast<uint32_t>(data);
    if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU) {
        // `hwnd` is the control asking; `data` its dialog's table of (control id, topic) pairs.
        const auto control = static_cast<uint32_t>(win.get_window_long(hwnd, GWL_ID));
        topic = help_topic_for_control(reinterpret_cast<const uint32_t*>(data), control);
    }
    const std::optional<std::string> action = help_action(command, topic);
    if (!action) return false;
    const Pid pid = current_pid();
    // A call from outside any emulated thread has no current process, so the window's owner is
    // named instead.
    const std::string program = pid ? program_of_process(pid) : program_of_window(hwnd);
    machine_.record("help", program + " " + Transcript::quote(help_file) + " " + *action);
    // Quitting needs no help file, so the lookup is skipped.
    if (command == HELP_QUIT) return true;
    // A relative name is looked up in the program's own folder, as the help viewer does.
    std::string folder = "C:\\";
    // For a program at C:\APP\X.EXE the folder is cut just after the last backslash, so X.HLP is
    // looked up as C:\APP\X.HLP. The drive root remains when no process matches or its path has no
    // backslash.
    for (const auto& p : machine_.processes().snapshot()) {
        if (p.pid != pid) continue;
        const size_t slash = p.exe_path.rfind('\\');
        if (slash != std::string::npos) folder = p.exe_path.substr(0, slash + 1);
    }
    const std::string path =
        is_full_help_path(help_file) ? std::string(help_file) : folder + std::string(help_file);
    FileSystem* files = machine_.devices().files;
    // The request is already recorded by now; from here on only the result depends on whether the
    // path names an existing file that is not a directory.
    if (!files) return false;
    const auto attributes = files->get_attributes(path, folder);
    return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool EmulatedShell::message_beep(uint32_t) {
    const Pid pid = current_pid();
    // The beep type is ignored, and a beep from outside any emulated thread is looked up under pid
    // 0.
    machine_.record("beep", program_of_process(pid));
    return true;
}

}  // namespace orvix
