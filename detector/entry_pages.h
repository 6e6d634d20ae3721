// The settings sheet's launcher page (the remote menu's programs under Detector\Launch) and browsers page
// (the web navigator's browsers under appBrowser), with the rules they keep, exposed for the tests.
//
// Rules they keep:
// - both read their settings when the page is made and write them only on OK; Cancel writes nothing;
// - the launcher's first entry belongs to the installer: the page neither edits nor deletes it, and never
//   holds more than nine entries;
// - the browsers page opens the navigator's key but never creates it, writes each browser back to the subkey
//   it was read from, and tells a running navigator about each block it wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"

namespace orvix::detector {

inline constexpr const char* kLaunchKey =
    "SOFTWARE\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\\Launch";
inline constexpr const char* kBrowserKey = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\appBrowser";
inline constexpr int kMaxLaunchEntries = 9;

// "WM_VTWEBNAV_CHANGE" codes the browsers page posts.
inline constexpr Wparam kWebSettingsSaved = 0, kWebKeymapChanged = 1, kWebNumericChanged = 2;

intptr_t launcher_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);
intptr_t browser_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam);

// The tokens of a "TypeUsed" text in order, up to the token "00" or the end (empty tokens are skipped).
std::vector<std::string> split_type_used(std::string_view text);
// The text that lists `tokens` in order: each followed by ",", then "00".
std::string join_type_used(const std::vector<std::string>& tokens);

// Whether Delete may act on these selected lines of a list of `count` entries: some line is selected, none
// is the protected first one, and more than one entry exists.
bool launcher_delete_allowed(const std::vector<int>& selected, int count);

}  // namespace orvix::detector
