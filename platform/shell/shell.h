// The shell and the window manager's menu services, as the emulated PC's programs see them.
//
// One interface for what a program asks of the desktop beyond its own windows: icons in the task bar's
// notification area, menus (pop-up menus, menu bars, the system menu) and the modal choice from them,
// accelerator tables, the help viewer and the warning beep. Constants keep the platform's names and numbers.
//
// Rules it keeps:
// - errors are values, as the platform gives them: a wrong handle or a missing item answers 0, false or
//   0xFFFFFFFF (kMenuFail), never throws;
// - what a person would notice (an icon changing, a menu choice, a help request, a beep) is one transcript
//   record, made through the machine's transcript;
// - blocking calls (track_popup_menu) run only on the thread that owns the menu's owner window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/types.h"
#include "platform/core/window_codes.h"
#include "platform/resources/resource_types.h"

namespace orvix {

using Hmenu = uint32_t;   // menu handle; 0 is "no menu"
using Haccel = uint32_t;  // accelerator-table handle; 0 is "no table"

// Notification-area messages and field flags.
inline constexpr uint32_t NIM_ADD = 0;
inline constexpr uint32_t NIM_MODIFY = 1;
inline constexpr uint32_t NIM_DELETE = 2;
inline constexpr uint32_t NIF_MESSAGE = 0x1;
inline constexpr uint32_t NIF_ICON = 0x2;
inline constexpr uint32_t NIF_TIP = 0x4;
// A tip holds at most this many characters (the field has room for one more, its terminator).
inline constexpr size_t kMaxTipLength = 63;

// The fields of an icon in the notification area; only those named in `flags` count.
struct NotifyIconData {
    Hwnd hwnd = 0;       // the window that owns the icon and receives its callback message
    uint32_t id = 0;     // the program's number for the icon, unique per window
    uint32_t flags = 0;  // NIF_MESSAGE | NIF_ICON | NIF_TIP
    uint32_t callback_message = 0;
    uintptr_t icon = 0;  // an icon handle
    std::string tip;
};

// Menu item flags beyond those of the resource records.
inline constexpr uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr uint32_t MF_BYPOSITION = 0x0400;
inline constexpr uint32_t MF_STRING = 0x0000;
inline constexpr uint32_t MF_ENABLED = 0x0000;
inline constexpr uint32_t MF_UNCHECKED = 0x0000;
inline constexpr uint32_t MF_BITMAP = 0x0004;
inline constexpr uint32_t MF_HILITE = 0x0080;
inline constexpr uint32_t MF_OWNERDRAW = 0x0100;
inline constexpr uint32_t MFT_RADIOCHECK = 0x0200;
// What a failed menu query answers (the platform's (UINT)-1).
inline constexpr uint32_t kMenuFail = 0xFFFFFFFF;
// get_menu_default_item's options.
inline constexpr uint32_t GMDI_USEDISABLED = 0x1;
inline constexpr uint32_t GMDI_GOINTOPOPUPS = 0x2;

// track_popup_menu's flags.
inline constexpr uint32_t TPM_LEFTBUTTON = 0x0000;
inline constexpr uint32_t TPM_RIGHTBUTTON = 0x0002;
inline constexpr uint32_t TPM_LEFTALIGN = 0x0000;
inline constexpr uint32_t TPM_CENTERALIGN = 0x0004;
inline constexpr uint32_t TPM_RIGHTALIGN = 0x0008;
inline constexpr uint32_t TPM_TOPALIGN = 0x0000;
inline constexpr uint32_t TPM_VCENTERALIGN = 0x0010;
inline constexpr uint32_t TPM_BOTTOMALIGN = 0x0020;
inline constexpr uint32_t TPM_NONOTIFY = 0x0080;
inline constexpr uint32_t TPM_RETURNCMD = 0x0100;

// Help-viewer commands.
inline constexpr uint32_t HELP_CONTEXT = 0x0001;
inline constexpr uint32_t HELP_QUIT = 0x0002;
inline constexpr uint32_t HELP_INDEX = 0x0003;
inline constexpr uint32_t HELP_CONTENTS = 0x0003;
inline constexpr uint32_t HELP_CONTEXTPOPUP = 0x0008;
inline constexpr uint32_t HELP_CONTEXTMENU = 0x000A;
inline constexpr uint32_t HELP_FINDER = 0x000B;
inline constexpr uint32_t HELP_WM_HELP = 0x000C;

class Shell {
  public:
    virtual ~Shell() = default;

    // --- the notification area ---
    // NIM_ADD fails for an icon (window, id) that exists, NIM_MODIFY and NIM_DELETE for one that does not.
    virtual bool notify_icon(uint32_t message, const NotifyIconData& data) = 0;

