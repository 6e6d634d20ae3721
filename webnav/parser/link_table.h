// LinkTable: the navigator's numbered links, filled by the link parser as pages pour in.
//
// A link counts when its anchor text reads as a non-zero number: the text 3 makes link 3, whatever its
// place on the page. The table maps each number to an absolute URL (relative HREFs are resolved against the
// page's address, see url_join.h) and keeps the order links were added. A committed link 1 starts a new
// table; until the first good link 1, and after a link 1 too short to be a URL, nothing is recorded. An
// existing number is never replaced. The table owns the whole parser (tokenizer and HTML layer), whose state
// carries over from page to page: nothing marks the end of a page. The navigator keeps one for the life of
// its process; each LinkTable is independent, so tests make their own.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "webnav/parser/html.h"
#include "webnav/parser/sgml.h"

namespace orvix::webnav {

// Where ReadFile gets a local page from: the emulated PC's files for the navigator, the host's for tools.
class PageFiles {
  public:
    virtual ~PageFiles() = default;
    // Opens the file for reading; false when it cannot be opened.
    virtual bool open(std::string_view path) = 0;
    // Reads up to size bytes of the open file: the number read (0 at its end), or -1 when the read fails.
    virtual int read(char* buffer, int size) = 0;
    virtual void close() = 0;
};

class LinkTable : private LinkEvents {
  public:
    // ReadFile's block size.
    static constexpr int kReadBlock = 500;

    LinkTable() = default;
    LinkTable(const LinkTable&) = delete;
    LinkTable& operator=(const LinkTable&) = delete;

    // Sets the base for the page about to be written, from the page's URL.
    void SetBase(std::string_view url);
    // Passes a block of the page to the parser.
    void Write(const char* data, size_t length);
    void Write(std::string_view block) { Write(block.data(), block.size()); }
    // Write through the plain byte-at-a-time machine, to check Write against.
    void write_unbatched(std::string_view block) { sgml_.write_unbatched(block.data(), block.size()); }
    // Writes a local file in blocks; a file that cannot be opened is ignored. The base is left alone.
    void ReadFile(std::string_view path, PageFiles& files);
    // The URL of link n, if there is one.
    std::optional<std::string> Lookup(int n) const;

    // The page's directory (the fallback of url_join.h) and the page's address itself.
    const std::string& base() const { return base_; }
    const std::string& page_url() const { return page_url_; }
    const std::map<int, std::string>& links() const { return links_; }
    // Link numbers in the order they were added.
    const std::vector<int>& order() const { return order_; }
    // Links are being recorded.
    bool armed() const { return armed_; }

    // Told of every link event once the table has handled it (to trace a page, say); null for nobody.
    void set_listener(LinkEvents* listener) { listener_ = listener; }

  private:
    void set_base(std::string_view url);
    void link_event(LinkEvent kind, std::optional<std::string_view> text) override;
    void commit();

    std::string base_;
    std::string page_url_;
    std::string url_;
    std::string text_;
    std::map<int, std::string> links_;
    std::vector<int> order_;
    bool armed_ = false;
    LinkEvents* listener_ = nullptr;

    HtmlLayer html_ = HTML_new(*this);
    SgmlTokenizer sgml_ = SGML_begin(html_);
};

// The C library's atoi (leading white space, an optional sign, digits), saturating instead of overflowing.
int text_to_int(std::string_view text);

}  // namespace orvix::webnav
