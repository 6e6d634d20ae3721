// The launcher and browsers pages, driven through the control panel's own sheet in a small host program: what
// the browsers page tells a running web navigator (the posted codes, in order) for each kind of change, and
// the launcher page's nine-entry limit. The pure rules (the "TypeUsed" tokens, which lines Delete may act on)
// are checked on their own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "detector/detector.h"
#include "detector/detector_state.h"
#include "detector/entry_pages.h"
#include "detector/settings_sheet.h"
#include "platform/core/machine.h"
#include "tools/orvix/scenario.h"

namespace orvix::detector {
namespace {

// The codes of "WM_VTWEBNAV_CHANGE" the host's top-level window received.
std::vector<Wparam>& posted_codes() {
    // The window procedure of the host program and the test bodies share this one list. run_host
    // empties it before each run but not afterwards, so a test reads the codes after run_host has
    // returned.
    static std::vector<Wparam> codes;
    return codes;
}

// Stands in for the control panel: it fills in the state that the sheet needs (resources, caption,
// owner window) and then calls settings_command. The message loop at the end comes after the sheet
// has closed, because the browsers page posts its codes rather than sending them, and codes still
// in the queue would otherwise never reach posted_codes.
int entry_host_main(const StartInfo&) {
    DetectorState& s = state();
    s.resources = sys().modules().load_library(kResourceLibrary);
    s.texts.caption = "Entry host";
    Windows& win = sys().windows();
    win.register_class(WindowClass{"EntryHostClass", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
                                       // Registering the same message name again yields the same
                                       // number, so the number need not be stored. A matching
                                       // message is recorded and still goes on to the default
                                       // procedure.
                                       if (m == sys().windows().register_window_message(kWebChangeMessage))
                                           posted_codes().push_back(wp);
                                       return sys().windows().def_window_proc(h, m, wp, lp);
                                   }});
    CreateWindowArgs args;
    args.class_name = "EntryHostClass";
    args.title = "Entry host";
    args.style = WS_POPUP;
    // The sheet's code knows its owner through the state's menu field, so this window must be in
    // place before settings_command is called.
    s.menu = win.create_window(args);
    settings_command();
    // What the sheet's own loop left in the queue.
    Msg msg;
    // Peeking does not wait, so the loop ends as soon as the queue is empty. The limit of 64 keeps
    // the host from running on if handling messages kept adding new ones.
    for (int i = 0; i < 64 && win.peek_message(&msg, 0, 0, 0, PM_REMOVE); ++i) win.dispatch_message(msg);
    return 0;
}

struct HostRun {
    int status;
    std::string out, err;
};

// `setup` runs before the host starts (reg lines); `steps` then drive the sheet.
HostRun run_host(const std::string& setup, const std::string& steps) {
    // Without this the codes of the previous case would stand in front of those of this run, and
    // the exact comparison in the tests would fail.
    posted_codes().clear();
    std::ostringstream out, err;
    ScenarioOptions options;
    // The machine gets the program's code here, while the script's "file" line below puts a file
    // at the path that the "run" line names.
    options.install = [](Machine& m) {
        m.add_program(Program{"ENTRYHOST.EXE", "entryhost", "C:\\ORVIX", {}, entry_host_main});
    };
    Scenario scenario(out, err, options);
    // The setup lines come first so that the registry already has the wanted content when the host
    // opens the sheet and the pages read it.
    const std::string text = setup + "file C:\\ORVIX\\ENTRYHOST.EXE \"a test program\"\n" +
                             "run C:\\ORVIX\\ENTRYHOST.EXE\nwait 500\n" + steps;
    const int status = scenario.run_text("host.scn", text);
    return {status, out.str(), err.str()};
}

// The quotes are part of both strings, because the key path and the window title contain spaces
// and are pasted into script lines as one word.
const std::string kBrowsers = "\"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\appBrowser\"";
const std::string kSheet = "\"Orvix Detector Settings\"";

TEST(BrowserPage, TellsTheNavigatorWhatEachChangeRewrote) {
    // With 02 in front, moving the first line down puts 01 first. The closing 00 is the end mark
    // of the list and not an entry.
    const std::string reorder_setup = "reg " + kBrowsers + " TypeUsed sz 02,01,00\n";
    // Each case gives the codes in the order of their posting. Pressing the links box twice still
    // gives a single 2, so the page reports that the box was touched and not that its value
    // differs. Moving the first line up or the last one down changes nothing and posts nothing,
    // and with the key deleted even real changes on the page stay silent.
    struct Case {
        const char* name;
        std::string setup, steps;
        std::vector<Wparam> codes;
    } const cases[] = {
        {"reorder", reorder_setup, "slide " + kSheet + " #1102 down\n", {1, 0}},
        {"program only",
         "",
         "filedialog C:\\ORVIX\\WEBNAV.EXE\npress " + kSheet + " #1107\nwait 500\n",
         {0, 1}},
        {"links box twice", "", "press " + kSheet + " #1108\npress " + kSheet + " #1108\n", {2}},
        {"language", "", "select " + kSheet + " #1104 German\n", {0, 1, 0}},
        {"first line up, last line down",
         "",
         "slide " + kSheet + " #1102 up\nselect " + kSheet + " #1101 #1\nslide " + kSheet + " #1102 down\n",
         {}},
        {"no key",
         "regdel " + kBrowsers + "\n",
         "slide " + kSheet + " #1102 down\npress " + kSheet + " #1108\n",
         {}},
    };
    for (const Case& c : cases) {
        // All cases open the Browsers page through the tab control, make their changes and press
        // OK. The final "expect exit" proves that the sheet closed and the host ran to its end,
        // draining its queue on the way.
        const HostRun run = run_host(c.setup, "select " + kSheet + " #12320 Browsers\n" + c.steps + "press " +
                                                  kSheet + " OK\nwait 500\nexpect exit\n");
        EXPECT_EQ(run.status, 0) << c.name << run.err << run.out;
        // Whole vectors are compared, so a missing, extra or swapped code fails the case.
        EXPECT_EQ(posted_codes(), c.codes) << c.name;
    }
}

// Both a reorder and a press of the links box are made before Cancel, and the dump must still show
// the order 01,02,00 and the value 1.
TEST(BrowserPage, CancelWritesAndTellsNothing) {
    const HostRun run = run_host("", "select " + kSheet + " #12320 Browsers\nslide " + kSheet +
                                         " #1102 down\npress " + kSheet + " #1108\npress " + kSheet +
                                         " Cancel\nwait 500\nexpect exit\nmark\ndump registry " + kBrowsers +
                                         "\nexpect typeUsed sz 01,02,00\nexpect NumericNavigation sz 1\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(posted_codes().empty());
}

// With the key gone, list 1101 has no line to show. Pressing OK must not bring the key back, which
// the dump of its parent key checks.
TEST(BrowserPage, AMissingKeyLeavesThePageEmptyAndIsNotCreated) {
    const HostRun run =
        run_host("regdel " + kBrowsers + "\n",
                 "select " + kSheet + " #12320 Browsers\nmark\ndump window " + kSheet +
                     "\nexpect-not item 1101\npress " + kSheet +
                     " OK\nwait 500\nexpect exit\nmark\ndump registry \"HKCU\\Software\\Vantorel "
                     "Tech\\Vantorel Orvix Suite\\1.0\"\nexpect-not appBrowser\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
}

TEST(LauncherPage, AddStopsAtNineEntries) {
    std::string steps = "select " + kSheet + " #12320 Menu\n";
    // The installer's four entries, then five more.
    for (int i = 0; i < 5; ++i)
        steps += "press " + kSheet + " #1061\nwait 100\ntype \"Add a program\" #1208 \"C:\\\\P" +
                 std::to_string(i) + ".EXE\"\npress \"Add a program\" OK\nwait 100\n";
    steps += "mark\ndump window " + kSheet +
             "\nexpect item 1060 8 \"\"\nexpect control 1061 Button \"&Add...\" visible disabled\n"
             // Deleting one makes room again.
             "answer Yes\nselect " +
             kSheet + " #1060 #5\npress " + kSheet + " #1062\nwait 100\nmark\ndump window " + kSheet +
             "\nexpect control 1061 Button \"&Add...\" visible enabled\n"
             "press " +
             kSheet + " OK\nwait 500\nexpect exit\nmark\ndump registry " +
             "\"HKCU\\SOFTWARE\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\\Launch\"\n"
             "expect App7\" \"Command line\" sz C:\\P4.EXE\nexpect-not App8\n";
    const HostRun run = run_host("", steps);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
}

// Reading stops at the first 00, so "01,00,02" gives only 01. A text without the mark is read to
// its end, and an empty token between two commas is skipped. Joining puts the mark back, even for
// an empty list.
TEST(EntryRules, TypeUsedTokensStopAtTheEndMark) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    } const cases[] = {
        {"02,01,00", {"02", "01"}},  {"1,00", {"1"}},      {"01,02", {"01", "02"}}, {"00,01", {}}, {"", {}},
        {"01,,02,00", {"01", "02"}}, {"01,00,02", {"01"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_type_used(c.text), c.tokens) << c.text;
    EXPECT_EQ(join_type_used({"01", "02"}), "01,02,00");
    EXPECT_EQ(join_type_used({}), "00");
}

TEST(EntryRules, DeleteNeverTakesTheFirstLine) {
    struct Case {
        std::vector<int> selected;
        int count;
        bool allowed;
    } const cases[] = {
        {{1}, 4, true},    {{0}, 4, false}, {{}, 4, false},  {{0, 2}, 4, false},
        {{2, 3}, 4, true}, {{4}, 4, false}, {{1}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher_delete_allowed(c.selected, c.count), c.allowed)
            << c.selected.size() << "/" << c.count;
}

}  // namespace
}  // namespace orvix::detector
