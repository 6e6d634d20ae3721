// The browser stand-ins: the test client's whole conversation with each browser in both its versions
// (scenarios), their keystroke commands per version, and what they answer to malformed input from peers.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/browsers/browsers.h"
#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/dde/dde.h"
#include "platform/internet/emulated_internet.h"
#include "platform/media/input.h"
#include "platform/storage/file_system.h"
#include "tests/platform/browsers/browser_client.h"
#include "tools/orvix/pc.h"
#include "tools/orvix/scenario.h"

namespace orvix {
namespace {

// A file that can't be opened gives an empty string, not an error.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one script per browser against two versions of it. The script file names no version of its
// own choosing here: the version line is put in front of it and the closing checks are added
// behind it.
TEST(BrowserScenario, TheClientListsOpensHearsTheEchoAndReadsTheSourceInEachVersion) {
    const struct {
        const char* scenario;
        const char* browser;
        const char* version;
        // The window class expected of the browser's control 0 once the script has run. It is the
        // same for both netscape versions but differs between the two iexplore ones.
        const char* view_class;
    } cases[] = {
        {"netscape.scn", "netscape", "4.08", "Afx:400000:3028"},
        {"netscape.scn", "netscape", "3.04", "Afx:400000:3028"},
        {"iexplore.scn", "iexplore", "5.00", "Internet Explorer_Server"},
        {"iexplore.scn", "iexplore", "4.70", "Shell DocObject View"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.browser) + " " + c.version);
        const std::string snapshot =
            std::string(ORVIX_TEST_OUTPUT_DIR) + "/" + c.browser + "_" + c.version + ".png";
        // For the first case the text starts with "browser netscape version 4.08", goes on with
        // netscape.scn, and ends with a dump of @netscape, "expect control 0 Afx:400000:3028" and
        // a snapshot whose file name holds browser and version, so the cases don't overwrite each
        // other's pictures.
        const std::string text = "browser " + std::string(c.browser) + " version " + c.version + "\n" +
                                 read_text(std::string(ORVIX_TEST_SOURCE_DIR) + "/" + c.scenario) +
                                 "dump window @" + c.browser + "\nexpect control 0 " + c.view_class +
                                 "\nsnapshot \"" + snapshot + "\"\n";
        std::ostringstream out, err;
        ScenarioOptions options;
        options.install = add_browser_client;
        Scenario scenario(out, err, options);
        // A result other than 0 fails the case, and both output streams are then printed to show
        // where the script stopped.
        EXPECT_EQ(scenario.run_text(c.scenario, text), 0) << err.str() << out.str();
    }
}

// A booted PC with a few pages and a program whose body runs in the emulated PC.
struct BrowserPc : ::testing::Test {
    // Replaced by each boot(), so one test can go through several PCs. The old one is destroyed
    // only after the new one has booted.
    std::unique_ptr<Pc> pc;

    // The version has to be one that parse_version accepts, because its result is dereferenced
    // directly. Call this before start_browser or run, which both use pc.
    void boot(browsers::Kind kind, const char* version) {
        PcConfig config;
        config.browser_versions[kind] = *browsers::parse_version(version);
        auto booted = Pc::boot(config);
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        // Files are made inside a task because sys() refers to the emulated PC that is running.
        // DRIVER.EXE holds just an "x": what runs under that name is the body that run()
        // registers.
        ASSERT_TRUE(pc->machine().run_task(
            "install",
            [] {
                FileSystem& f = sys().files();
                f.create_directory("C:\\TEST", "C:\\");
                write_file(f, "C:\\TEST\\DRIVER.EXE", "C:\\", "x");
                write_file(f, "C:\\TEST\\INDEX.HTM", "C:\\",
                           "<title>Index</title><a href=\"next.htm\">Next</a><a href=\"a,b.htm\">Comma</a>");
                write_file(f, "C:\\TEST\\NEXT.HTM", "C:\\", "<title>Next</title>");
            },
            10));
        // Two addresses share NEXT.HTM, so a,b.htm also has the title "Next". Its comma is there
        // for the echo test further down.
        PageStore& store = pc->internet().page_store();
        store.add("http://web.test/index.htm", StoredPage{"C:\\TEST\\INDEX.HTM"});
        store.add("http://web.test/next.htm", StoredPage{"C:\\TEST\\NEXT.HTM"});
        store.add("http://web.test/a,b.htm", StoredPage{"C:\\TEST\\NEXT.HTM"});
    }

