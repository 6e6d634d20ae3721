// The browser programs: installation, start, navigation and the keystroke commands.
#include <charconv>
#include <memory>

#include "platform/automation/automation.h"
#include "platform/automation/emulated_automation.h"
#include "platform/browsers/browser_app.h"
#include "platform/browsers/browsers.h"
#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/internet/internet.h"
#include "platform/resources/emulated_resources.h"

namespace orvix::browsers {

namespace {

// Installs the browsers and runs one from start to exit. install_browsers registers each program
// with an entry that calls browser_main, which creates the windows, waits out the host's delay,
// starts the DDE and automation services, opens the first page and pumps messages until quit. Page
// changes go through navigate, whether they come from a command, a link or a URL queued by
// post_navigate. It sets the process-local App first and then tells the windows, the cache and the
// echo receivers.
constexpr char kNetworkProgId[] = "Netscape.Network.1";
constexpr char kNetworkClsid[] = "{5A7E3C10-0B7D-11D0-9A4F-00A0C9150001}";

std::string program_path(const Traits& t) {
    return std::string(t.install_dir) + "\\" + t.exe_name;
}

// The minor number is padded to two digits: 0x00040008 gives "4.08" and 0x00040046 gives "4.70".
std::string version_text(uint32_t version) {
    const uint32_t minor = version & 0xFFFF;
    return std::to_string(version >> 16) + "." + (minor < 10 ? "0" : "") + std::to_string(minor);
}

std::string program_name() {
    return app().traits->name;
}

int browser_main(Kind kind, const BrowserHost& host, const StartInfo& start) {
    App& a = app();
    a.traits = &traits_of(kind);
    // Strictly above the threshold: with 0x40046 for iexplore, 4.70 still counts as older and 4.71
    // as newer. create_windows picks the view class by this flag, so it is set first.
    a.newer = host.version(kind) > a.traits->newer_above;
    std::string first = start.argv && !start.argv->empty() ? start.argv->front() : start.arguments;
    if (first.size() >= 2 && first.front() == '"' && first.back() == '"')
        first = first.substr(1, first.size() - 2);
    a.home = first.empty() ? "about:blank" : first;
    if (!create_windows(start.show)) return 1;

    Windows& win = sys().windows();
    // The service, the automation object and the first page come once the browser has started up.
    const uint32_t delay = host.delay(kind);
    if (delay > 0) {
        const uint64_t until = uint64_t{sys().time().get_tick_count()} + delay;
        Msg msg;
        for (uint64_t now = sys().time().get_tick_count(); now < until && win.is_window(a.frame);
             now = sys().time().get_tick_count()) {
            win.wait_message(static_cast<uint32_t>(until - now));
            // Messages are handled during the delay so the windows stay responsive; a quit here
            // returns at once, as neither service has been started yet.
            while (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) return static_cast<int>(msg.wparam);
                win.translate_message(msg);
                win.dispatch_message(msg);
            }
        }
    }
    if (!win.is_window(a.frame)) return 0;
    start_dde();
    uint32_t cookie = 0;
    const bool automation = a.traits->network_object;
    if (automation) {
        sys().automation().initialize();
        cookie = offer_network_object();
    }
    navigate(a.home, true);

    Msg msg;
    while (win.get_message(&msg)) {
        win.translate_message(msg);
        win.dispatch_message(msg);
    }
    if (automation) {
        sys().automation().revoke_class_object(cookie);
        sys().automation().uninitialize();
    }
    stop_dde();
    return static_cast<int>(msg.wparam);
}

}  // namespace

App& app() {
    return sys().process_local<App>();
}

// Takes one to four digits on each side of the dot. The minor part is read as a plain number, so
// "4.08" gives 0x00040008, while "4.7" gives minor 7 and not 70.
std::optional<uint32_t> parse_version(std::string_view text) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 4 || text.size() - dot - 1 == 0 ||
        text.size() - dot - 1 > 4)
        return std::nullopt;
    uint32_t major = 0, minor = 0;
    auto [p1, e1] = std::from_chars(text.data(), text.data() + dot, major);
    auto [p2, e2] = std::from_chars(text.data() + dot + 1, text.data() + text.size(), minor);
    // from_chars stops at the first character that is not a digit without reporting an error, so
    // "4x.1" is caught by comparing the end pointers.
    if (e1 != std::errc() || p1 != text.data() + dot || e2 != std::errc() ||
        p2 != text.data() + text.size() || major > 0xFFFF || minor > 0xFFFF)
        return std::nullopt;
    return major << 16 | minor;
}

