// The automation layer on a booted PC: a server program offers a class, a client program creates an object
// of it and calls it; the calls run on the server's thread while it handles messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/automation/emulated_automation.h"
#include "platform/core/machine.h"
#include "platform/storage/file_system.h"
#include "tools/orvix/pc.h"

namespace orvix {
namespace {

constexpr char kProgId[] = "Test.Echo.1";

// Lets `ms` of virtual time pass while the calling thread handles its messages.
void pump(uint32_t ms) {
    // The end time is computed in 64 bits, so adding `ms` to the 32-bit tick count cannot
    // overflow.
    Windows& win = sys().windows();
    const uint64_t until = uint64_t{sys().time().get_tick_count()} + ms;
    for (uint64_t now = sys().time().get_tick_count(); now < until; now = sys().time().get_tick_count()) {
        // Waits for at most the time that is left and then empties the queue, so the loop wakes
        // for messages but still ends on time when none come. The server answers its clients'
        // calls while it is in here.
        win.wait_message(static_cast<uint32_t>(until - now));
        Msg msg;
        while (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) win.dispatch_message(msg);
    }
}

// Dispatch id 1: (string_ref buffer, string text) writes "echo:" + text into the buffer and answers its
// length as a short; 2 answers the thread it runs on. Anything else is not a member.
class EchoObject final : public DispatchObject {
  public:
    // Runs in the server program. The text put into the first argument is carried back into the
    // client's own string by the automation layer, which the first test checks from the client's
    // side.
    HResult invoke(int32_t dispid, std::vector<Variant>& args, Variant* result, const CallContext&) override {
        if (dispid == 1) {
            // The count is tested first, so args[0] is only looked at when it exists. A buffer
            // that is not passed by reference is refused, because the answer could not get back to
            // the caller.
            if (args.size() != 2 || args[0].kind != Variant::Kind::string_ref) return DISP_E_TYPEMISMATCH;
            args[0].text = "echo:" + args[1].text;
            *result = Variant::i2(static_cast<int16_t>(args[0].text.size()));
            return S_OK;
        }
        // The thread number lets a test prove that the call ran on the server's thread and not on
        // the caller's.
        if (dispid == 2) {
            *result = Variant::i4(static_cast<int32_t>(sys().processes().get_current_thread_id()));
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

// Boots a PC with a registered class and a server program that offers it. The server reads the
// settings below only when it starts, so a test changes them before it launches SERVER.EXE. The
// program refers to this fixture, which is alive for as long as its `pc` member.
struct AutomationPc : ::testing::Test {
    std::unique_ptr<Pc> pc;
    uint32_t server_thread = 0;
    uint32_t server_sleep_ms = 0;  // the server sleeps this long (not handling messages) after offering
    bool server_offers = true;
    // How long the server handles messages before it ends, in virtual milliseconds. Once it has
    // ended, its objects are gone.
    uint32_t server_pump_ms = 20000;

    void SetUp() override {
        auto booted = Pc::boot(PcConfig{});
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        // Links the class name to the server's path in the registry. This entry makes the class
        // known even when no server is running, so the two kinds of failure in the tests below can
        // be told apart.
        ASSERT_TRUE(register_prog_id(pc->storage().registry(), kProgId,
                                     "{00000000-0000-0000-0000-0000000000E1}", "C:\\TEST\\SERVER.EXE"));
        Machine& m = pc->machine();
        m.add_program(
            Program{"SERVER.EXE", "server", "C:\\TEST", {}, [this](const StartInfo&) {
                        server_thread = sys().processes().get_current_thread_id();
                        uint32_t cookie = 0;
                        if (server_offers) {
                            EXPECT_EQ(sys().automation().register_class_object(
                                          kProgId, [] { return std::make_unique<EchoObject>(); }, &cookie),
                                      S_OK);
                        }
                        // The class is already on offer during this sleep but no messages are
                        // handled, so a client can find the class and then has to wait.
                        sys().time().sleep(server_sleep_ms);
                        pump(server_pump_ms);
                        return 0;
                    }});
        // The programs' code is given to the machine separately. These files are needed at the
        // paths that shell_execute is told to start.
        ASSERT_TRUE(m.run_task(
            "install",
            [] {
                sys().files().create_directory("C:\\TEST", "C:\\");
                for (const char* exe : {"C:\\TEST\\SERVER.EXE", "C:\\TEST\\CLIENT.EXE"})
                    write_file(sys().files(), exe, "C:\\", "x");
            },
            10));
    }

    // Runs `body` in the client program, after the server has started; true when it got to its end.
    bool run_client(std::function<void()> body, bool with_server = true) {
        // The client's code refers to `body` and `finished` by reference, so CLIENT.EXE must do
        // its work within the run_for call below and must not be started again after this function
        // has returned.
        Machine& m = pc->machine();
        bool finished = false;
        m.add_program(Program{"CLIENT.EXE", "client", "C:\\TEST", {}, [&](const StartInfo&) {
                                  // Gives the server, which is launched first, time to offer its
                                  // class before `body` asks for it.
                                  sys().time().sleep(10);
                                  body();
                                  // A failed ASSERT inside `body` leaves only `body`, so this line
                                  // is still reached. A false result therefore means that the
                                  // client hung or never started, while failed checks are reported
                                  // by the test itself.
                                  finished = true;
                                  return 0;
                              }});
        if (with_server) {
            EXPECT_TRUE(m.shell_execute("C:\\TEST\\SERVER.EXE"));
        }
        EXPECT_TRUE(m.shell_execute("C:\\TEST\\CLIENT.EXE"));
        // Long enough for the server's default 20 seconds of message handling, even after the 3
        // seconds of sleep that one test adds.
        m.run_for(30000);
        return finished;
    }
    EmulatedAutomation& automation() { return static_cast<EmulatedAutomation&>(pc->machine().automation()); }
};

// Results are collected in variables outside the client and checked after the run. The buffer
// starts with "old" to show that the call replaces its content and does not append to it.
TEST_F(AutomationPc, ACallFillsAByReferenceBufferOnTheServersThread) {
    std::string buffer = "old";
    Variant length, thread;
    uint32_t client_thread = 0;
    ASSERT_TRUE(run_client([&] {
        Automation& a = sys().automation();
        client_thread = sys().processes().get_current_thread_id();
        ASSERT_EQ(a.initialize(), S_OK);
        ObjectId object = 0;
        ASSERT_EQ(a.create_object("test.echo.1", &object), S_OK);  // names match without regard to case
        std::vector<Variant> args{Variant::string_ref(&buffer), Variant::string("hello")};
        EXPECT_EQ(a.invoke(object, 1, args, &length), S_OK);
        // invoke takes the arguments by reference, so even a call without arguments needs a named,
        // empty vector.
        std::vector<Variant> none;
        EXPECT_EQ(a.invoke(object, 2, none, &thread), S_OK);
        EXPECT_EQ(a.invoke(object, 99, none, nullptr), DISP_E_MEMBERNOTFOUND);
        // The object exists on the server's side from its creation until the last release, which
        // answers 0 references left. The object number is of no use after that, and a call with it
        // reports a disconnected object.
        EXPECT_EQ(automation().object_count(), 1u);
        EXPECT_EQ(a.release(object), 0u);
        EXPECT_EQ(a.invoke(object, 2, none, &thread), RPC_E_DISCONNECTED) << "a released object is gone";
        a.uninitialize();
    }));
    EXPECT_EQ(buffer, "echo:hello");
    EXPECT_EQ(length.kind, Variant::Kind::i2);
    // "echo:" and "hello" have five characters each, so the length is 10, returned as a short.
    EXPECT_EQ(length.number, 10);
    EXPECT_EQ(static_cast<uint32_t>(thread.number), server_thread);
    EXPECT_NE(server_thread, client_thread);
    EXPECT_EQ(automation().object_count(), 0u);
}

TEST_F(AutomationPc, ACallWaitsUntilTheServerHandlesMessages) {
    // The client starts about 10 ms after the server and asks for the object while the server
    // still sleeps, so it waits for nearly 3000 ms. The limit of 2900 below leaves room for the
    // start-up time.
    server_sleep_ms = 3000;
    uint32_t waited = 0;
    ASSERT_TRUE(run_client([&] {
        Automation& a = sys().automation();
        a.initialize();
        const uint32_t before = sys().time().get_tick_count();
        ObjectId object = 0;
        ASSERT_EQ(a.create_object(kProgId, &object), S_OK);
        waited = sys().time().get_tick_count() - before;
        a.release(object);
    }));
    EXPECT_GE(waited, 2900u);
}

// The server is running in all three cases, so the failures come from the name or the missing
// initialisation and not from an absent server.
TEST_F(AutomationPc, CreatingFailsForAnUnknownClassOrWithoutInitialising) {
    struct Case {
        const char* what;
        bool initialise;
        const char* prog_id;
        HResult expected;
    };
    const Case cases[] = {
        {"unknown class", true, "No.Such.Class", REGDB_E_CLASSNOTREG},
        {"not initialised", false, kProgId, CO_E_NOTINITIALIZED},
        {"empty name", true, "", REGDB_E_CLASSNOTREG},
    };
    ASSERT_TRUE(run_client([&] {
        Automation& a = sys().automation();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each initialize is paired with an uninitialize at the end of the same pass.
            // Otherwise the first case would leave the thread initialised and the second would not
            // test what it says.
            if (c.initialise) a.initialize();
            // Starts as a number other than 0 to show that a failed creation sets it to 0 and does
            // not leave the old value.
            ObjectId object = 7;
            EXPECT_EQ(a.create_object(c.prog_id, &object), c.expected);
            EXPECT_EQ(object, 0u);
            if (c.initialise) a.uninitialize();
        }
    }));
}

TEST_F(AutomationPc, ARegisteredClassWithoutARunningServerFailsAndAnEndedServersObjectsAreGone) {
    HResult not_running = S_OK;
    ASSERT_TRUE(run_client(
        [&] {
            // The class name is found in the registry, but no program offers the class, so the
            // error is a different one from that for an unknown name. Creating the object does not
            // start the server by itself.
            sys().automation().initialize();
            ObjectId object = 0;
            not_running = sys().automation().create_object(kProgId, &object);
        },
        false));
    EXPECT_EQ(not_running, CO_E_SERVER_EXEC_FAILURE);

    // The server ends while the client holds an object: calls on it fail instead of waiting.
    server_pump_ms = 1000;
    HResult after_end = S_OK;
    Machine& m = pc->machine();
    // This client does not go through run_client, because it has to be launched alongside a server
    // with the shorter life set above.
    m.add_program(Program{"CLIENT2.EXE", "client2", "C:\\TEST", {}, [&](const StartInfo&) {
                              Automation& a = sys().automation();
                              a.initialize();
                              ObjectId object = 0;
                              EXPECT_EQ(a.create_object(kProgId, &object), S_OK);
                              sys().time().sleep(5000);
                              std::vector<Variant> none;
                              after_end = a.invoke(object, 2, none, nullptr);
                              return 0;
                          }});
    // SetUp made files only for SERVER.EXE and CLIENT.EXE, so the second client needs its own
    // before it can be launched.
    ASSERT_TRUE(m.run_task(
        "install", [] { write_file(sys().files(), "C:\\TEST\\CLIENT2.EXE", "C:\\", "x"); }, 10));
    // The server is launched first, since this client has no opening sleep and asks for its object
    // at once.
    ASSERT_TRUE(m.shell_execute("C:\\TEST\\SERVER.EXE"));
    ASSERT_TRUE(m.shell_execute("C:\\TEST\\CLIENT2.EXE"));
    m.run_for(10000);
    // The variable starts as S_OK, so the check also fails if the client never got as far as the
    // call or is still waiting in it when the ten seconds are over.
    EXPECT_EQ(after_end, RPC_E_DISCONNECTED);
}

}  // namespace
}  // namespace orvix
