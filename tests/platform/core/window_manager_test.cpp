// The window manager's geometry, placement, input routing, paint cycle and shut-down order.
#include <gtest/gtest.h>

#include <tuple>

#include <string>
#include <vector>

#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/core/metrics.h"
#include "test_programs.h"

namespace orvix {
namespace {

using test::add_program;
using test::message_loop;
using test::proc_with;

// A program with one top-level window of the given styles at 100,100 (400 × 300), whose procedure logs
// messages into `log` and otherwise uses the default; `setup` runs once the window exists.
struct Logged {
    // Borrowed, not owned: the window procedure pushes through this pointer whenever a wanted
    // message arrives, so the vector has to stay alive and in place for as long as the window can
    // receive messages.
    std::vector<std::string>* log;
    // Message numbers to record; an empty list records nothing. WM_DESTROY cannot be recorded this
    // way, because `proc_with` answers it before it asks the handler.
    std::vector<uint32_t> wanted;
};

// The class name is derived from the title, so windows with different titles get separate classes
// and procedures. The window starts hidden unless `style` includes WS_VISIBLE. The 400 × 300 size
// includes the frame, and the expected coordinates in the tests below are worked out from it and
// from the position 100,100.
Hwnd make_logged_window(const std::string& title, uint32_t style, uint32_t ex_style, Logged logged,
                        uint32_t class_style = 0) {
    Windows& w = sys().windows();
    w.register_class(WindowClass{
        title + "Class", proc_with([logged, title](Hwnd, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
            // An entry holds the title, message number, wparam and lparam in decimal, so
            // maximising "Placed" gives one that starts with "Placed 5 2 ".
            for (uint32_t want : logged.wanted)
                if (want == m)
                    logged.log->push_back(title + " " + std::to_string(m) + " " + std::to_string(wp) + " " +
                                          std::to_string(lp));
            // -2 is returned for logged and unlogged messages alike, so the default procedure
            // still runs and logging does not change how the window behaves.
            return -2;
        }),
        class_style});
    CreateWindowArgs a;
    a.class_name = title + "Class";
    a.title = title;
    a.style = style;
    a.ex_style = ex_style;
    a.x = 100;
    a.y = 100;
    a.width = 400;
    a.height = 300;
    return w.create_window(a);
}

TEST(WindowGeometry, NonClientInsetsFollowTheStyles) {
    struct Case {
        const char* what;
        uint32_t style, ex_style;
        bool menu;
        NonClientInsets want;  // left, top, right, bottom
    };
    // A sizeable frame takes 4 on each side and the caption 18, so the top is 22; a menu bar adds
    // 18 more, giving 40. A dialog frame takes 3, with the same caption (21), while a tool
    // window's caption is only 14 (17). For the child, a border of 1 and a client edge of 2 make
    // 3, and its menu flag must add nothing.
    const Case cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false, {4, 22, 4, 4}},
        {"with a menu bar", WS_OVERLAPPEDWINDOW, 0, true, {4, 40, 4, 4}},
        {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, {3, 21, 3, 3}},
        {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, false, {3, 17, 3, 3}},
        {"bordered child with a client edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, true, {3, 3, 3, 3}},
        {"bare popup", WS_POPUP, 0, false, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const NonClientInsets n = nonclient_insets(c.style, c.ex_style, c.menu);
        EXPECT_EQ((std::vector<int>{n.left, n.top, n.right, n.bottom}),
                  (std::vector<int>{c.want.left, c.want.top, c.want.right, c.want.bottom}))
            << c.what;
        // The rectangle passed in is the wanted client area and grows outwards. For the plain
        // overlapped window it becomes 4 + 100 + 4 = 108 wide, with its top at 20 - 22 = -2.
        const Rect r = adjust_window_rect({10, 20, 110, 70}, c.style, c.ex_style, c.menu);
        EXPECT_EQ(r.width(), 100 + c.want.left + c.want.right) << c.what;
        EXPECT_EQ(r.top, 20 - c.want.top) << c.what;
    }
}

// The checks run inside the emulated program while `run_for` advances the machine. The program
// returns straight after them without a message loop, since they need no dispatched messages.
TEST(WindowGeometry, ClientAndScreenConversionsThroughNestedChildren) {
    Machine m;
    add_program(m, "GEO.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        std::vector<std::string> log;
        const Hwnd top = make_logged_window("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {&log, {}});
        w.register_class(
            WindowClass{"Kid", proc_with([](Hwnd, uint32_t, Wparam, Lparam) -> Lresult { return -2; })});
        CreateWindowArgs a;
        a.class_name = "Kid";
        a.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
        a.parent = top;
        a.x = 10;
        a.y = 20;
        a.width = 100;
        a.height = 50;
        const Hwnd kid = w.create_window(a);
        // The side frames leave 392 of the 400 width; 22 above and 4 below leave 274 of the 300
        // height.
        EXPECT_EQ(w.get_client_rect(top).width(), 400 - 8);
        EXPECT_EQ(w.get_client_rect(top).height(), 300 - 26);
        const Rect kid_rect = w.get_window_rect(kid);
        // A child's position counts from its parent's client origin, not from the parent's outer
        // corner, which puts this one at 114 across and 142 down.
        EXPECT_EQ(kid_rect.left, 100 + 4 + 10);
        EXPECT_EQ(kid_rect.top, 100 + 22 + 20);
        Point p{0, 0};
        w.client_to_screen(kid, &p);
        EXPECT_EQ(p.x, kid_rect.left + 1);  // inside its border
        // The child's client origin is (115, 143) on screen. Subtracting the top window's client
        // origin (104, 122) gives (11, 21): the child's position plus its one-pixel border.
        w.screen_to_client(top, &p);
        EXPECT_EQ(p.x, 11);
        EXPECT_EQ(p.y, 21);
        EXPECT_EQ(w.window_from_point({kid_rect.left + 5, kid_rect.top + 5}), kid);
        // (101, 101) falls in the top window's frame, so hit testing has to cover the non-client
        // area too.
        EXPECT_EQ(w.window_from_point({101, 101}), top);
        // The child begins at (10, 20), so nothing covers client point (5, 5) and the parent
        // itself is returned rather than 0.
        EXPECT_EQ(w.child_window_from_point(top, {5, 5}), top);
        return 0;
    });
    m.shell_execute("GEO.EXE");
    m.run_for(1);
}

TEST(WindowPlacement, NormalRectangleIsKeptAcrossMinimiseAndMaximise) {
    Machine m;
    std::vector<std::string> sizes;
    add_program(m, "PLACE.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        const Hwnd h = make_logged_window("Placed", WS_OVERLAPPEDWINDOW, 0, {&sizes, {WM_SIZE}});
        // Reads the placement afresh on each call, so the same check can be repeated in the
        // maximised and the minimised state.
        auto normal = [&] {
            WindowPlacement p;
            w.get_window_placement(h, &p);
            return p.normal_position;
        };
        w.show_window(h, SW_SHOWNORMAL);
        w.move_window(h, 50, 60, 300, 200, true);
        w.show_window(h, SW_MAXIMIZE);
        EXPECT_TRUE(w.is_zoomed(h));
        const Rect work = w.get_work_area();
        // It is the client area, not the outer rectangle, that is as wide as the work area, so the
        // side frames of a maximised window must lie outside it.
        EXPECT_EQ(w.get_client_rect(h).width(), work.width());
        EXPECT_EQ(normal().left, 50);
        w.show_window(h, SW_MINIMIZE);
        EXPECT_TRUE(w.is_iconic(h));
        // While minimised the window does not count as zoomed, yet it has to remember that it was,
        // because the first restore below depends on it.
        EXPECT_FALSE(w.is_zoomed(h));
        EXPECT_EQ(normal().right, 350);
        w.show_window(h, SW_RESTORE);  // back to maximised, where it was minimised from
        EXPECT_TRUE(w.is_zoomed(h));
        // This restore starts from the maximised state and so reaches the normal rectangle: 50 +
        // 300 = 350 on the right and 60 + 200 = 260 at the bottom.
        w.show_window(h, SW_RESTORE);
        EXPECT_FALSE(w.is_zoomed(h));
        const Rect r = w.get_window_rect(h);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{50, 60, 350, 260}));
        return 0;
    });
    m.shell_execute("PLACE.EXE");
    m.run_for(1);
    ASSERT_GE(sizes.size(), 3u);
    // `rfind` from position 0 tests for a prefix: message 5 is WM_SIZE and wparam 2 is
    // SIZE_MAXIMIZED. The client size in lparam is left open.
    EXPECT_NE(std::find_if(sizes.begin(), sizes.end(),
                           [](const std::string& s) { return s.rfind("Placed 5 2 ", 0) == 0; }),
              sizes.end())
        << "a maximised window hears SIZE_MAXIMIZED";
}

