// The page reader (titles, links, relative URLs) and file: URLs.
#include <gtest/gtest.h>

#include "platform/internet/html_page.h"
#include "platform/internet/page_store.h"

namespace orvix {
namespace {

// Each row gives page_title one page and the title it must return. Tag names match in either case.
// Runs of white space become one space and the ends are trimmed, so newline, "Two", tab, "words"
// gives "Two words". Tags inside the title are dropped but their text stays, a title inside a
// comment does not count, and a title without an end tag runs to the end of the input.
TEST(PageTitle, TheFirstTitleElementTidied) {
    const struct {
        const char* html;
        const char* title;
    } cases[] = {
        {"<html><head><title>Hello</title></head></html>", "Hello"},
        {"<TITLE>\n  Two\t words \n</TITLE>", "Two words"},
        {"<title>First</title><title>Second</title>", "First"},
        {"<title>No end", "No end"},
        {"<title", ""},
        {"<!-- <title>hidden</title> --><title>Seen</title>", "Seen"},
        {"<title>a <b>bold</b> word</title>", "a bold word"},
        {"no title at all", ""},
        {"", ""},
    };
    // The page is printed with a failure, because the loop goes on after a wrong row and the rows
    // share this one line.
    for (const auto& c : cases) EXPECT_EQ(page_title(c.html), c.title) << c.html;
}

TEST(PageLinks, AnchorsWithAnHrefInAnyQuoting) {
    const auto links = page_links(
        "<a href=\"one.htm\">One</a> <A HREF='two.htm'> Two <i>too</i> </A> <a name=x>not a link</a>"
        "<a href=three.htm>Three<a href=\"four.htm\">Four");
    // The anchor with a name but no href is left out, so five anchors give four links. The assert
    // guards the indexing below.
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0].href, "one.htm");
    EXPECT_EQ(links[0].text, "One");
    EXPECT_EQ(links[1].href, "two.htm");
    EXPECT_EQ(links[1].text, "Two too");
    EXPECT_EQ(links[2].href, "three.htm");
    // Neither of the last two anchors is closed. The start of the fourth ends the third, so "Four"
    // does not run into this text.
    EXPECT_EQ(links[2].text, "Three");
    EXPECT_EQ(links[3].text, "Four");
    // An href whose quote never closes still counts as a link.
    EXPECT_EQ(page_links("<a href=\"unterminated").size(), 1u);
}

// A plain href replaces what follows the last slash of the base, and a rooted one replaces the
// whole path but keeps the host or, in a file URL, the drive. A full URL ignores the base, and a
// fragment is cut off.
TEST(ResolveUrl, RelativeRootedAndAbsolute) {
    const struct {
        const char* base;
        const char* href;
        const char* url;
    } cases[] = {
        {"http://web.test/dir/a.htm", "b.htm", "http://web.test/dir/b.htm"},
        {"http://web.test/dir/a.htm", "/top.htm", "http://web.test/top.htm"},
        {"http://web.test/dir/a.htm", "http://other.test/x.htm", "http://other.test/x.htm"},
        {"http://web.test/dir/a.htm", "b.htm#part", "http://web.test/dir/b.htm"},
        {"http://web.test", "b.htm", "http://web.test/b.htm"},
        {"file:///C|/pages/a.htm", "b.htm", "file:///C|/pages/b.htm"},
        {"file:///C|/pages/a.htm", "/x.htm", "file:///C|/x.htm"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_url(c.base, c.href), c.url) << c.base << " + " << c.href;
}

// The scheme matches in either case, with one slash or three before the drive. The drive letter
// comes out in upper case, slashes become backslashes, a fragment is cut and a bare drive gets its
// root backslash.
TEST(FileUrlPath, BothDriveFormsAndOtherSchemes) {
    const struct {
        const char* url;
        const char* path;  // null: not a file URL with a drive
    } cases[] = {
        {"file:///C|/pages/a.htm", "C:\\pages\\a.htm"},
        {"file:///C:/pages/a.htm", "C:\\pages\\a.htm"},
        {"FILE:///c|/A.HTM", "C:\\A.HTM"},
        {"file:/C:/a.htm#top", "C:\\a.htm"},
        {"file:///C|", "C:\\"},
        {"file:///pages/a.htm", nullptr},
        {"http://web.test/a.htm", nullptr},
        {"file:", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = file_url_path(c.url);
        if (c.path) {
            // Stops here on an empty result, since the next line dereferences it.
            ASSERT_TRUE(path.has_value()) << c.url;
            EXPECT_EQ(*path, c.path) << c.url;
        } else {
            EXPECT_FALSE(path.has_value()) << c.url;
        }
    }
}

}  // namespace
}  // namespace orvix
