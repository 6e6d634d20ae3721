// The navigator's settings under HKEY_CURRENT_USER ...\appBrowser and its browser entries.
//
// Rules kept: every value is a string read with a fixed buffer, and a value that does not fit counts as
// absent; numbers read like the C library's atoi (leading digits, 0 without any); value names come from the
// resource library's string table (the registry matches them without regard to case). "NTimeout" absent or
// below 500 becomes 5000 and "5000" is written back. "typeUsed" lists entry names up to the first "00".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/storage/registry.h"

namespace orvix::webnav {

inline constexpr const char* kAppBrowserKey =
    "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\appBrowser";
inline constexpr uint32_t kDefaultNTimeout = 5000;
inline constexpr uint32_t kMinNTimeout = 500;

// Buffer sizes of the values, terminating zero included.
inline constexpr size_t kNumberBuffer = 10, kMethodBuffer = 5, kPathBuffer = 260, kKeymapBuffer = 190;

// The value names, loaded once from the texts.
struct ValueNames {
    std::string type_used, n_timeout, numeric_navigation, prev_p, exit_x_browser, method, server, server_path,
        app_name, frame01, frame02, x_caption, keymap, lang;
    static ValueNames load(ModuleHandle library);
};

// A string value of `key` that fits `buffer` bytes with its terminating zero; none when absent or too long
// (buffer 0: any length).
std::optional<std::string> read_text_value(HKEY key, std::string_view name, size_t buffer);
bool write_text_value(HKEY key, std::string_view name, std::string_view text);

// The entry names of "typeUsed" in order, up to the first "00" (empty names vanish, as between commas), at
// most kMaxBrowserEntries of them: a damaged list cannot make the choice run on without end.
inline constexpr size_t kMaxBrowserEntries = 100;
std::vector<std::string> type_used_tokens(std::string_view text);

struct AppSettings {
    bool key_opened = false;
    uint32_t n_timeout = kDefaultNTimeout;
    int numeric_navigation = 1;
    int exit_x_browser = 1;
};

// Reads the settings the navigator reads at start, writing "5000" back when "NTimeout" needs it.
AppSettings read_app_settings(const ValueNames& names);
// "NumericNavigation" again, for a change notice; `current` when the key or value is missing.
int read_numeric_navigation(const ValueNames& names, int current);

// The window position "PrevP" ("%d,%d"); 0,0 without it.
Point read_prev_position(const ValueNames& names);
void write_prev_position(const ValueNames& names, Point p);

// One browser entry, a subkey of appBrowser.
struct BrowserEntry {
    std::string token;
    int index = 0;  // atoi of the token
    int method = 0;
    std::optional<std::string> server, server_path, app_name;
};

// Opens appBrowser\token for reading (and writing "Keymap"); an empty RegKey when it cannot be opened.
RegKey open_browser_entry(std::string_view token);
std::optional<BrowserEntry> read_browser_entry(const ValueNames& names, std::string_view token);

// The most significant 32 bits of the file version of `path`; 0 when it cannot be read.
uint32_t file_version_ms(std::string_view path);

}  // namespace orvix::webnav
