// Sessions, URL handles and the cache of the emulated internet library, and "wininet.dll".
#include "platform/internet/emulated_internet.h"

#include <algorithm>
#include <cstring>

#include "platform/core/text.h"
#include "platform/core/transcript.h"

namespace orvix {

namespace {

// Without a '#', find gives npos and substr keeps the whole URL. PageStore::key folds URLs the
// same way; the two must stay alike, or a page found in the store could be missed in the cache.
std::string cache_key(std::string_view url) {
    return to_lower(url.substr(0, url.find('#')));
}

// The library's entry points: they reach the calling process's platform.
Hinternet internet_open_a(const char* agent, uint32_t access_type, const char* /*proxy*/,
                          const char* /*bypass*/, uint32_t flags) {
    return sys().internet().open(agent ? agent : "", access_type, flags);
}

Hinternet internet_open_url_a(Hinternet session, const char* url, const char* /*headers*/,
                              uint32_t /*headers_length*/, uint32_t flags, uintptr_t /*context*/) {
    // A string_view cannot be built from a null pointer, so a null URL has to be turned away
    // before the call.
    if (!url) {
        sys().processes().set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return sys().internet().open_url(session, url, flags);
}

int internet_read_file(Hinternet file, void* buffer, uint32_t to_read, uint32_t* read) {
    return sys().internet().read_file(file, buffer, to_read, read) ? 1 : 0;
}

int internet_close_handle(Hinternet handle) {
    return sys().internet().close_handle(handle) ? 1 : 0;
}

}  // namespace

EmulatedInternet::EmulatedInternet(Machine& machine) : machine_(machine) {}

EmulatedInternet& install_internet(Machine& machine) {
    // The local shared_ptr ends with this function. The raw pointers left in devices() and in the
    // exit listener, and the returned reference, rely on the reference passed to keep.
    auto internet = std::make_shared<EmulatedInternet>(machine);
    machine.keep(internet);
    machine.devices().internet = internet.get();
    machine.add_process_exit_listener([raw = internet.get()](Pid pid) { raw->forget_process(pid); });
    Library library;
    library.name = kInternetLibrary;
    library.exports = {{"InternetOpenA", reinterpret_cast<void*>(&internet_open_a)},
                       {"InternetOpenUrlA", reinterpret_cast<void*>(&internet_open_url_a)},
                       {"InternetReadFile", reinterpret_cast<void*>(&internet_read_file)},
                       {"InternetCloseHandle", reinterpret_cast<void*>(&internet_close_handle)}};
    machine.add_library(std::move(library));
    return *internet;
}

void EmulatedInternet::forget_process(Pid pid) {
    std::erase_if(handles_, [pid](const auto& h) { return h.second.pid == pid; });
}

void EmulatedInternet::fail(WinError error) {
    machine_.processes().set_last_error(error);
}

// A handle of another process is treated like an unknown one. The pointer goes into the map and
// holds until that entry is erased; adding other handles does not move it.
EmulatedInternet::Handle* EmulatedInternet::handle_of(Hinternet h) {
    auto it = handles_.find(h);
    if (it == handles_.end() || it->second.pid != machine_.processes().get_current_process_id())
        return nullptr;
    return &it->second;
}

Hinternet EmulatedInternet::open(std::string_view /*agent*/, uint32_t /*access_type*/, uint32_t flags) {
    Handle h;
    h.pid = machine_.processes().get_current_process_id();
    h.offline = (flags & INTERNET_FLAG_OFFLINE) != 0;
    // Sessions and URLs draw their ids from this one counter, 0xCC0004, then 0xCC0008 and so on. A
    // closed id is not given out again, and 0 stays free to mean failure.
    const Hinternet id = next_handle_;
    next_handle_ += 4;
    handles_[id] = std::move(h);
    return id;
}

Hinternet EmulatedInternet::open_url(Hinternet session, std::string_view url, uint32_t /*flags*/) {
    Handle* s = handle_of(session);
    if (!s) {
        fail(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A nonzero session field marks a URL handle, through which no further URL can be opened.
    if (s->session != 0) {
        fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return 0;
    }
    const bool offline = s->offline;
    std::string data;
    // file: URLs bypass the cache and the refusal count in both modes.
    const bool local = file_url_path(url).has_value();
    if (offline && !local) {
        // refused() is tested last because it uses up one of the page's refusals. Tries made
        // before the source is cached and readable leave the count alone.
        auto it = cache_.find(cache_key(url));
        // Not cached, not readable yet, or refused: the reader is to try again later.
        if (it == cache_.end() || machine_.clock().now() < it->second.readable_at || refused(url)) {
            fail(ERROR_INVALID_DATA);
            return 0;
        }
        data = it->second.source;
    } else {
        auto page = get_page(url);
        if (!page) {
            fail(ERROR_INTERNET_NAME_NOT_RESOLVED);
            return 0;
        }
        if (!local && refused(url)) {
            fail(ERROR_INVALID_DATA);
            return 0;
        }
        // The delay counts from a browser's showing of the page. An online read makes the cached
        // source readable at once, even when it replaces an entry that was still waiting.
        page->delay_ms = 0;
        if (!local) commit_cache_entry(*page);
        // Moved out after the commit, which copies the source into the cache. The handle keeps its
        // own copy, so later changes to the page or the cache do not reach a reader halfway
        // through.
        data = std::move(page->source);
    }
    Handle h;
    h.pid = machine_.processes().get_current_process_id();
    h.session = session;
    h.url = std::string(url);
    h.data = std::move(data);
    const Hinternet id = next_handle_;
    next_handle_ += 4;
    handles_[id] = std::move(h);
    return id;
}

bool EmulatedInternet::read_file(Hinternet file, void* buffer, uint32_t to_read, uint32_t* read) {
    Handle* h = handle_of(file);
    if (!h || !read || (!buffer && to_read > 0)) {
        // h tells the two failures apart: an unusable handle is reported before bad arguments. A
        // null buffer is accepted when no bytes are asked for.
        fail(h ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return false;
    }
    if (h->session == 0) {
        fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return false;
    }
    // position never passes the data's size, so the subtraction cannot wrap. Ten bytes read in
    // blocks of 4 come as 4, 4, 2 and then 0, and that fourth read writes the record.
    const size_t n = std::min<size_t>(to_read, h->data.size() - h->position);
    if (n > 0) std::memcpy(buffer, h->data.data() + h->position, n);
    h->position += n;
    *read = static_cast<uint32_t>(n);
    // The flag keeps repeated empty reads from recording the same handle twice.
    if (n == 0 && !h->recorded) {
        h->recorded = true;
        record(h->pid, h->url, h->data.size());
    }
    return true;
}

bool EmulatedInternet::close_handle(Hinternet handle) {
    if (handle == 0) return true;  // callers close the null handle after a failed open
    Handle* h = handle_of(handle);
    if (!h) {
        fail(ERROR_INVALID_HANDLE);
        return false;
    }
    // handle is nonzero here; a 0 would match every session in the map. The sweep removes the
    // session's URLs but not the session, whose own field is 0, so it is erased separately.
    if (h->session == 0)
        std::erase_if(handles_, [handle](const auto& e) { return e.second.session == handle; });
    handles_.erase(handle);
    return true;
}

std::optional<WebPage> EmulatedInternet::get_page(std::string_view url) {
    return pages_.load(machine_.files(), url);
}

void EmulatedInternet::commit_cache_entry(const WebPage& page) {
    // With the clock at 5000 and a delay of 2000 the source is readable at 7000; cache_wait_ms
    // asked at 5500 then answers 1500. An earlier entry for the URL is replaced.
    cache_[cache_key(page.url)] = CacheEntry{page.source, machine_.clock().now() + page.delay_ms};
}

void EmulatedInternet::record(Pid pid, std::string_view url, size_t bytes) {
    // Stays "system" when no process in the snapshot has this pid.
    std::string program = "system";
    for (const auto& p : machine_.processes().snapshot())
        if (p.pid == pid) program = p.name;
    machine_.record("fetch", program + " " + Transcript::quote(url) + " " + std::to_string(bytes));
}

void EmulatedInternet::record_fetch(std::string_view url, size_t bytes) {
    record(machine_.processes().get_current_process_id(), url, bytes);
}

std::optional<uint32_t> EmulatedInternet::cache_wait_ms(std::string_view url) const {
    auto it = cache_.find(cache_key(url));
    if (it == cache_.end()) return std::nullopt;
    const uint64_t now = machine_.clock().now();
    // The comparison comes first because the times are unsigned: once the moment has passed, the
    // difference would wrap to a huge wait.
    return static_cast<uint32_t>(it->second.readable_at > now ? it->second.readable_at - now : 0);
}

// Not a plain query: a true answer uses up one refusal, so call it once per attempted read.
bool EmulatedInternet::refused(std::string_view url) {
    return pages_.take_refusal(url);
}

// True as soon as an entry exists, even while its source is still waiting to become readable.
bool EmulatedInternet::cached(std::string_view url) const {
    return cache_.count(cache_key(url)) != 0;
}

}  // namespace orvix
