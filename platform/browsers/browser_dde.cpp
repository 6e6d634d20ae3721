// The browser's DDE service: window list, window information, opening URLs, URL echo registration, and the
// URL echo it pokes to every registered receiver after each page.
//
// Peers' items are read as text up to their terminating zero or their end; a topic the browser does not
// know is refused at connect, and a transaction it does not serve is not processed.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/browsers/browser_app.h"
#include "platform/core/machine.h"
#include "platform/core/text.h"

namespace orvix::browsers {

namespace {

enum class Topic { open_url, window_info, list_windows, register_echo, unregister_echo, unknown };

struct TopicName {
    Topic topic;
    const char* name;
};
constexpr std::array<TopicName, 5> kTopics{{
    {Topic::open_url, "WWW_OpenURL"},
    {Topic::window_info, "WWW_GetWindowInfo"},
    {Topic::list_windows, "WWW_ListWindows"},
    {Topic::register_echo, "WWW_RegisterURLEcho"},
    {Topic::unregister_echo, "WWW_UnRegisterURLEcho"},
}};

constexpr size_t kMaxItem = 1024;  // longer items are cut: a URL has at most this many characters here

std::string hsz_text(Hsz hsz) {
    if (!hsz) return {};
    char buffer[kMaxItem + 1] = {};
    sys().dde().query_string(app().dde, hsz, buffer, sizeof buffer, CP_WINANSI);
    return buffer;
}

Topic topic_of(Hsz hsz) {
    const std::string name = hsz_text(hsz);
    for (const TopicName& t : kTopics)
        if (iequals(t.name, name)) return t.topic;
    return Topic::unknown;
}

// The first field of an item: the text inside its leading quotes, or up to the first comma without them.
std::string first_field(const std::string& item) {
    if (!item.empty() && item.front() == '"') {
        const size_t close = item.find('"', 1);
        return item.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return item.substr(0, item.find(','));
}

Hddedata text_reply(Hsz item, std::string_view text) {
    const std::string t(text);
    return sys().dde().create_data_handle(app().dde, t.c_str(), static_cast<uint32_t>(t.size() + 1), 0, item,
                                          CF_TEXT, 0);
}

Hddedata window_list(Hsz item, uint32_t format) {
    const uint32_t ids[2] = {kWindowId, 0};
    return sys().dde().create_data_handle(app().dde, ids, sizeof ids, 0, item, format, 0);
}

// "VTAPP" with or without its quotes; false for an empty name or a full list.
bool change_echo(const std::string& item, bool add) {
    App& a = app();
    const std::string name = first_field(item);
    if (name.empty()) return false;
    auto it = std::find_if(a.echo_servers.begin(), a.echo_servers.end(),
                           [&](const std::string& s) { return iequals(s, name); });
    if (!add) {
        if (it == a.echo_servers.end()) return false;
        a.echo_servers.erase(it);
        return true;
    }
    if (it != a.echo_servers.end()) return true;
    if (a.echo_servers.size() >= kMaxEchoServers) return false;
    a.echo_servers.push_back(name);
    return true;
}

Hddedata on_request(Topic topic, Hsz item_hsz, uint32_t format) {
    App& a = app();
    const std::string item = hsz_text(item_hsz);
    switch (topic) {
        case Topic::list_windows:
            return window_list(item_hsz, format);
        case Topic::window_info: {
            // The window's id in hexadecimal; 0xFFFFFFFF means the last active window, which is ours.
            char* end = nullptr;
            const unsigned long id = std::strtoul(item.c_str(), &end, 16);
            if (item.empty() || *end != '\0' || (id != kWindowId && id != 0xFFFFFFFFul)) return 0;
            return text_reply(item_hsz, "\"" + a.page.url + "\",\"" + a.page.title + "\"");
        }
        case Topic::open_url: {
            const std::string url = first_field(item);
            if (url.empty()) return 0;
            post_navigate(url);
            const uint32_t id = kWindowId;
            return sys().dde().create_data_handle(a.dde, &id, sizeof id, 0, item_hsz, format, 0);
        }
        case Topic::register_echo:
        case Topic::unregister_echo:
            if (a.traits->echo_by_poke) return 0;
            return change_echo(item, topic == Topic::register_echo) ? text_reply(item_hsz, "1") : 0;
        case Topic::unknown:
            return 0;
    }
    return 0;
}

Hddedata on_poke(Topic topic, Hsz item_hsz) {
    App& a = app();
    if (!a.traits->echo_by_poke) return DDE_FNOTPROCESSED;
    if (topic != Topic::register_echo && topic != Topic::unregister_echo) return DDE_FNOTPROCESSED;
    return change_echo(hsz_text(item_hsz), topic == Topic::register_echo) ? DDE_FACK : DDE_FNOTPROCESSED;
}

Hddedata callback(uint32_t type, uint32_t format, Hconv, Hsz hsz1, Hsz hsz2, Hddedata, uintptr_t, uintptr_t) {
    switch (type) {
        case XTYP_CONNECT:
            return topic_of(hsz1) != Topic::unknown ? 1 : 0;
        case XTYP_REQUEST:
            return on_request(topic_of(hsz1), hsz2, format);
        case XTYP_POKE:
            return on_poke(topic_of(hsz1), hsz2);
        case XTYP_EXECUTE:
            return DDE_FNOTPROCESSED;
        default:
            return 0;
    }
}

}  // namespace

bool start_dde() {
    App& a = app();
    Dde& dde = sys().dde();
    if (dde.initialize(&a.dde, callback,
                       CBF_FAIL_SELFCONNECTIONS | CBF_SKIP_CONNECT_CONFIRMS | CBF_SKIP_DISCONNECTS) !=
        DMLERR_NO_ERROR)
        return false;
    a.service = dde.create_string_handle(a.dde, a.traits->service, CP_WINANSI);
    return dde.name_service(a.dde, a.service, 0, DNS_REGISTER) != 0;
}

void stop_dde() {
    App& a = app();
    if (!a.dde) return;
    sys().dde().uninitialize(a.dde);
    a.dde = 0;
    a.service = 0;
}

void send_echo(const std::string& url, const std::string& mime) {
    App& a = app();
    if (!a.dde || a.echo_servers.empty()) return;
    Dde& dde = sys().dde();
    std::string item = "\"" + url + "\",\"" + mime + "\"," + std::to_string(kWindowId);
    if (a.traits->echo_fields == 4) item += ",\"\"";  // the referrer, none
    const Hsz topic = dde.create_string_handle(a.dde, "WWW_URLEcho", CP_WINANSI);
    const Hsz item_hsz = dde.create_string_handle(a.dde, item, CP_WINANSI);
    // A copy: a receiver may unregister while it is told.
    const std::vector<std::string> servers = a.echo_servers;
    for (const std::string& name : servers) {
        const Hsz service = dde.create_string_handle(a.dde, name, CP_WINANSI);
        if (const Hconv conv = dde.connect(a.dde, service, topic)) {
            dde.client_transaction(url.c_str(), static_cast<uint32_t>(url.size() + 1), conv, item_hsz,
                                   CF_TEXT, XTYP_POKE, kEchoTimeoutMs, nullptr);
            dde.disconnect(conv);
        }
        dde.free_string_handle(a.dde, service);
    }
    dde.free_string_handle(a.dde, item_hsz);
    dde.free_string_handle(a.dde, topic);
}

}  // namespace orvix::browsers
