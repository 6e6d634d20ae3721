/*
 * Runs a window to which the remote-control service sends its events, and logs, lists and answers
 * them. rclkmon_main parses the switches, creates the window and then registers it, which fills in
 * the message number and id that window_procedure needs. The state is one Monitor per process,
 * which the window procedure, painting and announcing all reach through monitor(). Closing the
 * window gives the registration back, and destroying it ends the message loop.
 */
#include "tools/rclkmon/rclkmon.h"

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/core/transcript.h"
#include "platform/gdi/gdi.h"
#include "service/rclk_client.h"

namespace orvix::rclkmon {

namespace {

constexpr char kClassName[] = "RclkMonitor";
constexpr char kTitle[] = "Remote Monitor";
constexpr uint32_t WM_ANNOUNCE =
    WM_USER + 1;  // after the answer: report playing and ask for the announcement

// The window shows the latest events, newest last; older ones scroll away.
constexpr size_t kShownEvents = 32;
constexpr int kLineHeight = 16;

struct Monitor {
    Options options;
    rclk::RclkClient service;
    // Zero until registration fills it; window_procedure takes no message for an event before
    // then.
    uint16_t message = 0;
    uint32_t id = 0;
    std::deque<std::string> events;
};

Monitor& monitor() {
    return sys().process_local<Monitor>();
}

// Only spaces separate words, and a run of them yields no empty word: `  /answer  1` gives
// `/answer` and `1`. Quotes and tabs have no special meaning.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ') ++end;
        if (end > i) out.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

void announce() {
    Monitor& m = monitor();
    rclk::AppMessage playing{{1, 1, rclk::PLAY_PLAYING, 0}, nullptr};
    m.service.query_app(rclk::AppMessageEvent, reinterpret_cast<uintptr_t>(&playing));
    // The announcement number goes in the high 16 bits above a low word of 2, so number 5 gives
    // 0x00050002. parse_options allows at most 999, which fits.
    rclk::AppMessage announcement{{1, 4, 2u | static_cast<uint32_t>(m.options.announce) << 16, 0}, nullptr};
    m.service.query_app(rclk::AppMessageEvent, reinterpret_cast<uintptr_t>(&announcement));
}

void remember(Hwnd hwnd, std::string line) {
    Monitor& m = monitor();
    m.events.push_back(std::move(line));
    while (m.events.size() > kShownEvents) m.events.pop_front();
    sys().windows().invalidate_rect(hwnd, nullptr, true);
}

void paint(Hwnd hwnd) {
    Windows& win = sys().windows();
    Gdi& gdi = sys().gdi();
    PaintStruct ps;
    const Hdc hdc = win.begin_paint(hwnd, &ps);
    const Rect client = win.get_client_rect(hwnd);
    gdi.set_bk_mode(hdc, TRANSPARENT);
    gdi.set_text_color(hdc, rgb(0, 0, 0));
    const auto& events = monitor().events;
    if (events.empty()) gdi.text_out(hdc, 6, 4, "Waiting for the remote...");
    // Newest at the bottom, as a log reads; lines that do not fit drop off the top.
    int y = client.bottom - 4 - kLineHeight * static_cast<int>(events.size());
    // y starts so that the last line ends 4 pixels above the bottom: with a client height of 200
    // and 3 events it is 200 - 4 - 48 = 148, giving lines at 148, 164 and 180. A line above the
    // top is skipped but still advances y.
    for (const std::string& line : events) {
        if (y >= 0) gdi.text_out(hdc, 6, y, line);
        y += kLineHeight;
    }
    win.end_paint(hwnd, ps);
}

Lresult window_procedure(Hwnd hwnd, uint32_t message, Wparam wparam, Lparam lparam) {
    Monitor& m = monitor();
    Windows& win = sys().windows();
    // The number is known only at run time, so it cannot be a case label. The test for 0 matters
    // while the window is being created, before registration: without it a message numbered 0
    // would be taken for an event.
    if (m.message != 0 && message == m.message) {
        const auto code = static_cast<uint16_t>(wparam);
        const char* name = rclk::event_name(code);
        std::string shown;
        if (code != rclk::AppMessageEvent && lparam)
            shown = reinterpret_cast<const rclk::StateRecord*>(lparam)->name;
        sys().observe("monitor", std::to_string(sys().processes().get_current_process_id()) + " " +
                                     std::to_string(code) + " " + (name ? name : "-") + " " +
                                     Transcript::quote(shown));
        remember(hwnd, std::to_string(code) + "  " + (name ? name : "-") + (shown.empty() ? "" : "  " + shown) +
                           "  -> " + std::to_string(m.options.answer));
        // Posted rather than called, so the answer is returned to the service before announce()
        // calls back into it.
        if (m.options.answer == 1 && m.options.announce > 0 &&
            (code == rclk::EV_PLAY || code == rclk::PanelPlay))
            win.post_message(hwnd, WM_ANNOUNCE, 0, 0);
        return m.options.answer;
    }
    switch (message) {
        case WM_ANNOUNCE:
            announce();
            return 0;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ACTIVATE:
            if (wparam != WA_INACTIVE && m.id && !m.options.hook) m.service.set_first_app(m.id);
            return 0;
        case WM_CLOSE:
            if (m.id) m.options.hook ? m.service.release_hook(m.id) : m.service.unregister_app(m.id);
            // Cleared before destroy_window, so a WM_ACTIVATE that arrives during destruction
            // cannot use the released id.
            m.id = 0;
            win.destroy_window(hwnd);
            return 0;
        case WM_DESTROY:
            win.post_quit_message(0);
            return 0;
        default:
            return win.def_window_proc(hwnd, message, wparam, lparam);
    }
}

}  // namespace

Result<Options, std::string> parse_options(std::string_view arguments) {
    Options o;
    const auto w = words(arguments);
    for (size_t i = 0; i < w.size(); ++i) {
        const std::string& s = w[i];
        auto number = [&](int lo, int hi) -> std::optional<int> {
            if (i + 1 >= w.size()) return std::nullopt;
            char* end = nullptr;
            const long v = std::strtol(w[i + 1].c_str(), &end, 10);
            // The word must be a number to its last character, so `12x` is refused; a value too
            // large for long comes back as a limit of long and fails the range test. i moves past
            // the number only on success.
            if (*end != '\0' || v < lo || v > hi) return std::nullopt;
            ++i;
            return static_cast<int>(v);
        };
        if (s == "/hook") {
            o.hook = true;
        } else if (s == "/first") {
            o.first = true;
        } else if (s == "/answer") {
            auto n = number(1, 2);
            if (!n) return unexpected(std::string("/answer takes 1 or 2"));
            o.answer = *n;
        } else if (s == "/announce") {
            auto n = number(1, 999);
            if (!n) return unexpected(std::string("/announce takes a number from 1 to 999"));
            o.announce = *n;
        } else {
            return unexpected("unknown switch " + s + " (/hook, /first, /answer 1|2, /announce N)");
        }
    }
    return o;
}

// The exit status is 2 for a bad command line, 1 when the window or its registration fails, and
// otherwise the code given to post_quit_message.
int rclkmon_main(const StartInfo& start) {
    Monitor& m = monitor();
    Windows& win = sys().windows();
    auto options = parse_options(start.arguments);
    if (!options) {
        sys().dialogs().message_box(0, options.error(), kTitle, MB_OK);
        return 2;
    }
    m.options = *options;
    m.service.bind();
    WindowClass window_class{kClassName, window_procedure, CS_HREDRAW | CS_VREDRAW};
    window_class.background = COLOR_WINDOW + 1;
    win.register_class(window_class);
    CreateWindowArgs args;
    args.class_name = kClassName;
    args.title = kTitle;
    args.style = WS_OVERLAPPEDWINDOW;
    const Hwnd hwnd = win.create_window(args);
    if (!hwnd) return 1;
    const uint32_t status = m.options.hook ? m.service.set_hook(hwnd, &m.message, &m.id)
                                           : m.service.register_app(hwnd, &m.message, &m.id);
    if (status != rclk::RCLK_OK) {
        char text[80];
        std::snprintf(text, sizeof text, "The remote-control service refused the monitor (status %08X).",
                      status);
        sys().dialogs().message_box(0, text, kTitle, MB_OK);
        win.destroy_window(hwnd);
        return 1;
    }
    if (m.options.first && !m.options.hook) m.service.set_first_app(m.id);
    // Shown without activation, so starting up does not itself trigger the WM_ACTIVATE branch that
    // moves the monitor to the front of the service's list.
    win.show_window(hwnd, SW_SHOWNOACTIVATE);
    Msg msg;
    while (win.get_message(&msg)) win.dispatch_message(msg);
    return static_cast<int>(msg.wparam);
}

}  // namespace orvix::rclkmon
