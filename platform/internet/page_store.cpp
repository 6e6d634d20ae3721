// URLs answered by files of the emulated PC.
#include "platform/internet/page_store.h"

#include <cctype>

#include "platform/core/text.h"
#include "platform/internet/html_page.h"
#include "platform/storage/file_system.h"

namespace orvix {

std::optional<std::string> file_url_path(std::string_view url) {
    if (url.size() < 5 || !iequals(url.substr(0, 5), "file:")) return std::nullopt;
    std::string_view rest = url.substr(5);
    rest = rest.substr(0, rest.find('#'));
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    // Slashes before the drive are already gone, however many there were. The unsigned cast is
    // needed because isalpha is undefined for negative values.
    if (rest.size() < 2 || !std::isalpha(static_cast<unsigned char>(rest[0])) ||
        (rest[1] != '|' && rest[1] != ':'))
        return std::nullopt;
    std::string path(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))));
    path += ':';
    std::string_view tail = rest.substr(2);
    // A bare drive or a name straight after it gets the root slash: "c|" gives "C:\" and "c|x.htm"
    // gives "C:\x.htm".
    if (tail.empty() || (tail.front() != '/' && tail.front() != '\\')) path += '\\';
    for (char c : tail) path += c == '/' ? '\\' : c;
    return path;
}

std::string PageStore::key(std::string_view url) {
    return to_lower(url.substr(0, url.find('#')));
}

void PageStore::add(std::string_view url, StoredPage page) {
    pages_[key(url)] = std::move(page);
}

const StoredPage* PageStore::find(std::string_view url) const {
    auto it = pages_.find(key(url));
    return it == pages_.end() ? nullptr : &it->second;
}

bool PageStore::take_refusal(std::string_view url) {
    auto it = pages_.find(key(url));
    // With refuse set to 2, the first two calls answer true and later ones false. A URL without an
    // entry is not refused.
    if (it == pages_.end() || it->second.refuse == 0) return false;
    --it->second.refuse;
    return true;
}

std::optional<WebPage> PageStore::load(FileSystem& files, std::string_view url) const {
    WebPage page;
    page.url = std::string(url);
    std::string path;
    // A stored entry comes first, so the host can answer even a file: URL with another file, type
    // and delay.
    if (const StoredPage* stored = find(url)) {
        path = stored->file;
        page.mime = stored->mime;
        page.delay_ms = stored->delay_ms;
    } else if (auto local = file_url_path(url)) {
        path = *local;
        // The lower-case copy serves the extension tests; path keeps its own case.
        const std::string lower = to_lower(path);
        const bool html = lower.ends_with(".htm") || lower.ends_with(".html");
        page.mime = html ? "text/html" : lower.ends_with(".txt") ? "text/plain" : "application/octet-stream";
    } else {
        return std::nullopt;
    }
    // An entry whose file cannot be read gives nothing, just like an unknown URL.
    auto source = read_file(files, path, "C:\\");
    if (!source) return std::nullopt;
    page.source = std::move(*source);
    // Taken from page.source, as the local source has been moved from by now.
    if (page.mime == "text/html") page.title = page_title(page.source);
    return page;
}

}  // namespace orvix