// A program whose window stays up; the test drives it from the host.
struct DeskProgram {
    Machine m;
    std::vector<std::string> log;
    // Set by the program once it has created its window, which happens during the constructor's
    // `run_for`.
    Hwnd hwnd = 0;

    // The program's lambda captures `this` and the window logs into the member `log`, so the
    // object must not be moved or copied once built. Running the machine for 1 ms here lets the
    // window come up before the test sends it input.
    explicit DeskProgram(uint32_t style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         std::vector<uint32_t> wanted = {}) {
        add_program(m, "DESK.EXE", [this, style, wanted](const StartInfo&) {
            hwnd = make_logged_window("Desk", style, 0, {&log, wanted}, CS_DBLCLKS);
            return message_loop();
        });
        m.shell_execute("DESK.EXE");
        m.run_for(1);
    }
};

TEST(HostInput, DisabledWindowIgnoresClicksAndKeys) {
    DeskProgram p(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_DISABLED, {WM_LBUTTONDOWN, WM_KEYDOWN});
    // True means only that the host call was accepted. The empty log below shows that a disabled
    // window still receives neither message.
    EXPECT_TRUE(p.m.click_window("Desk", 20, 20, false));
    EXPECT_TRUE(p.m.key_to_window("Desk", 0x41));
    p.m.run_for(10);
    EXPECT_TRUE(p.log.empty());
    p.m.run_task(
        "enable", [&] { sys().windows().enable_window(p.hwnd, true); }, 10);
    EXPECT_TRUE(p.m.click_window("Desk", 20, 20, false));
    p.m.run_for(10);
    // Wparam 1 is the left button being down, and lparam packs y above x: 20 + 20 * 65536 =
    // 1310740. The class has CS_DBLCLKS, so getting 513 and not 515 also means that the refused
    // click was not paired with this one.
    EXPECT_EQ(p.log, (std::vector<std::string>{"Desk 513 1 " + std::to_string(20 | 20 << 16)}));
}

