// The whole path as a person lives it, with the small browser of fake_browser.h standing in for a real one:
// scenarios run through the scenario language, with that browser installed on the PC.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/webnav/fake_browser.h"
#include "tools/orvix/scenario.h"

namespace orvix::webnav {
namespace {

// Goes in front of every scenario's own text. The page written as a.htm carries links 1, 2, 3 and
// 12, so pressing Button1 and then Button2 can be told apart from either digit alone: only the
// joined number leads to 12.htm.
const std::string kSetUp = R"(
reg "HKCU\Software\Vantorel Tech\Vantorel Orvix Suite\1.0\appBrowser" typeUsed sz 09,00
reg "HKCU\Software\Vantorel Tech\Vantorel Orvix Suite\1.0\appBrowser\09" method sz 3
reg "HKCU\Software\Vantorel Tech\Vantorel Orvix Suite\1.0\appBrowser\09" server sz FAKENS
reg "HKCU\Software\Vantorel Tech\Vantorel Orvix Suite\1.0\appBrowser\09" serverPath sz C:\FAKE\FAKENS.EXE
file C:\FAKE\FAKENS.EXE x
file C:\pages\a.htm <a href="http://e.org/1.htm">1</a><a href="http://e.org/2.htm">2</a><a href="http://e.org/3.htm">3</a><a href="http://e.org/12.htm">12</a>
)";

// Holds copies of the output text, since the streams it came from end with run_scenario.
struct ScenarioRun {
    int status;
    std::string out;
    std::string err;
};

// Because kSetUp comes first, a test can write one of its registry values again in its own text,
// as the Explorer test does with method. Without a config the browser takes the defaults of
// FakeBrowserConfig.
ScenarioRun run_scenario(const std::string& text, test::FakeBrowserConfig config = {}) {
    // The install callback holds log and config by reference, so both have to outlive scenario.
    // Locals are destroyed in reverse order, which is why log is declared first.
    test::FakeBrowserLog log;
    std::ostringstream out, err;
    ScenarioOptions options;
    options.install = [&](Machine& m) { m.add_program(test::fake_browser_program(config, log)); };
    Scenario scenario(out, err, options);
    const int status = scenario.run_text("webnav", kSetUp + text);
    return {status, out.str(), err.str()};
}

// Digit and Enter are separate presses: Button3 only types the number, and Enter turns it into the
// request for 3.htm. For Back the expected keys nest, with 12 held down around the press of 25.
TEST(WebnavScenario, WebButtonStartsTheNavigatorAndTypedNumbersOpenLinks) {
    const ScenarioRun r = run_scenario(R"(
run C:\ORVIX\DETECTOR.EXE
wait 8000
remote Web
wait 5000
expect start 3 webnav
expect dde fakens poke "VTAPP" "WWW_URLEcho"
remote Button3
wait 300
remote Enter
wait 1000
expect dde webnav request "FAKENS" "WWW_OpenURL" "\"http://e.org/3.htm\",,0xFFFFFFFF,,,,,"
expect event 1048 Enter Detector=2 webnav=1
mark
remote Back
wait 1000
expect key 12 down
expect key 25 down
expect key 25 up
expect key 12 up
expect event 1058 Back Detector=2 webnav=1
)");
    EXPECT_EQ(r.status, 0) << r.err << r.out;
}

// Starts the navigator from its command line instead of by the Web button, so the later Web press
// meets one already running and ends it. The titles follow the typed number as it grows from 1 to
// 12.
TEST(WebnavScenario, VerboseCaptionAndWebEndingTheNavigator) {
    const ScenarioRun r = run_scenario(R"(
run C:\ORVIX\DETECTOR.EXE
wait 8000
run "C:\ORVIX\WEBNAV.EXE /verbose"
wait 5000
mark
remote Button1
wait 300
remote Button2
wait 300
expect title webnav "1 ."
expect title webnav "12 ."
# Print leaves its dialog pending: the next Enter presses Return even with a number typed.
remote Print
wait 500
remote Enter
wait 500
expect key 0D down
expect key 0D up
expect title webnav "12 Enter"
expect-not WWW_OpenURL
mark
remote Web
wait 3000
expect voice "C:\\ORVIX\\WAVE\\orvix_we.wav"
expect exit 4 fakens
expect exit 3 webnav 0
)");
    EXPECT_EQ(r.status, 0) << r.err << r.out;
}

// The same with the Internet Explorer driver: windows by class, echo registered by request, three-field
// echoes of local paths parsed from disk, and the older version's numbered Save As names.
TEST(WebnavScenario, ExplorerOpensTypedLinksAndNumbersSaveAs) {
    test::FakeBrowserConfig explorer;
    explorer.frame_class = "IEFrame";
    explorer.view_class = "Shell DocObject View";
    explorer.title = "Pages - Browser";
    // The path is the page kSetUp writes to disk, so its links can be found there.
    explorer.echo = R"("C:\pages\a.htm","text/html",7)";
    // Writes method again as 2 over the 3 from kSetUp. Of the two Save As runs, the first expects
    // key 30 and the second key 31 after the same 56, which shows the number moving on.
    const ScenarioRun r = run_scenario(R"(
reg "HKCU\Software\Vantorel Tech\Vantorel Orvix Suite\1.0\appBrowser\09" method sz 2
run C:\ORVIX\DETECTOR.EXE
wait 8000
remote Web
wait 5000
expect start 3 webnav
expect dde webnav request "FAKENS" "WWW_RegisterURLEcho" "\"VTAPP\""
expect dde fakens poke "VTAPP" "WWW_URLEcho"
expect-not msgbox
remote Button1
wait 300
remote Button2
wait 300
remote Enter
wait 1000
expect dde webnav request "FAKENS" "WWW_OpenURL" "\"http://e.org/12.htm\",,0xFFFFFFFF,,,,,"
mark
remote SaveAs
wait 2000
expect key 12 down
expect key 46 down
expect key 41 down
expect key 53 down
expect key 56 down
expect key 30 down
expect key 09 down
expect key 09 down
mark
remote SaveAs
wait 2000
expect key 56 down
expect key 31 down
)",
                                       explorer);
    EXPECT_EQ(r.status, 0) << r.err << r.out;
}

}  // namespace
}  // namespace orvix::webnav