    // The path is quoted so that blanks in the install directory don't split it. The half second
    // afterwards lets the browser open its first page before a test sends it anything.
    void start_browser(browsers::Kind kind) {
        const auto& t = browsers::traits_of(kind);
        ASSERT_TRUE(pc->machine().shell_execute("\"" + std::string(t.install_dir) + "\\" + t.exe_name +
                                                "\" http://web.test/index.htm"));
        pc->machine().run_for(500);
    }

    // Runs `body` as the program DRIVER.EXE; true when it got to its end.
    bool run(std::function<void()> body, uint64_t ms = 30000) {
        // Stays false only if the body has not returned when the time is up. An ASSERT that fails
        // inside the body merely returns from it, so the flag is still set; tests therefore check
        // the body's results as well.
        bool finished = false;
        pc->machine().add_program(Program{"DRIVER.EXE", "driver", "C:\\TEST", {}, [&](const StartInfo&) {
                                              body();
                                              finished = true;
                                              return 0;
                                          }});
        EXPECT_TRUE(pc->machine().shell_execute("C:\\TEST\\DRIVER.EXE"));
        pc->machine().run_for(ms);
        return finished;
    }

    // The transcript's lines after `from`, without their times, that are browser pages or dialogs.
    std::vector<std::string> effects_since(size_t from) {
        std::vector<std::string> out;
        const auto& lines = pc->machine().transcript().lines();
        for (size_t i = from; i < lines.size(); ++i) {
            // Drops everything up to the first blank, which is the time. A line without a blank is
            // kept whole, because npos + 1 wraps to 0.
            const std::string rest = lines[i].substr(lines[i].find(' ') + 1);
            if (rest.starts_with("browser ") || rest.starts_with("dialog ")) out.push_back(rest);
        }
        return out;
    }
};

// A macro as the navigator sends it: keys down in order, then up in reverse.
void press(std::initializer_list<uint8_t> keys) {
    // Releasing in reverse keeps a modifier held around its key: for Alt F4 the order is Alt down,
    // F4 down, F4 up, Alt up. The sleep gives the browser time to act before the caller goes on.
    Input& input = sys().input();
    for (uint8_t k : keys) input.keybd_event(k, 0, 0);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) input.keybd_event(*it, KEYEVENTF_KEYUP, 0);
    sys().time().sleep(300);
}

// One chord and the records it must leave. An empty list of effects is a check too: the keys must
// leave no browser or dialog record.
struct Step {
    std::vector<uint8_t> keys;
    std::vector<std::string> effects;  // the browser and dialog records it leaves, in order
};

// These lack the leading browser name, which steps_for puts in front.
const std::string kIndex = "page \"http://web.test/index.htm\" \"Index\"";
const std::string kNext = "page \"http://web.test/next.htm\" \"Next\"";

// The steps form one walk and depend on their order, since each starts on the page or in the
// dialog that the one before left. Adding or moving a step changes what the later ones must
// expect.
std::vector<Step> steps_for(browsers::Kind kind, bool newer) {
    const bool ns = kind == browsers::Kind::netscape;
    const std::string b = ns ? "browser netscape " : "browser iexplore ";
    const std::string d = ns ? "dialog netscape " : "dialog iexplore ";
    // Only the newer netscape saves with S; the other three cases use A. On the next line, only
    // the older iexplore goes home with S and the rest use H.
    const uint8_t save = ns && newer ? 'S' : 'A';
    const uint8_t home = !ns && !newer ? 'S' : 'H';
    const std::vector<uint8_t> print =
        ns ? std::vector<uint8_t>{VK_MENU, 'F', 'P'} : std::vector<uint8_t>{VK_CONTROL, 'P'};
    const std::vector<uint8_t> reload =
        ns ? std::vector<uint8_t>{VK_CONTROL, 'R'} : std::vector<uint8_t>{VK_F5};
    // Tab reaches the first link of the index page, so Return loads next.htm. Back, forward and
    // reload then give Index, Next and Next, and home returns to Index. Each dialog is closed by
    // the step after the one that opened it, so that later keys don't land in it.
    return {
        {{VK_TAB}, {}},
        {{VK_RETURN}, {b + kNext}},
        {{VK_MENU, VK_LEFT}, {b + kIndex}},
        {{VK_MENU, VK_RIGHT}, {b + kNext}},
        {reload, {b + kNext}},
        {{VK_MENU, 'G', home}, {b + kIndex}},
        // The other version's home keys do nothing.
        {{VK_MENU, 'G', static_cast<uint8_t>(home == 'H' ? 'S' : 'H')}, {}},
        {{VK_MENU, 'F', save}, {d + "open \"Save As\""}},
        {{VK_ESCAPE}, {d + "close \"Save As\""}},
        {print, {d + "open \"Print\""}},
        {{VK_RETURN}, {d + "close \"Print\""}},
    };
}

