// The link table a sequence of pages leaves behind, fed whole and in small blocks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "webnav/parser/link_table.h"
#include "webnav/parser/url_join.h"

namespace orvix::webnav {
namespace {

struct Page {
    const char* base;  // SetBase before the page, unless null
    std::string html;
};

using Links = std::vector<std::pair<int, std::string>>;

struct Case {
    // Becomes part of the test's name through the suite below, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<Page> pages;
    Links expected;  // in the order the links were added
};

// A first link 1 that arms the table.
const std::string kArm = R"(<a href="http://e.org/one">1</a>)";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The text of each anchor is its number, so numbered("b", 3, 7) gives links 3 to 7 pointing at
// b3.html to b7.html.
std::string numbered(const char* href_prefix, int from, int to) {
    std::string out;
    for (int n = from; n <= to; ++n) {
        out += "<li><a href=\"" + std::string(href_prefix) + std::to_string(n) + ".html\">" +
               std::to_string(n) + "</a>\n";
    }
    return out;
}

Links table_of(const LinkTable& table) {
    Links links;
    for (int n : table.order()) {
        std::optional<std::string> url = table.Lookup(n);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A missing URL
        // goes on as an empty string and then fails the comparison with the expected links too.
        EXPECT_TRUE(url.has_value()) << "link " << n << " in the order but not in the table";
        links.emplace_back(n, url.value_or(""));
    }
    // The loop only shows that the ordered numbers are in the table; equal sizes catch an entry
    // that the order lacks.
    EXPECT_EQ(table.order().size(), table.links().size());
    return links;
}

// Feeds the pages in blocks of block_size bytes (0: each page in one block; -1: through the plain
// byte-at-a-time machine).
Links run(const Case& c, int block_size) {
    // One table serves the whole case, so its links, an open anchor and even half a tag carry over
    // from one page to the next.
    LinkTable table;
    for (const Page& page : c.pages) {
        // Links are joined when they are recorded: once the base has moved on to a second page,
        // the first page's links keep the URLs they had.
        if (page.base != nullptr) table.SetBase(page.base);
        if (block_size < 0) {
            table.write_unbatched(page.html);
            continue;
        }
        // For an empty page a block size of 0 gives a step of 0, but the loop's condition then
        // fails at once, so it cannot spin.
        size_t step = block_size == 0 ? page.html.size() : static_cast<size_t>(block_size);
        for (size_t at = 0; at < page.html.size(); at += step) {
            table.Write(page.html.data() + at, std::min(step, page.html.size() - at));
        }
    }
    return table_of(table);
}

const std::vector<Case> kCases = {
    {"RelativeLinksUnderHtmlPage",
     {{"http://e.org/dir/page.html", R"(<p><a href="a.html">1</a> <a href="sub/b.html">2</a>)"}},
     {{1, "http://e.org/dir/a.html"}, {2, "http://e.org/dir/sub/b.html"}}},
    {"NumberWithBlanksAround",
     {{nullptr, kArm + R"(<a href="http://e.org/twelve">  12  </a>)"}},
     {{1, "http://e.org/one"}, {12, "http://e.org/twelve"}}},
    {"WordBeforeNumberIsNoLink",
     {{nullptr, kArm + R"(<a href="http://e.org/p3">Page 3</a>)"}},
     {{1, "http://e.org/one"}}},
    {"AnchorWithoutTextReadsItsHref",
     {{"http://e.org/d/",
       kArm + R"(<a href="5.html"></a><a href="http://e.org/6"></a><a href="7x"><img src="7.gif"></a>)"}},
     {{1, "http://e.org/one"}, {5, "http://e.org/d/5.html"}, {7, "http://e.org/d/7x"}}},
    {"AnchorInHeadingTakesHeadingText",
     {{nullptr,
       kArm + R"(<h3>Chapter <a href="http://e.org/4">4</a></h3><h1><a href="http://e.org/5">5</a></h1>)"}},
     {{1, "http://e.org/one"}, {5, "http://e.org/5"}}},
    {"SecondPageWithoutLinkOneAddsToTable",
     {{"http://e.org/p1/index.html", numbered("a", 1, 5)},
      {"http://e.org/p2/index.html", numbered("b", 3, 7)}},
     {{1, "http://e.org/p1/a1.html"},
      {2, "http://e.org/p1/a2.html"},
      {3, "http://e.org/p1/a3.html"},
      {4, "http://e.org/p1/a4.html"},
      {5, "http://e.org/p1/a5.html"},
      {6, "http://e.org/p2/b6.html"},
      {7, "http://e.org/p2/b7.html"}}},
    {"LinkOneStartsNewTable",
     {{nullptr, kArm + R"(<a href="http://e.org/2">2</a><a href="http://e.org/3">3</a>)"},
      {nullptr, R"(<a href="http://e.org/n1">1</a><a href="http://e.org/n4">4</a>)"}},
     {{1, "http://e.org/n1"}, {4, "http://e.org/n4"}}},
    {"ShortLinkOneEmptiesAndStopsRecording",
     {{nullptr, kArm + R"(<a href="http://e.org/2">2</a>)"},
      {"x/", R"(<a href="">1</a><a href="http://e.org/3">3</a>)"},
      {nullptr, R"(<a href="http://e.org/4">4</a>)"}},
     {}},
    {"GoodLinkOneRearms",
     {{"x/", R"(<a href="">1</a><a href="http://e.org/3">3</a>)"},
      {"http://e.org/", R"(<a href="new1">1</a><a href="http://e.org/2">2</a>)"}},
     {{1, "http://e.org/new1"}, {2, "http://e.org/2"}}},
    {"RelativeLinksBeforeAnyBase",
     {{nullptr,
       kArm + R"(<a href="two.html">2</a><a href="one.html">1</a><a href="http://e.org/three">3</a>)"}},
     {{1, "http://e.org/one"}, {3, "http://e.org/three"}}},
    {"DirectoryBaseWithoutSlash",
     {{"http://e.org/docs", R"(<a href="a.html">1</a>)"}},
     {{1, "http://e.org/a.html"}}},
    {"RelativeFormsResolveAsThePageMeansThem",
     {{"http://e.org/dir/page.html",
       R"(<a href="/abs/1.htm">1</a><a href="../up.htm">2</a><a href="//f.org/x">3</a><a href="?q=4">4</a>)"
       R"(<a href="mailto:me@x">5</a><a href="#top">6</a>)"}},
     {{1, "http://e.org/abs/1.htm"},
      {2, "http://e.org/up.htm"},
      {3, "http://f.org/x"},
      {4, "http://e.org/dir/page.html?q=4"},
      {5, "mailto:me@x"},
      {6, "http://e.org/dir/page.html#top"}}},
    {"HostWithoutPathKeepsItsHost",
     {{"http://host.org", R"(<a href="x.html">1</a>)"}},
     {{1, "http://host.org/x.html"}}},
    {"EntitiesInTextAndHref",
     {{nullptr, kArm + R"(<a href="http://e.org/two">&#50;</a><a href="http://e.org/x">&#x33;</a>)"
                       R"(<a href="http://e.org/4">&amp;4</a><a href="http://e.org/?a=1&amp;b=2">5</a>)"
                       R"(&amp<a href="http://e.org/6">6</a>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/two"}, {5, "http://e.org/?a=1&amp;b=2"}}},
    {"CommentEndsAtFirstGreaterThan",
     {{nullptr, kArm + R"(<!-- <a href="http://e.org/2">2</a> -->)"
                       R"(<!-- old: x > <a href="http://e.org/3">3</a> -->)"}},
     {{1, "http://e.org/one"}, {3, "http://e.org/3"}}},
    {"DuplicateNumberKeepsFirst",
     {{nullptr, kArm + R"(<a href="http://e.org/a">2</a><a href="http://e.org/b">2</a>)"},
      {nullptr, R"(<a href="http://e.org/c">2</a>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/a"}}},
    {"StrayAnchorEndIsIgnored", {{nullptr, kArm + R"(<h1>5</a></h1>)"}}, {{1, "http://e.org/one"}}},
    {"ListEndClosesAnchorInside",
     {{nullptr, kArm + R"(<dl><dt><a href="http://e.org/2">2</dl>9</a>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/2"}}},
    {"EndTagWithoutNameClosesInnermost",
     {{nullptr, kArm + R"(<a href="http://e.org/2">2</>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/2"}}},
    {"AnchorInEighteenListsCounts",
     {{nullptr, kArm + repeat("<dl>", 18) + R"(<a href="http://e.org/3">3</a>)"}},
     {{1, "http://e.org/one"}, {3, "http://e.org/3"}}},
    {"AnchorInNineteenListsNeverCommits",
     {{nullptr, kArm + repeat("<dl>", 19) +
                    R"(<a href="http://e.org/3">3</a>)"
                    R"(</dl><a href="http://e.org/9">9</a>)"}},
     {{1, "http://e.org/one"}, {39, "http://e.org/9"}}},
    {"NamesInAnyCaseAndValueForms",
     {{nullptr, kArm + R"(<A HREF="http://e.org/2" TITLE=x>2</A><a title="t" Href=http://e.org/3>3</a>)"
                       R"(<a name=x href = 'http://e.org/4'>4</a><a href rel="x">5</a>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/2"}, {3, "http://e.org/3"}, {4, "http://e.org/4"}}},
    {"UnknownTagsInsideAnchor",
     {{nullptr, kArm + R"(<div class="n"><a href="http://e.org/2"><b>2</b></a></div>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/2"}}},
    {"OpenTagAndAnchorCarryIntoNextPage",
     {{nullptr, kArm + R"(<a href="http://e.org/2">)"},
      {"http://f.org/", R"(2</a><a hr)"},
      {nullptr, R"(ef="http://e.org/3">3</a>)"}},
     {{1, "http://e.org/one"}, {2, "http://e.org/2"}, {3, "http://e.org/3"}}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LinkTableCases : public ::testing::TestWithParam<Case> {};

TEST_P(LinkTableCases, GivesExpectedTableWhateverTheBlocks) {
    const Case& c = GetParam();
    // 0 is the whole page, 1, 2 and 7 split tags and entities at many positions, 500 is the block
    // size of ReadFile, and -1 goes through write_unbatched instead of Write. A result that
    // differs between sizes points to state lost at a block's edge.
    for (int block_size : {0, 1, 2, 7, 500, -1}) {
        EXPECT_EQ(run(c, block_size), c.expected) << "blocks of " << block_size;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, LinkTableCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(LinkTableBase, SetBaseKeepsDirectoryOfPage) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://e.org/dir/page.html", "http://e.org/dir/"},
        {"http://e.org/dir/page.htm", "http://e.org/dir/"},
        {"http://e.org/dir/page.html \r\n", "http://e.org/dir/"},
        {"http://e.org/dir/", "http://e.org/dir/"},
        {"http://e.org/docs", "http://e.org/docs"},
        {"http://e.org/p.shtml", "http://e.org/p.shtml"},
        {"http://e.org", "http://"},
        {"page.html", ""},
    };
    for (const auto& [url, base] : cases) {
        LinkTable table;
        table.SetBase(url);
        EXPECT_EQ(table.base(), base) << url;
    }
}

TEST(LinkTableLookup, AnswersOnlyRecordedNumbers) {
    LinkTable table;
    table.Write(kArm + R"(<a href="http://e.org/3">3</a>)");
    EXPECT_EQ(table.Lookup(3), "http://e.org/3");
    EXPECT_EQ(table.Lookup(2), std::nullopt);
    // 0 is also what text_to_int gives for a text without a number, so it has to stay unanswered.
    EXPECT_EQ(table.Lookup(0), std::nullopt);
}

TEST(LinkTableText, NumberReadsLikeAtoi) {
    EXPECT_EQ(text_to_int("12 "), 12);
    // Leading white space is skipped and reading stops at the first character that is no digit. A
    // text that begins with a word gives 0, which is why an anchor reading "Page 3" is not
    // recorded as link 3.
    EXPECT_EQ(text_to_int("\t 7x"), 7);
    EXPECT_EQ(text_to_int("-3"), -3);
    EXPECT_EQ(text_to_int("Page 3"), 0);
    EXPECT_EQ(text_to_int(""), 0);
    // Beyond the range of int the value stays at the limit instead of wrapping. The lower limit is
    // written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(text_to_int("99999999999999999999"), 2147483647);
    EXPECT_EQ(text_to_int("-99999999999999999999"), -2147483647 - 1);
}

// A value longer than the parser's buffers is cut, and the parser goes on with the rest of the page.
TEST(LinkTableLimits, OverlongHrefAndTextAreCut) {
    LinkTable table;
    // 3 << 20 is 3145728 bytes, more than HTChunk::kDefaultLimit, so the href and later the anchor
    // text both run into the limit.
    std::string long_tail(3 << 20, 'x');
    table.Write(kArm + "<a href=\"http://e.org/" + long_tail + "\">2</a>");
    // The number stands in front of the long text, so it survives the cut. Link 4 shows that the
    // parser found its way out of the overlong text and saw the next anchor.
    table.Write("<a href=\"http://e.org/3\">3 " + long_tail + "</a><a href=\"http://e.org/4\">4</a>");
    std::optional<std::string> two = table.Lookup(2);
    ASSERT_TRUE(two.has_value());
    // One byte of the limit goes to the closing zero.
    EXPECT_EQ(two->size(), static_cast<size_t>(HTChunk::kDefaultLimit - 1));
    EXPECT_EQ(two->substr(0, 14), "http://e.org/x");
    EXPECT_EQ(table.Lookup(3), "http://e.org/3");
    EXPECT_EQ(table.Lookup(4), "http://e.org/4");
}

// Far more open elements than any page has: closing them all must not recurse or run past the stack.
TEST(LinkTableLimits, DeeplyNestedListsClose) {
    LinkTable table;
    // None of the h1 elements has an end tag of its own, so the list's single end tag has to close
    // what is open inside it. Link 2 shows that anchors still count afterwards.
    table.Write(kArm + "<dl>" + repeat("<h1>", 200000) + "</dl>" + R"(<a href="http://e.org/2">2</a>)");
    EXPECT_EQ(table.Lookup(2), "http://e.org/2");
}

}  // namespace
}  // namespace orvix::webnav

namespace orvix::webnav {
namespace {

TEST(JoinUrl, ResolvesOrFallsBackToThePageDirectory) {
    struct Case {
        const char* page;
        const char* link;
        // nullopt when the link is relative and there is no page to join it to.
        std::optional<std::string> joined;
    };
    const Case cases[] = {
        {"http://example.org/dir/page.html", "next.html", "http://example.org/dir/next.html"},
        {"http://example.org/dir/page.html", "/abs/3.htm", "http://example.org/abs/3.htm"},
        {"http://example.org/dir/page.html", "../a/b.htm", "http://example.org/a/b.htm"},
        {"http://example.org/dir", "x.html", "http://example.org/x.html"},
        {"http://host.org", "x.html", "http://host.org/x.html"},
        {"HTTP://Host.org/A/p.htm", "q.htm", "HTTP://Host.org/A/q.htm"},  // nothing is normalised
        {"", "mailto:me@x", "mailto:me@x"},                               // its own scheme needs no page
        {"", "a.html", std::nullopt},
        // Not an absolute page address, or a link that is no reference: the page's directory in front.
        {"x/", "", "x/"},
        {"pages/p.htm", "a.htm", "pages/a.htm"},
        {"http://e.org/d/p.htm", "a b.htm", "http://e.org/d/a b.htm"},
    };
    for (const Case& c : cases) EXPECT_EQ(join_url(c.page, c.link), c.joined) << c.page << " + " << c.link;
}

}  // namespace
}  // namespace orvix::webnav
