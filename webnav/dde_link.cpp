/*
 * Wraps one DDE instance that acts as client and server at once. initialise creates the string
 * handles that later calls reuse, set_service chooses the partner, and connect, request or poke,
 * and disconnect make up one exchange; probe and open_url bundle such an exchange. Incoming
 * transactions arrive in callback, which passes URL echoes to the handler given to initialise.
 */
#include "webnav/dde_link.h"

#include <algorithm>

#include "platform/core/system.h"

namespace orvix::webnav {

namespace {

constexpr const char* kTopicNames[kTopicCount] = {
    "WWW_OpenURL",
    "WWW_GetWindowInfo",
    "WWW_ListWindows",
    "WWW_RegisterProtocol",
    "WWW_RegisterURLEcho",
    "WWW_RegisterWindowChange",
    "WWW_UnRegisterProtocol",
    "WWW_UnRegisterURLEcho",
    "WWW_UnRegisterWindowChange",
    "WWW_URLEcho",
    "WWW_WindowChange",
};

constexpr size_t kMaxFields = 10;
constexpr size_t kFieldChars = 255;

}  // namespace

std::string_view topic_name(int topic) {
    if (topic < 0 || topic >= kTopicCount) return {};
    return kTopicNames[topic];
}

std::vector<std::string> split_dde_text(std::string_view text) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < text.size() && fields.size() < kMaxFields) {
        while (pos < text.size() && text[pos] == ',') ++pos;
        if (pos >= text.size()) break;
        size_t end = std::min(text.find(',', pos), text.size());
        // Only the copy is cut to 255 characters; pos moves to the next comma, so the rest of a
        // long field is dropped rather than becoming a field of its own.
        fields.emplace_back(text.substr(pos, std::min(end - pos, kFieldChars)));
        pos = end;
    }
    return fields;
}

std::string open_url_item(std::string_view url) {
    return "\"" + std::string(url) + "\",,0xFFFFFFFF,,,,,";
}

bool DdeLink::initialise(EchoHandler on_echo) {
    Dde& dde = sys().dde();
    on_echo_ = std::move(on_echo);
    // The callback captures this, so the object must stay at its address while the instance lives;
    // the deleted copy operations and the shutdown in the destructor keep that true.
    auto cb = [this](uint32_t type, uint32_t, Hconv, Hsz hsz1, Hsz hsz2, Hddedata, uintptr_t, uintptr_t) {
        return callback(type, hsz1, hsz2);
    };
    if (dde.initialize(&inst_, cb, kDdeFlags) != DMLERR_NO_ERROR) {
        // A zero inst_ marks the link as not running: connect then fails and shutdown does
        // nothing.
        inst_ = 0;
        return false;
    }
    for (int i = 0; i < kTopicCount; ++i)
        topics_[i] = dde.create_string_handle(inst_, kTopicNames[i], CP_WINANSI);
    our_service_ = dde.create_string_handle(inst_, kOurService, CP_WINANSI);
    dde.name_service(inst_, our_service_, 0, DNS_REGISTER);
    return true;
}

void DdeLink::shutdown() {
    if (inst_ == 0) return;
    Dde& dde = sys().dde();
    // The conversation and the string handles belong to the instance, so they are released before
    // uninitialize. Clearing inst_ at the end makes a second call, such as the destructor's,
    // harmless.
    disconnect();
    set_service(std::nullopt);
    dde.name_service(inst_, our_service_, 0, DNS_UNREGISTER);
    dde.free_string_handle(inst_, our_service_);
    for (Hsz& h : topics_) {
        dde.free_string_handle(inst_, h);
        h = 0;
    }
    dde.uninitialize(inst_);
    inst_ = 0;
}

void DdeLink::set_service(std::optional<std::string_view> name) {
    Dde& dde = sys().dde();
    if (service_ != 0) dde.free_string_handle(inst_, service_);
    service_ = name ? dde.create_string_handle(inst_, *name, CP_WINANSI) : 0;
}

bool DdeLink::connect(int topic) {
    if (inst_ == 0 || topic < 0 || topic >= kTopicCount) return false;
    // Opening a conversation closes the one before it, so a probe or open_url in the middle of an
    // exchange ends that exchange.
    disconnect();
    conv_ = sys().dde().connect(inst_, service_, topics_[topic]);
    return conv_ != 0;
}

void DdeLink::disconnect() {
    if (conv_ != 0) sys().dde().disconnect(conv_);
    conv_ = 0;
}

std::optional<std::vector<uint8_t>> DdeLink::request(std::string_view item) {
    if (conv_ == 0) return std::nullopt;
    Dde& dde = sys().dde();
    Hsz hsz = dde.create_string_handle(inst_, item, CP_WINANSI);
    uint32_t result = 0;
    Hddedata data =
        dde.client_transaction(nullptr, 0, conv_, hsz, CF_TEXT, XTYP_REQUEST, kDdeTimeoutMs, &result);
    dde.free_string_handle(inst_, hsz);
    if (data == 0) return std::nullopt;
    // The first get_data call only asks for the size and the second copies. The caller gets its
    // own bytes, which stay valid after the handle is freed and the conversation closed; an empty
    // reply gives an empty vector, not none.
    std::vector<uint8_t> bytes(dde.get_data(data, nullptr, 0, 0));
    if (!bytes.empty()) dde.get_data(data, bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    dde.free_data_handle(data);
    return bytes;
}

bool DdeLink::poke(std::string_view item) {
    if (conv_ == 0) return false;
    Dde& dde = sys().dde();
    Hsz hsz = dde.create_string_handle(inst_, item, CP_WINANSI);
    uint32_t result = 0;
    // For a poke the result only signals success and is no data handle, so there is nothing to
    // free.
    Hddedata ok = dde.client_transaction(nullptr, 0, conv_, hsz, CF_TEXT, XTYP_POKE, kDdeTimeoutMs, &result);
    dde.free_string_handle(inst_, hsz);
    return ok != 0;
}

bool DdeLink::probe() {
    if (!connect(kListWindows)) return false;
    disconnect();
    return true;
}

bool DdeLink::open_url(std::string_view url) {
    if (!connect(kOpenURL)) return false;
    bool answered = request(open_url_item(url)).has_value();
    disconnect();
    return answered;
}

Hddedata DdeLink::callback(uint32_t type, Hsz topic, Hsz item) {
    Dde& dde = sys().dde();
    switch (type) {
        case XTYP_CONNECT:
            return 1;
        case XTYP_POKE:
            if (dde.cmp_string_handles(topic, topics_[kURLEcho]) == 0 && on_echo_) {
                char text[256] = {};
                // The buffer takes at most 255 characters and a terminator, so a longer item
                // reaches the handler cut short. The handler's result is not used; the poke is
                // acknowledged either way.
                dde.query_string(inst_, item, text, sizeof text, CP_WINANSI);
                on_echo_(text);
            }
            return DDE_FACK;
        case XTYP_ADVDATA:
            return DDE_FACK;
        default:
            return 0;
    }
}

}  // namespace orvix::webnav
