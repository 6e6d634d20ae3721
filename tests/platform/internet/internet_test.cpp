// "wininet.dll" on a booted PC: a program loads it and reads pages through its entry points, from the cache
// a browser fills (offline) or from the page store (online).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/machine.h"
#include "platform/internet/emulated_internet.h"
#include "platform/storage/file_system.h"
#include "tools/orvix/pc.h"

namespace orvix {
namespace {

// 67 bytes long, which is no multiple of 16, so a read in blocks of 16 ends with a short one.
const std::string kSource = "<html><title>Cached</title><body>0123456789abcdefghij</body></html>";
constexpr char kUrl[] = "http://web.test/page.htm";

// The entry points are looked up by name in the loaded module, as a program would do it, so the
// tests go through the exported names and not through the Internet object.
struct Library {
    InternetOpenAFn open = nullptr;
    InternetOpenUrlAFn open_url = nullptr;
    InternetReadFileFn read = nullptr;
    InternetCloseHandleFn close = nullptr;

    // Called from inside a program's body. Nothing is checked here: a name that is not found shows
    // up as a null pointer in the result, which the first test asserts on before calling anything.
    static Library load() {
        Modules& m = sys().modules();
        const ModuleHandle h = m.load_library(kInternetLibrary);
        Library l;
        l.open = reinterpret_cast<InternetOpenAFn>(m.get_proc_address(h, "InternetOpenA"));
        l.open_url = reinterpret_cast<InternetOpenUrlAFn>(m.get_proc_address(h, "InternetOpenUrlA"));
        l.read = reinterpret_cast<InternetReadFileFn>(m.get_proc_address(h, "InternetReadFile"));
        l.close = reinterpret_cast<InternetCloseHandleFn>(m.get_proc_address(h, "InternetCloseHandle"));
        return l;
    }
    // Reads the whole URL in blocks of `block` bytes; the sizes of the reads go to `sizes`.
    std::string read_all(Hinternet file, uint32_t block, std::vector<uint32_t>* sizes) const {
        std::string out;
        // The bound ends the loop even if a read never reports the end.
        for (int i = 0; i < 1000; ++i) {
            // `block` must not be larger than this buffer.
            char buffer[64] = {};
            // Starts non-zero, so the loop ends only when the read itself writes a zero.
            uint32_t n = 99;
            // The marker makes the comparison with the expected text fail and shows how far the
            // reading got.
            if (!read(file, buffer, block, &n)) return out + "<failed>";
            // Stored before the test for the end, so the closing zero is part of `sizes`.
            sizes->push_back(n);
            if (n == 0) break;
            out.append(buffer, n);
        }
        return out;
    }
};

// Boots a PC for each test, with a page on its disk and a page store entry that serves that file
// under kUrl.
struct InternetPc : ::testing::Test {
    std::unique_ptr<Pc> pc;
    void SetUp() override {
        auto booted = Pc::boot(PcConfig{});
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null `pc`.
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        ASSERT_TRUE(pc->machine().run_task(
            "install",
            [] {
                sys().files().create_directory("C:\\TEST", "C:\\");
                // The contents do not matter: what the program does is registered by run() under
                // the same file name.
                write_file(sys().files(), "C:\\TEST\\READER.EXE", "C:\\", "x");
                write_file(sys().files(), "C:\\TEST\\PAGE.HTM", "C:\\", kSource);
            },
            10));
        pc->internet().page_store().add(kUrl, StoredPage{"C:\\TEST\\PAGE.HTM"});
    }
    // Runs `body` as the program READER.EXE and returns whether it came to its end within the time
    // given. A failed ASSERT inside `body` leaves just the body, so the result is still true then
    // and the failure is reported by the test framework.
    bool run(std::function<void()> body) {
        bool finished = false;
        pc->machine().add_program(Program{"READER.EXE", "reader", "C:\\TEST", {}, [&](const StartInfo&) {
                                              body();
                                              finished = true;
                                              return 0;
                                          }});
        EXPECT_TRUE(pc->machine().shell_execute("C:\\TEST\\READER.EXE"));
        // Machine time, which has to cover the sleeps in the body, such as the 3000 ms for the
        // delayed page.
        pc->machine().run_for(20000);
        return finished;
    }
    // Returns the transcript lines of one kind without their first word. The compare takes in the
    // space after the kind, so "fetch" does not match a longer word that begins the same way.
    std::vector<std::string> records(const std::string& kind) {
        std::vector<std::string> out;
        for (const std::string& line : pc->machine().transcript().lines()) {
            const size_t space = line.find(' ');
            if (line.compare(space + 1, kind.size() + 1, kind + " ") == 0)
                out.push_back(line.substr(space + 1));
        }
        return out;
    }
};

TEST_F(InternetPc, AnUncachedUrlFailsOfflineUntilCachedThenReadsInBlocksToTheEnd) {
    std::string text;
    std::vector<uint32_t> sizes;
    ASSERT_TRUE(run([&] {
        const Library lib = Library::load();
        ASSERT_TRUE(lib.open && lib.open_url && lib.read && lib.close);
        const Hinternet session =
            lib.open("reader", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_OFFLINE);
        ASSERT_NE(session, 0u);
        // The page store knows this URL, but an offline session reads from the cache, where the
        // page is not yet.
        EXPECT_EQ(lib.open_url(session, kUrl, nullptr, 0, 0, 0), 0u);
        EXPECT_EQ(sys().processes().get_last_error(), ERROR_INVALID_DATA);
        EXPECT_EQ(lib.close(0), 1) << "closing the null handle after a failed open is harmless";

        // A browser shows the page: it is in the cache from then on.
        Internet& net = sys().internet();
        net.commit_cache_entry(*net.get_page(kUrl));
        const Hinternet file = lib.open_url(session, kUrl, nullptr, 0, 0, 0);
        ASSERT_NE(file, 0u);
        text = lib.read_all(file, 16, &sizes);
        // Set to non-zero so that the zero expected below has to come from the read.
        uint32_t n = 5;
        char c;
        EXPECT_EQ(lib.read(file, &c, 1, &n), 1) << "reading past the end still succeeds";
        EXPECT_EQ(n, 0u);
        // The file handle is deliberately not closed: closing the session must take it along,
        // which the failing read and the handle count of 0 at the end confirm.
        EXPECT_EQ(lib.close(session), 1);
        EXPECT_EQ(lib.read(file, &c, 1, &n), 0) << "closing the session closed its URL";
        EXPECT_EQ(sys().processes().get_last_error(), ERROR_INVALID_HANDLE);
    }));
    EXPECT_EQ(text, kSource);
    // Rounds up: (67 + 15) / 16 is 5 blocks, four of 16 bytes and one of 3. With the closing zero,
    // `sizes` has 6 entries.
    const size_t blocks = (kSource.size() + 15) / 16;
    ASSERT_EQ(sizes.size(), blocks + 1);
    // Stops before the last two entries, the short block and the zero, which have their own
    // checks.
    for (size_t i = 0; i + 2 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 16u);
    EXPECT_EQ(sizes[blocks - 1], kSource.size() - 16 * (blocks - 1));
    EXPECT_EQ(sizes.back(), 0u);
    // One record for the whole run, with program, URL and byte count: the failed open leaves none,
    // and the blocks are not recorded one by one.
    EXPECT_EQ(records("fetch"), std::vector<std::string>{"fetch reader \"http://web.test/page.htm\" " +
                                                         std::to_string(kSource.size())});
    EXPECT_EQ(pc->internet().handle_count(), 0u);
}

TEST_F(InternetPc, DelayedAndRefusedPagesAndTheOnlineAndFileForms) {
    StoredPage slow{"C:\\TEST\\PAGE.HTM"};
    slow.delay_ms = 3000;
    slow.refuse = 1;
    pc->internet().page_store().add("http://web.test/slow.htm", slow);
    struct Step {
        const char* what;
        bool offline;
        const char* url;
        uint32_t wait_ms;  // before the open
        bool opens;
        WinError error;
    };
    // The steps share one clock, one cache and one page store, so their order matters. The second
    // waits out the 3000 ms delay and uses up the single refusal, which is why the third can read
    // the same URL without waiting.
    const Step steps[] = {
        {"shown, not readable yet", true, "http://web.test/slow.htm", 0, false, ERROR_INVALID_DATA},
        {"readable, but refused once", true, "http://web.test/slow.htm", 3000, false, ERROR_INVALID_DATA},
        {"then read", true, "http://web.test/slow.htm", 0, true, 0},
        {"online reads the store", false, kUrl, 0, true, 0},
        {"online, nothing answers", false, "http://web.test/none.htm", 0, false,
         ERROR_INTERNET_NAME_NOT_RESOLVED},
        {"file URL, bar form", true, "file:///C|/TEST/PAGE.HTM", 0, true, 0},
        {"file URL, colon form", true, "file:///C:/TEST/PAGE.HTM", 0, true, 0},
        {"file URL, no such file", true, "file:///C:/TEST/NONE.HTM", 0, false,
         ERROR_INTERNET_NAME_NOT_RESOLVED},
    };
    ASSERT_TRUE(run([&] {
        const Library lib = Library::load();
        Internet& net = sys().internet();
        net.commit_cache_entry(*net.get_page("http://web.test/slow.htm"));
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            sys().time().sleep(s.wait_ms);
            // A new session for each step, because being offline is chosen when the session is
            // opened.
            const Hinternet session =
                lib.open("reader", 0, nullptr, nullptr, s.offline ? INTERNET_FLAG_OFFLINE : 0);
            // Cleared so that a step that succeeds is seen to leave 0, not the error of the step
            // before.
            sys().processes().set_last_error(0);
            const Hinternet file = lib.open_url(session, s.url, nullptr, 0, 0, 0);
            EXPECT_EQ(file != 0, s.opens);
            EXPECT_EQ(sys().processes().get_last_error(), s.error);
            if (file) {
                std::vector<uint32_t> sizes;
                // Blocks of 64 fill the buffer of read_all exactly: the 67 bytes arrive as 64, 3
                // and the closing 0.
                EXPECT_EQ(lib.read_all(file, 64, &sizes), kSource);
            }
            lib.close(session);
        }
        // What was read online is cached for the offline readers.
        EXPECT_TRUE(static_cast<EmulatedInternet&>(net).cached(kUrl));
        // A source the program read by itself is reported as well.
        net.record_fetch("file:///C|/TEST/PAGE.HTM", 68);
    }));
    const auto fetches = records("fetch");
    ASSERT_FALSE(fetches.empty());
    // The steps above leave records too, so just the last one is compared. The 68 is the number
    // handed to record_fetch, not a size measured here.
    EXPECT_EQ(fetches.back(), "fetch reader \"file:///C|/TEST/PAGE.HTM\" 68");
}

}  // namespace
}  // namespace orvix