// Each case boots a PC of its own, so no page history or open dialog carries over from the
// previous version.
TEST_F(BrowserPc, KeystrokeCommandsFollowTheBrowserAndItsVersion) {
    const struct {
        browsers::Kind kind;
        const char* version;
    } cases[] = {
        {browsers::Kind::netscape, "4.08"},
        {browsers::Kind::netscape, "3.04"},
        {browsers::Kind::iexplore, "5.01"},
        {browsers::Kind::iexplore, "4.70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(browsers::traits_of(c.kind).name) + " " + c.version);
        boot(c.kind, c.version);
        start_browser(c.kind);
        // The comparison is strict: a version equal to newer_above counts as an older one.
        const bool newer = *browsers::parse_version(c.version) > browsers::traits_of(c.kind).newer_above;
        const auto steps = steps_for(c.kind, newer);
        std::vector<std::vector<std::string>> seen;
        ASSERT_TRUE(run([&] {
            const Hwnd frame =
                sys().windows().find_window(browsers::traits_of(c.kind).frame_class, std::nullopt);
            ASSERT_NE(frame, 0u);
            // Key events go to the foreground window, so the browser has to be put there before
            // the first step.
            sys().windows().set_foreground_window(frame);
            for (const Step& s : steps) {
                // Taken before the keys go down, so that effects_since returns the records of this
                // step alone.
                const size_t before = pc->machine().transcript().lines().size();
                Input& input = sys().input();
                for (uint8_t k : s.keys) input.keybd_event(k, 0, 0);
                for (auto it = s.keys.rbegin(); it != s.keys.rend(); ++it)
                    input.keybd_event(*it, KEYEVENTF_KEYUP, 0);
                sys().time().sleep(300);
                seen.push_back(effects_since(before));
            }
            // Alt F4 closes the browser, as it closes any window.
            press({VK_MENU, VK_F4});
        }));
        EXPECT_FALSE(pc->machine().find_process_by_name(browsers::traits_of(c.kind).name));
        // Checked before the loop indexes seen. If the frame was not found, the body returned
        // early and seen is empty, which is caught here.
        ASSERT_EQ(seen.size(), steps.size());
        for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(seen[i], steps[i].effects) << "step " << i;
    }
}

TEST_F(BrowserPc, TheOlderExplorersSaveAsTakesATypedName) {
    boot(browsers::Kind::iexplore, "4.70");
    start_browser(browsers::Kind::iexplore);
    ASSERT_TRUE(run([&] {
        sys().windows().set_foreground_window(sys().windows().find_window("IEFrame", std::nullopt));
        press({VK_MENU, 'F', 'A'});
        // As the navigator fills it in: S, V, the counter's digits, Tab twice; then Return.
        for (uint8_t k : std::initializer_list<uint8_t>{'S', 'V', '0', VK_TAB, VK_TAB, VK_RETURN}) press({k});
    }));
    // The program has ended by now, so the file is read through the PC's storage and not through
    // sys().
    auto saved = read_file(pc->storage().files(), "C:\\SV0.htm", "C:\\");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("<title>Index</title>"), std::string::npos);
}

