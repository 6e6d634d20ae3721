// DdeLink: the navigator's one DDE instance, client of the browser's service and server of "VTAPP".
//
// Rules kept:
// - one conversation at a time; each exchange opens its own and closes it afterwards;
// - every request and poke waits at most 1000 ms of virtual time (CF_TEXT);
// - the browser's service name is set when a browser is chosen and kept for every later conversation;
// - the "VTAPP" server accepts every connect, hands a poke on "WWW_URLEcho" to the echo handler and
//   acknowledges every poke and advise; anything else is answered 0.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/dde.h"

namespace orvix::webnav {

enum DdeTopic : int {
    kOpenURL = 0,
    kGetWindowInfo,
    kListWindows,
    kRegisterProtocol,
    kRegisterURLEcho,
    kRegisterWindowChange,
    kUnRegisterProtocol,
    kUnRegisterURLEcho,
    kUnRegisterWindowChange,
    kURLEcho,
    kWindowChange,
    kTopicCount,
};

inline constexpr const char* kOurService = "VTAPP";
inline constexpr uint32_t kDdeTimeoutMs = 1000;
inline constexpr uint32_t kDdeFlags = 0x4D020;

std::string_view topic_name(int topic);

// Splits a DDE text at commas as strtok does (runs of commas are one separator, empty fields vanish),
// keeping at most 10 fields of at most 255 characters. Quotes are not interpreted.
std::vector<std::string> split_dde_text(std::string_view text);

// The item of a "WWW_OpenURL" request for `url`.
std::string open_url_item(std::string_view url);

class DdeLink {
  public:
    using EchoHandler = std::function<bool(std::string_view item)>;

    DdeLink() = default;
    DdeLink(const DdeLink&) = delete;
    DdeLink& operator=(const DdeLink&) = delete;
    ~DdeLink() { shutdown(); }

    // DDE initialisation, the topic strings and the "VTAPP" service; false when DDE cannot start.
    bool initialise(EchoHandler on_echo);
    void shutdown();

    // The browser's service; none forgets it.
    void set_service(std::optional<std::string_view> name);
    bool has_service() const { return service_ != 0; }

    bool connect(int topic);
    void disconnect();
    // A request on the open conversation: the reply's bytes, or none.
    std::optional<std::vector<uint8_t>> request(std::string_view item);
    bool poke(std::string_view item);

    // Whether a conversation on "WWW_ListWindows" opens (closed again at once).
    bool probe();
    // Opens `url` in the browser through "WWW_OpenURL"; the reply is ignored.
    bool open_url(std::string_view url);

  private:
    Hddedata callback(uint32_t type, Hsz topic, Hsz item);

    uint32_t inst_ = 0;
    Hsz topics_[kTopicCount] = {};
    Hsz our_service_ = 0;
    Hsz service_ = 0;
    Hconv conv_ = 0;
    EchoHandler on_echo_;
};

}  // namespace orvix::webnav
