// `orvix links`: files through one parser, one --base per file, the table printed in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "webnav/parser/links_command.h"

namespace orvix::webnav {
namespace {

namespace fs = std::filesystem;

class LinksCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so that tests run at the same time in separate processes
        // do not share files. The remove_all below clears what a run that broke off has left.
        dir_ =
            fs::temp_directory_path() /
            ("orvix_links_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& html) {
        fs::path path = dir_ / name;
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before links_main opens it. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << html;
        return path.string();
    }
    int run(const std::vector<std::string>& args) {
        // One test calls run in a loop; without the reset, output of earlier calls would show up
        // in its checks.
        out_.str("");
        err_.str("");
        return links_main(args, out_, err_);
    }

    fs::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(LinksCommand, EachBaseGoesWithItsFile) {
    std::string first = file("first.html", R"(<a href="a.html">1</a> <a href="b.html">2</a>)");
    std::string second = file("second.html", R"(<a href="c.html">3</a><a href="http://g.org/">2</a>)");
    std::string third = file("third.html", R"(<a href="d.html">4</a>)");
    // The third file has no --base of its own and keeps that of the second. Link 2 in the second
    // file changes nothing, since the table already has a link 2.
    EXPECT_EQ(run({"--base", "http://e.org/x/index.html", first, "--base=http://e.org/y/", second, third}),
              0);
    EXPECT_EQ(out_.str(),
              "1 http://e.org/x/a.html\n"
              "2 http://e.org/x/b.html\n"
              "3 http://e.org/y/c.html\n"
              "4 http://e.org/y/d.html\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(LinksCommand, BasesMayComeBeforeTheFiles) {
    std::string first = file("first.html", R"(<a href="a.html">1</a>)");
    std::string second = file("second.html", R"(<a href="c.html">2</a>)");
    // Bases are paired with files by position: the first base goes to the first file, the second
    // to the second.
    EXPECT_EQ(run({"--base", "http://e.org/x/", "--base", "http://e.org/y/", first, second}), 0);
    EXPECT_EQ(out_.str(), "1 http://e.org/x/a.html\n2 http://e.org/y/c.html\n");
}

TEST_F(LinksCommand, WithoutBaseRelativeLinksAreDropped) {
    std::string page = file("page.html", R"(<a href="http://e.org/">1</a><a href="rel.html">2</a>)");
    // A dropped link is not an error, so the exit code stays 0.
    EXPECT_EQ(run({page}), 0);
    EXPECT_EQ(out_.str(), "1 http://e.org/\n");
}

TEST_F(LinksCommand, RefusesBadUsageAndUnreadableFiles) {
    std::string page = file("page.html", R"(<a href="http://e.org/">1</a>)");
    // With missing.html the first file is readable, yet nothing may be printed: the table may come
    // out only after the files have been read. The last case names a directory as its file.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "no FILE"},
        {{"--base"}, "--base needs a URL"},
        {{"--bogus", page}, "unknown option --bogus"},
        {{"--base", "http://e.org/", "--base", "http://f.org/", page}, "more --base options than files"},
        {{page, (dir_ / "missing.html").string()}, "cannot read"},
        {{dir_.string()}, "cannot read"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(run(args), 2) << message;
        EXPECT_EQ(out_.str(), "") << message;
        EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    }
}

}  // namespace
}  // namespace orvix::webnav
