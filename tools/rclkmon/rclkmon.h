// rclkmon: the remote monitor, a small diagnostic program of the suite (C:\ORVIX\RCLKMON.EXE).
//
// It loads the service, registers as an application (or takes the hook with /hook), answers every event with
// the answer given on its command line (/answer 1 or /answer 2, default 2), moves itself to the front of the
// service's list with /first, and writes every event it receives, with the StateRecord's name field, to the
// transcript as a `monitor` record. With /announce N, after answering Play (the remote's or the panel's) with
// 1 it reports that it is playing (play state 5) and asks for the play announcement of number N, as a player
// does when it starts. It lets the service be run
// and watched on its own, and lets a user see what the remote sends.
#pragma once

#include <string>

#include "platform/core/machine.h"

namespace orvix::rclkmon {

struct Options {
    bool hook = false;
    bool first = false;
    int answer = 2;
    int announce = 0;  // 0: none
};

// Reads the command line; the reason when a switch is not understood.
Result<Options, std::string> parse_options(std::string_view arguments);

int rclkmon_main(const StartInfo& start);

}  // namespace orvix::rclkmon
