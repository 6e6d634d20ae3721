/*
 * Runs a DDE server and a client body as two programs of one emulated machine, in virtual time.
 * DdePc::run starts the server, then the client, and advances the clock; pump keeps the server's
 * thread handling messages meanwhile, and its callback notes what arrives for the test to read
 * afterwards. Settings in DdeServer belong before run, since the server's main reads them while
 * the clock advances.
 */
#include "tests/platform/dde/dde_pc.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace orvix::test {

std::string hsz_text(uint32_t inst, Hsz hsz) {
    // Zero-filled, so a query that writes nothing gives an empty text.
    char buffer[256] = {};
    sys().dde().query_string(inst, hsz, buffer, sizeof buffer, CP_WINANSI);
    return buffer;
}

void pump(uint32_t ms) {
    Windows& win = sys().windows();
    // The deadline is fixed on entry and the wait is cut to what remains: with ms at 100 and a
    // message after 30, the next wait is at most 70. pump(0) returns without handling a message.
    const uint64_t until = uint64_t{sys().time().get_tick_count()} + ms;
    for (uint64_t now = sys().time().get_tick_count(); now < until; now = sys().time().get_tick_count()) {
        win.wait_message(static_cast<uint32_t>(until - now));
        Msg msg;
        while (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) win.dispatch_message(msg);
    }
}

ProgramMain DdeServer::main() {
    return [this](const StartInfo&) {
        Dde& dde = sys().dde();
        thread = sys().processes().get_current_thread_id();
        auto callback = [this](uint32_t type, uint32_t, Hconv, Hsz hsz1, Hsz hsz2, Hddedata data, uintptr_t,
                               uintptr_t) -> Hddedata {
            Dde& d = sys().dde();
            callback_threads.push_back(sys().processes().get_current_thread_id());
            const std::string topic = hsz_text(inst, hsz1);
            switch (type) {
                case XTYP_CONNECT:
                    log.push_back("connect " + topic);
                    // true becomes a nonzero result, which accepts the conversation; 0 turns it
                    // down.
                    return iequals(topic, "Status") || iequals(topic, "System");
                case XTYP_CONNECT_CONFIRM:
                    log.push_back("confirm " + topic);
                    return 0;
                case XTYP_DISCONNECT:
                    log.push_back("disconnect");
                    return 0;
                case XTYP_REQUEST: {
                    const std::string item = hsz_text(inst, hsz2);
                    log.push_back("request " + item);
                    if (item != "Now") return 0;
                    return d.create_data_handle(inst, "playing", 7, 0, hsz2, CF_TEXT, 0);
                }
                case XTYP_POKE: {
                    const std::string item = hsz_text(inst, hsz2);
                    log.push_back("poke " + item + "=" + dde_data_text(d, data));
                    return item == "Refuse" ? DDE_FNOTPROCESSED : DDE_FACK;
                }
                case XTYP_EXECUTE:
                    log.push_back("execute " + dde_data_text(d, data));
                    return DDE_FACK;
                default:
                    return 0;
            }
        };
        EXPECT_EQ(dde.initialize(&inst, callback, flags), DMLERR_NO_ERROR);
        pump(register_after_ms);
        const Hsz service = dde.create_string_handle(inst, "ORVIXSRV", CP_WINANSI);
        EXPECT_NE(dde.name_service(inst, service, 0, DNS_REGISTER), 0u);
        if (after_register) after_register(inst);
        pump(pump_ms);
        if (uninitialize_then) {
            EXPECT_TRUE(dde.uninitialize(inst));
        }
        sys().time().sleep(sleep_ms);
        // By default the two pumps cover 20000 + 20000 ms, more than the 30000 ms of DdePc::run,
        // so the server still has its instance when run returns.
        pump(pump_ms);
        return 0;
    };
}

DdePc::DdePc() : dde_(&install_dde(machine_)) {}

void DdePc::run(std::function<void()> body, uint32_t delay_ms, uint64_t run_ms) {
    machine_.add_program(Program{"SERVER.EXE", "server", "C:\\TEST", {}, server.main()});
    bool finished = false;
    machine_.add_program(
        Program{"CLIENT.EXE", "client", "C:\\TEST", {}, [body, delay_ms, &finished](const StartInfo&) {
                    sys().time().sleep(delay_ms);
                    body();
                    finished = true;
                    return 0;
                }});
    ASSERT_TRUE(machine_.shell_execute("SERVER.EXE"));
    ASSERT_TRUE(machine_.shell_execute("CLIENT.EXE"));
    machine_.run_for(run_ms);
    // A body that never got to its end (an assertion returned early, or the client never ran) shows here.
    EXPECT_TRUE(finished);
}

std::vector<std::string> DdePc::records(const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& line : machine_.transcript().lines()) {
        const size_t space = line.find(' ');
        // With kind "dde", the line "120 dde connect" has its space at 3, so "dde " is compared
        // from 4 and "dde connect" is kept. A line without a space is compared from its start, as
        // npos + 1 wraps to 0.
        if (line.compare(space + 1, kind.size() + 1, kind + " ") == 0) out.push_back(line.substr(space + 1));
    }
    return out;
}

}  // namespace orvix::test