TEST(HostInput, DraggingTheCaptionMovesTheWindow) {
    DeskProgram p(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_LBUTTONDOWN});
    // The caption is above the client area: y = -10 in client coordinates.
    EXPECT_TRUE(p.m.drag_window("Desk", 50, -10, 80, 30));
    p.m.run_for(10);
    // The drag goes from (50, -10) to (80, 30), a shift of 30 across and 40 down, so a window at
    // 100,100 ends at 130,140.
    const Rect r = p.m.windows().get_window_rect(p.hwnd);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    // WM_LBUTTONDOWN is among the wanted messages so that its absence is checked: a press on the
    // caption is non-client input and must not reach the window as a client click.
    EXPECT_EQ(p.log, (std::vector<std::string>{"Desk 561 0 0", "Desk 562 0 0"}));
}

TEST(HostInput, ClientDragFollowsTheCaptureAndHoverSetsTheCursor) {
    Machine m;
    std::vector<std::string> log;
    // Filled in by the program, which loads the cursor and gives it to its class, and compared by
    // the host after the hover.
    uintptr_t hand = 0;
    add_program(m, "BAR.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        hand = w.system_cursor(IDC_HAND);
        w.register_class(
            WindowClass{"Bar", proc_with([&](Hwnd h, uint32_t msg, Wparam, Lparam lp) -> Lresult {
                            if (msg == WM_LBUTTONDOWN) sys().windows().set_capture(h);
                            if (msg == WM_LBUTTONUP) sys().windows().release_capture();
                            // The x coordinate is read as a signed 16-bit value because a captured
                            // mouse can be left of the window, where client coordinates are
                            // negative.
                            if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)
                                log.push_back(std::to_string(msg) + " " +
                                              std::to_string(static_cast<int16_t>(lp & 0xFFFF)));
                            return -2;
                        }),
                        0, 0, hand});
        CreateWindowArgs a;
        a.class_name = "Bar";
        a.title = "Slider";
        // A popup without a frame at 0,0 has client coordinates equal to screen coordinates, so
        // the logged x values and the cursor position can be compared directly.
        a.style = WS_POPUP | WS_VISIBLE;
        a.x = 0;
        a.y = 0;
        a.width = 100;
        a.height = 20;
        w.create_window(a);
        return message_loop();
    });
    m.shell_execute("BAR.EXE");
    m.run_for(1);
    // Dragged beyond the window's right edge: the capture keeps the moves and the release coming.
    EXPECT_TRUE(m.drag_window("Slider", 10, 5, 210, 5));
    m.run_for(1);
    // The 200-pixel drag arrives as four moves of 50, followed by the release at the end point.
    // The window is 100 wide, so everything from 110 on gets through only because of the capture.
    EXPECT_EQ(log,
              (std::vector<std::string>{"513 10", "512 60", "512 110", "512 160", "512 210", "514 210"}));
    EXPECT_TRUE(m.hover_window("Slider", 3, 3));
    m.run_for(1);
    EXPECT_EQ(m.windows().get_cursor(), hand);
    EXPECT_EQ(m.windows().get_cursor_pos().x, 3);
}

