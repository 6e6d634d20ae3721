/*
 * Plays the client side of a DDE conversation from start to finish and puts each result in the
 * transcript. client_main registers its own service name, waits for the other side's service and
 * then makes a series of one-shot exchanges. The echo it asks for comes back as a poke to
 * callback, which leaves the URL in the per-process Client, where client_main finds it and hands
 * it to one of the two readers. The instance and service handle in Client have to be set before
 * exchange or wait_for_service can use them.
 */
#include "tests/platform/browsers/browser_client.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/dde/dde.h"
#include "platform/internet/internet.h"

namespace orvix {

namespace {

// The navigator's DDE flags.
constexpr uint32_t kFlags = 0x4D020;

// Shared between client_main and the DDE callback, which is a plain function and has no other way
// to reach this state. An empty echoed_url means that no acceptable echo has come yet;
// client_main's wait loop tests just that.
struct Client {
    uint32_t inst = 0;
    Hsz service = 0;
    std::string echoed_url;  // the first field of the last acceptable echo, without its quotes
};

Client& client() {
    return sys().process_local<Client>();
}

void say(const std::string& what) {
    sys().observe("client", what);
}

// The buffer starts out zeroed, so a query that writes nothing gives an empty string.
std::string hsz_text(Hsz hsz) {
    char buffer[256] = {};
    sys().dde().query_string(client().inst, hsz, buffer, sizeof buffer, CP_WINANSI);
    return buffer;
}

// Fields split at runs of commas, empty ones dropped (as the navigator splits them).
std::vector<std::string> fields_of(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        // Quotes mean nothing to this split: a comma inside a quoted URL cuts it in two. "a,,b"
        // gives "a" and "b", since the empty stretch fails the end > i test. With no comma left,
        // end is the text's size and i steps past it, which ends the loop.
        const size_t comma = text.find(',', i);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > i) out.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

// Accepts every connection, so that the browser can connect back to deliver its echo. Pokes on
// other topics are acknowledged but otherwise ignored, and other transaction types get 0.
Hddedata callback(uint32_t type, uint32_t, Hconv, Hsz topic, Hsz item, Hddedata data, uintptr_t, uintptr_t) {
    if (type == XTYP_CONNECT) return 1;
    if (type != XTYP_POKE) return 0;
    if (hsz_text(topic) != "WWW_URLEcho") return DDE_FACK;
    const std::string text = hsz_text(item);
    const auto fields = fields_of(text);
    say("echo " + std::to_string(fields.size()) + " " + Transcript::quote(text));
    // The type is compared with its quotes still on. Two characters at least are needed so that
    // both quotes can be taken off: a field of 4 characters, "ab" in quotes, gives substr(1, 2),
    // which is ab. A URL with a comma fails the test, because its second half then sits in
    // fields[1].
    if (fields.size() >= 3 && fields[1] == "\"text/html\"" && fields[0].size() >= 2)
        client().echoed_url = fields[0].substr(1, fields[0].size() - 2);
    (void)dde_data_text(sys().dde(), data);  // read and left to the system, as the navigator does
    return DDE_FACK;
}

// One exchange on its own conversation: a request's data handle (to free) or a poke's acknowledgement.
Hddedata exchange(const std::string& topic_name, const std::string& item_text, uint32_t type) {
    // The result is 0 both when the connection is refused and when the transaction fails. The two
    // string handles are freed on either path, after the conversation is closed.
    Dde& dde = sys().dde();
    Client& c = client();
    const Hsz topic = dde.create_string_handle(c.inst, topic_name, CP_WINANSI);
    const Hsz item = dde.create_string_handle(c.inst, item_text, CP_WINANSI);
    Hddedata result = 0;
    if (const Hconv conv = dde.connect(c.inst, c.service, topic)) {
        // No data goes along, not even with a poke: the item name carries the whole argument. The
        // wait is limited to 1000 milliseconds, so a silent server gives 0 instead of blocking the
        // client.
        result = dde.client_transaction(nullptr, 0, conv, item, CF_TEXT, type, 1000, nullptr);
        dde.disconnect(conv);
    }
    dde.free_string_handle(c.inst, item);
    dde.free_string_handle(c.inst, topic);
    return result;
}

// DDE traffic arrives through the message queue, so waiting has to dispatch messages; a plain
// sleep would hold back the echo.
void pump(uint32_t ms) {
    Windows& win = sys().windows();
    const uint64_t until = uint64_t{sys().time().get_tick_count()} + ms;
    for (uint64_t now = sys().time().get_tick_count(); now < until; now = sys().time().get_tick_count()) {
        // The wait can end early when a message comes in, so the time left is worked out anew on
        // each round. The loop condition keeps the difference above zero.
        win.wait_message(static_cast<uint32_t>(until - now));
        Msg msg;
        while (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) win.dispatch_message(msg);
    }
}

// A connection that succeeds is proof enough and is closed at once. There are 30 tries with a
// second of pumping after each failure, so a browser that never comes up costs about 30 seconds.
bool wait_for_service() {
    Dde& dde = sys().dde();
    Client& c = client();
    const Hsz topic = dde.create_string_handle(c.inst, "WWW_ListWindows", CP_WINANSI);
    bool up = false;
    for (int attempt = 0; attempt < 30 && !up; ++attempt) {
        if (const Hconv conv = dde.connect(c.inst, c.service, topic)) {
            dde.disconnect(conv);
            up = true;
        } else {
            pump(1000);
        }
    }
    dde.free_string_handle(c.inst, topic);
    return up;
}

// When the object can't be created, *status is left as the caller set it, which is -1 in
// client_main.
std::string read_by_network(const std::string& url, int32_t* status) {
    Automation& a = sys().automation();
    a.initialize();
    ObjectId net = 0;
    std::string source;
    if (a.create_object("Netscape.Network.1", &net) != S_OK) {
        say("no network object");
        return source;
    }
    Variant opened;
    std::vector<Variant> none;
    // A refusal with status 256 is tried again 2 seconds later, as the navigator does.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Methods are invoked by number. 9 takes the URL and its result says whether the open
        // succeeded, 8 gives the status, 7 fills the buffer and returns a count, and 6 is called
        // before each retry and once at the end.
        std::vector<Variant> open_args{Variant::string(url), Variant::i2(1), Variant::null_string(),
                                       Variant::i4(0), Variant::null_string()};
        a.invoke(net, 9, open_args, &opened);
        if (opened.number) break;
        Variant refused;
        a.invoke(net, 8, none, &refused);
        a.invoke(net, 6, none, nullptr);
        say("refused " + std::to_string(refused.number));
        if (refused.number != 256) break;
        sys().time().sleep(2000);
    }
    int empty_reads = 0;
    std::string buffer;
    // Skipped altogether when no attempt opened the URL. A count of zero means that data is still
    // to come, not the end; a negative count or a failed call ends the read.
    while (opened.number) {
        Variant n;
        std::vector<Variant> read_args{Variant::string_ref(&buffer), Variant::i2(512)};
        if (a.invoke(net, 7, read_args, &n) != S_OK || n.number < 0) break;
        if (n.number == 0) {
            say("not yet");
            // The count is never reset by a successful read, so it covers the whole page: ten
            // empty reads are waited out for a second each, and the eleventh gives up.
            if (++empty_reads > 10) break;
            sys().time().sleep(1000);
            continue;
        }
        // The returned count, not the buffer's own length, says how much of it is page data.
        source += buffer.substr(0, static_cast<size_t>(n.number));
    }
    Variant s;
    a.invoke(net, 8, none, &s);
    a.invoke(net, 6, none, nullptr);
    a.release(net);
    a.uninitialize();
    *status = s.number;
    return source;
}

std::string read_from_cache(const std::string& url, int32_t* status) {
    Modules& m = sys().modules();
    const ModuleHandle lib = m.load_library(kInternetLibrary);
    auto open = reinterpret_cast<InternetOpenAFn>(m.get_proc_address(lib, "InternetOpenA"));
    auto open_url = reinterpret_cast<InternetOpenUrlAFn>(m.get_proc_address(lib, "InternetOpenUrlA"));
    auto read = reinterpret_cast<InternetReadFileFn>(m.get_proc_address(lib, "InternetReadFile"));
    auto close = reinterpret_cast<InternetCloseHandleFn>(m.get_proc_address(lib, "InternetCloseHandle"));
    std::string source;
    // An entry point that can't be found gives an empty source and leaves *status untouched.
    if (!open || !open_url || !read || !close) return source;
    // Offline, the session is served from the cache alone, so a page that isn't stored yet makes
    // open_url fail and the loop below tries again, up to ten times at 2-second intervals.
    const Hinternet session =
        open("client", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_OFFLINE);
    Hinternet file = 0;
    for (int attempt = 0; attempt < 10 && !file; ++attempt) {
        file = open_url(session, url.c_str(), nullptr, 0, 0, 0);
        if (!file) {
            *status = static_cast<int32_t>(sys().processes().get_last_error());
            say("not cached " + std::to_string(*status));
            close(0);
            sys().time().sleep(2000);
        }
    }
    if (file) {
        // The end of the page is a read that succeeds with zero bytes, hence the test of n as well
        // as of the result.
        char block[512];
        uint32_t n = 0;
        while (read(file, block, sizeof block, &n) && n > 0) source.append(block, n);
        close(file);
        *status = 0;
    }
    close(session);
    return source;
}

// Returns 2 for a wrong number of arguments, 1 when DDE can't start or the service never appears,
// and otherwise 0, even when no echo came. What happened in between shows only in the transcript.
int client_main(const StartInfo& start) {
    std::vector<std::string> args;
    if (start.argv) {
        args = *start.argv;
    } else {
        // Without a ready argument list, the command line is split at runs of blanks, and quotes
        // are not interpreted.
        for (size_t i = 0; i < start.arguments.size();) {
            const size_t blank = start.arguments.find(' ', i);
            const size_t end = blank == std::string::npos ? start.arguments.size() : blank;
            if (end > i) args.push_back(start.arguments.substr(i, end - i));
            i = end + 1;
        }
    }
    if (args.size() != 4) return 2;
    const std::string& service = args[0];
    // Words other than "poke" select request, and words other than "network" below select the
    // cache.
    const bool by_poke = args[1] == "poke";
    const bool by_network = args[2] == "network";
    const std::string& url = args[3];
    Dde& dde = sys().dde();
    Client& c = client();
    // Initializing comes first because it yields the instance that the string handles need. The
    // client's own name is registered before the echo is asked for, since the browser connects
    // back to it by that name.
    if (dde.initialize(&c.inst, callback, kFlags) != DMLERR_NO_ERROR) return 1;
    const Hsz own = dde.create_string_handle(c.inst, kClientService, CP_WINANSI);
    dde.name_service(c.inst, own, 0, DNS_REGISTER);
    c.service = dde.create_string_handle(c.inst, service, CP_WINANSI);
    if (!wait_for_service()) {
        say("no service");
        return 1;
    }
    say("connected");

    uint32_t window = 0;
    if (const Hddedata ids = exchange("WWW_ListWindows", "WWW_ListWindows", XTYP_REQUEST)) {
        dde.get_data(ids, &window, sizeof window, 0);
        dde.free_data_handle(ids);
    }
    say("window " + std::to_string(window));
    char hex[16];
    // The window goes out as bare hex digits: 26 becomes "1a". Eight digits and the ending zero
    // fit well within the 16 bytes.
    std::snprintf(hex, sizeof hex, "%x", window);
    if (const Hddedata info = exchange("WWW_GetWindowInfo", hex, XTYP_REQUEST)) {
        say("info " + Transcript::quote(dde_data_text(dde, info)));
        dde.free_data_handle(info);
    }
    const std::string me = std::string("\"") + kClientService + "\"";
    const Hddedata registered = exchange("WWW_RegisterURLEcho", me, by_poke ? XTYP_POKE : XTYP_REQUEST);
    say(std::string("echo registered ") + (registered ? "yes" : "no"));
    // Only a request returns a data handle. A poke's result is an acknowledgement and must not be
    // freed.
    if (registered && !by_poke) dde.free_data_handle(registered);

    if (const Hddedata opened = exchange("WWW_OpenURL", "\"" + url + "\",,0xFFFFFFFF,,,,,", XTYP_REQUEST))
        dde.free_data_handle(opened);
    // The echo may already have come during the exchange above, so the URL is checked before each
    // pump. The wait lasts about 5 seconds at most.
    for (int i = 0; i < 50 && c.echoed_url.empty(); ++i) pump(100);
    if (c.echoed_url.empty()) {
        say("no echo");
    } else {
        int32_t status = -1;
        const std::string source =
            by_network ? read_by_network(c.echoed_url, &status) : read_from_cache(c.echoed_url, &status);
        say("source " + Transcript::quote(c.echoed_url) + " " + std::to_string(source.size()) + " status " +
            std::to_string(status));
    }
    const Hddedata off = exchange("WWW_UnRegisterURLEcho", me, by_poke ? XTYP_POKE : XTYP_REQUEST);
    if (off && !by_poke) dde.free_data_handle(off);
    dde.uninitialize(c.inst);
    return 0;
}

}  // namespace

void add_browser_client(Machine& machine) {
    machine.add_program(Program{"BCLIENT.EXE", "bclient", "C:\\TEST", {}, client_main});
}

}  // namespace orvix
