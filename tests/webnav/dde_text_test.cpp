/*
 * Checks with small tables the text handling around the browser link: splitting DDE data into
 * fields, building the item that opens a URL, turning file URLs into paths, and choosing what to
 * fetch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webnav/dde_link.h"
#include "webnav/netscape_driver.h"
#include "webnav/settings.h"

namespace orvix::webnav {
namespace {

using Fields = std::vector<std::string>;

TEST(DdeText, SplitsLikeStrtok) {
    struct Case {
        std::string text;
        Fields fields;
    };
    // Commas in a row count as one separator, so empty fields vanish and later ones move up. At
    // most ten fields are kept, of at most 255 characters each: twelve numbers give ten, and 300
    // letters give 255.
    const Case cases[] = {
        {R"("http://e.org/a.htm","text/html",1,0)", {R"("http://e.org/a.htm")", R"("text/html")", "1", "0"}},
        {",,a,,,b,", {"a", "b"}},
        {"", {}},
        {",,,", {}},
        {R"("http://e.org/a,b.htm","text/html",1,0)",  // a comma inside quotes splits too
         {R"("http://e.org/a)", R"(b.htm")", R"("text/html")", "1", "0"}},
        {"1,2,3,4,5,6,7,8,9,10,11,12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {std::string(300, 'x'), {std::string(255, 'x')}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_dde_text(c.text), c.fields) << c.text;
}

TEST(DdeText, OpenUrlItem) {
    EXPECT_EQ(open_url_item("http://e.org/3.htm"), R"("http://e.org/3.htm",,0xFFFFFFFF,,,,,)");
}

TEST(DdeText, FileUrlsBecomeDiskPaths) {
    EXPECT_EQ(file_url_path("file:///C|/pages/a.htm"), "C:\\pages\\a.htm");
    EXPECT_EQ(file_url_path("file:///C:/a/b/c.htm"), "C:\\a\\b\\c.htm");
    EXPECT_EQ(file_url_path("file:///"), "");
}

TEST(DdeText, NetscapeFetchesOnlyHtmlOrParserMime) {
    // The quotes are part of the compared text, and case matters.
    EXPECT_TRUE(netscape_fetches_mime(R"("text/html")"));
    EXPECT_TRUE(netscape_fetches_mime(R"("internal/parser")"));
    EXPECT_FALSE(netscape_fetches_mime(R"("image/gif")"));
    EXPECT_FALSE(netscape_fetches_mime(R"("TEXT/HTML")"));
    EXPECT_FALSE(netscape_fetches_mime("text/html"));
}

TEST(Settings, TypeUsedStopsAtTheFirst00) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Only a token of exactly 00 ends the list, so 000 is kept. Without a 00 the list runs to its
    // end.
    const Case cases[] = {
        {"01,02,00", {"01", "02"}},     {"01,02", {"01", "02"}},    {"00", {}}, {"", {}},
        {"02,,01,00,03", {"02", "01"}}, {"x,000,00", {"x", "000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(type_used_tokens(c.text), c.tokens) << c.text;
}

}  // namespace
}  // namespace orvix::webnav
