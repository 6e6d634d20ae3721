/*
 * Checks the lifetime and reading rules of DDE string handles, data handles and instances, then a
 * whole conversation on a booted PC. The first three tests put their checks into a body that DdePc
 * runs as the client program, beside its server. The last one builds the same pair of programs by
 * hand on a Pc and judges the conversation by the reply the client leaves behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/storage/file_system.h"
#include "tests/platform/dde/dde_pc.h"
#include "tools/orvix/pc.h"

namespace orvix {
namespace {

using test::DdePc;

uint32_t instance() {
    uint32_t inst = 0;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one. The instance belongs to the calling thread, so the helper is called inside the
    // client program that uses it.
    EXPECT_EQ(
        sys().dde().initialize(
            &inst,
            [](uint32_t, uint32_t, Hconv, Hsz, Hsz, Hddedata, uintptr_t, uintptr_t) -> Hddedata { return 0; },
            APPCMD_CLIENTONLY),
        DMLERR_NO_ERROR);
    return inst;
}

TEST(DdeStrings, OneHandlePerTextInAnyCaseQueriedWithinItsBuffer) {
    DdePc pc;
    pc.run([] {
        Dde& dde = sys().dde();
        const uint32_t inst = instance();
        const Hsz open = dde.create_string_handle(inst, "WWW_OpenURL", CP_WINANSI);
        // Gives back the handle made above and counts as a second create, which the frees at the
        // end of this test rely on.
        const Hsz same = dde.create_string_handle(inst, "www_openurl", CP_WINANSI);
        const Hsz list = dde.create_string_handle(inst, "WWW_ListWindows", CP_WINANSI);
        ASSERT_NE(open, 0u);
        EXPECT_EQ(open, same);
        EXPECT_EQ(dde.cmp_string_handles(open, same), 0);
        // The expected signs agree with the order of the texts, "WWW_L" before "WWW_O", although
        // list was created later.
        EXPECT_EQ(dde.cmp_string_handles(list, open), -1);
        EXPECT_EQ(dde.cmp_string_handles(open, list), 1);

        // The text keeps the case it was first given; a short buffer gets a cut, terminated text.
        char buffer[6];
        // Filled with X so that the zero ending the cut text must come from the query itself.
        std::memset(buffer, 'X', sizeof buffer);
        // Without a buffer the query tells the length, 11 characters, not counting the terminating
        // zero.
        EXPECT_EQ(dde.query_string(inst, open, nullptr, 0, CP_WINANSI), 11u);
        // Six bytes hold five characters and the zero, and the result counts the five.
        EXPECT_EQ(dde.query_string(inst, open, buffer, sizeof buffer, CP_WINANSI), 5u);
        EXPECT_STREQ(buffer, "WWW_O");
        EXPECT_EQ(test::hsz_text(inst, same), "WWW_OpenURL");

        // Each create needs its own free; a handle freed as often as it was made is gone.
        EXPECT_TRUE(dde.free_string_handle(inst, open));
        // Two creates less one free leave the text alive; the second free below ends it, and a
        // third is refused.
        EXPECT_EQ(test::hsz_text(inst, same), "WWW_OpenURL");
        EXPECT_TRUE(dde.free_string_handle(inst, same));
        EXPECT_FALSE(dde.free_string_handle(inst, same));
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_INVALIDPARAMETER);
        EXPECT_EQ(dde.query_string(inst, open, buffer, sizeof buffer, CP_WINANSI), 0u);
        EXPECT_EQ(dde.create_string_handle(inst, "", CP_WINANSI), 0u);
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_INVALIDPARAMETER);
    });
}

TEST(DdeData, AHandleWithoutATerminatingZeroIsReadWithinItsSize) {
    DdePc pc;
    pc.run([] {
        Dde& dde = sys().dde();
        const uint32_t inst = instance();
        // An array of three characters with no zero behind them, so reading up to a terminator
        // would run past the data.
        const char text[] = {'a', 'b', 'c'};
        const Hddedata h = dde.create_data_handle(inst, text, 3, 0, 0, CF_TEXT, 0);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(dde_data_text(dde, h), "abc");
        EXPECT_EQ(dde.get_data(h, nullptr, 0, 0), 3u);
        char two[2] = {};
        // The result is the number of bytes copied, limited by both the buffer and what lies past
        // the offset: 2 from offset 0, then 1 from offset 2, then 0 from offset 3, the end of the
        // data.
        EXPECT_EQ(dde.get_data(h, two, sizeof two, 0), 2u);
        EXPECT_EQ(std::string(two, 2), "ab");
        EXPECT_EQ(dde.get_data(h, two, sizeof two, 2), 1u);
        EXPECT_EQ(dde.get_data(h, two, sizeof two, 3), 0u);

        // A handle freed while accessed stays readable through the access until it ends.
        uint32_t size = 0;
        const uint8_t* bytes = dde.access_data(h, &size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(size, 3u);
        EXPECT_TRUE(dde.free_data_handle(h));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), "abc");
        // The free already closes the handle to get_data, even while the pointer from access_data
        // can still be read.
        EXPECT_EQ(dde.get_data(h, nullptr, 0, 0), 0u);
        EXPECT_TRUE(dde.unaccess_data(h));
        // The unaccess above ended the one open access and with it the freed handle, so neither a
        // second unaccess nor a second free succeeds. The bytes pointer must not be read from here
        // on.
        EXPECT_FALSE(dde.unaccess_data(h));
        EXPECT_FALSE(dde.free_data_handle(h));

        // Data at an offset: the bytes before it are zeros, so the text ends there.
        const Hddedata shifted = dde.create_data_handle(inst, "xy", 2, 4, 0, CF_TEXT, 0);
        // The size counts the gap as well: 4 bytes of offset and 2 of text make 6.
        EXPECT_EQ(dde.get_data(shifted, nullptr, 0, 0), 6u);
        EXPECT_EQ(dde_data_text(dde, shifted), "");
    });
}

TEST(DdeInstances, AnInstanceServesOnlyItsOwnThread) {
    DdePc pc;
    uint32_t other = 0;
    // Set before run, since the server calls it while the clock advances. The server registers at
    // once and the client body starts 10 ms later, so other is filled by the time the body reads
    // it.
    pc.server.after_register = [&](uint32_t inst) { other = inst; };
    pc.run([&] {
        Dde& dde = sys().dde();
        // Another thread's instance cannot be used from here, nor can a null callback start one.
        EXPECT_EQ(dde.create_string_handle(other, "x", CP_WINANSI), 0u);
        EXPECT_EQ(dde.connect(other, 0, 0), 0u);
        uint32_t inst = 0;
        EXPECT_EQ(dde.initialize(&inst, nullptr, 0), DMLERR_INVALIDPARAMETER);
        inst = instance();
        EXPECT_NE(inst, other);
        EXPECT_TRUE(dde.uninitialize(inst));
        EXPECT_FALSE(dde.uninitialize(inst));
        EXPECT_EQ(dde.get_last_error(inst), DMLERR_INVALIDPARAMETER);
    });
    // The client ended its own instance, and the one left is the server's, which is still pumping
    // when run returns.
    EXPECT_EQ(pc.dde().instance_count(), 1u);
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

// The booted PC offers DDE to its programs: two of them hold a conversation through sys().dde().
TEST(DdeInstalled, ABootedPcCarriesAConversation) {
    auto booted = Pc::boot(PcConfig{});
    ASSERT_TRUE(booted) << booted.error();
    Machine& m = (*booted)->machine();
    test::DdeServer server;
    m.add_program(Program{"SERVER.EXE", "server", "C:\\TEST", {}, server.main()});
    std::string reply;
    m.add_program(Program{"CLIENT.EXE", "client", "C:\\TEST", {}, [&](const StartInfo&) {
                              // Lets the server register its service first; a connect before that
                              // would find nobody to answer.
                              sys().time().sleep(10);
                              const uint32_t inst = instance();
                              Dde& dde = sys().dde();
                              const Hsz service = dde.create_string_handle(inst, "ORVIXSRV", CP_WINANSI);
                              const Hsz topic = dde.create_string_handle(inst, "System", CP_WINANSI);
                              const Hsz item = dde.create_string_handle(inst, "Now", CP_WINANSI);
                              const Hconv conv = dde.connect(inst, service, topic);
                              // A request sends no data, hence the null pointer and zero size. The
                              // call waits up to 1000 ms of virtual time for the answer.
                              const Hddedata data = dde.client_transaction(nullptr, 0, conv, item, CF_TEXT,
                                                                           XTYP_REQUEST, 1000, nullptr);
                              reply = dde_data_text(dde, data);
                              return 0;
                          }});
    // The booted PC starts only programs whose files exist.
    ASSERT_TRUE(m.run_task(
        "install",
        [] {
            sys().files().create_directory("C:\\TEST", "C:\\");
            for (const char* exe : {"C:\\TEST\\SERVER.EXE", "C:\\TEST\\CLIENT.EXE"})
                write_file(sys().files(), exe, "C:\\", "x");
        },
        10));
    ASSERT_TRUE(m.shell_execute("C:\\TEST\\SERVER.EXE"));
    ASSERT_TRUE(m.shell_execute("C:\\TEST\\CLIENT.EXE"));
    m.run_for(1000);
    // reply is filled after the request has returned, so this one comparison covers the start of
    // both programs, the connect and the request.
    EXPECT_EQ(reply, "playing");
}

}  // namespace
}  // namespace orvix
