// The navigator on a booted PC, against the small browser of fake_browser.h.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "platform/resources/emulated_resources.h"
#include "platform/storage/file_system.h"
#include "platform/storage/registry.h"
#include "service/rclkapi.h"
#include "tests/webnav/fake_browser.h"
#include "tools/orvix/pc.h"
#include "webnav/browser_driver.h"
#include "webnav/dde_link.h"
#include "webnav/explorer_driver.h"
#include "webnav/netscape_driver.h"
#include "webnav/page_channels.h"
#include "webnav/parser/link_table.h"
#include "webnav/settings.h"

namespace orvix::webnav {
namespace {

const std::string kKey = std::string("HKCU\\") + kAppBrowserKey;

// Drivers made by the test itself get only what they ask of the program.
class TestHost final : public DriverHost {
  public:
    DdeLink& dde() override { return dde_; }
    LinkTable& links() override { return links_; }
    const ValueNames& names() override { return names_; }
    ModuleHandle library() override { return 0; }
    Hwnd our_view() override { return view; }
    int numeric_navigation() override { return numeric; }
    // Records the text and answers OK at once, so a driver's message cannot hold up the test, and
    // boxes tells afterwards whether there was one.
    int message_box(std::string_view text, uint32_t) override {
        boxes.emplace_back(text);
        return IDOK;
    }
    // Hands the object over once: the move leaves network empty, so a second call gets null. Tests
    // keep a raw pointer to go on scripting the object after it has left the host.
    std::unique_ptr<NetworkObject> create_network_object() override { return std::move(network); }
    std::unique_ptr<InternetLibrary> load_internet_library() override { return std::move(internet); }
    std::vector<std::string> boxes;
    std::unique_ptr<NetworkObject> network;
    std::unique_ptr<InternetLibrary> internet;
    Hwnd view = 0;
    int numeric = 1;

  private:
    DdeLink dde_;
    LinkTable links_;
    ValueNames names_ = ValueNames::load(0);
};

// The browser's network object, scripted: the answers of open, then the reads, then the status.
class ScriptedNetwork final : public NetworkObject {
  public:
    std::vector<bool> opens;
    std::vector<std::string> reads;  // "" is an empty read; the end follows the last
    long end_status = 0;
    std::vector<std::string> calls;

    // Takes one answer from the front of opens per call and refuses once they are used up.
    // Resetting next_ makes the reads start again from the first entry.
    bool open(std::string_view url) override {
        calls.push_back("open " + std::string(url));
        next_ = 0;
        bool ok = !opens.empty() && opens.front();
        if (!opens.empty()) opens.erase(opens.begin());
        return ok;
    }
    int read(std::string& buffer, int max) override {
        if (next_ >= reads.size()) return -1;
        // An entry longer than max loses its tail, because next_ has already moved on, so a
        // scripted read has to fit one call. An empty entry returns 0, which differs from the -1
        // after the last one.
        buffer = reads[next_++].substr(0, static_cast<size_t>(max));
        return static_cast<int>(buffer.size());
    }
    long status() override { return end_status; }
    void close() override { calls.push_back("close"); }

  private:
    size_t next_ = 0;
};

// The internet library over a map of cached pages; a URL missing from it fails with `error`.
class ScriptedInternet final : public InternetLibrary {
  public:
    std::map<std::string, std::string> cache;
    uint32_t error = 13;
    std::vector<std::string> calls;

    Handle open(std::string_view agent, uint32_t access, uint32_t flags) override {
        calls.push_back("open " + std::string(agent) + " " + std::to_string(access) + " " +
                        std::to_string(flags));
        return 1;
    }
    Handle open_url(Handle, std::string_view url) override {
        auto it = cache.find(std::string(url));
        if (it == cache.end()) return 0;
        page_ = it->second;
        at_ = 0;
        return 2;
    }
    // Hands out the page piece by piece. At the end it still returns true with *read at 0, which
    // is how InternetReadFile reports the end of a file.
    bool read_file(Handle, char* buffer, uint32_t size, uint32_t* read) override {
        *read = static_cast<uint32_t>(std::min<size_t>(size, page_.size() - at_));
        std::memcpy(buffer, page_.data() + at_, *read);
        at_ += *read;
        return true;
    }
    bool close_handle(Handle h) override {
        calls.push_back("close " + std::to_string(h));
        return true;
    }
    uint32_t last_error() override { return error; }

