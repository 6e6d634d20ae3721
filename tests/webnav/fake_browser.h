// A small browser for the navigator's tests: a DDE service that answers the topics the navigator uses, a
// frame window with a view child of the class the test names, and a log of what reached it (DDE requests,
// pokes, keys). After URL echo is registered it echoes the one page it "shows" to "VTAPP".
#pragma once

#include <string>
#include <vector>

#include "platform/core/machine.h"

namespace orvix::webnav::test {

struct FakeBrowserConfig {
    std::string service = "FAKENS";
    std::string frame_class = "FakeFrame";
    std::string view_class = "Afx:400000:3028";
    std::string title = "Pages - NETSCAPE";
    std::string info_reply = R"("file:///C|/pages/a.htm","Pages")";
    std::string echo = R"("file:///C|/pages/a.htm","text/html",7,0)";
    int echoes = 1;  // how many times the page is echoed once echo is registered
};

struct FakeBrowserLog {
    std::vector<std::string> lines;
    bool has(const std::string& line) const;
    size_t count_prefix(const std::string& prefix) const;
};

// The program "FAKENS.EXE" in C:\FAKE, writing to `log`.
Program fake_browser_program(const FakeBrowserConfig& config, FakeBrowserLog& log);

}  // namespace orvix::webnav::test
