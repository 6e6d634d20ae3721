#include "platform/shell/accelerators.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/media/input.h"
#include "shell_fixture.h"

namespace orvix {
namespace {

constexpr uint8_t VK_F1 = 0x70;

const AcceleratorTable kTable = {
    {FVIRTKEY | FCONTROL, 'L', 201},    // Ctrl+L
    {0, '+', 101},                      // the character +
    {FVIRTKEY, VK_F1, 400},             // F1
    {FVIRTKEY | FALT, VK_RETURN, 500},  // Alt+Enter
    {FALT, 'x', 600},                   // Alt+x as a character
};

TEST(Accelerators, MatchKeysWithExactlyTheirModifiersAndCharacters) {
    struct Case {
        uint32_t message;
        Wparam key;
        Modifiers held;
        std::optional<uint16_t> command;
    };
    const Modifiers none{}, ctrl{false, true, false}, ctrl_shift{true, true, false}, alt{false, false, true};
    const Case cases[] = {
        {WM_KEYDOWN, 'L', ctrl, 201},
        {WM_KEYDOWN, 'L', none, std::nullopt},        // Ctrl not held
        {WM_KEYDOWN, 'L', ctrl_shift, std::nullopt},  // Shift held too
        {WM_KEYUP, 'L', ctrl, std::nullopt},          // only key-downs
        {WM_CHAR, '+', none, 101},
        {WM_CHAR, '+', ctrl, 101},  // a character's modifiers are in the character
        {WM_CHAR, '=', none, std::nullopt},
        {WM_KEYDOWN, '+', none, std::nullopt},  // a character entry takes no key-down
        {WM_KEYDOWN, VK_F1, none, 400},
        {WM_SYSKEYDOWN, VK_RETURN, none, 500},  // a system key means Alt is held
        {WM_KEYDOWN, VK_RETURN, alt, 500},
        {WM_KEYDOWN, VK_RETURN, none, std::nullopt},
        {WM_SYSCHAR, 'x', alt, 600},
        {WM_CHAR, 'x', none, std::nullopt},
    };
    for (const auto& c : cases) {
        Msg msg{1, c.message, c.key, 0, 0};
        EXPECT_EQ(match_accelerator(kTable, msg, c.held), c.command)
            << "message " << c.message << " key " << c.key;
    }
}

using TranslateTest = test::ShellTest;

TEST_F(TranslateTest, AMatchSendsACommandMarkedAsFromAnAccelerator) {
    std::vector<bool> answers;
    Hmenu bar = 0;
    start_deck([&](Hwnd h) {
        Shell& s = sys().shell();
        const Haccel table = s.create_accelerator_table(kTable);
        // Play (the character +) is also an item of the menu bar, grayed.
        bar = s.create_menu();
        const Hmenu deck_menu = s.create_popup_menu();
        s.append_menu(deck_menu, MF_STRING | MF_GRAYED, 101, "&Play\t+");
        s.append_menu(bar, MF_POPUP, deck_menu, "&Deck");
        s.set_menu(h, bar);
        answers.push_back(s.translate_accelerator(h, table, Msg{h, WM_KEYDOWN, 'L', 0, 0}));  // no Ctrl
        answers.push_back(s.translate_accelerator(h, table, Msg{h, WM_CHAR, '+', 0, 0}));
        answers.push_back(s.translate_accelerator(h, 0x9999, Msg{h, WM_CHAR, '+', 0, 0}));
        answers.push_back(s.translate_accelerator(h, table, Msg{h, WM_KEYDOWN, VK_F1, 0, 0}));
    });
    machine.run_for(10);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true}));
    // The grayed item took its key without a command, after its menu was brought up to date.
    ASSERT_EQ(messages(), (std::vector<uint32_t>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    EXPECT_EQ(log[0].wparam, bar);
    EXPECT_EQ(log[2].wparam, (Wparam{1} << 16) | 400);
    EXPECT_EQ(log[2].lparam, 0);
}

TEST_F(TranslateTest, CtrlHeldOnTheKeyboardDecides) {
    std::vector<bool> answers;
    Haccel table = 0;
    start_deck(
        [&](Hwnd h) {
            table = sys().shell().create_accelerator_table(kTable);
            sys().windows().show_window(h, SW_SHOWNORMAL);  // the keyboard's input goes to it
        },
        [&](Hwnd h, uint32_t m, Wparam wp, Lparam) -> Lresult {
            if (m == WM_USER)
                answers.push_back(
                    sys().shell().translate_accelerator(h, table, Msg{h, WM_KEYDOWN, wp, 0, 0}));
            return -2;
        });
    machine.windows().post_message(deck, WM_USER, 'L', 0);
    machine.run_for(10);
    // Ctrl goes down as input the deck takes; the key state follows it.
    machine.queue_input(WM_KEYDOWN, VK_CONTROL, 1);
    machine.run_for(10);
    machine.windows().post_message(deck, WM_USER, 'L', 0);
    machine.run_for(10);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    ASSERT_EQ(messages(), (std::vector<uint32_t>{WM_COMMAND}));
    EXPECT_EQ(log[0].wparam, (Wparam{1} << 16) | 201);
}

}  // namespace
}  // namespace orvix
