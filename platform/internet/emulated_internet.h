// The emulated PC's internet library: sessions, URL handles, the cache and the page store in one object per
// machine, and the "wininet.dll" library whose entry points call it.
//
// Rules: every URL read to its end is a `fetch` record (the reading program, the URL, the bytes). Handles
// of an ended process are dropped with it.
#pragma once

#include <map>
#include <string>

#include "platform/core/machine.h"
#include "platform/internet/internet.h"

namespace orvix {

class EmulatedInternet final : public Internet {
  public:
    explicit EmulatedInternet(Machine& machine);

    Hinternet open(std::string_view agent, uint32_t access_type, uint32_t flags) override;
    Hinternet open_url(Hinternet session, std::string_view url, uint32_t flags) override;
    bool read_file(Hinternet file, void* buffer, uint32_t to_read, uint32_t* read) override;
    bool close_handle(Hinternet handle) override;
    std::optional<WebPage> get_page(std::string_view url) override;
    void commit_cache_entry(const WebPage& page) override;
    void record_fetch(std::string_view url, size_t bytes) override;
    std::optional<uint32_t> cache_wait_ms(std::string_view url) const override;
    bool refused(std::string_view url) override;

    // Host side.
    PageStore& page_store() { return pages_; }
    bool cached(std::string_view url) const;
    size_t handle_count() const { return handles_.size(); }
    // An ended process's handles go with it.
    void forget_process(Pid pid);

  private:
    struct Handle {
        Pid pid = 0;
        Hinternet session = 0;  // 0 for a session itself
        bool offline = false;
        std::string url;
        std::string data;
        size_t position = 0;
        bool recorded = false;
    };
    struct CacheEntry {
        std::string source;
        uint64_t readable_at = 0;  // virtual ms
    };

    void fail(WinError error);
    void record(Pid pid, std::string_view url, size_t bytes);
    Handle* handle_of(Hinternet h);

    Machine& machine_;
    PageStore pages_;
    Hinternet next_handle_ = 0xCC0004;
    std::map<Hinternet, Handle> handles_;
    std::map<std::string, CacheEntry> cache_;  // by lower-case URL without its fragment
};

// Makes the machine's internet library (reached through sys().internet()) and adds "wininet.dll".
EmulatedInternet& install_internet(Machine& machine);

}  // namespace orvix
