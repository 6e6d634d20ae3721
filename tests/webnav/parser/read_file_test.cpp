// ReadFile: a local page written in 500-byte blocks until a short block or a failed read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webnav/parser/link_table.h"

namespace orvix::webnav {
namespace {

// A file whose reads answer from a script: each entry is one read's bytes, or a failure.
class ScriptedFiles : public PageFiles {
  public:
    struct Read {
        std::string bytes;
        bool fails = false;
    };

    bool open(std::string_view path) override {
        opened_path = std::string(path);
        return openable;
    }
    int read(char* buffer, int size) override {
        EXPECT_EQ(size, LinkTable::kReadBlock);
        if (reads_done == static_cast<int>(script.size())) return 0;
        const Read& r = script[static_cast<size_t>(reads_done++)];
        if (r.fails) return -1;
        EXPECT_LE(r.bytes.size(), static_cast<size_t>(size));
        r.bytes.copy(buffer, r.bytes.size());
        return static_cast<int>(r.bytes.size());
    }
    void close() override { ++closes; }

    bool openable = true;
    std::vector<Read> script;
    std::string opened_path;
    int reads_done = 0;
    int closes = 0;
};

// An anchor padded with blanks to exactly one block.
std::string block_with_link(int n) {
    std::string html = "<a href=\"http://e.org/" + std::to_string(n) + "\">" + std::to_string(n) + "</a>";
    html.resize(LinkTable::kReadBlock, ' ');
    return html;
}

TEST(ReadFile, WritesFullBlocksUntilShortOne) {
    ScriptedFiles files;
    // A tag split over a block boundary is still one tag.
    std::string first = block_with_link(1);
    first.replace(LinkTable::kReadBlock - 6, 6, "<a hre");
    std::string second = "f=\"http://e.org/2\">2</a>";
    second.resize(LinkTable::kReadBlock, ' ');
    std::string third = "<a href=\"http://e.org/3\">3</a>";
    files.script = {{first}, {second}, {third}, {block_with_link(4)}};
    LinkTable table;
    table.SetBase("http://f.org/dir/page.html");
    table.ReadFile("C:\\pages\\links.htm", files);
    EXPECT_EQ(files.opened_path, "C:\\pages\\links.htm");
    EXPECT_EQ(files.reads_done, 3);  // the short third block ends the file
    EXPECT_EQ(files.closes, 1);
    EXPECT_EQ(table.order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(table.Lookup(2), "http://e.org/2");
    EXPECT_EQ(table.base(), "http://f.org/dir/");
}

TEST(ReadFile, ExactMultipleEndsOnEmptyRead) {
    ScriptedFiles files;
    files.script = {{block_with_link(1)}, {block_with_link(2)}};
    LinkTable table;
    table.ReadFile("p.htm", files);
    EXPECT_EQ(files.reads_done, 2);
    EXPECT_EQ(table.order(), (std::vector<int>{1, 2}));
}

TEST(ReadFile, FailedReadStopsAndCloses) {
    ScriptedFiles files;
    files.script = {{block_with_link(1)}, {"", true}, {block_with_link(2)}};
    LinkTable table;
    table.ReadFile("p.htm", files);
    EXPECT_EQ(files.reads_done, 2);
    EXPECT_EQ(files.closes, 1);
    EXPECT_EQ(table.order(), (std::vector<int>{1}));
}

TEST(ReadFile, UnopenableFileIsIgnored) {
    ScriptedFiles files;
    files.openable = false;
    files.script = {{block_with_link(1)}};
    LinkTable table;
    table.ReadFile("missing.htm", files);
    EXPECT_EQ(files.reads_done, 0);
    EXPECT_TRUE(table.links().empty());
}

}  // namespace
}  // namespace orvix::webnav
