/*
 * Shows the tray icon and turns mouse messages on it into actions. The icon reports to the menu
 * window, on_tray_callback opens the menu or the settings, and the chosen entry comes back as a
 * command id that on_tray_command looks up in kTrayCommands. The icon is added and deleted with
 * the handle in state().menu, so that window has to exist first and last longer.
 */
#include "detector/tray.h"

#include "detector/autoplay.h"
#include "detector/detector_state.h"
#include "detector/settings_sheet.h"
#include "detector/shutdown.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

void help_command() {
    auto app_path = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kSuiteKey, "AppPath");
    if (!app_path || app_path->type != REG_SZ) return;
    const std::string folder = reg_sz_text(app_path->data).substr(0, 255);
    sys().processes().set_current_directory(folder);
    sys().shell().win_help(state().menu, folder + "\\mmdeck.hlp", HELP_FINDER, 0);
}

struct TrayCommand {
    uint32_t id;
    void (*action)();
};
// A new menu entry needs its id in tray.h and a line here; the lambdas capture nothing and so
// convert to plain function pointers.
const TrayCommand kTrayCommands[] = {
    {ID_EXIT, shut_down_and_close},
    {ID_SETTINGS, settings_command},
    {ID_PLAY_AUDIO_CD, [] { PlayType(PlayerType::AudioCD); }},
    {ID_PLAY_MIXED_MODE_CD, [] { PlayType(PlayerType::MixedModeCD); }},
    {ID_PLAY_VIDEO_CD, [] { PlayType(PlayerType::VideoCD); }},
    {ID_PLAY_VMCD, [] { PlayType(PlayerType::VMCD); }},
    {ID_PLAY_CDI, [] { PlayType(PlayerType::CDI); }},
    {ID_PLAY_CD_EXTRA, [] { PlayType(PlayerType::CDExtra); }},
    {ID_PLAY_PREGAP_CD, [] { PlayType(PlayerType::PregapCD); }},
    {ID_HELP, help_command},
};

void show_tray_menu() {
    const Hwnd menu_window = state().menu;
    Shell& shell = sys().shell();
    Windows& win = sys().windows();
    const Hmenu menu = sys().resources().load_menu(state().resources, kTrayMenu);
    if (!menu) return;
    // The menu's owner must be in the foreground, or a click elsewhere would not close the menu.
    win.set_foreground_window(menu_window);
    const Point at = win.get_cursor_pos();
    shell.track_popup_menu(shell.get_sub_menu(menu, 0), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x,
                           at.y, menu_window);
    // So that the menu closes when the user clicks elsewhere after it.
    win.post_message(menu_window, WM_USER, 0, 0);
    shell.destroy_menu(menu);
}

}  // namespace

void add_tray_icon() {
    DetectorState& s = state();
    s.tray_icon = sys().resources().load_icon(s.resources, kTrayIcon, 16);
    NotifyIconData data;
    data.hwnd = s.menu;
    // The window handle and this id together name the icon; delete_tray_icon has to give the same
    // pair.
    data.id = kTrayIconId;
    data.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.callback_message = WM_USER;
    data.icon = s.tray_icon;
    data.tip = s.texts.tray_tip.substr(0, kMaxTipLength);
    sys().shell().notify_icon(NIM_ADD, data);
}

void delete_tray_icon() {
    NotifyIconData data;
    data.hwnd = state().menu;
    data.id = kTrayIconId;
    sys().shell().notify_icon(NIM_DELETE, data);
    // The platform's notification area keeps the handle it was given, not a copy, so the icon lives until
    // the tray icon is gone.
    DetectorState& s = state();
    if (s.tray_icon) sys().gdi().destroy_icon(s.tray_icon);
    s.tray_icon = 0;
}

// An lparam of 0, as show_tray_menu posts it with WM_USER, matches neither test and opens nothing.
void on_tray_callback(Lparam mouse_message) {
    if (mouse_message == WM_RBUTTONUP) show_tray_menu();
    if (mouse_message == WM_LBUTTONDBLCLK) settings_command();
}

void on_tray_command(uint32_t id) {
    for (const TrayCommand& c : kTrayCommands)
        if (c.id == id) c.action();
}

}  // namespace orvix::detector
