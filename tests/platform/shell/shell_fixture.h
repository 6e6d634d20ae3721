// A machine with the shell installed, and a program "DECK.EXE" whose window logs what the shell sends it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/shell/emulated_shell.h"
#include "test_programs.h"

namespace orvix::test {

inline constexpr uint32_t WM_TRAY = WM_USER + 5;

struct Logged {
    uint32_t message;
    Wparam wparam;
    Lparam lparam;
    uint64_t at;
};

class ShellTest : public ::testing::Test {
  protected:
    using Handler = std::function<Lresult(Hwnd, uint32_t, Wparam, Lparam)>;

    // Starts DECK.EXE: `setup` runs in the program once its window "Deck" exists, `handler` sees every
    // message first (answering -2 passes it on to the default procedure).
    void start_deck(std::function<void(Hwnd)> setup, Handler handler = {}) {
        add_program(machine, "DECK.EXE", [this, setup, handler](const StartInfo&) {
            deck =
                make_window("DeckClass", "Deck",
                            proc_with([this, handler](Hwnd h, uint32_t m, Wparam wp, Lparam lp) -> Lresult {
                                if (logged(m)) log.push_back({m, wp, lp, machine.clock().now()});
                                return handler ? handler(h, m, wp, lp) : -2;
                            }));
            if (setup) setup(deck);
            return message_loop();
        });
        machine.shell_execute("DECK.EXE");
        machine.run_for(10);
    }

    // The messages of the log, in order.
    std::vector<uint32_t> messages() const {
        std::vector<uint32_t> out;
        for (const auto& l : log) out.push_back(l.message);
        return out;
    }

    // The transcript's records of one kind, without their times.
    std::vector<std::string> records(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& line : machine.transcript().lines()) {
            const std::string rest = line.substr(line.find(' ') + 1);
            if (rest.rfind(kind + " ", 0) == 0) out.push_back(rest);
        }
        return out;
    }

    static bool logged(uint32_t m) {
        return m == WM_INITMENU || m == WM_INITMENUPOPUP || m == WM_COMMAND || m == WM_SYSCOMMAND ||
               m == WM_TRAY;
    }

    Machine machine;
    EmulatedShell& shell = install_shell(machine);
    Hwnd deck = 0;
    std::vector<Logged> log;
};

}  // namespace orvix::test
