/*
 * Runs DDE clients inside the emulated PC against a scripted server and checks both ends of each
 * conversation. A test sets the server's behaviour first, then hands the client's code to
 * `pc.run`, and afterwards compares the server's log, the recorded transactions and the counts
 * that remain. What the client is told comes from return values and the instance's last error,
 * which must be read before another call can replace it. Delays and timeouts are in virtual time,
 * so the server's pumping and sleeping periods decide which requests can be answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/dde/dde_pc.h"

namespace orvix {
namespace {

using test::DdePc;

constexpr uint32_t kClientFlags = APPCMD_CLIENTONLY;

// `inst` has to be 0 on entry, as that asks for a new instance; a nonzero value would mean
// changing an existing one. The callback answers 0 to everything, which is enough for clients that
// only start transactions. EXPECT is used because ASSERT cannot return from a function that yields
// a value.
uint32_t client_instance() {
    uint32_t inst = 0;
    EXPECT_EQ(
        sys().dde().initialize(
            &inst,
            [](uint32_t, uint32_t, Hconv, Hsz, Hsz, Hddedata, uintptr_t, uintptr_t) -> Hddedata { return 0; },
            kClientFlags),
        DMLERR_NO_ERROR);
    return inst;
}

// Returns 0 if no conversation results. The name handles are needed only for the connect itself
// and are freed at once. Callers read the last error after this returns, so freeing the handles
// must leave the error from the connect in place.
Hconv connect_to(uint32_t inst, const char* service, const char* topic) {
    Dde& dde = sys().dde();
    const Hsz s = dde.create_string_handle(inst, service, CP_WINANSI);
    const Hsz t = dde.create_string_handle(inst, topic, CP_WINANSI);
    const Hconv conv = dde.connect(inst, s, t);
    dde.free_string_handle(inst, s);
    dde.free_string_handle(inst, t);
    return conv;
}

TEST(DdeConversation, RequestPokeAndExecuteRunOnTheServersThread) {
    struct Case {
        uint32_t type;
        const char* item;
        const char* data;
        bool acknowledged;
        uint32_t flags;  // the DDE_ flags the client is given
        uint32_t error;
        std::string reply;  // a request's text
    };
    // Refusals look different by type: a refused request leaves the flags at 0, while a refused
    // poke reports DDE_FNOTPROCESSED. Both set the same last error. An execute has no item, its
    // command travelling as the data.
    const std::vector<Case> cases{
        {XTYP_REQUEST, "Now", nullptr, true, DDE_FACK, DMLERR_NO_ERROR, "playing"},
        {XTYP_REQUEST, "Unknown", nullptr, false, 0, DMLERR_NOTPROCESSED, ""},
        {XTYP_POKE, "Volume", "7", true, DDE_FACK, DMLERR_NO_ERROR, ""},
        {XTYP_POKE, "Refuse", "1", false, DDE_FNOTPROCESSED, DMLERR_NOTPROCESSED, ""},
        {XTYP_EXECUTE, nullptr, "[play]", true, DDE_FACK, DMLERR_NO_ERROR, ""},
    };
    DdePc pc;
    bool disconnected = false;
    pc.run([&] {
        Dde& dde = sys().dde();
        const uint32_t inst = client_instance();
        const Hconv conv = connect_to(inst, "orvixsrv", "STATUS");  // names match without regard to case
        // A failed ASSERT leaves only this lambda, not the test, so the result of the disconnect
        // is carried out in `disconnected` and checked again outside.
        ASSERT_NE(conv, 0u);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.item ? c.item : "") + (c.data ? c.data : ""));
            const Hsz item = c.item ? dde.create_string_handle(inst, c.item, CP_WINANSI) : 0;
            // Starts with a value that no case expects, so a transaction that leaves the flags
            // unwritten fails even where 0 is wanted.
            uint32_t flags = 0xFFFF;
            // The size includes the terminating zero: "7" is sent as 2 bytes and "[play]" as 7.
            const uint32_t size = c.data ? static_cast<uint32_t>(std::string(c.data).size() + 1) : 0;
            const Hddedata r =
                dde.client_transaction(c.data, size, conv, item, CF_TEXT, c.type, 1000, &flags);
            EXPECT_EQ(r != 0, c.acknowledged);
            EXPECT_EQ(flags, c.flags);
            EXPECT_EQ(dde.get_last_error(inst), c.error);
            // Only a request returns a data handle that the client must free; for a poke or an
            // execute a nonzero result is just a success value.
            if (c.type == XTYP_REQUEST && r) {
                EXPECT_EQ(dde_data_text(dde, r), c.reply);
                EXPECT_TRUE(dde.free_data_handle(r));
            }
            if (item) dde.free_string_handle(inst, item);
        }
        // Data passed as a handle: the system takes a handle the client does not keep, and copies one it
        // does.
        const Hsz volume = dde.create_string_handle(inst, "Volume", CP_WINANSI);
        for (const uint32_t command : {0u, HDATA_APPOWNED}) {
            const Hddedata given = dde.create_data_handle(inst, "9", 2, 0, volume, CF_TEXT, command);
            // The size 0xFFFFFFFF marks the first argument as a data handle instead of a pointer
            // to bytes.
            EXPECT_NE(dde.client_transaction(reinterpret_cast<const void*>(given), 0xFFFFFFFF, conv, volume,
                                             CF_TEXT, XTYP_POKE, 1000, nullptr),
                      0u);
            // With a null buffer `get_data` reports the size. The handle created with
            // HDATA_APPOWNED still holds the 2 bytes of "9" and its zero, while the other was
            // taken by the transaction and gives 0.
            EXPECT_EQ(dde.get_data(given, nullptr, 0, 0), command == HDATA_APPOWNED ? 2u : 0u);
        }
        dde.free_string_handle(inst, volume);
        disconnected = dde.disconnect(conv);
        // A conversation that has ended carries nothing.
        EXPECT_EQ(dde.client_transaction(nullptr, 0, conv, 0, CF_TEXT, XTYP_REQUEST, 1000, nullptr), 0u);
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_NO_CONV_ESTABLISHED);
        EXPECT_TRUE(dde.uninitialize(inst));
    });
    EXPECT_TRUE(disconnected);
    EXPECT_EQ(pc.server.log,
              (std::vector<std::string>{"connect STATUS", "confirm STATUS", "request Now", "request Unknown",
                                        "poke Volume=7", "poke Refuse=1", "execute [play]", "poke Volume=9",
                                        "poke Volume=9", "disconnect"}));
    // The client's calls cross to the server: its callback must run on the server's own thread,
    // never on the one that started the transaction.
    for (uint32_t t : pc.server.callback_threads) EXPECT_EQ(t, pc.server.thread);
    // Seven entries for the five cases and the two pokes by handle. The request made after the
    // disconnect leaves none, and neither do connecting and disconnecting. The service appears as
    // registered, even though the client wrote it in lower case.
    EXPECT_EQ(pc.records("dde"), (std::vector<std::string>{
                                     R"(dde client request "ORVIXSRV" "STATUS" "Now" "playing")",
                                     R"(dde client request "ORVIXSRV" "STATUS" "Unknown" nack)",
                                     R"(dde client poke "ORVIXSRV" "STATUS" "Volume" ack)",
                                     R"(dde client poke "ORVIXSRV" "STATUS" "Refuse" nack)",
                                     R"(dde client execute "ORVIXSRV" "STATUS" "[play]" ack)",
                                     R"(dde client poke "ORVIXSRV" "STATUS" "Volume" ack)",
                                     R"(dde client poke "ORVIXSRV" "STATUS" "Volume" ack)",
                                 }));
    EXPECT_EQ(pc.dde().conversation_count(), 0u);
}

// Which conversations a server accepts: its registered service (in any case) and the topics it knows.
TEST(DdeConversation, ConnectFindsOnlyARegisteredServiceAndAKnownTopic) {
    struct Case {
        const char* service;
        const char* topic;
        bool connects;
    };
    // The last two cases fail with the same error but by different routes: the server is asked
    // about "Bogus" and declines, while no one has registered "OTHER", so the server is not asked
    // at all.
    const std::vector<Case> cases{
        {"ORVIXSRV", "Status", true},
        {"orvixsrv", "system", true},
        {"ORVIXSRV", "Bogus", false},
        {"OTHER", "Status", false},
    };
    DdePc pc;
    pc.run([&] {
        const uint32_t inst = client_instance();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.service) + " " + c.topic);
            const Hconv conv = connect_to(inst, c.service, c.topic);
            EXPECT_EQ(conv != 0, c.connects);
            EXPECT_EQ(sys().dde().get_last_error(inst),
                      c.connects ? DMLERR_NO_ERROR : DMLERR_NO_CONV_ESTABLISHED);
            // Ends each conversation before the next case, which accounts for the "disconnect"
            // after each accepted topic in the log.
            if (conv) sys().dde().disconnect(conv);
        }
    });
    // The server heard only the connects for its own service.
    EXPECT_EQ(pc.server.log,
              (std::vector<std::string>{"connect Status", "confirm Status", "disconnect", "connect system",
                                        "confirm system", "disconnect", "connect Bogus"}));
}

TEST(DdeConversation, AServerThatRegistersLateIsFoundOnceItHas) {
    DdePc pc;
    pc.server.register_after_ms = 500;
    std::vector<bool> connected;
    pc.run([&] {
        const uint32_t inst = client_instance();
        // The first attempt comes before the server registers at 500 ms and must fail rather than
        // wait. The 1000 ms sleep then takes the second attempt past that point.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Hconv conv = connect_to(inst, "ORVIXSRV", "Status");
            connected.push_back(conv != 0);
            if (conv) sys().dde().disconnect(conv);
            sys().time().sleep(1000);
        }
    });
    EXPECT_EQ(connected, (std::vector<bool>{false, true}));
}

// The server stops pumping after the connect: the request waits its timeout in virtual time and is never run
// later, when the server pumps again.
TEST(DdeConversation, AServerThatDoesNotPumpTimesOut) {
    DdePc pc;
    // The server pumps for 100 ms, long enough to accept the connect, then sleeps for 5000. The
    // client waits 200 ms, so its request (1000) and poke (500) both run out well within that
    // sleep.
    pc.server.pump_ms = 100;
    pc.server.sleep_ms = 5000;
    uint64_t waited = 0;
    pc.run([&] {
        Dde& dde = sys().dde();
        const uint32_t inst = client_instance();
        const Hconv conv = connect_to(inst, "ORVIXSRV", "Status");
        ASSERT_NE(conv, 0u);
        sys().time().sleep(200);
        const Hsz item = dde.create_string_handle(inst, "Now", CP_WINANSI);
        const uint32_t before = sys().time().get_tick_count();
        uint32_t flags = 0;
        EXPECT_EQ(dde.client_transaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 1000, &flags), 0u);
        waited = sys().time().get_tick_count() - before;
        // The error tells which kind of transaction ran out of time, so a request and a poke
        // report different codes.
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_DATAACKTIMEOUT);
        EXPECT_EQ(dde.client_transaction("x", 2, conv, item, CF_TEXT, XTYP_POKE, 500, &flags), 0u);
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_POKEACKTIMEOUT);
    });
    EXPECT_EQ(waited, 1000u);
    // Neither the request nor the poke appears here, so work whose timeout has passed must be
    // dropped and not delivered when the server wakes.
    EXPECT_EQ(pc.server.log, (std::vector<std::string>{"connect Status", "confirm Status"}));
    EXPECT_EQ(pc.records("dde"),
              (std::vector<std::string>{R"(dde client request "ORVIXSRV" "Status" "Now" timeout)",
                                        R"(dde client poke "ORVIXSRV" "Status" "Now" timeout)"}));
}

// A server may talk to itself unless its filter refuses it.
TEST(DdeConversation, SelfConnectionIsRefusedWhenTheFilterAsksForIt) {
    struct Case {
        uint32_t flags;
        bool connects;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases{
        {CBF_FAIL_SELFCONNECTIONS, false, {}},
        {0, true, {"connect Status", "confirm Status"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        DdePc pc;
        pc.server.flags = c.flags;
        Hconv conv = 0;
        uint32_t error = 0;
        // Runs with the server's own instance, making it both ends of the conversation. It has to
        // be set before `pc.run`, whose client does nothing here.
        pc.server.after_register = [&](uint32_t inst) {
            conv = connect_to(inst, "ORVIXSRV", "Status");
            error = sys().dde().get_last_error(inst);
        };
        pc.run([] {});
        EXPECT_EQ(conv != 0, c.connects);
        EXPECT_EQ(error, c.connects ? DMLERR_NO_ERROR : DMLERR_NO_CONV_ESTABLISHED);
        // When the filter refuses, the log stays empty: the connect is turned down without the
        // callback being asked.
        EXPECT_EQ(pc.server.log, c.heard);
    }
}

// The navigator's flags: no connect confirmations, executes refused without asking the callback.
TEST(DdeConversation, FilterFlagsFailTransactionsBeforeTheCallback) {
    DdePc pc;
    pc.server.flags = CBF_FAIL_SELFCONNECTIONS | CBF_FAIL_ADVISES | CBF_FAIL_EXECUTES |
                      CBF_SKIP_CONNECT_CONFIRMS | APPCMD_FILTERINITS;
    // Pins the combined value: 0x1000 + 0x4000 + 0x8000 for the three refusals, 0x40000 for the
    // skipped confirms and 0x20 for the filter make 0x4D020.
    ASSERT_EQ(pc.server.flags, 0x4D020u);
    std::vector<Hddedata> answers;
    pc.run([&] {
        Dde& dde = sys().dde();
        const uint32_t inst = client_instance();
        const Hconv conv = connect_to(inst, "ORVIXSRV", "Status");
        ASSERT_NE(conv, 0u);
        const Hsz item = dde.create_string_handle(inst, "Volume", CP_WINANSI);
        answers.push_back(dde.client_transaction("[go]", 5, conv, 0, CF_TEXT, XTYP_EXECUTE, 1000, nullptr));
        answers.push_back(dde.client_transaction("3", 2, conv, item, CF_TEXT, XTYP_POKE, 1000, nullptr));
    });
    // The execute fails and the poke succeeds, so the filter blocks one type of transaction
    // without closing the conversation. The log accordingly has no "confirm" and no "execute"
    // entry.
    EXPECT_EQ(answers, (std::vector<Hddedata>{0, 1}));
    EXPECT_EQ(pc.server.log, (std::vector<std::string>{"connect Status", "poke Volume=3"}));
}

// The server ends its instance: the client hears the disconnect while it pumps, and the conversation is gone.
TEST(DdeConversation, AServerThatUninitialisesEndsItsConversations) {
    DdePc pc;
    pc.server.pump_ms = 500;
    pc.server.uninitialize_then = true;
    // This client needs a callback that records what it hears, so it initialises its own instance
    // instead of using `client_instance`.
    std::vector<uint32_t> heard;
    pc.run([&] {
        Dde& dde = sys().dde();
        uint32_t inst = 0;
        ASSERT_EQ(
            dde.initialize(
                &inst,
                [&](uint32_t type, uint32_t, Hconv, Hsz, Hsz, Hddedata, uintptr_t, uintptr_t) -> Hddedata {
                    heard.push_back(type);
                    return 0;
                },
                APPCMD_CLIENTONLY),
            DMLERR_NO_ERROR);
        const Hconv conv = connect_to(inst, "ORVIXSRV", "Status");
        ASSERT_NE(conv, 0u);
        // Pumping for 1000 ms goes past the server's 500, so the server's end and the resulting
        // disconnect both fall inside this call.
        test::pump(1000);
        EXPECT_EQ(dde.client_transaction(nullptr, 0, conv, 0, CF_TEXT, XTYP_REQUEST, 1000, nullptr), 0u);
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_NO_CONV_ESTABLISHED);
        // The handle is already dead, so the client's own disconnect must report failure. The
        // connect after it fails too, because the service went away with the server's instance.
        EXPECT_FALSE(dde.disconnect(conv));
        EXPECT_EQ(connect_to(inst, "ORVIXSRV", "Status"), 0u);
    });
    EXPECT_EQ(heard, (std::vector<uint32_t>{XTYP_DISCONNECT}));
    EXPECT_EQ(pc.dde().conversation_count(), 0u);
}

TEST(DdeConversation, AnEndedProcessLeavesNoInstanceOrConversation) {
    DdePc pc;
    pc.run([&] {
        const uint32_t inst = client_instance();
        EXPECT_NE(connect_to(inst, "ORVIXSRV", "Status"), 0u);
        // The client ends without uninitialising.
    });
    // Read from the host after the client has ended: its instance and conversation must have been
    // cleaned up with the process, while the server's instance is untouched.
    EXPECT_EQ(pc.dde().instance_count(), 1u);  // the server's
    EXPECT_EQ(pc.dde().conversation_count(), 0u);
}

}  // namespace
}  // namespace orvix
