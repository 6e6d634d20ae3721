/*
 * Checks the life of emulated processes: starting, loading libraries, waiting, sharing state and
 * ending by return, by termination or by shutdown. Programs are lambdas registered on a Machine,
 * which numbers processes from 1 in the order they start; several tests rely on those numbers.
 * What happened is read from captured variables and from the transcript, whose lines begin with
 * the emulated time in milliseconds. A name that no program was registered for still starts, as an
 * external program with one window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "test_programs.h"

namespace orvix {
namespace {

using test::add_program;
using test::make_window;
using test::message_loop;
using test::proc_with;

// Looks for a whole line, so the time, process number and exit code must match too. The cast is
// there to call transcript() on a const machine; the lines are only read.
bool has_line(const Machine& m, const std::string& line) {
    const auto& lines = const_cast<Machine&>(m).transcript().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Processes, StartAndExitAreTranscribedWithTheProgramsNames) {
    Machine m;
    std::string args;
    int show = -1;
    add_program(m, "HELLO.EXE", [&](const StartInfo& s) {
        args = s.arguments;
        show = s.show;
        return 3;
    });
    // The program is found although path and case differ from the registered name. The blanks
    // before the arguments are dropped from what the program receives, while the transcript keeps
    // the command line as typed.
    m.shell_execute("c:\\test\\hello.exe   /play E:", SW_HIDE);
    m.shell_execute("WORDPAD");  // not installed: an external program with one window
    m.run_for(10);
    EXPECT_EQ(args, "/play E:");
    EXPECT_EQ(show, SW_HIDE);
    EXPECT_EQ(m.transcript().lines(),
              (std::vector<std::string>{"0 start 1 HELLO \"c:\\\\test\\\\hello.exe   /play E:\"",
                                        "0 exit 1 HELLO 3", "0 start 2 wordpad \"WORDPAD\""}));
    EXPECT_TRUE(m.process_alive(2));
}

TEST(Processes, ExternalProgramOwnsOneWindowThatCanBeListedFrontedAndClosed) {
    Machine m;
    Hwnd found = 0;
    std::vector<ProcessEntry> snap;
    add_program(m, "LOOK.EXE", [&](const StartInfo&) {
        // The external program's window carries the file name as its title, without the folder.
        found = sys().windows().find_window(std::nullopt, "PAINT.EXE");
        // Taken before the close message, so it lists both processes in start order, the asking
        // program included.
        snap = sys().processes().snapshot();
        sys().windows().set_foreground_window(found);
        // An external program obeys WM_CLOSE by ending with code 0, which the transcript shows as
        // process 1.
        sys().windows().send_message(found, WM_CLOSE, 0, 0);
        return 0;
    });
    m.shell_execute("C:\\APPS\\PAINT.EXE");
    m.shell_execute("LOOK.EXE");
    m.run_for(10);
    EXPECT_NE(found, 0u);
    ASSERT_EQ(snap.size(), 2u);
    EXPECT_EQ(snap[0].exe_path, "C:\\APPS\\PAINT.EXE");
    EXPECT_EQ(snap[1].exe_path, "C:\\TEST\\LOOK.EXE");
    EXPECT_TRUE(has_line(m, "0 exit 1 paint 0"));
}

TEST(Processes, LibrariesAttachInOrderDetachInReverseAndARefusalStopsTheStart) {
    Machine m;
    std::vector<std::string> log;
    bool refuse = false;
    for (std::string name : {"one.dll", "two.dll"}) {
        // The fields are, in order, the name, the attach and detach functions, the exports by
        // ordinal, the exports by name and the strings.
        m.add_library(Library{name,
                              [&, name] {
                                  log.push_back("attach " + name);
                                  // The flag is captured by reference, so the test can turn the
                                  // refusal on for the second start without registering the
                                  // library again.
                                  return !(refuse && name == "two.dll");
                              },
                              [&, name] { log.push_back("detach " + name); },
                              {},
                              {},
                              {}});
    }
    bool entered = false;
    add_program(m, "USER.EXE",
                [&](const StartInfo&) {
                    entered = true;
                    return 0;
                },
                {"one.dll", "two.dll"});
    m.shell_execute("USER.EXE");
    m.run_for(1);
    EXPECT_EQ(log, (std::vector<std::string>{"attach one.dll", "attach two.dll", "detach two.dll",
                                             "detach one.dll"}));
    EXPECT_TRUE(entered);

    log.clear();
    entered = false;
    refuse = true;
    m.shell_execute("USER.EXE");
    m.run_for(1);
    EXPECT_FALSE(entered);
    // Only a library that attached is detached: two.dll refused, so one.dll alone is undone and
    // the program is not entered.
    EXPECT_EQ(log, (std::vector<std::string>{"attach one.dll", "attach two.dll", "detach one.dll"}));
    // The first run_for moved the clock to 1, and this is the second process started, hence "1
    // exit 2".
    EXPECT_TRUE(has_line(m, "1 exit 2 USER " + std::to_string(STATUS_DLL_INIT_FAILED)));
}

TEST(Processes, TerminatedProcessDetachesNothingAndReleasesItsSenders) {
    Machine m;
    std::vector<std::string> log;
    m.add_library(Library{"lib.dll", [&] { return true; }, [&] { log.push_back("detach"); }, {}, {}, {}});
    bool send_returned = false;
    add_program(m, "VICTIM.EXE",
                [&](const StartInfo&) {
                    make_window("V", "Victim",
                                proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
                    sys().time().sleep(100000);
                    return 0;
                },
                {"lib.dll"});
    add_program(m, "ASKER.EXE", [&](const StartInfo&) {
        // The victim sleeps far beyond the run and takes no messages, so nothing but its
        // termination at 50 can let this call return.
        sys().windows().send_message(sys().windows().find_window(std::nullopt, "Victim"), WM_USER, 0, 0);
        send_returned = true;
        return 0;
    });
    add_program(m, "KILLER.EXE", [&](const StartInfo&) {
        sys().time().sleep(50);
        // Process 1 is VICTIM, because it is started first. The 9 becomes its exit code.
        sys().processes().terminate_process(1, 9);
        return 0;
    });
    m.shell_execute("VICTIM.EXE");
    m.shell_execute("ASKER.EXE");
    m.shell_execute("KILLER.EXE");
    m.run_for(100);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(send_returned);
    EXPECT_TRUE(has_line(m, "50 exit 1 VICTIM 9"));
}

// The first wait gives up at 100 while the child is still busy. The second ends at 300, when the
// child begins to wait for messages. The child's event is set at 300 and closes its window 200 ms
// later, so the third wait ends at 500.
TEST(Processes, WaitsAreBoundedAndSeeIdleAndExit) {
    Machine m;
    std::vector<uint32_t> results;
    std::vector<uint64_t> times;
    add_program(m, "SLOW.EXE", [&](const StartInfo&) {
        sys().time().sleep(300);  // busy starting up
        make_window("S", "Slow", proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
        sys().time().time_set_event(200, [] {
            sys().windows().post_message(sys().windows().find_window(std::nullopt, "Slow"), WM_CLOSE, 0, 0);
        });
        return message_loop();
    });
    add_program(m, "PARENT.EXE", [&](const StartInfo&) {
        auto& procs = sys().processes();
        const auto child = procs.create_process("SLOW.EXE", SW_SHOWNORMAL);
        results.push_back(procs.wait_for_input_idle(child->pid, 100));
        times.push_back(m.clock().now());
        results.push_back(procs.wait_for_input_idle(child->pid, 1000));
        times.push_back(m.clock().now());
        results.push_back(procs.wait_for_process(child->pid, 5000));
        times.push_back(m.clock().now());
        // The exit code is read after the wait has seen the child end, so there is a value to
        // dereference.
        return *procs.get_exit_code(child->pid);
    });
    m.shell_execute("PARENT.EXE");
    m.run_for(2000);
    EXPECT_EQ(results, (std::vector<uint32_t>{WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_OBJECT_0}));
    EXPECT_EQ(times, (std::vector<uint64_t>{100, 300, 500}));
}

TEST(Processes, SharedSectionIsCommonToAllCopiesAndVanishesWithTheLast) {
    Machine m;
    std::vector<int> seen;
    add_program(m, "SINGLE.EXE", [&](const StartInfo& s) {
        // The section starts out zeroed, so the first copy counts to 1. The second finds the same
        // memory while the first is asleep and counts to 2.
        auto* counter = static_cast<int*>(sys().modules().shared_section("SINGLE.EXE", sizeof(int)));
        seen.push_back(++*counter);
        if (s.arguments == "stay") sys().time().sleep(100);
        return 0;
    });
    m.shell_execute("SINGLE.EXE stay");
    m.shell_execute("SINGLE.EXE");
    m.run_for(200);  // both gone: the counter goes with them
    // Both copies have ended by 200, so this one gets a fresh section and counts to 1 again.
    m.shell_execute("SINGLE.EXE");
    m.run_for(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1}));
}

TEST(Processes, DynamicLibraryExportsByOrdinalAndName) {
    Machine m;
    static int (*const twice)(int) = [](int x) { return 2 * x; };
    m.add_library(Library{"math.dll",
                          {},
                          {},
                          {{7, reinterpret_cast<void*>(twice)}},
                          {{"Twice", reinterpret_cast<void*>(twice)}},
                          {{5, "five"}}});
    int by_ordinal = 0, by_name = 0;
    bool missing_is_null = false;
    bool string_ok = false;
    add_program(m, "CALC.EXE", [&](const StartInfo&) {
        Modules& mods = sys().modules();
        const ModuleHandle h = mods.load_library("MATH.DLL");
        // Exports are untyped pointers, so the caller must cast back to the exact signature the
        // library registered.
        by_ordinal = reinterpret_cast<int (*)(int)>(mods.get_proc_address(h, 7))(4);
        by_name = reinterpret_cast<int (*)(int)>(mods.get_proc_address(h, "Twice"))(5);
        // Ordinals and string numbers are separate tables: 5 names a string here but no export. A
        // library that does not exist gives a zero handle.
        missing_is_null = mods.get_proc_address(h, 5) == nullptr && mods.load_library("nothere.dll") == 0;
        char text[4];
        // Four bytes hold three characters and the terminator, so "five" is cut to "fiv" and the
        // result is 3. An unknown string number gives 0.
        string_ok = mods.load_string(h, 5, text, sizeof text) == 3 && std::string(text) == "fiv" &&
                    mods.load_string(h, 6, text, sizeof text) == 0;
        mods.free_library(h);
        return 0;
    });
    m.shell_execute("CALC.EXE");
    m.run_for(1);
    EXPECT_EQ(by_ordinal, 8);
    EXPECT_EQ(by_name, 10);
    EXPECT_TRUE(missing_is_null);
    EXPECT_TRUE(string_ok);  // cut to the buffer
}

TEST(Processes, PerProcessStateIsSeparate) {
    Machine m;
    struct Counter {
        int n = 0;
    };
    std::vector<int> seen;
    add_program(m, "LOCAL.EXE", [&](const StartInfo&) {
        auto& c = sys().process_local<Counter>();
        c.n += 1;
        // The sleep lets the other copy run between the two additions. With shared state the
        // copies would see 3 and 4; with their own, each sees 2.
        sys().time().sleep(10);
        c.n += 1;
        seen.push_back(sys().process_local<Counter>().n);
        return 0;
    });
    m.shell_execute("LOCAL.EXE");
    m.shell_execute("LOCAL.EXE");
    m.run_for(20);
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

TEST(Processes, ShutdownClosesProgramsInStartOrder) {
    Machine m;
    add_program(m, "STUBBORN.EXE", [&](const StartInfo&) {
        make_window("S", "Stubborn", [](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
            return msg == WM_CLOSE ? 0 : sys().windows().def_window_proc(h, msg, wp, lp);  // refuses to close
        });
        return message_loop();
    });
    m.shell_execute("NOTEPAD.EXE");
    m.shell_execute("STUBBORN.EXE");
    // Programs get 1000 ms to close. NOTEPAD closes at 0, while the one that ignores WM_CLOSE is
    // ended when the time is up.
    m.shutdown(1000);
    EXPECT_EQ(m.process_count(), 0u);
    EXPECT_TRUE(has_line(m, "0 exit 1 notepad 0"));
    EXPECT_TRUE(has_line(m, "1000 exit 2 STUBBORN 0"));
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

TEST(Processes, AProcessTerminatedBeforeItRanStillEnds) {
    Machine m;
    bool ran = false;
    test::add_program(m, "CHILD.EXE", [&](const StartInfo&) {
        ran = true;
        return 0;
    });
    test::add_program(m, "PARENT.EXE", [&](const StartInfo&) {
        const auto child = sys().processes().create_process("CHILD.EXE", SW_SHOWNORMAL);
        // The parent has not waited since creating the child, so the child has had no turn yet. It
        // must still end with code 7 and release whoever waits for it.
        sys().processes().terminate_process(child->pid, 7);
        // The wait's result becomes the parent's exit code, so the 0 in its transcript line means
        // the wait succeeded and did not time out.
        return static_cast<int>(sys().processes().wait_for_process(child->pid, 1000));
    });
    m.shell_execute("PARENT.EXE");
    m.run_for(10);
    EXPECT_FALSE(ran);
    EXPECT_EQ(m.process_count(), 0u);
    EXPECT_TRUE(has_line(m, "0 exit 2 CHILD 7"));
    EXPECT_TRUE(has_line(m, "0 exit 1 PARENT 0"));  // the wait saw the end
}

}  // namespace
}  // namespace orvix