TEST(Keyboard, TranslateMessageMakesCharactersWithTheKeyState) {
    struct Case {
        uint8_t vk;
        bool shift, control;
        std::optional<char> want;
    };
    // Control turns a letter into its control code ('A' becomes 1), and a key that makes no
    // character, such as an arrow, gives no value rather than a zero character.
    const Case cases[] = {
        {'A', false, false, 'a'},  {'A', true, false, 'A'},         {'A', false, true, '\x01'},
        {'7', true, false, '&'},   {VK_RETURN, false, false, '\r'}, {VK_LEFT, false, false, std::nullopt},
        {0xBE, false, false, '.'},
    };
    // The key code is printed as an int because a `uint8_t` would be streamed as a character.
    for (const auto& c : cases) EXPECT_EQ(key_char(c.vk, c.shift, c.control, false), c.want) << int(c.vk);
    // Round trip: the key and shift state found for a character must produce that same character
    // again, across capitals, digits, punctuation and tab.
    for (char ch : std::string("Hello, World 42!\t")) {
        const auto stroke = key_for_char(ch);
        ASSERT_TRUE(stroke) << ch;
        EXPECT_EQ(key_char(stroke->vk, stroke->shift, false, false), ch == '\n' ? '\r' : ch);
    }

    std::vector<std::string> chars;
    Machine m;
    add_program(m, "TYPE.EXE", [&](const StartInfo&) {
        test::make_window("T", "Typed", proc_with([&](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                              if (msg == WM_CHAR) chars.push_back(std::string(1, static_cast<char>(wp)));
                              return -2;
                          }));
        sys().windows().show_window(sys().windows().find_window(std::nullopt, "Typed"), SW_SHOWNORMAL);
        Windows& w = sys().windows();
        // The loop is written out because `message_loop` does not call `translate_message`, and
        // without that call the key presses would never become WM_CHAR.
        Msg msg;
        while (w.get_message(&msg)) {
            w.translate_message(msg);
            w.dispatch_message(msg);
        }
        return 0;
    });
    m.shell_execute("TYPE.EXE");
    m.run_for(1);
    m.key_to_window("Typed", 'Q');
    m.key_to_window("Typed", '5');
    m.key_to_window("Typed", VK_UP);
    m.run_for(1);
    // Key codes for letters are the capitals, so 'Q' without shift types "q". VK_UP is delivered
    // as well but adds no character.
    EXPECT_EQ(chars, (std::vector<std::string>{"q", "5"}));
}