  private:
    std::string page_;
    size_t at_ = 0;
};

// Each test boots its own PC with the browser installed and one browser entry, "09", in the
// registry. Code that calls sys() goes through run(), which makes it a task of the machine; the
// test body itself starts programs, lets time pass and reads the transcript and the browser's log.
class WebnavPc : public ::testing::Test {
  protected:
    void SetUp() override {
        auto booted = Pc::boot({});
        // A failed boot ends SetUp with pc_ still null, and TearDown runs even so, which is why it
        // tests pc_ first.
        ASSERT_TRUE(booted) << booted.error();
        pc_ = std::move(*booted);
        // The program gets references to browser_ and log_, so a test can change browser_ later
        // and the next start of the browser goes by the new values.
        pc_->machine().add_program(test::fake_browser_program(browser_, log_));
        run([] {
            Registry& reg = sys().registry();
            HKEY key = 0;
            reg.create_key(HKEY_CURRENT_USER,
                           "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\appBrowser\\09",
                           KEY_ALL_ACCESS, &key, nullptr);
            reg.close_key(key);
            sys().files().create_directory("C:\\FAKE", "C:\\");
            sys().files().create_directory("C:\\pages", "C:\\");
            // The file is empty; what runs under this path is the program added above.
            write_file(sys().files(), "C:\\FAKE\\FAKENS.EXE", "C:\\", "");
        });
        set("", "typeUsed", "09,00");
        set("09", "method", "3");
        set("09", "server", "FAKENS");
        set("09", "serverPath", "C:\\FAKE\\FAKENS.EXE");
        // Link 1 comes first because it arms the table. Going up to 12 gives the tests a link that
        // takes two digits to type.
        std::string page = R"(<a href="http://e.org/1.htm">1</a>)";
        for (int i = 2; i <= 12; ++i) {
            page += "<a href=\"http://e.org/" + std::to_string(i) + ".htm\">" + std::to_string(i) + "</a>";
        }
        run([page] { write_file(sys().files(), "C:\\pages\\a.htm", "C:\\", page); });
    }

