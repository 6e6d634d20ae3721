/*
 * Plays a browser inside the simulated machine, so that a test can see what a driver does to it.
 * It opens a frame with a child view, registers a DDE service and runs a message loop; keys and
 * DDE transactions become lines in the caller's log. When a client registers for the URL echo, the
 * DDE callback only posts a message to the frame, and the loop then acts as a client itself and
 * pokes the URL to VTAPP. The config supplies the names, the window information reply and the
 * number of echoes.
 */
#include "tests/webnav/fake_browser.h"

#include <algorithm>
#include <cstring>

#include "platform/core/system.h"
#include "platform/dde/dde.h"

namespace orvix::webnav::test {

namespace {

// Posted to the frame and picked out in the message loop before dispatch, so the window procedure
// does not see it.
constexpr uint32_t kSendEcho = WM_USER + 1;

std::string text_of(Dde& dde, uint32_t inst, Hsz hsz) {
    char buffer[512] = {};
    dde.query_string(inst, hsz, buffer, sizeof buffer, CP_WINANSI);
    return buffer;
}

int fake_browser_main(const FakeBrowserConfig& config, FakeBrowserLog& log) {
    System& s = sys();
    Windows& w = s.windows();
    Dde& dde = s.dde();
    // Serves both the frame and the view. Keys are logged with two hexadecimal digits, so Return
    // gives "down 0D" and "up 0D".
    auto key_proc = [&log](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
        if (m == WM_KEYDOWN || m == WM_KEYUP) {
            char line[32];
            std::snprintf(line, sizeof line, "%s %02X", m == WM_KEYDOWN ? "down" : "up",
                          static_cast<unsigned>(wp));
            log.lines.emplace_back(line);
            return 0;
        }
        // The view is destroyed along with the frame and uses this procedure too. Asking for a
        // window without a parent makes the frame alone end the loop.
        if (m == WM_DESTROY && sys().windows().get_parent(h) == 0) sys().windows().post_quit_message(0);
        return sys().windows().def_window_proc(h, m, wp, lp);
    };
    w.register_class(WindowClass{config.frame_class, key_proc, 0});
    w.register_class(WindowClass{config.view_class, key_proc, 0});
    CreateWindowArgs frame_args;
    frame_args.class_name = config.frame_class;
    frame_args.title = config.title;
    frame_args.style = WS_OVERLAPPEDWINDOW;
    const Hwnd frame = w.create_window(frame_args);
    CreateWindowArgs view_args;
    view_args.class_name = config.view_class;
    view_args.style = WS_CHILD | WS_VISIBLE;
    view_args.parent = frame;
    const Hwnd view = w.create_window(view_args);
    w.show_window(frame, SW_SHOWNORMAL);
    w.set_focus(view);

    // The callback captures this by reference because initialize fills it in only after the
    // callback has been made.
    uint32_t inst = 0;
    auto callback = [&](uint32_t type, uint32_t, Hconv, Hsz topic_hsz, Hsz item_hsz, Hddedata, uintptr_t,
                        uintptr_t) -> Hddedata {
        // Accepts a conversation on whatever topic is asked for.
        if (type == XTYP_CONNECT) return 1;
        const std::string topic = text_of(dde, inst, topic_hsz);
        const std::string item = text_of(dde, inst, item_hsz);
        auto reply = [&](const void* data, uint32_t size) {
            return dde.create_data_handle(inst, data, size, 0, item_hsz, CF_TEXT, 0);
        };
        if (type == XTYP_POKE) {
            log.lines.push_back("poke " + topic + " " + item);
            // Posting lets the callback return its answer first, so the echo starts from the
            // message loop and not inside the client's transaction. A registration made by request
            // does the same below.
            if (topic == "WWW_RegisterURLEcho") w.post_message(frame, kSendEcho, 0, 0);
            return DDE_FACK;
        }
        if (type != XTYP_REQUEST) return 0;
        log.lines.push_back("request " + topic + " " + item);
        if (topic == "WWW_ListWindows") {
            const uint32_t ids[2] = {7, 0};
            return reply(ids, sizeof ids);
        }
        if (topic == "WWW_GetWindowInfo")
            return reply(config.info_reply.c_str(), config.info_reply.size() + 1);
        if (topic == "WWW_RegisterURLEcho") w.post_message(frame, kSendEcho, 0, 0);
        return reply("1", 2);
    };
    if (dde.initialize(&inst, callback, 0) != DMLERR_NO_ERROR) return 1;
    const Hsz service = dde.create_string_handle(inst, config.service, CP_WINANSI);
    dde.name_service(inst, service, 0, DNS_REGISTER);

    Msg msg;
    while (w.get_message(&msg)) {
        if (msg.message == kSendEcho) {
            const Hsz vtapp = dde.create_string_handle(inst, "VTAPP", CP_WINANSI);
            const Hsz echo_topic = dde.create_string_handle(inst, "WWW_URLEcho", CP_WINANSI);
            for (int i = 0; i < config.echoes; ++i) {
                // Each echo has its own conversation. If the connection fails, that echo is
                // skipped and the next is still tried.
                const Hconv conv = dde.connect(inst, vtapp, echo_topic);
                if (conv == 0) continue;
                const Hsz item = dde.create_string_handle(inst, config.echo, CP_WINANSI);
                uint32_t result = 0;
                // The URL travels as the item name, not as the data. The call waits up to 1000 ms
                // for the other side.
                dde.client_transaction("", 1, conv, item, CF_TEXT, XTYP_POKE, 1000, &result);
                dde.free_string_handle(inst, item);
                dde.disconnect(conv);
            }
            continue;
        }
        w.dispatch_message(msg);
    }
    dde.uninitialize(inst);
    return 0;
}

}  // namespace

bool FakeBrowserLog::has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t FakeBrowserLog::count_prefix(const std::string& prefix) const {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

Program fake_browser_program(const FakeBrowserConfig& config, FakeBrowserLog& log) {
    // Both are captured by reference, so the caller must keep them alive for as long as the
    // program can run.
    return Program{"FAKENS.EXE", "fakens", "C:\\FAKE", {}, [&config, &log](const StartInfo&) {
                       return fake_browser_main(config, log);
                   }};
}

}  // namespace orvix::webnav::test