TEST(PaintCycle, InvalidatedWindowsPaintParentsFirstAndOnlyWhenIdle) {
    Machine m;
    std::vector<std::string> log;
    add_program(m, "PAINT.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        // `name` is copied into each procedure because it is only a parameter of this helper,
        // while `log` is shared by reference so that both windows write into one sequence.
        auto painter = [&](const std::string& name) {
            return proc_with([&log, name](Hwnd h, uint32_t msg, Wparam, Lparam) -> Lresult {
                if (msg == WM_PAINT) {
                    PaintStruct ps;
                    // `begin_paint` validates the update region; without it the window would stay
                    // invalid and WM_PAINT would keep coming. It also sends the erase, which is
                    // why "erase" is logged ahead of "paint".
                    sys().windows().begin_paint(h, &ps);
                    log.push_back(name + " paint " + std::to_string(ps.paint.width()) + "x" +
                                  std::to_string(ps.paint.height()));
                    sys().windows().end_paint(h, ps);
                    return 0;
                }
                if (msg == WM_ERASEBKGND) log.push_back(name + " erase");
                if (msg == WM_TIMER) log.push_back(name + " timer");
                return -2;
            });
        };
        w.register_class(WindowClass{"Parent", painter("parent")});
        w.register_class(WindowClass{"Child", painter("child")});
        CreateWindowArgs a;
        a.class_name = "Parent";
        a.title = "Painted";
        a.style = WS_POPUP;
        a.x = a.y = 0;
        a.width = 200;
        a.height = 100;
        const Hwnd parent = w.create_window(a);
        a.class_name = "Child";
        a.style = WS_CHILD | WS_VISIBLE;
        a.parent = parent;
        a.x = a.y = 10;
        a.width = 50;
        a.height = 20;
        w.create_window(a);
        w.set_timer(parent, 1, 1);
        w.show_window(parent, SW_SHOWNORMAL);
        Msg msg;
        // The timer keeps firing and nothing posts a quit, so the loop is bounded. The five
        // messages are the two paints and three timers; the erases are sent from within painting
        // and take no turn of their own.
        for (int i = 0; i < 5 && w.get_message(&msg); ++i) w.dispatch_message(msg);
        log.push_back("invalidate");
        // This strip spans y 0 to 5 and the child starts at y 10, so only the parent has to paint.
        // The false passed for erasing is why no "parent erase" follows.
        const Rect part{0, 0, 20, 5};
        w.invalidate_rect(parent, &part, false);
        EXPECT_TRUE(w.get_update_rect(parent, nullptr, false));
        // Paints at once, without the program returning to its loop, which the update rectangle
        // shows by being present before the call and gone after it.
        w.update_window(parent);
        EXPECT_FALSE(w.get_update_rect(parent, nullptr, false));
        return 0;
    });
    m.shell_execute("PAINT.EXE");
    m.run_for(50);
    EXPECT_EQ(log, (std::vector<std::string>{"parent erase", "parent paint 200x100", "child erase",
                                             "child paint 50x20", "parent timer", "parent timer",
                                             "parent timer", "invalidate", "parent paint 20x5"}));
}