    void run(const std::function<void()>& fn) {
        // The task has to finish within the limit of 60000. A failed assertion here leaves run()
        // but does not end the test that called it.
        ASSERT_TRUE(pc_->machine().run_task("test", fn, 60000));
        pc_->machine().run_for(1);
    }
    void set(const std::string& sub, const std::string& name, const std::string& value) {
        // An empty sub means the browser key itself, where the program-wide values are; "09" is
        // the subkey of the one browser entry.
        const std::string path = std::string(kAppBrowserKey) + (sub.empty() ? "" : "\\" + sub);
        run([&] {
            write_registry_value(sys().registry(), HKEY_CURRENT_USER, path, name, REG_SZ, reg_sz_data(value));
        });
    }
    std::string get(const std::string& sub, const std::string& name) {
        // Stays when the value is missing, so that a missing value and an empty one look
        // different.
        std::string out = "(absent)";
        const std::string path = std::string(kAppBrowserKey) + (sub.empty() ? "" : "\\" + sub);
        run([&] {
            if (auto v = read_registry_value(sys().registry(), HKEY_CURRENT_USER, path, name))
                out = reg_sz_text(v->data);
        });
        return out;
    }
    // Starts the navigator and lets it connect.
    void start_webnav(const std::string& args = "") {
        pc_->machine().shell_execute("C:\\ORVIX\\WEBNAV.EXE" + (args.empty() ? "" : " " + args));
        // Long enough for the navigator to start the browser, connect and read the echoed page,
        // which the tests take for granted after this call.
        pc_->machine().run_for(5000);
    }
    Lresult button(uint16_t code) {
        Lresult answer = 0;
        run([&] {
            Windows& w = sys().windows();
            const Hwnd frame = w.find_window("AppkitFrame", "Orvix Web");
            // Sent and not posted, so that the window's answer comes back: the tests expect 1 for
            // a button the navigator took and 2 for one it leaves to the service.
            answer = w.send_message(frame, w.register_window_message(rclk::kMessageName), code, 0);
        });
        // Gives work that follows the answer time to reach the logs.
        pc_->machine().run_for(200);
        return answer;
    }
    // The transcript's lines from `from` on that contain `text`, with their time cut off.
    std::vector<std::string> lines_with(std::string_view text, size_t from = 0) {
        std::vector<std::string> out;
        const auto& lines = pc_->machine().transcript().lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos)
                out.push_back(lines[i].substr(lines[i].find(' ') + 1));
        }
        return out;
    }
    // An index into the transcript; passed as from, it limits lines_with to what happens after
    // this point.
    size_t mark() { return pc_->machine().transcript().lines().size(); }
    bool transcript_has(std::string_view text) {
        for (const auto& line : pc_->machine().transcript().lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    void TearDown() override {
        if (HasFailure() && pc_) {
            for (const auto& line : pc_->machine().transcript().lines()) std::cerr << line << "\n";
            for (const auto& line : log_.lines) std::cerr << "browser: " << line << "\n";
        }
    }

    test::FakeBrowserConfig browser_;
    test::FakeBrowserLog log_;
    std::unique_ptr<Pc> pc_;
};

TEST_F(WebnavPc, ConnectsFollowsTheEchoAndOpensTypedLinks) {
    start_webnav();
    EXPECT_TRUE(log_.has("request WWW_ListWindows WWW_ListWindows"));
    EXPECT_TRUE(log_.has("request WWW_GetWindowInfo 7"));
    EXPECT_TRUE(log_.has("poke WWW_RegisterURLEcho \"VTAPP\""));
    // The echoed file: page was parsed from disk, so 1, 2 and Enter open link 12.
    EXPECT_EQ(button(1039), 1);
    EXPECT_EQ(button(1040), 1);
    EXPECT_EQ(button(1048), 1);
    EXPECT_TRUE(log_.has("request WWW_OpenURL \"http://e.org/12.htm\",,0xFFFFFFFF,,,,,"));
    // Back sends Alt Left, first key down first and up last.
    const size_t from = mark();
    EXPECT_EQ(button(1058), 1);
    // In hex, 12 is Alt and 25 the left arrow. If Alt went down later or up sooner, the browser
    // would see a plain arrow key.
    EXPECT_EQ(lines_with("key ", from),
              (std::vector<std::string>{"key 12 down", "key 25 down", "key 25 up", "key 12 up"}));
    EXPECT_EQ(button(1055), 2);  // Page Up is the service's
}

TEST_F(WebnavPc, SecondStartEndsSilentlyAndWebEndsTheFirst) {
    start_webnav();
    const size_t second = mark();
    // Programs are numbered in the order they start: the navigator is 1, its helper orvixhlp 2 and
    // the browser 3, so this copy is 4 and the one started at the end of the test 5.
    pc_->machine().shell_execute("C:\\ORVIX\\WEBNAV.EXE");
    pc_->machine().run_for(2000);
    // The second copy ends at once and says nothing.
    EXPECT_EQ(lines_with(" 4 webnav"),
              (std::vector<std::string>{"start 4 webnav \"C:\\\\ORVIX\\\\WEBNAV.EXE\"", "exit 4 webnav 0"}));
    EXPECT_TRUE(lines_with("msgbox", second).empty());
    const size_t from = mark();
    // Ends the navigator. It first takes back its echo registration; then browser, helper and
    // navigator end in this order, which the comparison of the whole list below holds fixed.
    EXPECT_EQ(button(1026), 1);
    pc_->machine().run_for(3000);
    EXPECT_TRUE(log_.has("poke WWW_UnRegisterURLEcho \"VTAPP\""));
    EXPECT_EQ(lines_with("voice", from),
              std::vector<std::string>{"voice \"C:\\\\ORVIX\\\\WAVE\\\\orvix_we.wav\""});
    EXPECT_EQ(lines_with("exit", from),
              (std::vector<std::string>{"exit 3 fakens 0", "exit 2 orvixhlp 0", "exit 1 webnav 0"}));
    // Once the first has ended, a new start runs.
    start_webnav();
    // A copy that found another one running would have exited at once, so the missing exit line
    // shows that this one stayed.
    EXPECT_FALSE(transcript_has("exit 5 webnav"));
}

// "WM_VTWEBNAV_CHANGE" as the control panel sends it.
TEST_F(WebnavPc, ChangeMessagesAnswerReconnectAndEnd) {
    start_webnav();
    auto change = [&](Wparam code, Lparam arg) {
        Lresult answer = 0;
        run([&] {
            Windows& w = sys().windows();
            const Hwnd frame = w.find_window("AppkitFrame", "Orvix Web");
            answer = w.send_message(frame, w.register_window_message("WM_VTWEBNAV_CHANGE"), code, arg);
        });
        return answer;
    };
    EXPECT_EQ(change(0, 0), 1);
    EXPECT_EQ(change(0x0B01, 0x0B01), 0x0B01);  // an answer itself: nothing more
    // The presence query is answered to every top-level window; a window of the test's hears it.
    Lresult heard = 0;
    run([&] {
        Windows& w = sys().windows();
        // The window procedure does nothing of its own, since the test looks for the message in
        // the queue: a posted message waits there for peek_message.
        w.register_class(WindowClass{"Listener", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                         return sys().windows().def_window_proc(h, m, wp, lp);
                                     }});
        CreateWindowArgs args;
        args.class_name = "Listener";
        const Hwnd listener = w.create_window(args);
        const uint32_t message = w.register_window_message("WM_VTWEBNAV_CHANGE");
        const Hwnd frame = w.find_window("AppkitFrame", "Orvix Web");
        EXPECT_EQ(w.send_message(frame, message, 0x0B01, 0), 0x0B01);
        sys().time().sleep(10);
        Msg msg;
        // Only the first message with this number is looked at, so the presence answer has to be
        // the first to arrive; otherwise heard stays 0.
        if (w.peek_message(&msg, listener, message, message, PM_REMOVE) && msg.wparam == 0x0B01)
            heard = msg.lparam;
        w.destroy_window(listener);
    });
    EXPECT_EQ(heard, 0x0B01);
    // Reconnect: the browser is closed, and after the pause started and connected again.
    const size_t from = mark();
    EXPECT_EQ(change(10, 0), 1);
    pc_->machine().run_for(5000);
    // The browser started with the navigator was program 3. One exit of 3 and one start of 4 mean
    // that it was replaced exactly once, while the navigator kept running as program 1.
    EXPECT_EQ(lines_with("exit 3 fakens", from).size(), 1u);
    EXPECT_EQ(lines_with("start 4 fakens", from).size(), 1u);
    EXPECT_EQ(button(1053), 1);  // connected again
    // 0x0B00 ends the navigator.
    EXPECT_EQ(change(0x0B00, 0), 1);
    pc_->machine().run_for(3000);
    EXPECT_EQ(lines_with("exit 1 webnav 0", from).size(), 1u);
}

TEST_F(WebnavPc, NTimeoutBelow500OrUnreadableBecomes5000) {
    struct Case {
        const char* value;  // null: absent
        uint32_t used;
        const char* stored;
    };
    // 500 is the lowest value here that is kept, while 300 is replaced. The stored column shows
    // that the replacement is also written to the registry, so a later read finds 5000.
    const Case cases[] = {{"300", 5000, "5000"},
                          {"abc", 5000, "5000"},
                          {nullptr, 5000, "5000"},
                          {"500", 500, "500"},
                          {"12345678901", 5000, "5000"}};  // too long for its buffer
    for (const Case& c : cases) {
        if (c.value) {
            set("", "NTimeout", c.value);
        } else {
            run([] {
                Registry& reg = sys().registry();
                HKEY key = 0;
                reg.open_key(HKEY_CURRENT_USER, kAppBrowserKey, KEY_ALL_ACCESS, &key);
                // The case before has left 5000 in the registry, so the value must be deleted for
                // this case to find it absent.
                reg.delete_value(key, "NTimeout");
                reg.close_key(key);
            });
        }
        AppSettings s;
        run([&] { s = read_app_settings(ValueNames::load(0)); });
        EXPECT_EQ(s.n_timeout, c.used) << (c.value ? c.value : "absent");
        EXPECT_EQ(get("", "NTimeout"), c.stored) << (c.value ? c.value : "absent");
    }
}

TEST_F(WebnavPc, KeyMapFromLanguageIsWrittenBackAndReadAfterwards) {
    set("09", "Lang", "3");
    TestHost host;
    KeySlots keys{};
    run([&] {
        // In the entry, 3 is the method, which means Netscape; 2 would mean Explorer. With no
        // version known the base is 370, and language 3 on top of it picks text 373, the one
        // expected below.
        NetscapeDriver driver(host, BrowserEntry{"09", 9, 3, {}, {}, {}});
        driver.reset_keys();
        keys = driver.keys();
    });
    EXPECT_EQ(get("09", "Keymap"), "0112445500021244440000");
    EXPECT_EQ(keys[kSlotSaveAs].keys[2], 0x55);  // Alt D U
    // A "Keymap" of its own wins over the language.
    set("09", "Keymap", "021150000000");
    run([&] {
        NetscapeDriver driver(host, BrowserEntry{"09", 9, 3, {}, {}, {}});
        driver.reset_keys();
        keys = driver.keys();
    });
    // Lang is still 3, and its map would give Print the three keys Alt D D. Two keys starting with
    // Ctrl can therefore only come from the Keymap value.
    EXPECT_EQ(keys[kSlotPrint].count, 2);
    EXPECT_EQ(keys[kSlotPrint].keys[0], 0x11);
}

// The older Explorer types a numbered file name into its Save As dialog.
TEST_F(WebnavPc, ExplorerSaveAsProposesSv0Sv1Sv2) {
    browser_.frame_class = "IEFrame";
    browser_.view_class = "Shell DocObject View";
    pc_->machine().shell_execute("C:\\FAKE\\FAKENS.EXE");
    pc_->machine().run_for(500);
    TestHost host;
    run([&] {
        ExplorerDriver driver(host, BrowserEntry{"09", 9, 2, {}, {}, {}});
        driver.initialise();
        // One driver does the three saves, so the number in the file name goes on counting: 30, 31
        // and 32 are the key codes of 0, 1 and 2.
        for (int i = 0; i < 3; ++i) driver.save_as(true);
    });
    std::string typed;
    // A line reads like "key 12 down", so the three characters from position 4 are the code and a
    // blank. The search text leaves out the key-up lines.
    for (const std::string& line : lines_with(" down")) typed += line.substr(4, 3);
    // Alt F A, then S V and the number, then Tab twice; three times.
    EXPECT_EQ(typed, "12 46 41 53 56 30 09 09 12 46 41 53 56 31 09 09 12 46 41 53 56 32 09 09 ");
}

TEST_F(WebnavPc, ExplorerFrameClassWithoutWindowSendsNothing) {
    browser_.frame_class = "IEFrame";
    browser_.view_class = "Shell DocObject View";
    set("09", "Frame01", "NoSuchClass");
    pc_->machine().shell_execute("C:\\FAKE\\FAKENS.EXE");
    pc_->machine().run_for(500);
    TestHost host;
    // Starts as true, so that the check after run() passes only if run_slot really returned false.
    bool sent = true;
    run([&] {
        // Frame01 names the class of the frame to look for. A browser window is open but has
        // another class, and the driver must not send its keys there instead.
        ExplorerDriver driver(host, BrowserEntry{"09", 9, 2, {}, {}, {}});
        driver.initialise();
        EXPECT_EQ(driver.frame_window(), 0u);
        sent = driver.run_slot(kSlotBack, true);
    });
    EXPECT_FALSE(sent);
    EXPECT_TRUE(lines_with("key ").empty());
}

TEST_F(WebnavPc, NetscapeFindsItsFrameByTheCaptionForms) {
    struct Case {
        const char* title;       // the browser frame's caption
        const char* info_reply;  // its answer to the window-information request
        const char* x_caption;   // the entry's "xCaption", or null
        bool found;
    };
    // The caption is matched against the page title from the info reply: the title alone, or the
    // title, " - " and a name, which is NETSCAPE unless xCaption gives another. With an empty
    // title the bare name has to match, so "Pages - NETSCAPE" is not found.
    const Case cases[] = {
        {"Pages", R"("file:///C|/a.htm","Pages")", nullptr, true},
        {"Pages - NETSCAPE", R"("file:///C|/a.htm","Pages")", nullptr, true},
        {"NETSCAPE", R"("file:///C|/a.htm","")", nullptr, true},  // an empty title: the bare caption
        {"Pages - NETSCAPE", R"("file:///C|/a.htm","")", nullptr, false},
        {"Pages - Viewer", R"("file:///C|/a.htm","Pages")", "Viewer", true},
        {"Viewer", R"("file:///C|/a.htm","")", "Viewer", true},
        {"Pages - NETSCAPE", R"("file:///C|/a.htm","Pages")", "Viewer", false},
    };
    for (const Case& c : cases) {
        browser_.title = c.title;
        browser_.info_reply = c.info_reply;
        if (c.x_caption) set("09", "xCaption", c.x_caption);
        pc_->machine().shell_execute("C:\\FAKE\\FAKENS.EXE");
        pc_->machine().run_for(500);
        Hwnd frame = 0, view = 0;
        bool dialog_front = true;
        run([&] {
            TestHost host;  // its DDE instance lives and ends inside the PC
            host.dde().initialise(nullptr);
            host.dde().set_service("FAKENS");
            NetscapeDriver driver(host, BrowserEntry{"09", 9, 3, {}, {}, {}});
            // The order counts: the DDE link and its service are set up first, list_windows then
            // asks the browser for its windows, and locate_windows compares captions with the
            // title the browser reports.
            driver.initialise();
            driver.list_windows();
            driver.locate_windows();
            frame = driver.frame_window();
            view = driver.view_window();
            if (frame == 0) return;
            // A dialog of the browser in front: Enter's check in dialog mode says no.
            Windows& w = sys().windows();
            CreateWindowArgs args;
            // "#32770" is the window class of Windows dialogs. The frame as parent makes this one
            // a dialog of the browser and not of some other program.
            args.class_name = "#32770";
            args.style = WS_POPUP | WS_VISIBLE;
            args.parent = frame;
            const Hwnd dialog = w.create_window(args);
            w.set_foreground_window(dialog);
            driver.set_dialog_mode(true);
            dialog_front = driver.bring_to_front();
            w.destroy_window(dialog);
            // Ends this browser, so that the next case starts one with its own caption. The time
            // given after run() lets the close take effect.
            w.post_message(frame, WM_CLOSE, 0, 0);
        });
        pc_->machine().run_for(500);
        EXPECT_EQ(frame != 0, c.found) << c.title << " / " << c.info_reply;
        if (c.found) {
            EXPECT_NE(view, 0u) << c.title;
            EXPECT_FALSE(dialog_front) << c.title;
        }
        // A leftover xCaption would also rule the next case, where null means that the entry has
        // none.
        if (c.x_caption) {
            run([] {
                HKEY key = 0;
                sys().registry().open_key(HKEY_CURRENT_USER, std::string(kAppBrowserKey) + "\\09",
                                          KEY_ALL_ACCESS, &key);
                sys().registry().delete_value(key, "xCaption");
                sys().registry().close_key(key);
            });
        }
    }
}

TEST_F(WebnavPc, NetscapeReadsPagesThroughTheNetworkObject) {
    // Cutting this text after 20 characters splits the first anchor's end tag right behind its
    // opening bracket. The parser has to keep that half tag across the empty reads.
    const std::string links = R"(<a href="one.htm">1</a><a href="/top/2.htm">2</a>)";
    run([&] {
        TestHost host;
        auto network = std::make_unique<ScriptedNetwork>();
        ScriptedNetwork* net = network.get();
        net->opens = {true};
        // The page in two blocks, with empty reads between them (they wait a second each).
        net->reads = {links.substr(0, 20), "", "", links.substr(20)};
        host.network = std::move(network);
        NetscapeDriver driver(host, BrowserEntry{"09", 9, 3, {}, {}, {}});
        driver.initialise();
        EXPECT_TRUE(host.boxes.empty());
        const uint32_t before = sys().time().get_tick_count();
        EXPECT_TRUE(driver.fetch_page("http://e.org/dir/page.htm"));
        // Two empty reads at one second each make 2000; the reads that bring data add no waiting.
        EXPECT_EQ(sys().time().get_tick_count() - before, 2000u);
        EXPECT_EQ(host.links().Lookup(1), "http://e.org/dir/one.htm");
        EXPECT_EQ(host.links().Lookup(2), "http://e.org/top/2.htm");

        // Ten empty reads in all give up; the table keeps what it had.
        net->opens = {true};
        // Twelve, so that the script's own end, which returns -1, is not reached and the fetch
        // fails by its count of empty reads.
        net->reads = std::vector<std::string>(12, "");
        EXPECT_FALSE(driver.fetch_page("http://e.org/other.htm"));
        EXPECT_EQ(host.links().Lookup(1), "http://e.org/dir/one.htm");
    });
}

TEST_F(WebnavPc, NetscapeRetriesARefusedOpenWithStatus256) {
    run([&] {
        TestHost host;
        Windows& w = sys().windows();
        w.register_class(WindowClass{"RetryView", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                         return sys().windows().def_window_proc(h, m, wp, lp);
                                     }});
        CreateWindowArgs args;
        args.class_name = "RetryView";
        // The retry comes back as a posted message, so the host needs a real window to receive it.
        host.view = w.create_window(args);
        auto network = std::make_unique<ScriptedNetwork>();
        ScriptedNetwork* net = network.get();
        net->opens = {false, false};
        host.network = std::move(network);
        NetscapeDriver driver(host, BrowserEntry{"09", 9, 3, {}, {}, {}});
        driver.initialise();
        Msg msg;
        // Status 256: a fetch request comes back after 2 seconds.
        net->end_status = 256;
        EXPECT_FALSE(driver.fetch_page("http://e.org/busy.htm"));
        sys().time().sleep(1900);
        // 1900 is just short of the 2 seconds and 2100 just past them, so the two checks enclose
        // the delay.
        EXPECT_FALSE(w.peek_message(&msg, host.view, WM_FETCHPAGE, WM_FETCHPAGE, PM_REMOVE));
        sys().time().sleep(200);
        ASSERT_TRUE(w.peek_message(&msg, host.view, WM_FETCHPAGE, WM_FETCHPAGE, PM_REMOVE));
        EXPECT_EQ(*reinterpret_cast<const std::string*>(msg.lparam), "http://e.org/busy.htm");
        // lparam carries a bare pointer to a string that the driver keeps, and owns_url tells
        // whether a pointer is one of the driver's. The string may be read only while the driver
        // lives.
        EXPECT_TRUE(driver.owns_url(reinterpret_cast<const std::string*>(msg.lparam)));
        // Any other status is dropped.
        net->end_status = 5;
        EXPECT_FALSE(driver.fetch_page("http://e.org/gone.htm"));
        sys().time().sleep(3000);
        EXPECT_FALSE(w.peek_message(&msg, host.view, WM_FETCHPAGE, WM_FETCHPAGE, PM_REMOVE));
        w.destroy_window(host.view);
    });
}

TEST_F(WebnavPc, ExplorerReadsTheCacheOfflineAndRetriesError13) {
    run([&] {
        TestHost host;
        Windows& w = sys().windows();
        w.register_class(WindowClass{"CacheView", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                         return sys().windows().def_window_proc(h, m, wp, lp);
                                     }});
        CreateWindowArgs args;
        args.class_name = "CacheView";
        host.view = w.create_window(args);
        auto internet = std::make_unique<ScriptedInternet>();
        ScriptedInternet* net = internet.get();
        // The 700 blanks put both links past the first 500 bytes, so a reader that stopped after
        // one short block would miss them.
        net->cache["http://e.org/d/p.htm"] =
            std::string(700, ' ') + R"(<a href="x.htm">1</a><a href="y.htm">2</a>)";
        host.internet = std::move(internet);
        ExplorerDriver driver(host, BrowserEntry{"09", 9, 2, {}, {}, {}});
        driver.initialise();
        EXPECT_EQ(net->calls.front(), "open Microsoft Internet Explorer 0 16777216");
        EXPECT_TRUE(driver.fetch_page("http://e.org/d/p.htm"));
        EXPECT_EQ(host.links().Lookup(2), "http://e.org/d/y.htm");
        // Not in the cache yet (error 13): the view's timer fires in 2 seconds.
        EXPECT_FALSE(driver.fetch_page("http://e.org/d/later.htm"));
        sys().time().sleep(2100);
        Msg msg;
        EXPECT_TRUE(w.peek_message(&msg, host.view, WM_TIMER, WM_TIMER, PM_REMOVE));
        EXPECT_EQ(msg.wparam, FETCH_TIMER_ID);
        // A timer goes on firing until it is killed, and this one would otherwise make the
        // no-retry check below fail.
        w.kill_timer(host.view, FETCH_TIMER_ID);
        // Another error: no retry.
        net->error = 2;
        EXPECT_FALSE(driver.fetch_page("http://e.org/d/never.htm"));
        sys().time().sleep(2100);
        EXPECT_FALSE(w.peek_message(&msg, host.view, WM_TIMER, WM_TIMER, PM_REMOVE));
        w.destroy_window(host.view);
    });
}

// The version in the browser's program file picks the view class, the Home keys and the key-map base.
TEST_F(WebnavPc, BrowserVersionsSplitAtTheirThresholds) {
    struct Case {
        int method;
        uint32_t version_ms;  // 0: no version information
        int base;
        uint8_t home_last;  // the last key of Home
    };
    // The high word is the major version and the low word the minor. Netscape changes at
    // 0x00040000, which is 4.0, and Explorer between 0x00040046 and 0x00040047, which are 4.70 and
    // 4.71. A file without version information counts as the older browser.
    const Case cases[] = {
        {3, 0, 370, 'H'},          {3, 0x00030004, 370, 'H'}, {3, 0x00040000, 430, 'H'}, {2, 0, 400, 'S'},
        {2, 0x00040046, 400, 'S'}, {2, 0x00040047, 460, 'H'}, {2, 0x00050000, 460, 'H'},
    };
    for (const Case& c : cases) {
        // Each version has a path of its own, so that a version set for one case is not found by a
        // case that wants none.
        const std::string path = "C:\\FAKE\\V" + std::to_string(c.version_ms) + ".EXE";
        if (c.version_ms != 0) {
            VersionInfo info;
            info.file_version_ms = c.version_ms;
            dynamic_cast<EmulatedResources&>(pc_->machine().resources()).set_file_version(path, info);
        }
        int base = 0;
        KeyMacro home;
        std::string view_class;
        run([&] {
            TestHost host;
            const BrowserEntry entry{"09", 9, c.method, {}, path, {}};
            auto driver = make_driver(c.method, host, entry);
            base = driver->key_map_base();
            home = driver->keys()[kSlotHome];
            // The cast gives null for a Netscape driver; view_class then stays empty and is not
            // checked.
            if (auto* ie = dynamic_cast<ExplorerDriver*>(driver.get())) view_class = ie->view_class();
        });
        EXPECT_EQ(base, c.base) << c.method << " " << std::hex << c.version_ms;
        // Both forms of Home begin with Alt G, so the last key is enough to tell them apart.
        EXPECT_EQ(home.keys[static_cast<size_t>(home.count - 1)], c.home_last) << std::hex << c.version_ms;
        if (c.method == 2) {
            EXPECT_EQ(view_class, c.base == 460 ? "Internet Explorer_Server" : "Shell DocObject View");
        }
    }
}

// Which echoes lead to a fetch: the requests a driver posts to the view, counted on a window of the test's.
TEST_F(WebnavPc, EchoesThatLeadToAFetch) {
    const std::string page = R"("file:///C|/pages/a.htm")";
    struct Case {
        const char* what;
        int method;
        int numeric;
        std::vector<std::string> echoes;
        int fetches;
    };
    // To Netscape a URL in other letter case is still the same page and gives one fetch, while
    // Explorer fetches again on a repeat. Explorer takes three fields with the MIME type in quotes
    // and ignores an echo with a fourth. For Netscape a comma inside the URL is enough to prevent
    // the fetch, even between the quotes.
    const Case cases[] = {
        {"netscape: once per URL, whatever its case",
         3,
         1,
         {page + R"(,"text/html",7,0)", R"("FILE:///C|/PAGES/A.HTM","text/html",7,0)"},
         1},
        {"netscape: parser MIME", 3, 1, {page + R"(,"internal/parser",7,0)"}, 1},
        {"netscape: image MIME", 3, 1, {page + R"(,"image/gif",7,0)"}, 0},
        {"netscape: comma in URL", 3, 1, {R"("file:///C|/a,b.htm","text/html",7,0)"}, 0},
        {"netscape: NumericNavigation 0", 3, 0, {page + R"(,"text/html",7,0)"}, 0},
        {"explorer: the same URL twice", 2, 1, {page + R"(,"text/html",7)", page + R"(,"text/html",7)"}, 2},
        {"explorer: a fourth field", 2, 1, {page + R"(,"text/html",7,0)"}, 0},
        {"explorer: MIME without quotes", 2, 1, {page + R"(,text/html,7)"}, 0},
    };
    for (const Case& c : cases) {
        // Each case has a new host and driver, because a Netscape driver remembers the URL it saw
        // and would skip the same page in the next case.
        TestHost host;
        host.numeric = c.numeric;
        int fetches = 0;
        run([&] {
            Windows& w = sys().windows();
            w.register_class(WindowClass{"TestView", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                             return sys().windows().def_window_proc(h, m, wp, lp);
                                         }});
            CreateWindowArgs args;
            args.class_name = "TestView";
            host.view = w.create_window(args);
            BrowserEntry entry{"09", 9, c.method, {}, {}, {}};
            std::unique_ptr<BrowserDriver> driver = make_driver(c.method, host, entry);
            for (const std::string& echo : c.echoes) driver->on_url_echo(echo);
            Msg msg;
            // The requests are posted, so they wait in the test window's queue until they are
            // counted here. The driver has to be alive at this point, since lparam points to a
            // string it owns.
            while (w.peek_message(&msg, host.view, WM_FETCHPAGE, WM_FETCHPAGE, PM_REMOVE)) {
                EXPECT_TRUE(driver->owns_url(reinterpret_cast<const std::string*>(msg.lparam))) << c.what;
                ++fetches;
            }
            w.destroy_window(host.view);
        });
        EXPECT_EQ(fetches, c.fetches) << c.what;
    }
}

}  // namespace
}  // namespace orvix::webnav
