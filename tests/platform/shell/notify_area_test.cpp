/*
 * Checks the life of tray icons: adding, changing and deleting them, the mouse messages their
 * clicks cause, and their removal when a window or process goes away. Programs on the machine call
 * notify_icon from their own start code, while the test acts as the person by clicking through the
 * shell and letting the clock run. Results are read from the shell's icon list, its records and
 * the messages logged by the deck. Clicks only post messages, so the machine has to run before the
 * log is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_fixture.h"

namespace orvix {
namespace {

using test::ShellTest;
using test::WM_TRAY;

// Fills in every field whatever the flags say, so a test can show that a field whose flag is
// missing is ignored. The fixed id 7 makes repeated calls for one window address the same icon.
NotifyIconData icon_data(Hwnd hwnd, uint32_t flags, std::string tip) {
    NotifyIconData d;
    d.hwnd = hwnd;
    d.id = 7;
    d.flags = flags;
    d.callback_message = WM_TRAY;
    d.icon = 0x51;
    d.tip = std::move(tip);
    return d;
}

using IconTest = ShellTest;

TEST_F(IconTest, ChangesAreRecordedAndThoseThatCannotApplyFail) {
    std::vector<bool> answers;
    start_deck([&](Hwnd h) {
        Shell& s = sys().shell();
        const uint32_t all = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        answers.push_back(s.notify_icon(NIM_MODIFY, icon_data(h, NIF_TIP, "early")));  // not there yet
        answers.push_back(s.notify_icon(NIM_ADD, icon_data(h, all, "Deck")));
        answers.push_back(s.notify_icon(NIM_ADD, icon_data(h, all, "Deck again")));  // exists
        answers.push_back(s.notify_icon(NIM_MODIFY, icon_data(h, NIF_TIP, "Deck - playing")));
        answers.push_back(s.notify_icon(NIM_MODIFY, icon_data(h, NIF_ICON, "ignored without NIF_TIP")));
        answers.push_back(s.notify_icon(NIM_DELETE, icon_data(h, 0, "")));
        answers.push_back(s.notify_icon(NIM_DELETE, icon_data(h, 0, "")));  // gone already
        answers.push_back(s.notify_icon(NIM_ADD, icon_data(0xBAD, all, "no window")));
    });
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true, true, true, false, false}));
    // Four of the eight calls succeed, and only those are recorded. The icon-only change keeps the
    // earlier tip, and the delete record shows the stored tip although the call passed an empty
    // one.
    EXPECT_EQ(records("trayicon"), (std::vector<std::string>{
                                       "trayicon DECK add \"Deck\"",
                                       "trayicon DECK modify \"Deck - playing\"",
                                       "trayicon DECK modify \"Deck - playing\"",
                                       "trayicon DECK delete \"Deck - playing\"",
                                   }));
    EXPECT_TRUE(shell.icons().empty());
}

TEST_F(IconTest, TipsAreCutAfter63Characters) {
    struct Case {
        std::string tip;
        std::string kept;
    };
    const std::string long_tip(100, 'x');
    // The limit is tried just below, at and just above 63. The last tip gets its length explicitly
    // (3 + 1 + 6 = 10), since the literal alone would end at the zero; the kept text stops there.
    const std::vector<Case> cases = {
        {std::string(62, 'a'), std::string(62, 'a')}, {std::string(63, 'b'), std::string(63, 'b')},
        {std::string(64, 'c'), std::string(63, 'c')}, {long_tip, long_tip.substr(0, 63)},
        {std::string("end\0hidden", 10), "end"},
    };
    start_deck([&](Hwnd h) {
        for (size_t i = 0; i < cases.size(); ++i) {
            NotifyIconData d = icon_data(h, NIF_TIP, cases[i].tip);
            // Each tip needs its own id, otherwise every add after the first would fail as a
            // duplicate. The ids also follow the table order in which the icons are compared
            // below.
            d.id = static_cast<uint32_t>(i);
            sys().shell().notify_icon(NIM_ADD, d);
        }
    });
    const auto icons = shell.icons();
    ASSERT_EQ(icons.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(icons[i].tip, cases[i].kept) << "case " << i;
}

TEST_F(IconTest, ClicksPostTheCallbackMessageWithTheIconIdAndEachMouseMessage) {
    struct Case {
        IconClick click;
        std::vector<Lparam> mouse;
    };
    // A double click includes a complete single click first, so a program that reacts to the first
    // button-up also sees it here.
    const Case cases[] = {
        {IconClick::click, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {IconClick::double_click, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {IconClick::right_click, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
    };
    start_deck(
        [](Hwnd h) { sys().shell().notify_icon(NIM_ADD, icon_data(h, NIF_MESSAGE | NIF_TIP, "Deck")); });
    for (const auto& c : cases) {
        log.clear();
        // The program is found whatever the case of its name: "deck" reaches the icon that is
        // recorded under DECK.
        ASSERT_TRUE(shell.click_icon("deck", c.click));
        machine.run_for(10);
        std::vector<Lparam> seen;
        for (const auto& l : log) {
            EXPECT_EQ(l.message, WM_TRAY);
            EXPECT_EQ(l.wparam, 7u);
            seen.push_back(l.lparam);
        }
        EXPECT_EQ(seen, c.mouse);
    }
    EXPECT_FALSE(shell.click_icon("nobody", IconClick::click));
}

TEST_F(IconTest, AClickDoesNotBringTheProgramToTheFront) {
    start_deck([](Hwnd h) { sys().shell().notify_icon(NIM_ADD, icon_data(h, NIF_MESSAGE, "")); });
    test::add_program(machine, "OTHER.EXE", [](const StartInfo&) {
        const Hwnd h = test::make_window(
            "Other", "Other", test::proc_with([](Hwnd, uint32_t, Wparam, Lparam) { return Lresult{-2}; }));
        // Takes the front away from the deck on purpose. With the deck already in front, the final
        // check could not notice a click that activates it.
        sys().windows().set_foreground_window(h);
        return test::message_loop();
    });
    machine.shell_execute("OTHER.EXE");
    machine.run_for(10);
    const Hwnd front = machine.windows().get_foreground_window();
    ASSERT_NE(front, deck);
    shell.click_icon("DECK", IconClick::double_click);
    machine.run_for(10);
    EXPECT_EQ(machine.windows().get_foreground_window(), front);
}

TEST_F(IconTest, IconsGoWithTheirWindowAndWithTheirProcess) {
    // DECK's icon goes when its process ends; STAY keeps running but destroys its window.
    start_deck([](Hwnd h) { sys().shell().notify_icon(NIM_ADD, icon_data(h, NIF_TIP, "Deck")); },
               [](Hwnd, uint32_t m, Wparam, Lparam) -> Lresult {
                   // A message that only this test sends, next to the tray callback's number,
                   // makes the deck end its process from inside its handler.
                   if (m == WM_TRAY + 1) sys().processes().exit_process(0);
                   return -2;
               });
    test::add_program(machine, "STAY.EXE", [](const StartInfo&) {
        const Hwnd h = test::make_window("Stay", "Stay", [](Hwnd w, uint32_t m, Wparam wp, Lparam lp) {
            return sys().windows().def_window_proc(w, m, wp, lp);
        });
        sys().shell().notify_icon(NIM_ADD, icon_data(h, NIF_TIP, "Stay"));
        // The test's first two runs last 10 each, so Stay's icon is still there when the deck's is
        // checked; the later run of 200 passes this point.
        sys().time().sleep(100);
        sys().windows().destroy_window(h);
        // Keeps the process alive well beyond the end of the test, so the icon can only vanish
        // because its window was destroyed.
        sys().time().sleep(10000);
        return 0;
    });
    machine.shell_execute("STAY.EXE");
    machine.run_for(10);
    ASSERT_EQ(shell.icons().size(), 2u);

    machine.windows().post_message(deck, WM_TRAY + 1, 0, 0);
    machine.run_for(10);
    ASSERT_EQ(shell.icons().size(), 1u);
    EXPECT_EQ(shell.icons()[0].program, "STAY");

    machine.run_for(200);
    EXPECT_TRUE(shell.icons().empty());
    // Neither program calls NIM_DELETE, yet both removals are recorded as deletes, in the order in
    // which the process ended and the window was destroyed.
    EXPECT_EQ(records("trayicon"), (std::vector<std::string>{
                                       "trayicon DECK add \"Deck\"",
                                       "trayicon STAY add \"Stay\"",
                                       "trayicon DECK delete \"Deck\"",
                                       "trayicon STAY delete \"Stay\"",
                                   }));
}

}  // namespace
}  // namespace orvix