BrowserHost::BrowserHost(EmulatedResources& resources) : resources_(resources) {
    for (Kind k : {Kind::netscape, Kind::iexplore}) set_version(k, traits_of(k).default_version);
}

void BrowserHost::set_version(Kind kind, uint32_t version) {
    versions_[static_cast<size_t>(kind)] = version;
    const Traits& t = traits_of(kind);
    VersionInfo info;
    info.file_version_ms = info.product_version_ms = version;
    info.file_os = 0x40004;  // VOS_NT_WINDOWS32
    info.file_type = 1;      // VFT_APP
    info.strings["040904E4"] = {{"FileVersion", version_text(version)},
                                {"ProductVersion", version_text(version)},
                                {"InternalName", t.name},
                                {"OriginalFilename", t.exe_name}};
    info.translations = {{0x0409, 0x04E4}};
    resources_.set_file_version(program_path(t), std::move(info));
}

BrowserHost& install_browsers(Machine& machine, EmulatedResources& resources) {
    auto host = std::make_shared<BrowserHost>(resources);
    machine.keep(host);
    for (Kind k : {Kind::netscape, Kind::iexplore}) {
        const Traits& t = traits_of(k);
        // The entry captures a plain pointer to the host, so the machine must keep the host for as
        // long as it can start the program.
        machine.add_program(
            Program{t.exe_name, t.name, t.install_dir, {}, [k, h = host.get()](const StartInfo& s) {
                        return browser_main(k, *h, s);
                    }});
    }
    return *host;
}

bool register_browser_classes(Registry& registry) {
    return register_prog_id(registry, kNetworkProgId, kNetworkClsid, program_path(traits_of(Kind::netscape)));
}

void post_navigate(const std::string& url) {
    App& a = app();
    if (a.pending_urls.size() >= kMaxPendingUrls) return;  // a flood of requests: the newest are dropped
    a.pending_urls.push_back(url);
    // One message goes out for each queued URL and the frame opens one URL per message, so they
    // open in the order asked.
    sys().windows().post_message(a.frame, WM_BROWSER_NAVIGATE, 0, 0);
}

void navigate(const std::string& url, bool remember) {
    App& a = app();
    Internet& net = sys().internet();
    auto page = net.get_page(url);
    const bool found = page.has_value();
    // A page that is not found is still shown, under its URL with no title, and goes into history
    // if asked; it is neither cached nor echoed.
    if (!found) {
        page = WebPage{url, "text/html", "", "", 0};
    }
    a.page = std::move(*page);
    a.links = page_links(a.page.source);
    a.focus = -1;
    if (remember) {
        // A new page drops the pages ahead of the current one: with five entries and at = 2, three
        // are kept and the new one lands at index 3.
        if (!a.history.empty()) a.history.resize(a.at + 1);
        a.history.push_back(url);
        if (a.history.size() > kMaxHistory) a.history.erase(a.history.begin());
        a.at = a.history.size() - 1;
    }
    sys().observe("browser",
                  program_name() + " page " + Transcript::quote(url) + " " + Transcript::quote(a.page.title));
    page_changed();
    if (!found) return;
    net.commit_cache_entry(a.page);
    send_echo(url, a.page.mime);
}

void run_command(Command command) {
    App& a = app();
    switch (command) {
        case Command::home:
            navigate(a.home, true);
            break;
        case Command::back:
            // The index moves first and remember is false; with true, navigate would cut off the
            // pages ahead and Forward would have nowhere to go.
            if (a.at > 0) navigate(a.history[--a.at], false);
            break;
        case Command::forward:
            if (a.at + 1 < a.history.size()) navigate(a.history[++a.at], false);
            break;
        case Command::reload:
            if (!a.history.empty()) navigate(a.history[a.at], false);
            break;
        case Command::save_as:
        case Command::print:
            break;  // the windows show their dialogs (browser_window.cpp)
    }
}

}  // namespace orvix::browsers
