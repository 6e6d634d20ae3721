// The internet library as programs call it ("wininet.dll": open a session, open a URL, read it in blocks,
// close handles) and the internet cache behind it, which the browsers fill with every page they show.
//
// Rules: a session opened with INTERNET_FLAG_OFFLINE reads only the cache: a URL not cached yet (or whose
// source is not readable yet) fails with ERROR_INVALID_DATA, so a reader retries until a browser has cached
// it. A session opened online reads the page store directly and caches what it reads. file: URLs are read
// from the PC's drives in both modes. Reads give at most the size asked for, and 0 bytes with success at the
// end of the data. Failures answer 0 or false and set the calling thread's last error. Handles belong to the
// process that opened them and go when it ends; closing a session closes the URLs opened through it, and
// closing the null handle does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/types.h"
#include "platform/internet/page_store.h"

namespace orvix {

using Hinternet = uintptr_t;

inline constexpr uint32_t INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr uint32_t INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr uint32_t INTERNET_FLAG_OFFLINE = 0x01000000;
inline constexpr WinError ERROR_INVALID_DATA = 13;
inline constexpr WinError ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
inline constexpr WinError ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;

// The library's entry points, as a program finds them with get_proc_address in "wininet.dll".
using InternetOpenAFn = Hinternet (*)(const char* agent, uint32_t access_type, const char* proxy,
                                      const char* proxy_bypass, uint32_t flags);
using InternetOpenUrlAFn = Hinternet (*)(Hinternet session, const char* url, const char* headers,
                                         uint32_t headers_length, uint32_t flags, uintptr_t context);
using InternetReadFileFn = int (*)(Hinternet file, void* buffer, uint32_t to_read, uint32_t* read);
using InternetCloseHandleFn = int (*)(Hinternet handle);

inline constexpr char kInternetLibrary[] = "wininet.dll";

class Internet {
  public:
    virtual ~Internet() = default;

    virtual Hinternet open(std::string_view agent, uint32_t access_type, uint32_t flags) = 0;
    virtual Hinternet open_url(Hinternet session, std::string_view url, uint32_t flags) = 0;
    virtual bool read_file(Hinternet file, void* buffer, uint32_t to_read, uint32_t* read) = 0;
    virtual bool close_handle(Hinternet handle) = 0;

    // The browsers' side: the page at a URL as the web (the page store) answers it, and the cache entry a
    // shown page leaves (its source readable after the page's delay).
    virtual std::optional<WebPage> get_page(std::string_view url) = 0;
    virtual void commit_cache_entry(const WebPage& page) = 0;
    // A program that reads a page's source by itself (a local file) reports it here, so that every read of
    // a source is a `fetch` record with the calling program's name.
    virtual void record_fetch(std::string_view url, size_t bytes) = 0;
    // How long until the cached source of the URL becomes readable (0: it is); nothing when it is not cached.
    virtual std::optional<uint32_t> cache_wait_ms(std::string_view url) const = 0;
    // Whether this read of the URL's source is refused by the page store (the page's `refuse` count).
    virtual bool refused(std::string_view url) = 0;
};

}  // namespace orvix