    // --- menus ---
    virtual Hmenu create_menu() = 0;        // a menu bar
    virtual Hmenu create_popup_menu() = 0;  // a pop-up menu
    // Destroys the menu and its sub-menus.
    virtual bool destroy_menu(Hmenu menu) = 0;
    // `id` is the command id, or the sub-menu's handle with MF_POPUP. `text` is ignored for a separator.
    virtual bool append_menu(Hmenu menu, uint32_t flags, uintptr_t id, std::string_view text) = 0;
    // Inserts before the item `position` names (MF_BYCOMMAND: a command, searched through the sub-menus;
    // MF_BYPOSITION: an index, kMenuFail or past the end appends).
    virtual bool insert_menu(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id,
                             std::string_view text) = 0;
    virtual bool modify_menu(Hmenu menu, uint32_t position, uint32_t flags, uintptr_t id,
                             std::string_view text) = 0;
    // delete_menu destroys the item's sub-menu; remove_menu keeps it for the caller.
    virtual bool delete_menu(Hmenu menu, uint32_t position, uint32_t flags) = 0;
    virtual bool remove_menu(Hmenu menu, uint32_t position, uint32_t flags) = 0;
    // The previous state (MF_GRAYED/MF_DISABLED, resp. MF_CHECKED bits), kMenuFail for a missing item.
    virtual uint32_t enable_menu_item(Hmenu menu, uint32_t item, uint32_t flags) = 0;
    virtual uint32_t check_menu_item(Hmenu menu, uint32_t item, uint32_t flags) = 0;
    // Checks `check` with a radio mark and unchecks the other items from `first` to `last`.
    virtual bool check_menu_radio_item(Hmenu menu, uint32_t first, uint32_t last, uint32_t check,
                                       uint32_t flags) = 0;
    // The item's flags; for a sub-menu item its item count in the high byte. kMenuFail when missing.
    virtual uint32_t get_menu_state(Hmenu menu, uint32_t item, uint32_t flags) = 0;
    // The item's text as the program gave it ('&' markers and "\t..." included); nothing when missing.
    virtual std::optional<std::string> get_menu_string(Hmenu menu, uint32_t item, uint32_t flags) = 0;
    virtual int get_menu_item_count(Hmenu menu) = 0;  // -1 for a wrong handle
    // The command id at `position`; kMenuFail for a sub-menu item or a missing one.
    virtual uint32_t get_menu_item_id(Hmenu menu, int position) = 0;
    virtual Hmenu get_sub_menu(Hmenu menu, int position) = 0;
    // `item` kMenuFail clears the default.
    virtual bool set_menu_default_item(Hmenu menu, uint32_t item, bool by_position) = 0;
    virtual uint32_t get_menu_default_item(Hmenu menu, bool by_position, uint32_t flags) = 0;
    // A menu bar built from a compiled menu resource.
    virtual Hmenu load_menu_indirect(const MenuTemplate& menu) = 0;

    // A window's menu bar. Destroying the window destroys its menu.
    virtual bool set_menu(Hwnd hwnd, Hmenu menu) = 0;
    virtual Hmenu get_menu(Hwnd hwnd) = 0;
    virtual bool draw_menu_bar(Hwnd hwnd) = 0;
    // The window's own copy of the system menu (made on first use); `revert` drops the copy and answers 0.
    virtual Hmenu get_system_menu(Hwnd hwnd, bool revert) = 0;

    // Shows a pop-up menu owned by `owner` (a window of the calling thread) and lets the person choose.
    // With TPM_RETURNCMD: the chosen command id, 0 when dismissed. Otherwise WM_COMMAND is posted to the
    // owner and the answer is 1 when an item was chosen, 0 when dismissed.
    virtual Lresult track_popup_menu(Hmenu menu, uint32_t flags, int x, int y, Hwnd owner) = 0;

    // --- accelerators ---
    virtual Haccel create_accelerator_table(const AcceleratorTable& table) = 0;
    virtual bool destroy_accelerator_table(Haccel table) = 0;
    // For a key-down or character message that matches an entry: sends WM_COMMAND (HIWORD(wParam) = 1) to
    // `hwnd` and answers true.
    virtual bool translate_accelerator(Hwnd hwnd, Haccel table, const Msg& msg) = 0;

    // --- help and sound ---
    // Opens the help viewer; false when the help file cannot be found (the request is recorded either way).
    virtual bool win_help(Hwnd hwnd, std::string_view help_file, uint32_t command, uintptr_t data) = 0;
    virtual bool message_beep(uint32_t type) = 0;
};

}  // namespace orvix
