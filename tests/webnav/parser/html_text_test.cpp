// The link events a page gives: which text an anchor or heading collects, character by character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webnav/parser/link_table.h"

namespace orvix::webnav {
namespace {

// Writes each event as "kind" or "kind:text" ("kind:-" for a missing text).
class EventLog : public LinkEvents {
  public:
    void link_event(LinkEvent kind, std::optional<std::string_view> text) override {
        // The number is the enumerator's value: 0 to 2 are an anchor's start, text and end, 3 and
        // 4 a heading's start and text, 5 to 7 a list's start, a list's end and a term.
        std::string line = std::to_string(static_cast<int>(kind));
        if (kind == LinkEvent::AnchorStart || kind == LinkEvent::AnchorText ||
            kind == LinkEvent::HeadingText) {
            line += ":" + (text ? std::string(*text) : std::string("-"));
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

struct TextCase {
    const char* name;
    std::string html;
    std::vector<std::string> events;
};

// Decimal references are cut to one byte: 321 is 256 + 65 and comes out as A. The zero-byte case
// passes its length, 10 + 3 + 4 = 17, since a plain literal would stop at the zero.
const std::vector<TextCase> kTextCases = {
    {"BlanksFoldToOneAfterWord", "<a href=u>  12  </a>", {"0:u", "1:12 ", "2"}},
    {"NewlinesBecomeBlanksExceptAroundTags", "<a href=u>\n1\n2\n</a>", {"0:u", "1:1 2", "2"}},
    {"AmpWithSemicolon", "<a href=u>x&amp;y</a>", {"0:u", "1:x&y", "2"}},
    {"AmpWithBlankLosesBlank", "<a href=u>x&amp y</a>", {"0:u", "1:x&y", "2"}},
    {"UnknownEntityPassesThrough", "<a href=u>&foo;x & y</a>", {"0:u", "1:&foo;x & y", "2"}},
    {"UnknownEntityTakesTheTagAfterIt", "<a href=u>&foo</a>", {"0:u"}},
    {"DecimalReference", "<a href=u>&#65;&#321;</a>", {"0:u", "1:AA", "2"}},
    {"HexadecimalReferenceGivesNothing", "<a href=u>&#x41;</a>", {"0:u", "1:-", "2"}},
    {"MarkupEntitiesAndNbsp", "<a href=u>&lt;&gt;&quot;&nbsp;&nbsp;</a>", {"0:u", "1:<>\"  ", "2"}},
    {"LatinEntity", "<a href=u>caf&eacute;</a>", {"0:u", "1:caf\xE9", "2"}},
    {"ZeroByteBecomesTab", std::string("<a href=u>a\0b</a>", 17), {"0:u", "1:a\tb", "2"}},
    {"DefinitionAddsTab", "<a href=u>x <dd> y</a>", {"0:u", "1:x \ty", "2"}},
    {"HeadingText", "<h1> Big  title </h1><h3></h3>", {"3", "4:Big title ", "3", "4:-"}},
    {"AnchorWithoutHrefCollectsNothing", "<a name=n>7</a>", {"1:-", "2"}},
    {"HrefWithoutValue", "<a href></a>", {"0:-", "1:-", "2"}},
    {"ListsAndTerms", "<dl><dt>x</dl>", {"5", "7", "6"}},
    {"TextOutsideAnchorIsNotCollected",
     "lead <a href=u>1</a> tail <a href=v>2</a>",
     {"0:u", "1:1", "2", "0:v", "1:2", "2"}},
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(HtmlTextCases, ReportsCollectedText) {
    const TextCase& c = GetParam();
    // Fed byte by byte, tags and entities are split at each position, so the parser's state has to
    // survive between Write calls. A new table and log per pass keep one pass's state out of the
    // other.
    for (bool bytewise : {false, true}) {
        LinkTable table;
        EventLog log;
        table.set_listener(&log);
        if (bytewise) {
            for (char ch : c.html) table.Write(&ch, 1);
        } else {
            table.Write(c.html);
        }
        EXPECT_EQ(log.lines, c.events) << (bytewise ? "byte by byte" : "whole");
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HtmlTextCases, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(HtmlLayer, NestingStackOverflowIgnoresAsManyEnds) {
    EventLog log;
    HtmlLayer html = HTML_new(log);
    AttributeSlot none[kMaxAttributes];
    // The two starts beyond the stack's size are counted in overflow and not stacked.
    for (int i = 0; i < HtmlLayer::kNestingEntries + 2; ++i) html.start_element(HTML_DL, none);
    EXPECT_EQ(html.nesting_depth(), HtmlLayer::kNestingEntries);
    EXPECT_EQ(html.overflow(), 2);
    log.lines.clear();
    // The first two ends only bring overflow back from 2 to 0; the third pops a list and reports
    // event 6. Without the count, ends of unstacked lists would close outer ones.
    for (int i = 0; i < 3; ++i) html.end_element(HTML_DL);
    EXPECT_EQ(log.lines, std::vector<std::string>{"6"});
    EXPECT_EQ(html.nesting_depth(), HtmlLayer::kNestingEntries - 1);
}

TEST(HTChunk, GrowsInStepsAndKeepsZeroAfterData) {
    HTChunk chunk(4);
    EXPECT_EQ(chunk.allocated(), 0);
    for (char c : std::string("abc")) chunk.put(c);
    EXPECT_EQ(chunk.allocated(), 4);
    // With d the four bytes are full, so the chunk has to grow again to hold the zero behind it.
    // That zero lets data() be read as a C string without terminate().
    chunk.put('d');
    EXPECT_EQ(chunk.allocated() % 4, 0);
    EXPECT_EQ(std::string(chunk.data()), "abcd");
    chunk.clear();
    // The old bytes bcd must not show behind the x, so put has to write a new zero after it.
    chunk.put('x');
    EXPECT_EQ(std::string(chunk.data()), "x");
}

TEST(HTChunk, CutsAtItsLimit) {
    HTChunk chunk(4, 16);
    std::string big(40, 'q');
    // One byte of the 16 is kept for the closing zero, so 15 of the 40 bytes stay. The z that
    // follows finds no room and is dropped.
    chunk.put_block(big.data(), big.size());
    chunk.put('z');
    chunk.terminate();
    EXPECT_EQ(chunk.size(), 15);
    EXPECT_EQ(chunk.allocated(), 16);
    EXPECT_EQ(std::string(chunk.data()), std::string(15, 'q'));
}

}  // namespace
}  // namespace orvix::webnav
