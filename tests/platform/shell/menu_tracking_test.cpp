/*
 * Drives menus the way a person would and checks what the owning program receives. A test queues a
 * choice, then opens a tray pop-up, a menu bar or a system menu and lets the machine's clock run;
 * the shell announces the menus to their owner, takes the queued choice and delivers a command or
 * nothing. The fixtures share the message log, the shell's records and the handles the deck stores
 * when it starts. A choice has to be queued before the menu gets time to run, since a menu that
 * finds none closes without a command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace orvix {
namespace {

using test::ShellTest;
using test::WM_TRAY;

constexpr uint32_t ID_PLAY = 101, ID_STOP = 102, ID_EXIT = 103, ID_LOOP = 201, ID_SHUFFLE = 202;
constexpr uint32_t WM_PING = WM_USER + 9;

// The deck's pop-up: Play, Stop (grayed), a separator, Options ▸ (Loop, Shuffle), Exit.
Hmenu make_popup(Hmenu* options = nullptr) {
    // The sub-menu is built first because its handle is needed to attach it. The separator counts
    // as a position, so Options sits at 3 (Play 0, Stop 1, separator 2), the number the sub-menu
    // test expects in lparam.
    Shell& s = sys().shell();
    const Hmenu sub = s.create_popup_menu();
    s.append_menu(sub, MF_STRING, ID_LOOP, "&Loop\tCtrl+L");
    s.append_menu(sub, MF_STRING, ID_SHUFFLE, "&Shuffle");
    const Hmenu menu = s.create_popup_menu();
    s.append_menu(menu, MF_STRING, ID_PLAY, "&Play");
    s.append_menu(menu, MF_STRING | MF_GRAYED, ID_STOP, "&Stop");
    s.append_menu(menu, MF_SEPARATOR, 0, "");
    s.append_menu(menu, MF_POPUP, sub, "&Options");
    s.append_menu(menu, MF_STRING, ID_EXIT, "E&xit");
    if (options) *options = sub;
    return menu;
}

// DECK opens its pop-up with `flags` when its tray icon is right-clicked; the answer lands in `answer`.
class PopupTest : public ShellTest {
  protected:
    // The message handler reads the flags member at each opening, not this argument, so a test can
    // change flags between clicks without restarting the deck.
    void start(uint32_t first_flags) {
        flags = first_flags;
        start_deck(
            [this](Hwnd h) {
                popup = make_popup(&options);
                NotifyIconData d;
                d.hwnd = h;
                d.flags = NIF_MESSAGE;
                d.callback_message = WM_TRAY;
                sys().shell().notify_icon(NIM_ADD, d);
            },
            [this](Hwnd h, uint32_t m, Wparam, Lparam lp) -> Lresult {
                if (m == WM_TRAY && lp == WM_RBUTTONUP) {
                    // Taken before the call, because track_popup_menu returns only once the menu
                    // has closed, and the tests measure delays from the opening.
                    opened_at = machine.clock().now();
                    answer = sys().shell().track_popup_menu(popup, flags | TPM_RIGHTBUTTON, 0, 0, h);
                }
                if (m == WM_PING) pinged_at = machine.clock().now();
                return m == WM_PING ? 42 : -2;
            });
    }

    // Log and answer are emptied first so that a test sees just this click. The shell's records
    // are not emptied, so callers that click repeatedly look at the last one. The run is long
    // enough for the look delay and for the choice to be delivered.
    void right_click() {
        log.clear();
        answer.reset();
        shell.click_icon("DECK", IconClick::right_click);
        machine.run_for(1000);
    }

    std::vector<uint32_t> commands() const {
        std::vector<uint32_t> out;
        // A menu command's wparam is the bare item id. An accelerator's also has 1 in the high
        // word, so the same id from there would compare unequal.
        for (const auto& l : log)
            if (l.message == WM_COMMAND) out.push_back(static_cast<uint32_t>(l.wparam));
        return out;
    }

    uint32_t flags = 0;
    Hmenu popup = 0, options = 0;
    // Empty until the menu call returns, which keeps a menu that never opened or is still open
    // apart from one that answered 0.
    std::optional<Lresult> answer;
    uint64_t opened_at = 0, pinged_at = 0;
};

TEST_F(PopupTest, AChosenItemArrivesAsACommandAfterTheMenuWasInitialised) {
    start(TPM_LEFTALIGN);
    ASSERT_TRUE(shell.queue_choice(ItemChoice::by_text("Play")));
    right_click();
    EXPECT_EQ(answer, 1);
    // The two tray messages are button down and button up. The menu opens on the second, so its
    // own messages start at log[2].
    EXPECT_EQ(messages(), (std::vector<uint32_t>{WM_TRAY, WM_TRAY, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ(log[2].wparam, popup);
    EXPECT_EQ(log[3].wparam, ID_PLAY);
    EXPECT_EQ(log[3].at, opened_at + EmulatedShell::kLookMs);  // the person looked before choosing
    EXPECT_EQ(records("menu"), (std::vector<std::string>{"menu DECK \"Play\""}));
}

TEST_F(PopupTest, ChoicesAndWhatTheyGive) {
    struct Case {
        const char* choice;  // nullptr: nothing queued
        uint32_t flags;
        Lresult answer;
        std::vector<uint32_t> commands;
        const char* record;
    };
    // Without TPM_RETURNCMD a successful choice answers 1 and sends the id as a command; with it
    // the id is the answer and no command is sent. TPM_NONOTIFY holds back the command and the
    // menu announcements, yet a choice still answers 1. Whatever cannot be chosen answers 0 and is
    // recorded as none.
    const Case cases[] = {
        {"play", 0, 1, {ID_PLAY}, "menu DECK \"Play\""},
        {"#103", 0, 1, {ID_EXIT}, "menu DECK \"Exit\""},
        {"Loop", 0, 1, {ID_LOOP}, "menu DECK \"Loop\""},  // in the sub-menu; its "\tCtrl+L" is not read
        {"Play", TPM_RETURNCMD, ID_PLAY, {}, "menu DECK \"Play\""},
        {"#202", TPM_RETURNCMD | TPM_NONOTIFY, ID_SHUFFLE, {}, "menu DECK \"Shuffle\""},
        {"Play", TPM_NONOTIFY, 1, {}, "menu DECK \"Play\""},
        {"Stop", 0, 0, {}, "menu DECK none"},     // grayed
        {"Options", 0, 0, {}, "menu DECK none"},  // opens a sub-menu, is no command
        {"Rewind", 0, 0, {}, "menu DECK none"},   // no such item
        {"none", 0, 0, {}, "menu DECK none"},
        {nullptr, TPM_RETURNCMD, 0, {}, "menu DECK none"},
    };
    // One deck serves all cases, so each case also shows that the one before left no open menu or
    // unused choice behind.
    start(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice ? c.choice : "(nothing queued)");
        flags = c.flags;
        if (c.choice) {
            ASSERT_TRUE(shell.queue_choice(*ItemChoice::parse(c.choice)));
        }
        right_click();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(commands(), c.commands);
        EXPECT_EQ(records("menu").back(), c.record);
        const bool notified = !(c.flags & TPM_NONOTIFY);
        const auto seen = messages();
        // Tests for presence, not a number: a choice inside Options announces two pop-ups, one in
        // the top menu announces one.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_INITMENUPOPUP) > 0, notified);
    }
    // Choices that matched nothing, such as Rewind, are used up as well. Had one stayed queued, it
    // would have answered the next case's menu.
    EXPECT_EQ(shell.queued_choices(), 0u);
}

TEST_F(PopupTest, ASubMenuIsInitialisedAsItOpensOnTheWayToTheChoice) {
    start(0);
    shell.queue_choice(ItemChoice::by_text("Shuffle"));
    right_click();
    // Both pop-ups are announced, outer before inner, ahead of the command, so a program can still
    // update the items of each level.
    ASSERT_EQ(messages(),
              (std::vector<uint32_t>{WM_TRAY, WM_TRAY, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ(log[2].wparam, popup);
    EXPECT_EQ(log[3].wparam, options);
    EXPECT_EQ(log[3].lparam, 3);  // the Options item's position in its menu
    EXPECT_EQ(log[4].wparam, ID_SHUFFLE);
}

TEST_F(PopupTest, TheOwnerHandlesSentMessagesWhileItsMenuIsOpen) {
    start(0);
    Lresult reply = 0;
    uint64_t replied_at = 0;
    test::add_program(machine, "PINGER.EXE", [&](const StartInfo&) {
        // Lets the menu open first. The ping then arrives 100 after the opening, while the person
        // is still looking; the last check of this test holds only if the look lasts longer than
        // that.
        sys().time().sleep(100);
        reply =
            sys().windows().send_message(sys().windows().find_window(std::nullopt, "Deck"), WM_PING, 0, 0);
        replied_at = machine.clock().now();
        return 0;
    });
    shell.queue_choice(ItemChoice::by_text("Exit"));
    shell.click_icon("DECK", IconClick::right_click);
    machine.shell_execute("PINGER.EXE");
    machine.run_for(1000);
    EXPECT_EQ(reply, 42);
    EXPECT_EQ(pinged_at, opened_at + 100);
    // Handling the message and returning the reply take no time on the machine's clock, so the
    // sender resumes at the very moment of the ping.
    EXPECT_EQ(replied_at, pinged_at);
    ASSERT_EQ(commands(), (std::vector<uint32_t>{ID_EXIT}));
    // The last log entry is the Exit command, so the ping was answered before the choice was made
    // and not after the menu had closed.
    EXPECT_GT(log.back().at, pinged_at);
}

TEST_F(PopupTest, OnlyTheOwnersThreadMayOpenItsMenuAndBadHandlesFail) {
    start(0);
    // Starting at -1 tells a call that was never reached from one that failed with 0.
    Lresult from_elsewhere = -1, bad_menu = -1, bad_owner = -1;
    test::add_program(machine, "INTRUDER.EXE", [&](const StartInfo&) {
        // Both handles are valid here, but the window belongs to DECK's thread and the call comes
        // from another program.
        from_elsewhere = sys().shell().track_popup_menu(popup, TPM_RETURNCMD, 0, 0, deck);
        // The program needs a window of its own so that in the next call the menu handle is the
        // only thing wrong.
        const Hwnd mine = test::make_window("I", "I", [](Hwnd h, uint32_t m, Wparam wp, Lparam lp) {
            return sys().windows().def_window_proc(h, m, wp, lp);
        });
        bad_menu = sys().shell().track_popup_menu(0x7777, TPM_RETURNCMD, 0, 0, mine);
        bad_owner = sys().shell().track_popup_menu(popup, TPM_RETURNCMD, 0, 0, 0xBAD);
        return 0;
    });
    shell.queue_choice(ItemChoice::by_text("Play"));
    machine.shell_execute("INTRUDER.EXE");
    machine.run_for(1000);
    EXPECT_EQ(from_elsewhere, 0);
    EXPECT_EQ(bad_menu, 0);
    EXPECT_EQ(bad_owner, 0);
    EXPECT_EQ(shell.queued_choices(), 1u);  // no menu opened, so the choice waits
    EXPECT_TRUE(records("menu").empty());
}

// A window with a menu bar loaded from a resource; it grays "Save" whenever the File menu opens.
class MenuBarTest : public ShellTest {
  protected:
    static constexpr uint32_t ID_OPEN = 301, ID_SAVE = 302, ID_ABOUT = 401;

    void SetUp() override {
        MenuTemplate t;
        t.items = {{"&File", 0, MF_POPUP, {{"&Open...\tCtrl+O", ID_OPEN, 0, {}}, {"&Save", ID_SAVE, 0, {}}}},
                   {"&Help", 0, MF_POPUP, {{"&About", ID_ABOUT, 0, {}}}}};
        // The template is captured by value, so the callback does not depend on this function's
        // local. bar is assigned while the menu is being attached, and the message handler below
        // compares against it.
        start_deck(
            [this, t](Hwnd h) { sys().shell().set_menu(h, bar = sys().shell().load_menu_indirect(t)); },
            [this](Hwnd, uint32_t m, Wparam wp, Lparam) -> Lresult {
                // Only the pop-up at position 0, File, triggers the graying. Save is named through
                // the bar, since a search by command also looks into sub-menus.
                if (m == WM_INITMENUPOPUP && wp == sys().shell().get_sub_menu(bar, 0))
                    sys().shell().enable_menu_item(bar, ID_SAVE, MF_BYCOMMAND | MF_GRAYED);
                return -2;
            });
    }

    Hmenu bar = 0;
};

TEST_F(MenuBarTest, AChoiceFromTheMenuBarInitialisesTheBarThenItsMenu) {
    shell.queue_choice(ItemChoice::by_text("About"));
    ASSERT_TRUE(shell.open_menu_bar(deck));
    machine.run_for(1000);
    // Opening a bar begins with WM_INITMENU, which the deck's tray pop-up does not get. Then comes
    // the pop-up on the way to the item, with its position in the bar as lparam; File is not
    // announced because the choice lies under Help.
    ASSERT_EQ(messages(), (std::vector<uint32_t>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ(log[0].wparam, bar);
    EXPECT_EQ(log[1].wparam, shell.menus().get(bar)->items[1].submenu);
    EXPECT_EQ(log[1].lparam, 1);
    EXPECT_EQ(log[2].wparam, ID_ABOUT);
    EXPECT_EQ(records("menu"), (std::vector<std::string>{"menu DECK \"About\""}));
}

TEST_F(MenuBarTest, AnItemTheProgramGraysAsItsMenuOpensCannotBeChosen) {
    shell.queue_choice(ItemChoice::by_text("Save"));
    ASSERT_TRUE(shell.open_menu_bar(deck));
    machine.run_for(1000);
    // Save is still enabled when the choice is queued and when the bar opens. No command follows
    // because the item's state is read after the program has handled WM_INITMENUPOPUP; a lookup
    // before that would have let Save through.
    EXPECT_EQ(messages(), (std::vector<uint32_t>{WM_INITMENU, WM_INITMENUPOPUP}));
    EXPECT_EQ(records("menu"), (std::vector<std::string>{"menu DECK none"}));
}

TEST_F(MenuBarTest, AWindowWithoutAMenuBarCannotOpenOne) {
    Hwnd plain = 0;
    test::add_program(machine, "PLAIN.EXE", [&](const StartInfo&) {
        plain = test::make_window(
            "P", "Plain", test::proc_with([](Hwnd, uint32_t, Wparam, Lparam) { return Lresult{-2}; }));
        return test::message_loop();
    });
    machine.shell_execute("PLAIN.EXE");
    machine.run_for(10);
    // The first window exists but has no menu bar, the second handle names no window; both are
    // refused at once.
    EXPECT_FALSE(shell.open_menu_bar(plain));
    EXPECT_FALSE(shell.open_menu_bar(0xBAD));
}

using SystemMenuTest = ShellTest;

TEST_F(SystemMenuTest, EveryWindowHasItsOwnCopyOfTheStandardSystemMenu) {
    std::vector<uint32_t> ids;
    std::vector<std::string> texts;
    // reverted starts at 1 so that the 0 expected later must come from the call.
    Hmenu first = 0, again = 0, reverted = 1, fresh = 0;
    uint32_t fresh_close = 0;
    start_deck([&](Hwnd h) {
        Shell& s = sys().shell();
        first = s.get_system_menu(h, false);
        for (int i = 0; i < s.get_menu_item_count(first); ++i) {
            ids.push_back(s.get_menu_item_id(first, i));
            texts.push_back(s.get_menu_string(first, static_cast<uint32_t>(i), MF_BYPOSITION).value_or("?"));
        }
        // Changes this window's copy. The fresh copy fetched after the revert has Close enabled
        // again, which shows that the change did not reach the standard menu.
        s.enable_menu_item(first, SC_CLOSE, MF_GRAYED);
        again = s.get_system_menu(h, false);
        // Passing true drops the window's copy and answers 0, not a handle. The next request with
        // false builds a new copy under a new handle.
        reverted = s.get_system_menu(h, true);
        fresh = s.get_system_menu(h, false);
        fresh_close = s.get_menu_state(fresh, SC_CLOSE, MF_BYCOMMAND);
    });
    EXPECT_EQ(ids,
              (std::vector<uint32_t>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    EXPECT_EQ(texts.back(), "&Close\tAlt+F4");
    EXPECT_EQ(again, first);
    EXPECT_EQ(reverted, 0u);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh_close, MF_ENABLED);
    EXPECT_EQ(shell.get_menu_item_count(first), -1);  // the reverted copy is gone
}

TEST_F(SystemMenuTest, APickedCommandIsPostedUnlessItsItemIsGrayed) {
    struct Case {
        uint32_t command;
        bool posted;
        const char* record;
    };
    const Case cases[] = {
        {SC_MINIMIZE, true, "menu DECK \"Minimize\""},
        {SC_MOVE, true, "menu DECK \"Move\""},
        {SC_RESTORE, false, "menu DECK none"},  // a normal window has nothing to restore
        {SC_CLOSE, false, "menu DECK none"},    // grayed by the program
    };
    // The deck takes the commands itself, so its window stays as it is from case to case.
    start_deck(
        [](Hwnd h) {
            sys().shell().enable_menu_item(sys().shell().get_system_menu(h, false), SC_CLOSE, MF_GRAYED);
        },
        [](Hwnd, uint32_t m, Wparam, Lparam) -> Lresult { return m == WM_SYSCOMMAND ? 0 : -2; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        log.clear();
        // Answers true for a grayed item too, since the menu did open. The refusal shows only in
        // the missing WM_SYSCOMMAND and the record; false is what the invalid window at the end
        // gets.
        ASSERT_TRUE(shell.choose_system_command(deck, c.command));
        machine.run_for(1000);
        // WM_INITMENU arrives in both cases because the item's state is looked at after the menu
        // has been announced.
        const std::vector<uint32_t> expected =
            c.posted ? std::vector<uint32_t>{WM_INITMENU, WM_SYSCOMMAND} : std::vector<uint32_t>{WM_INITMENU};
        ASSERT_EQ(messages(), expected);
        EXPECT_EQ(log[0].wparam, shell.get_system_menu(deck, false));
        if (c.posted) {
            EXPECT_EQ(log[1].wparam, c.command);
        }
        EXPECT_EQ(records("menu").back(), c.record);
    }
    EXPECT_FALSE(shell.choose_system_command(0xBAD, SC_CLOSE));
}

}  // namespace
}  // namespace orvix
