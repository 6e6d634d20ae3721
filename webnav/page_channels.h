// The channels that bring a page's HTML to the navigator: the Netscape browser's network automation object
// and the system's internet library read offline from Internet Explorer's cache.
//
// Both belong to the platform; the navigator only calls them. These interfaces carry exactly the calls the
// drivers make, so a driver can be run against a small stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvix::webnav {

// "Netscape.Network.1": open, read, status, close.
class NetworkObject {
  public:
    virtual ~NetworkObject() = default;
    virtual bool open(std::string_view url) = 0;
    // Up to `max` characters into `buffer`: the count read, 0 when none yet, -1 at the end.
    virtual int read(std::string& buffer, int max) = 0;
    virtual long status() = 0;
    virtual void close() = 0;
};

// "wininet.dll": its four entry points, by what they do.
class InternetLibrary {
  public:
    using Handle = uintptr_t;
    virtual ~InternetLibrary() = default;
    virtual Handle open(std::string_view agent, uint32_t access, uint32_t flags) = 0;
    // 0 on failure, with the error in last_error().
    virtual Handle open_url(Handle internet, std::string_view url) = 0;
    // false on failure; *read 0 at the end.
    virtual bool read_file(Handle h, char* buffer, uint32_t size, uint32_t* read) = 0;
    virtual bool close_handle(Handle h) = 0;
    virtual uint32_t last_error() = 0;
};

// The platform's channels: the browser's object (none when it cannot be made) and the internet library
// (whose calls fail when the library or an entry point is missing).
std::unique_ptr<NetworkObject> create_network_object();
std::unique_ptr<InternetLibrary> load_internet_library();

inline constexpr uint32_t kInternetOpenTypePreconfig = 0;
inline constexpr uint32_t kInternetFlagOffline = 0x01000000;
inline constexpr uint32_t kErrorInvalidData = 13;
inline constexpr const char* kInternetAgent = "Microsoft Internet Explorer";

}  // namespace orvix::webnav
