// What the panel's own buttons do: one table from control id to the deck's operation, so each further
// operation is one more row.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "appkit/app.h"
#include "appkit/dialog.h"
#include "deck/deck_ids.h"
#include "deck/deck_panel.h"
#include "platform/shell/shell.h"
#include "platform/storage/registry.h"

namespace orvix::deck {

namespace {

constexpr int kAboutTemplate = 210;
constexpr int kPanelHelpContext = 36;
constexpr int kStrNoHelp = 48;
constexpr int kFirstDigitKey = 1040;
constexpr int kLastDigitKey = 1049;
constexpr const char* kSuiteKey = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";
constexpr const char* kHelpFile = "mmdeck.hlp";
constexpr uint32_t kAppPathMax = 80;

struct PanelCommand {
    int first_id;
    int last_id;
    void (*run)(DeckPanel& panel, int id);
};

// The operations of the player engine (play, stop, pause, skip, previous and next entry, eject, zoom, the
// entry typed on the digit keys) join this table as rows of their own.
const std::array<PanelCommand, 8> kCommands{{
    {1002, 1002, [](DeckPanel& p, int) { sys().windows().post_message(p.hwnd(), WM_CLOSE, 0, 0); }},
    {1003, 1003, [](DeckPanel& p, int) { p.edit_play_list(); }},
    {1012, 1012, [](DeckPanel& p, int) { p.toggle_play_mode(); }},
    {1015, 1015, [](DeckPanel& p, int) { p.face().sound().toggle_mute(); }},
    // Keys 1040 … 1048 are the digits 1 … 9, key 1049 the 0.
    {kFirstDigitKey, kLastDigitKey,
     [](DeckPanel& p, int id) { p.face().add_digit((id - kFirstDigitKey + 1) % 10); }},
    {1060, 1060, [](DeckPanel& p, int) { p.show_help(kPanelHelpContext); }},
    {1062, 1062, [](DeckPanel& p, int) { p.show_about(); }},
    {1063, 1063,
     [](DeckPanel& p, int) { sys().windows().send_message(p.hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
}};

// The suite's folder as the installation wrote it; empty when it is missing or too long.
std::string suite_path() {
    Registry& registry = sys().registry();
    HKEY key = 0;
    if (registry.open_key(HKEY_CURRENT_USER, kSuiteKey, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char buffer[kAppPathMax] = {};
    uint32_t type = 0, size = sizeof buffer;
    const bool read =
        registry.query_value(key, "AppPath", &type, buffer, &size) == ERROR_SUCCESS && type == REG_SZ;
    registry.close_key(key);
    if (!read) return {};
    return std::string(buffer, strnlen(buffer, std::min<size_t>(size, sizeof buffer)));
}

}  // namespace

bool DeckPanel::run_panel_command(int id) {
    for (const PanelCommand& c : kCommands)
        if (id >= c.first_id && id <= c.last_id) {
            c.run(*this, id);
            return true;
        }
    return false;
}

void DeckPanel::show_help(int context) {
    const std::string folder = suite_path();
    const std::string file = folder.empty() ? kHelpFile : folder + "\\" + kHelpFile;
    if (!sys().shell().win_help(0, file, HELP_CONTEXT, static_cast<uintptr_t>(context)))
        show_message(kStrNoHelp, MB_OK | MB_ICONWARNING);
}

void DeckPanel::show_about() {
    appkit::Dialog about(kAboutTemplate);
    about.do_modal(hwnd());
}

}  // namespace orvix::deck
