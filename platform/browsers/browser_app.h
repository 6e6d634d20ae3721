// A running browser stand-in: its state (one per process) and the parts that work on it — navigation, the
// windows, the DDE server, the automation object. Private to platform/browsers.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/browsers/browser_kinds.h"
#include "platform/core/types.h"
#include "platform/dde/dde.h"
#include "platform/internet/html_page.h"
#include "platform/internet/page_store.h"

namespace orvix::browsers {

inline constexpr uint32_t kWindowId = 1;                          // the one browser window's DDE id
inline constexpr size_t kMaxEchoServers = 16;                     // a bound on registered URL echo receivers
inline constexpr size_t kMaxHistory = 100;                        // pages kept for back and forward
inline constexpr uint32_t kEchoTimeoutMs = 1000;                  // each URL echo poke
inline constexpr size_t kMaxPendingUrls = 16;                     // URLs asked for and not opened yet
inline constexpr uint32_t WM_BROWSER_NAVIGATE = WM_USER + 0x101;  // opens the next pending URL

struct App {
    const Traits* traits = nullptr;
    bool newer = false;
    Hwnd frame = 0;
    Hwnd view = 0;
    WebPage page;
    std::vector<PageLink> links;
    int focus = -1;  // the focused link, -1 for none
    std::vector<std::string> history;
    size_t at = 0;  // the current page in history
    std::string home;
    std::vector<std::string> echo_servers;
    std::deque<std::string> pending_urls;
    uint32_t dde = 0;
    Hsz service = 0;
    // Keys held and the menu keys pressed since Alt went down.
    bool alt = false;
    bool ctrl = false;
    std::vector<uint8_t> menu_keys;
};

App& app();

// Shows the page at `url`: records it, caches it, tells the echo receivers. `remember` adds it to history.
void navigate(const std::string& url, bool remember);
// Runs a keystroke command.
void run_command(Command command);
// Queues a navigation for the browser's thread (from a DDE callback, which must answer first).
void post_navigate(const std::string& url);

// The windows (browser_window.cpp).
bool create_windows(int show);
void page_changed();
// A key message reached the frame or the view; true when it was the browser's.
bool on_key(uint32_t msg, uint8_t vk);

// The DDE server (browser_dde.cpp).
bool start_dde();
void stop_dde();
void send_echo(const std::string& url, const std::string& mime);

// The automation object (network_object.cpp).
uint32_t offer_network_object();

}  // namespace orvix::browsers
