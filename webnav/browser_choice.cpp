/*
 * Turns the registry's list of browsers into one connected driver. choose_browser loads the
 * entries once and walks them twice: the first pass only probes services over DDE, the second
 * starts processes and waits for them to answer. Both passes must set the service on the host's
 * DdeLink before probing, and after a success it stays set for the driver that make_driver builds.
 */
#include "webnav/browser_choice.h"

#include <vector>

#include "platform/core/system.h"
#include "webnav/dde_link.h"
#include "webnav/texts.h"

namespace orvix::webnav {

namespace {

constexpr uint32_t kIdleWaitMs = 10000;
constexpr int kIdleRetries = 10;
constexpr int kProbeAttempts = 30;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;

// A key that cannot be opened or a missing list gives an empty vector; choose_browser then asks
// and starts nothing and returns a null driver with method 4.
std::vector<BrowserEntry> listed_entries(const ValueNames& names) {
    std::vector<BrowserEntry> entries;
    Registry& reg = sys().registry();
    HKEY key = 0;
    if (reg.open_key(HKEY_CURRENT_USER, kAppBrowserKey, KEY_READ, &key) != ERROR_SUCCESS) return entries;
    RegKey guard(reg, key);
    auto type_used = read_text_value(key, names.type_used, 0);
    if (!type_used) return entries;
    for (const std::string& token : type_used_tokens(*type_used)) {
        if (auto entry = read_browser_entry(names, token)) entries.push_back(std::move(*entry));
    }
    return entries;
}

// Waits for a started browser to settle; a wait that fails outright is tried again a few times.
void wait_until_idle(Pid pid) {
    System& s = sys();
    if (s.processes().wait_for_input_idle(pid, kIdleWaitMs) != WAIT_FAILED) return;
    for (int i = 0; i < kIdleRetries; ++i) {
        s.time().sleep(1000);
        if (s.processes().wait_for_input_idle(pid, 1000) == WAIT_FAILED) return;
    }
}

// Up to 30 probes a second apart, then the busy question; Retry starts 30 more.
bool probe_started(DriverHost& host) {
    DdeLink& dde = host.dde();
    for (;;) {
        for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
            // The first probe comes at once, so a failed round of 30 probes sleeps 29 times.
            if (attempt > 0) sys().time().sleep(1000);
            if (dde.probe()) return true;
        }
        int answer =
            host.message_box(load_text(host.library(), kStrBrowserBusy), MB_RETRYCANCEL | MB_ICONEXCLAMATION);
        if (answer != IDRETRY) {
            dde.set_service(std::nullopt);
            return false;
        }
    }
}

}  // namespace

BrowserChoice choose_browser(DriverHost& host) {
    const ValueNames& names = host.names();
    const std::vector<BrowserEntry> entries = listed_entries(names);
    DdeLink& dde = host.dde();
    BrowserChoice choice;
    // The lambda captures choice by reference, so a plain return would try to copy it, which its
    // unique_ptr forbids.
    auto connected = [&](const BrowserEntry& entry) {
        choice.driver = make_driver(entry.method, host, entry);
        return std::move(choice);
    };

    for (const BrowserEntry& entry : entries) {
        choice.method = entry.method;
        if (!entry.server) continue;
        dde.set_service(*entry.server);
        if (dde.probe()) return connected(entry);
        dde.set_service(std::nullopt);
    }

    std::string app_name;
    int count = 0;
    for (const BrowserEntry& entry : entries) {
        choice.method = entry.method;
        // With three entries count is 0, 1 and 2 here, so the question comes at the second one,
        // even when the first had no server_path and was never started. A yes covers all the later
        // entries too.
        if (count++ == 1) {
            std::string question = load_text(host.library(), kStrUseNextBrowser);
            // The name is still empty when the first entry had no server_path or no app_name.
            const std::string name =
                app_name.empty() ? load_text(host.library(), kStrDefaultBrowserName) : app_name;
            if (size_t at = question.find("%s"); at != std::string::npos) question.replace(at, 2, name);
            if (host.message_box(question, MB_YESNO) != IDYES) break;
        }
        if (!entry.server_path) continue;
        app_name = entry.app_name.value_or("");
        auto started = sys().processes().create_process_with_arguments(*entry.server_path, {}, SW_SHOWNORMAL);
        if (!started) continue;
        wait_until_idle(started->pid);
        if (entry.server) {
            dde.set_service(*entry.server);
            if (probe_started(host)) return connected(entry);
        }
        sys().processes().terminate_process(started->pid, 0);
    }
    return choice;
}

}  // namespace orvix::webnav