// The driver acts as a raw DDE peer of the browser. Bad items must be refused or tolerated as each
// line says, and the browser must still answer a normal request afterwards.
TEST_F(BrowserPc, MalformedPeerInputIsAnsweredAsTheProtocolSays) {
    boot(browsers::Kind::netscape, "4.08");
    start_browser(browsers::Kind::netscape);
    std::vector<std::string> echoes;
    ASSERT_TRUE(run([&] {
        Dde& dde = sys().dde();
        uint32_t inst = 0;
        // Runs inside the driver program and keeps the item of every poke, whatever its topic.
        // inst is captured by reference because initialize fills it in only after this lambda is
        // made.
        auto callback = [&](uint32_t type, uint32_t, Hconv, Hsz, Hsz item, Hddedata, uintptr_t,
                            uintptr_t) -> Hddedata {
            if (type == XTYP_CONNECT) return 1;
            if (type != XTYP_POKE) return 0;
            char text[300] = {};
            sys().dde().query_string(inst, item, text, sizeof text, CP_WINANSI);
            echoes.push_back(text);
            return DDE_FACK;
        };
        ASSERT_EQ(dde.initialize(&inst, callback, 0x4D020), DMLERR_NO_ERROR);
        auto hsz = [&](const char* s) { return dde.create_string_handle(inst, s, CP_WINANSI); };
        // The name has to be registered before a URL is opened, or the browser would have no one
        // to deliver the echo to.
        dde.name_service(inst, hsz("PEER"), 0, DNS_REGISTER);
        const Hsz service = hsz("NETSCAPE");
        // Gives 0 for a refused connection and for a failed transaction alike. The unknown topic
        // is therefore tried with connect itself, where get_last_error tells which of the two it
        // was.
        auto transact = [&](const char* topic, const char* item, uint32_t type, const void* data = nullptr,
                            uint32_t size = 0) -> Hddedata {
            const Hconv conv = dde.connect(inst, service, hsz(topic));
            if (!conv) return 0;
            const Hddedata r =
                dde.client_transaction(data, size, conv, hsz(item), CF_TEXT, type, 1000, nullptr);
            dde.disconnect(conv);
            return r;
        };

        EXPECT_EQ(dde.connect(inst, service, hsz("WWW_NoSuchTopic")), 0u) << "an unknown topic is refused";
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_NO_CONV_ESTABLISHED);
        // "zz" is not a hex number at all, while "5" is a valid one that belongs to no window;
        // both must end in a refusal.
        EXPECT_EQ(transact("WWW_GetWindowInfo", "zz", XTYP_REQUEST), 0u) << "no such window";
        EXPECT_EQ(transact("WWW_GetWindowInfo", "5", XTYP_REQUEST), 0u) << "no such window";
        EXPECT_EQ(transact("WWW_OpenURL", "", XTYP_REQUEST), 0u) << "no URL";
        EXPECT_EQ(transact("WWW_OpenURL", "\"unterminated", XTYP_REQUEST) != 0, true)
            << "a URL whose quote is not closed runs to the end";
        EXPECT_EQ(transact("WWW_ListWindows", "x", XTYP_EXECUTE, "[x]", 3), 0u) << "executes are not served";
        // Poke data without a terminating zero, and an item with more fields than the name.
        const char unterminated[3] = {'a', 'b', 'c'};
        // The size of 3 is all that bounds this data. The registration has to take PEER from the
        // first field and ignore the others: it is the only one that succeeds here, so the echo
        // checked at the end depends on it.
        EXPECT_NE(transact("WWW_RegisterURLEcho", "\"PEER\",extra,\"fields\"", XTYP_POKE, unterminated, 3),
                  0u);
        EXPECT_EQ(transact("WWW_RegisterURLEcho", "\"\"", XTYP_POKE), 0u) << "an empty name";
        // A URL with a comma: its echo has more fields than the four the protocol has.
        EXPECT_NE(transact("WWW_OpenURL", "\"http://web.test/a,b.htm\",,0xFFFFFFFF,,,,,", XTYP_REQUEST), 0u);
        // Waits in up to 20 turns of at most 100 milliseconds, dispatching messages so that the
        // echo can reach the callback, and stops at the first one.
        for (int i = 0; i < 20 && echoes.empty(); ++i) {
            sys().windows().wait_message(100);
            Msg msg;
            while (sys().windows().peek_message(&msg, 0, 0, 0, PM_REMOVE))
                sys().windows().dispatch_message(msg);
        }
        // Still answering.
        const Hddedata ids = transact("WWW_ListWindows", "WWW_ListWindows", XTYP_REQUEST);
        EXPECT_NE(ids, 0u);
        dde.uninitialize(inst);
    }));
    // Has to stop the test when nothing came, because back() on an empty vector is undefined.
    ASSERT_FALSE(echoes.empty());
    // The URL is echoed with its comma as it stands. Split at commas this makes five fields, with
    // the type third and not second, so a peer that splits that way, like the test client, doesn't
    // accept it.
    EXPECT_EQ(echoes.back(), "\"http://web.test/a,b.htm\",\"text/html\",1,\"\"");
    EXPECT_TRUE(pc->machine().process_alive(*pc->machine().find_process_by_name("netscape")));
}

}  // namespace
}  // namespace orvix
