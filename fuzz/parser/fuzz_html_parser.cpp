// Arbitrary bytes through the link parser, in block sizes and page breaks the input chooses, checked
// against the same bytes fed one at a time through the plain state machine: both tables must agree after
// every page and at the end, and must hold together (every number in the order is in the table, once).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "webnav/parser/link_table.h"

namespace {

using orvix::webnav::LinkTable;
using orvix::webnav::PageFiles;

class Input {
  public:
    Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    unsigned byte() { return p_ < end_ ? *p_++ : 0u; }
    std::string_view take(size_t n) {
        if (n > static_cast<size_t>(end_ - p_)) n = static_cast<size_t>(end_ - p_);
        std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// A local file held in memory.
class MemoryFile : public PageFiles {
  public:
    explicit MemoryFile(std::string_view content) : content_(content) {}
    bool open(std::string_view) override {
        at_ = 0;
        return true;
    }
    int read(char* buffer, int size) override {
        size_t n = std::min(static_cast<size_t>(size), content_.size() - at_);
        content_.copy(buffer, n, at_);
        at_ += n;
        return static_cast<int>(n);
    }
    void close() override {}

  private:
    std::string_view content_;
    size_t at_ = 0;
};

// Fragments that take the parser into its less common paths far sooner than random bytes would.
constexpr std::string_view kFragments[] = {
    "<a href=\"http://e.org/",
    "<a href='",
    "<A HREF=",
    "<a href>",
    "<a name=x>",
    "\">1</a>",
    "</a>",
    "</>",
    "<dl>",
    "</dl>",
    "<dt>",
    "<dd>",
    "<h1>",
    "</h1>",
    "<H3>",
    "</h3>",
    "<img src=x>",
    "<image>",
    "&amp;",
    "&amp",
    "&#49;",
    "&#x31;",
    "&nbsp;",
    "&eacute;",
    "<!-- > -->",
    "\n<",
    "\n</",
    ">\n",
};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void check_same(const LinkTable& fast, const LinkTable& plain) {
    check(fast.order() == plain.order());
    check(fast.links() == plain.links());
    check(fast.armed() == plain.armed());
    check(fast.base() == plain.base());
    check(fast.order().size() == fast.links().size());
    for (int n : fast.order()) check(fast.links().count(n) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    LinkTable fast;
    LinkTable plain;
    while (!in.empty()) {
        unsigned op = in.byte();
        switch (op & 7u) {
            case 0:
            case 1:
            case 2: {  // a block of the page, up to 8 KiB
                std::string_view block = in.take(in.byte() | (op >> 3) << 8);
                fast.Write(block);
                plain.write_unbatched(block);
                break;
            }
            case 3: {  // a markup fragment
                std::string_view fragment = kFragments[in.byte() % std::size(kFragments)];
                fast.Write(fragment);
                plain.write_unbatched(fragment);
                break;
            }
            case 4: {  // the next page
                check_same(fast, plain);
                std::string_view base = in.take(in.byte() % 64);
                fast.SetBase(base);
                plain.SetBase(base);
                break;
            }
            case 5: {  // a local page
                std::string_view content = in.take(in.byte() | (op >> 3) << 8);
                MemoryFile file(content);
                fast.ReadFile("page.htm", file);
                plain.write_unbatched(content);
                break;
            }
            default: {  // the user types a number
                int n = static_cast<int>(in.byte()) - 8;
                check(fast.Lookup(n) == plain.Lookup(n));
                break;
            }
        }
    }
    check_same(fast, plain);
    return 0;
}
