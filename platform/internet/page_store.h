// The page store: what the emulated PC's "web" answers. A URL is answered by a file of the emulated PC that
// the host named for it (a scenario's `web` line); a file: URL by the file it names on the PC's drives.
//
// Rules: URLs are matched without regard to case and without their fragment ("#part"). A page entry may ask
// that its source become readable only some time after a browser shows it, and that its first reads be
// refused, so that the readers' retries can be seen. Files are read when a page is asked for, so a page
// follows its file's changes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvix {

class FileSystem;

struct StoredPage {
    std::string file;  // a path of the emulated PC
    std::string mime = "text/html";
    uint32_t delay_ms = 0;  // the source is readable this long after a browser showed the page
    uint32_t refuse = 0;    // the first reads refused
};

// A page as a browser shows it.
struct WebPage {
    std::string url;
    std::string mime;
    std::string source;
    std::string title;
    uint32_t delay_ms = 0;
};

// The path a file: URL names, in the PC's own form: "file:///C|/x/y.htm" and "file:///C:/x/y.htm" (or with
// backslashes, or with fewer slashes) both give "C:\x\y.htm". Nothing for another scheme or without a drive.
std::optional<std::string> file_url_path(std::string_view url);

class PageStore {
  public:
    // Host side: URL is answered by `page` (replacing an earlier entry).
    void add(std::string_view url, StoredPage page);
    const StoredPage* find(std::string_view url) const;
    // Whether this read of the URL's source is one of the refused ones (and counts it).
    bool take_refusal(std::string_view url);
    // The page at `url`, read from `files`; nothing when no entry or file answers it.
    std::optional<WebPage> load(FileSystem& files, std::string_view url) const;

  private:
    static std::string key(std::string_view url);
    std::map<std::string, StoredPage> pages_;
};

}  // namespace orvix
