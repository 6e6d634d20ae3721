/*
 * Checks how messages travel between emulated processes: timers, posted and sent messages, nested
 * sends, modal loops, broadcasts, timeouts and filtered waits. Programs are lambdas registered on
 * a Machine and started in a chosen order, which matters because a program that looks up another's
 * window does so without waiting for it to appear. Time is the machine's own clock in
 * milliseconds, advanced by run_for, so the tests compare moments for equality. Window handlers
 * return -2 for what they leave to proc_with.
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

// A private number with no default meaning, so an answer to it can only come from a test's
// handler. Other private messages here use different offsets from WM_USER, to stay distinguishable
// within one handler.
constexpr uint32_t WM_PING = WM_USER + 1;

// One hour is 3,600,000 ms, and divided by 200 that is 18,000 ticks. The last one falls exactly on
// the end of the run, so run_for has to include its final millisecond.
TEST(Messages, OneEmulatedHourOfA200MsTimerGives18000Messages) {
    Machine m;
    int ticks = 0;
    add_program(m, "TICK.EXE", [&](const StartInfo&) {
        const Hwnd h =
            make_window("Tick", "Tick", proc_with([&](Hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
                            if (msg != WM_TIMER) return -2;
                            ++ticks;
                            return 0;
                        }));
        sys().windows().set_timer(h, 1, 200);
        return message_loop();
    });
    m.shell_execute("TICK.EXE");
    m.run_for(3600 * 1000);
    EXPECT_EQ(ticks, 18000);
}

// Both programs start at 0. While one sleeps through to 1000, the other's timer must still fire at
// 300, 600 and 900; the next tick, at 1200, lies beyond the run.
TEST(Messages, SleepBlocksOnlyItsOwnProcess) {
    Machine m;
    std::vector<uint64_t> ticks;
    uint64_t sleeper_woke = 0;
    add_program(m, "SLEEPER.EXE", [&](const StartInfo&) {
        sys().time().sleep(1000);
        sleeper_woke = m.clock().now();
        return 0;
    });
    add_program(m, "TICKER.EXE", [&](const StartInfo&) {
        const Hwnd h = make_window("T", "T", proc_with([&](Hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
                                       if (msg == WM_TIMER) ticks.push_back(m.clock().now());
                                       return msg == WM_TIMER ? 0 : -2;
                                   }));
        sys().windows().set_timer(h, 7, 300);
        return message_loop();
    });
    m.shell_execute("SLEEPER.EXE");
    m.shell_execute("TICKER.EXE");
    m.run_for(1000);
    EXPECT_EQ(sleeper_woke, 1000u);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{300, 600, 900}));
}

TEST(Messages, SendToASleepingProcessWaitsUntilItWaitsForMessages) {
    Machine m;
    uint64_t handled_at = 0, answered_at = 0;
    Lresult answer = 0;
    add_program(m, "RECEIVER.EXE", [&](const StartInfo&) {
        make_window("R", "Receiver", proc_with([&](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                        if (msg != WM_PING) return -2;
                        handled_at = m.clock().now();
                        // The handler's return value travels back to the sender as the result of
                        // send_message: 21 becomes 42.
                        return static_cast<Lresult>(wp * 2);
                    }));
        sys().time().sleep(700);  // the window exists, but its thread is not listening yet
        return message_loop();
    });
    add_program(m, "SENDER.EXE", [&](const StartInfo&) {
        // This finds the window because RECEIVER was started first and creates it before going to
        // sleep.
        const Hwnd r = sys().windows().find_window(std::nullopt, "Receiver");
        answer = sys().windows().send_message(r, WM_PING, 21, 0);
        answered_at = m.clock().now();
        return 0;
    });
    m.shell_execute("RECEIVER.EXE");
    m.shell_execute("SENDER.EXE");
    m.run_for(2000);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(handled_at, 700u);
    // The sender is held until the handler has answered, and the answer itself costs no emulated
    // time, so both moments are 700.
    EXPECT_EQ(answered_at, 700u);
}

// A sends to B, B's handler sends to C, C's handler sends back to A, which answers while it is inside its own
// send: the chain unwinds without deadlock.
TEST(Messages, NestedSendsAcrossThreeProcesses) {
    Machine m;
    std::vector<std::string> trace;
    // Makes a program whose window passes the ping on to the next window, one level deeper, and
    // adds 1 to the answer. The names are copied because the program runs long after this call has
    // returned.
    auto hop = [&](const std::string& me, const std::string& next) {
        return [&, me, next](const StartInfo&) {
            make_window(me, me, proc_with([&, me, next](Hwnd, uint32_t msg, Wparam depth, Lparam) -> Lresult {
                            if (msg != WM_PING) return -2;
                            trace.push_back(me + " in " + std::to_string(depth));
                            Lresult r = 1;
                            // The depth limit ends the chain if a window made here is the last
                            // link. In this test the third link is A, which has its own handler
                            // and does not forward.
                            if (depth < 3) {
                                // The next window is looked up when the ping arrives, not at the
                                // start, so B can be started before C exists.
                                const Hwnd h = sys().windows().find_window(std::nullopt, next);
                                r = sys().windows().send_message(h, WM_PING, depth + 1, 0) + 1;
                            }
                            trace.push_back(me + " out " + std::to_string(depth));
                            return r;
                        }));
            return message_loop();
        };
    };
    add_program(m, "B.EXE", hop("B", "C"));
    add_program(m, "C.EXE", hop("C", "A"));
    Lresult result = 0;
    add_program(m, "A.EXE", [&](const StartInfo&) {
        make_window("A", "A", proc_with([&](Hwnd, uint32_t msg, Wparam depth, Lparam) -> Lresult {
                        if (msg != WM_PING) return -2;
                        trace.push_back("A in " + std::to_string(depth));
                        return 10;
                    }));
        // A has not reached its message loop yet. The ping that comes back to it at depth 3 must
        // therefore be handled inside this very call, or the three programs would wait for each
        // other for good.
        result = sys().windows().send_message(sys().windows().find_window(std::nullopt, "B"), WM_PING, 1, 0);
        return message_loop();
    });
    m.shell_execute("B.EXE");
    m.shell_execute("C.EXE");
    m.shell_execute("A.EXE");
    m.run_for(10);
    // A answers 10, C adds 1 and B adds 1, which makes 12.
    EXPECT_EQ(result, 12);
    EXPECT_EQ(trace, (std::vector<std::string>{"B in 1", "C in 2", "A in 3", "C out 2", "B out 1"}));
}

// A handler that runs its own message loop must not stop the window's timers or the sends from
// other processes. The timer ticks at 100, 200 and so on, and the other program's ping arrives at
// 250, between the second and third tick.
TEST(Messages, ModalLoopKeepsDispatchingTimersAndSends) {
    Machine m;
    int ticks_in_modal = 0;
    bool modal_done = false;
    Lresult answer = 0;
    add_program(m, "MODAL.EXE", [&](const StartInfo&) {
        const Hwnd h =
            make_window("M", "Modal", proc_with([&](Hwnd hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
                            if (msg == WM_TIMER) {
                                ++ticks_in_modal;
                                // The handler stops its own timer at the fifth tick, which keeps
                                // the count at 5 for the rest of the run.
                                if (ticks_in_modal == 5) sys().windows().kill_timer(hwnd, 1);
                                return 0;
                            }
                            if (msg == WM_PING) return 99;
                            if (msg == WM_USER + 2) {
                                // A modal loop inside a handler, as a dialog box runs one.
                                Msg mm;
                                // The count is tested before get_message on purpose: once the
                                // fifth tick has stopped the timer, another wait might have
                                // nothing left to wake it.
                                while (ticks_in_modal < 5 && sys().windows().get_message(&mm))
                                    sys().windows().dispatch_message(mm);
                                modal_done = true;
                                return 0;
                            }
                            return -2;
                        }));
        sys().windows().set_timer(h, 1, 100);
        // Posted rather than sent, so the inner loop starts from within the outer message_loop's
        // dispatch.
        sys().windows().post_message(h, WM_USER + 2, 0, 0);
        return message_loop();
    });
    add_program(m, "POKE.EXE", [&](const StartInfo&) {
        sys().time().sleep(250);
        answer =
            sys().windows().send_message(sys().windows().find_window(std::nullopt, "Modal"), WM_PING, 0, 0);
        return 0;
    });
    m.shell_execute("MODAL.EXE");
    m.shell_execute("POKE.EXE");
    m.run_for(1000);
    EXPECT_TRUE(modal_done);
    EXPECT_EQ(ticks_in_modal, 5);
    EXPECT_EQ(answer, 99);
}

// Sent messages are handled before anything is taken from the queue; posted messages come in order, before
// the quit message, and timers come last.
TEST(Messages, QueueOrderRules) {
    Machine m;
    std::vector<std::string> order;
    Hwnd self = 0;
    add_program(m, "ORDER.EXE", [&](const StartInfo&) {
        // Records pings that reach the procedure directly. The posted messages are recorded by the
        // loop below, which takes them from the queue and does not dispatch them.
        self = make_window("O", "Order", [&](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
            if (msg == WM_PING) order.push_back("sent " + std::to_string(wp));
            return sys().windows().def_window_proc(h, msg, wp, lp);
        });
        Windows& win = sys().windows();
        win.set_timer(self, 1, 10);
        sys().time().sleep(50);  // timer due, sends and posts pile up meanwhile
        // By now it is 50: the timer has been due since 10 and the other program's ping has been
        // waiting since 20. The posts come last in time, yet must be delivered before the timer.
        win.post_message(self, WM_USER + 10, 1, 0);
        win.post_message(self, WM_USER + 10, 2, 0);
        win.post_quit_message(5);
        Msg msg;
        // Five is just an upper bound. The expected course is posted 1, posted 2 and then the quit
        // message, for which get_message returns false and the loop breaks.
        for (int i = 0; i < 5; ++i) {
            const bool more = win.get_message(&msg);
            if (msg.message == WM_TIMER)
                order.push_back("timer");
            else if (msg.message == WM_QUIT)
                order.push_back("quit " + std::to_string(msg.wparam));
            else
                order.push_back("posted " + std::to_string(msg.wparam));
            if (!more) break;
        }
        // The quit message was taken: the timer is what is left.
        win.get_message(&msg);
        order.push_back(msg.message == WM_TIMER ? "timer" : "other");
        return 0;
    });
    add_program(m, "SEND.EXE", [&](const StartInfo&) {
        sys().time().sleep(20);
        // ORDER is asleep until 50, so this send waits. It is handled during ORDER's first
        // get_message call, before that call returns a posted message. The handle is already set
        // because ORDER started first.
        sys().windows().send_message(self, WM_PING, 7, 0);
        return 0;
    });
    m.shell_execute("ORDER.EXE");
    m.shell_execute("SEND.EXE");
    m.run_for(200);
    EXPECT_EQ(order, (std::vector<std::string>{"sent 7", "posted 1", "posted 2", "quit 5", "timer"}));
}

// Two processes that register the same name, even in different case, must get the same number,
// while another name gets a different one.
TEST(Messages, RegisteredNamesGiveOneNumberInEveryProcess) {
    Machine m;
    uint32_t a = 0, b = 0, c = 0;
    add_program(m, "P1.EXE", [&](const StartInfo&) {
        a = sys().windows().register_window_message("RCLK_MSG");
        c = sys().windows().register_window_message("WM_OTHER");
        return 0;
    });
    add_program(m, "P2.EXE", [&](const StartInfo&) {
        b = sys().windows().register_window_message("rclk_msg");
        return 0;
    });
    m.shell_execute("P1.EXE");
    m.shell_execute("P2.EXE");
    m.run_for(1);
    // Registered messages have a number range of their own, which starts at this constant.
    EXPECT_GE(a, REGISTERED_MESSAGE_FIRST);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Messages, BroadcastReachesEveryTopLevelWindow) {
    Machine m;
    std::vector<std::string> heard;
    // The loop variable is copied into both lambdas, since it is gone by the time the programs
    // run.
    for (std::string name : {"X", "Y"}) {
        add_program(m, name + ".EXE", [&, name](const StartInfo&) {
            make_window(name, name, proc_with([&, name](Hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
                            if (msg == WM_PING) heard.push_back(name);
                            return msg == WM_PING ? 0 : -2;
                        }));
            return message_loop();
        });
    }
    add_program(m, "CALLER.EXE", [&](const StartInfo&) {
        // The send returns after both windows have handled it, so its two entries come before
        // those of the post that follows.
        sys().windows().send_message(HWND_BROADCAST, WM_PING, 0, 0);
        sys().windows().post_message(HWND_BROADCAST, WM_PING, 0, 0);
        return 0;
    });
    m.shell_execute("X.EXE");
    m.shell_execute("Y.EXE");
    m.shell_execute("CALLER.EXE");
    m.run_for(1);
    // front to back: Y was created last
    EXPECT_EQ(heard, (std::vector<std::string>{"Y", "X", "Y", "X"}));
}

// Timer callbacks run without a window of their own and here do no more than post a message. The
// handle is captured by value, so a callback does not depend on the program's local variables.
TEST(Messages, OneShotTimerCallbackPostsAtItsTime) {
    Machine m;
    uint64_t got_at = 0;
    add_program(m, "MM.EXE", [&](const StartInfo&) {
        const Hwnd h =
            make_window("MM", "MM", proc_with([&](Hwnd hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
                            if (msg != WM_USER + 5) return -2;
                            got_at = m.clock().now();
                            // Destroying the window is what ends message_loop and with it the
                            // process, which the process count of 0 confirms.
                            sys().windows().destroy_window(hwnd);
                            return 0;
                        }));
        const uint32_t killed =
            sys().time().time_set_event(50, [h] { sys().windows().post_message(h, WM_USER + 6, 0, 0); });
        // Cancelled at 0, well before its 50 ms are up; the event set next is the one the handler
        // waits for.
        sys().time().time_kill_event(killed);
        sys().time().time_set_event(120, [h] { sys().windows().post_message(h, WM_USER + 5, 0, 0); });
        return message_loop();
    });
    m.shell_execute("MM.EXE");
    m.run_for(500);
    EXPECT_EQ(got_at, 120u);
    EXPECT_EQ(m.process_count(), 0u);
}

// The receiver has a window but sleeps for 5000 ms without taking messages, longer than the 300 ms
// the sender allows and longer than the whole run.
TEST(Messages, SendTimeoutGivesUpOnABusyReceiver) {
    Machine m;
    bool delivered = false;
    Lresult r = 0;
    add_program(m, "BUSY.EXE", [&](const StartInfo&) {
        make_window("B", "Busy", proc_with([&](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
        sys().time().sleep(5000);
        return 0;
    });
    add_program(m, "ASK.EXE", [&](const StartInfo&) {
        delivered = sys().windows().send_message_timeout(sys().windows().find_window(std::nullopt, "Busy"),
                                                         WM_PING, 0, 0, 300, &r);
        // The program hands the moment of giving up back as its exit code, which makes the
        // transcript line end in 300 as well as begin with it.
        return static_cast<int>(m.clock().now());
    });
    m.shell_execute("BUSY.EXE");
    m.shell_execute("ASK.EXE");
    m.run_for(1000);
    EXPECT_FALSE(delivered);
    EXPECT_NE(std::find(m.transcript().lines().begin(), m.transcript().lines().end(), "300 exit 2 ASK 300"),
              m.transcript().lines().end());
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

// A timer due for window B must not end a wait that is limited to window A. The timer is due at 10
// and A's message comes at 500, so the moment of return tells the two apart.
TEST(Messages, AFilteredWaitIsNotWokenByAnotherWindowsTimer) {
    Machine m;
    uint64_t got_at = 0;
    test::add_program(m, "FILTER.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        const Hwnd a =
            make_window("A", "A", proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
        const Hwnd b =
            make_window("B", "B", proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
        w.set_timer(b, 1, 10);  // due long before anything arrives for A
        sys().time().time_set_event(500, [a] { sys().windows().post_message(a, WM_PING, 0, 0); });
        Msg msg;
        // The handle limits the wait to A's messages; the two zeros set no limit on the message
        // numbers.
        w.get_message(&msg, a, 0, 0);
        got_at = m.clock().now();
        return 0;
    });
    m.shell_execute("FILTER.EXE");
    m.run_for(1000);
    EXPECT_EQ(got_at, 500u);
}

// Line breaks, tabs, quotes and backslashes become two-character escapes, and another control
// character becomes \x with two digits, so one transcript entry cannot spread over several lines.
TEST(Transcript, TextsStayOnOneLine) {
    EXPECT_EQ(Transcript::quote("a\nb\tc\r\"d\\\x01"), "\"a\\nb\\tc\\r\\\"d\\\\\\x01\"");
}

}  // namespace
}  // namespace orvix