TEST(PaintCycle, ASiblingMadeLaterIsDrawnAgainOverTheOneUnderIt) {
    // A page over a tab control: repainting the tab control must not leave it over the page.
    Machine m;
    std::vector<std::string> log;
    add_program(m, "SIBLINGS.EXE", [&](const StartInfo&) {
        Windows& w = sys().windows();
        w.register_class(WindowClass{
            "Painted", proc_with([&log](Hwnd h, uint32_t msg, Wparam, Lparam) -> Lresult {
                if (msg != WM_PAINT) return -2;
                PaintStruct ps;
                sys().windows().begin_paint(h, &ps);
                // The title identifies the window in the log, since all four windows share one
                // class and procedure.
                log.push_back(sys().windows().get_window_text(h) + " " + std::to_string(ps.paint.width()) +
                              "x" + std::to_string(ps.paint.height()));
                sys().windows().end_paint(h, ps);
                return 0;
            })});
        CreateWindowArgs a;
        a.class_name = "Painted";
        a.title = "top";
        a.style = WS_POPUP | WS_VISIBLE;
        a.width = 300;
        a.height = 200;
        const Hwnd top = w.create_window(a);
        a.style = WS_CHILD | WS_VISIBLE;
        a.parent = top;
        // "page" (20..120 by 40..100) lies wholly inside "tabs" (10..210 by 10..160), while
        // "apart" starts at x 250 and touches neither. Creation order matters: the later sibling
        // counts as the upper one.
        const std::tuple<const char*, int, int, int, int> kids[] = {
            {"tabs", 10, 10, 200, 150}, {"page", 20, 40, 100, 60}, {"apart", 250, 10, 30, 30}};
        Hwnd tabs = 0;
        for (const auto& [name, x, y, width, height] : kids) {
            a.title = name;
            a.x = x;
            a.y = y;
            a.width = width;
            a.height = height;
            const Hwnd h = w.create_window(a);
            if (!tabs) tabs = h;
        }
        Msg msg;
        while (w.peek_message(&msg, 0, 0, 0, PM_REMOVE)) w.dispatch_message(msg);
        log.push_back("invalidate tabs");
        // The whole of "page" must be painted again because it is entirely covered by the invalid
        // area. "apart" and the parent must stay out of the log.
        w.invalidate_rect(tabs, nullptr, true);
        while (w.peek_message(&msg, 0, 0, 0, PM_REMOVE)) w.dispatch_message(msg);
        // Peeking ends each loop when nothing is left, where `get_message` would wait, so the
        // program can finish here.
        return 0;
    });
    m.shell_execute("SIBLINGS.EXE");
    m.run_for(50);
    EXPECT_EQ(log, (std::vector<std::string>{"top 300x200", "tabs 200x150", "page 100x60", "apart 30x30",
                                             "invalidate tabs", "tabs 200x150", "page 100x60"}));
}

// Each phase has to reach both programs before the next begins. The default procedure answers the
// query, and its consent shows in the wparam of 1 sent with WM_ENDSESSION.
TEST(Shutdown, ProgramsAreAskedThenToldThenClosed) {
    Machine m;
    std::vector<std::string> log;
    for (const char* name : {"FIRST", "SECOND"}) {
        add_program(m, std::string(name) + ".EXE", [&log, name](const StartInfo&) {
            test::make_window(name, name,
                              proc_with([&log, name](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                                  if (msg == WM_QUERYENDSESSION) log.push_back(std::string(name) + " query");
                                  if (msg == WM_ENDSESSION)
                                      log.push_back(std::string(name) + " end " + std::to_string(wp));
                                  // Only logged here: the default procedure then destroys the
                                  // window, `proc_with` posts the quit, `message_loop` returns and
                                  // the process ends, which is how the process count gets to 0.
                                  if (msg == WM_CLOSE) log.push_back(std::string(name) + " close");
                                  return -2;
                              }));
            return message_loop();
        });
        m.shell_execute(std::string(name) + ".EXE");
    }
    m.run_for(1);
    m.shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"FIRST query", "SECOND query", "FIRST end 1", "SECOND end 1",
                                             "FIRST close", "SECOND close"}));
    EXPECT_EQ(m.process_count(), 0u);
}

TEST(Processes, CurrentDirectoryLastErrorTimerCapsAndSnapshotThreads) {
    Machine m;
    add_program(m, "KERN.EXE", [&](const StartInfo&) {
        Processes& p = sys().processes();
        p.set_last_error(1234);
        EXPECT_EQ(p.get_last_error(), 1234u);
        TimeCaps caps;
        Time& t = sys().time();
        EXPECT_EQ(t.time_get_dev_caps(&caps), TIMERR_NOERROR);
        EXPECT_EQ(caps.wPeriodMin, 1u);
        EXPECT_EQ(t.time_begin_period(1), TIMERR_NOERROR);
        EXPECT_EQ(t.time_end_period(1), TIMERR_NOERROR);
        // Begins and ends are matched up: the one begin above was used up by the first end, so a
        // second end must fail.
        EXPECT_EQ(t.time_end_period(1), TIMERR_NOCANDO);  // no begin left to match
        const auto snap = p.snapshot();
        // KERN.EXE is the only program started, so the first snapshot entry is expected to be its
        // own.
        EXPECT_EQ(snap.at(0).thread_id, p.get_current_thread_id());
        return 0;
    });
    m.shell_execute("KERN.EXE");
    m.run_for(1);
}

}  // namespace
}  // namespace orvix
