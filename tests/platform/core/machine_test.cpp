/*
 * Runs small programs inside an emulated Machine and checks how message boxes, windows and a
 * person's input behave. A test registers lambdas as programs, starts them with shell_execute and
 * lets emulated time pass with run_for. The programs reach the system through sys() and leave
 * their findings in variables captured by reference, which the test compares after the run.
 * Messages a window handler does not want are answered with -2, which leaves them to proc_with, or
 * are passed to def_window_proc.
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

// An answer is used by the first box it suits. The plain No is already waiting when the first box
// opens, but OK/Cancel has no such button, so that box gets its first button and No stays for the
// box that offers it.
TEST(MessageBoxes, ScriptedAnswersByOrderAndText) {
    Machine m;
    std::vector<int> answers;
    add_program(m, "ASK.EXE", [&](const StartInfo&) {
        Dialogs& d = sys().dialogs();
        answers.push_back(d.message_box(0, "Insert a disc", "Detector", MB_OKCANCEL));  // nothing queued
        answers.push_back(d.message_box(0, "Save changes?", "Deck", MB_YESNOCANCEL));   // takes "No"
        answers.push_back(d.message_box(0, "Really restart?", "", MB_YESNO));           // matched by text
        answers.push_back(d.message_box(0, "Plain", "", MB_OK));  // a queued Retry does not fit: first button
        answers.push_back(d.message_box(0, "Disc busy", "", MB_RETRYCANCEL));  // ... but fits here
        return 0;
    });
    // Queued first but used third: its text ties it to the box that says "restart", and the boxes
    // before that leave it in place.
    m.queue_answer(IDYES, "restart");
    m.queue_answer(IDNO);
    m.queue_answer(IDRETRY);
    m.shell_execute("ASK.EXE");
    m.run_for(1);
    EXPECT_EQ(answers, (std::vector<int>{IDOK, IDNO, IDYES, IDOK, IDRETRY}));
    const auto& lines = m.transcript().lines();
    // The line at index 0 is the program's start, so box number n is at index n. A line holds the
    // time, the caption, the text and the button taken.
    EXPECT_EQ(lines[1], "0 msgbox \"Detector\" \"Insert a disc\" OK");
    EXPECT_EQ(lines[3], "0 msgbox \"\" \"Really restart?\" Yes");
}

TEST(Windows, ZOrderTopmostFindAndEnumerate) {
    Machine m;
    std::vector<Hwnd> order_before, order_after, thread_windows, children;
    Hwnd first = 0, second = 0, child = 0, found_child = 0, found_by_class = 0, fg = 0;
    add_program(m, "WIN.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        first = make_window("FirstClass", "First",
                            proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
        second = make_window("SecondClass", "Second",
                             proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; }));
        w.register_class(WindowClass{"Button", {}, 0});
        CreateWindowArgs c;
        c.class_name = "Button";
        c.title = "OK";
        c.style = WS_CHILD | WS_VISIBLE;
        c.parent = first;
        c.id = 5;
        child = w.create_window(c);
        // The list runs from front to back and holds top-level windows: second was created later
        // and stands in front, and the child button is absent.
        order_before = w.enum_windows();
        // The two flags make the zero position and size ignored, so this changes nothing but the
        // stacking.
        w.set_window_pos(first, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        w.show_window(second, SW_SHOWNORMAL);  // activating does not lift it above a topmost window
        order_after = w.enum_windows();
        // The return value is the thread's id; the process id is not wanted, hence the null
        // pointer.
        thread_windows = w.enum_thread_windows(w.get_window_thread_process_id(first, nullptr));
        children = w.enum_child_windows(first);
        // Class names match whatever their case, and a title of nullopt accepts any title.
        found_child = w.find_window_ex(first, 0, "button", std::nullopt);
        found_by_class = w.find_window("secondclass", std::nullopt);
        fg = w.get_foreground_window();
        return 0;
    });
    m.shell_execute("WIN.EXE");
    m.run_for(1);
    EXPECT_EQ(order_before, (std::vector<Hwnd>{second, first}));
    EXPECT_EQ(order_after, (std::vector<Hwnd>{first, second}));
    EXPECT_EQ(thread_windows, order_after);
    EXPECT_EQ(children, std::vector<Hwnd>{child});
    EXPECT_EQ(found_child, child);
    EXPECT_EQ(found_by_class, second);
    // Being in the foreground and being in front are separate: second is the active window
    // although the topmost first is listed before it.
    EXPECT_EQ(fg, second);
}

TEST(Windows, ActivationIsAnnouncedToBothWindows) {
    Machine m;
    std::vector<std::string> log;
    // Builds a program for a given window name. The name is copied into the inner lambdas because
    // they run after this call has returned, when the parameter is gone.
    auto program = [&](const std::string& name) {
        return [&, name](const StartInfo&) {
            const Hwnd h = make_window(name, name,
                                       proc_with([&, name](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                                           // wParam is zero when the window loses activation and
                                           // nonzero when it gains it.
                                           if (msg == WM_ACTIVATE)
                                               log.push_back(name + (wp ? " active" : " inactive"));
                                           return -2;
                                       }));
            sys().windows().show_window(h, SW_SHOWNORMAL);
            return message_loop();
        };
    };
    add_program(m, "ONE.EXE", program("one"));
    add_program(m, "TWO.EXE", program("two"));
    m.shell_execute("ONE.EXE");
    m.shell_execute("TWO.EXE");
    m.run_for(1);
    // The window that gains activation hears of it before the one that loses it, even though they
    // belong to different processes.
    EXPECT_EQ(log, (std::vector<std::string>{"one active", "two active", "one inactive"}));
}

TEST(Windows, DestroyTellsOwnedWindowsFirstThenTheWindowThenItsChildren) {
    Machine m;
    std::vector<std::string> log;
    add_program(m, "TREE.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        auto logger = [&](const std::string& name) {
            return [&, name](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                // Only the destroy message is logged; everything still goes on to the default
                // procedure, so the windows behave normally.
                if (msg == WM_DESTROY) log.push_back(name);
                return sys().windows().def_window_proc(h, msg, wp, lp);
            };
        };
        const Hwnd main = make_window("Main", "Main", logger("main"));
        w.register_class(WindowClass{"Kid", logger("child"), 0});
        w.register_class(WindowClass{"Popup", logger("owned"), 0});
        CreateWindowArgs c;
        c.class_name = "Kid";
        c.style = WS_CHILD;
        c.parent = main;
        w.create_window(c);
        CreateWindowArgs o;
        o.class_name = "Popup";
        // Without WS_CHILD in the style, the parent given here becomes the owner.
        o.parent = main;  // a top-level window owned by main
        const Hwnd owned = w.create_window(o);
        EXPECT_EQ(w.get_owner(owned), main);
        // Destruction is complete when this call returns, so the program needs no message loop and
        // can test the owned window on the next line.
        w.destroy_window(main);
        EXPECT_FALSE(w.is_window(owned));
        return 0;
    });
    m.shell_execute("TREE.EXE");
    m.run_for(1);
    EXPECT_EQ(log, (std::vector<std::string>{"owned", "main", "child"}));
}

TEST(Windows, CreateRefusedByItsProcedureLeavesNoWindow) {
    Machine m;
    // Both results start at 1, so the zeros expected below can come only from the program having
    // run.
    Hwnd made = 1;
    size_t windows_left = 1;
    add_program(m, "NO.EXE", [&](const StartInfo&) {
        // This procedure is passed without proc_with, so its -1 for WM_CREATE is the window's
        // actual answer, and that refuses the creation.
        made = make_window("No", "No", [](Hwnd, uint32_t msg, Wparam, Lparam) -> Lresult {
            return msg == WM_CREATE ? -1 : 0;
        });
        windows_left = sys().windows().enum_windows().size();
        return 0;
    });
    m.shell_execute("NO.EXE");
    m.run_for(1);
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(windows_left, 0u);
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

TEST(Windows, APersonsClickGoesToTheChildUnderThePointAndKeysToTheFocus) {
    Machine m;
    std::vector<std::string> got;
    test::add_program(m, "FORM.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        auto logger = [&](const std::string& name) {
            return [&, name](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                // The position is packed with x in the low 16 bits and y in the high ones: a press
                // at 5,10 arrives as 10 * 65536 + 5 and is logged as "5,10".
                if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
                    got.push_back(name + (msg == WM_LBUTTONDOWN ? " down " : " double ") +
                                  std::to_string(lp & 0xFFFF) + "," + std::to_string(lp >> 16));
                if (msg == WM_KEYDOWN) got.push_back(name + " key " + std::to_string(wp));
                if (msg == WM_DESTROY) sys().windows().post_quit_message(0);
                return sys().windows().def_window_proc(h, msg, wp, lp);
            };
        };
        // The form asks for double clicks; the button does not, so a second press is a press again.
        const Hwnd form = make_window("Form", "Settings", logger("form"), CS_DBLCLKS);
        // The class name is plain "Button", but its procedure is the logger, so the presses it
        // receives show up in the log.
        w.register_class(WindowClass{"Button", logger("button"), 0});
        CreateWindowArgs b;
        b.class_name = "Button";
        b.style = WS_CHILD | WS_VISIBLE;
        b.parent = form;
        b.x = 10;
        b.y = 20;
        b.width = 80;
        b.height = 24;
        w.create_window(b);
        w.show_window(form, SW_SHOWNORMAL);
        return message_loop();
    });
    m.shell_execute("FORM.EXE");
    m.run_for(1);
    // The button covers x 10 to 89 and y 20 to 43 of the form, so the point 15,30 hits it and
    // arrives as 5,10 in the button's own coordinates.
    EXPECT_TRUE(m.click_window("Settings", 15, 30, false));
    // At y 5 the point lies above the button, so the form gets it. A double click arrives as a
    // press followed by a double-click message. The title is matched without regard to case.
    EXPECT_TRUE(m.click_window("settings", 200, 5, true));
    // Nothing has moved the focus to the button, and the earlier click on it did not either, so
    // the key goes to the form; 0x0D is logged as 13.
    EXPECT_TRUE(m.key_to_window("Settings", 0x0D));
    // With no window of that title the call reports false and adds nothing to the log.
    EXPECT_FALSE(m.click_window("Nowhere", 1, 1, false));
    m.run_for(1);
    EXPECT_EQ(got, (std::vector<std::string>{"button down 5,10", "form down 200,5", "form double 200,5",
                                             "form key 13"}));
}

}  // namespace
}  // namespace orvix
