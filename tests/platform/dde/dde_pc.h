// A bare emulated PC with DDE and a scriptable server program, SERVER, whose service "ORVIXSRV" knows the
// topics "Status" and "System": a request for "Now" answers "playing" (without a terminating zero), a poke
// to "Refuse" is not processed, other pokes and executes are acknowledged. Every callback is logged with the
// thread it ran on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/dde/emulated_dde.h"

namespace orvix::test {

struct DdeServer {
    uint32_t flags = 0;
    uint32_t register_after_ms = 0;  // pumps this long before registering its service
    uint32_t pump_ms = 20000;        // then pumps this long
    uint32_t sleep_ms = 0;           // then sleeps without pumping, then pumps again
    bool uninitialize_then = false;  // ends its instance after the first pump, and pumps on without it
    std::function<void(uint32_t inst)> after_register;  // runs on the server's thread once it has registered

    uint32_t inst = 0;
    uint32_t thread = 0;
    std::vector<std::string> log;  // "connect Status", "request Now", "poke Volume=7", "execute [play]", …
    std::vector<uint32_t> callback_threads;

    ProgramMain main();
};

class DdePc {
  public:
    DdePc();
    Machine& machine() { return machine_; }
    EmulatedDde& dde() { return *dde_; }
    DdeServer server;

    // Starts SERVER, then after `delay_ms` the client program CLIENT running `body`; runs for `run_ms`.
    void run(std::function<void()> body, uint32_t delay_ms = 10, uint64_t run_ms = 30000);
    // The transcript's lines of one kind, without their times.
    std::vector<std::string> records(const std::string& kind);

  private:
    Machine machine_;
    EmulatedDde* dde_;
};

// The text of a string handle, as the calling instance sees it.
std::string hsz_text(uint32_t inst, Hsz hsz);
// Lets `ms` of virtual time pass while the calling thread handles its messages.
void pump(uint32_t ms);

}  // namespace orvix::test
