// The application registry, the hook, delivery and application messages.
#include <cstring>

#include "service_fixture.h"

namespace orvix::rclk::test {
namespace {

// Checks how events reach a window: the order of the application slots, the hook's power to stop
// an event, and the copying of message payloads there and back. Calls run inside in_probe, and
// results are compared with the shared block or with the events the probe's window recorded.
// probe_answer and probe_handler decide how that window responds, so they must be set before the
// event is sent. The pump host test boots a machine of its own instead of using the fixture.
class Frame : public ServiceFixture {
  protected:
    void SetUp() override {
        boot();
        start_probe();
    }
    // Empty slots are returned as 0, so one comparison checks the order and the number of slots in
    // use.
    std::vector<uint32_t> slots() {
        std::vector<uint32_t> out;
        for (const auto& a : block().apps) out.push_back(+a.appId);
        return out;
    }
};

TEST_F(Frame, RegistrationFillsFourSlotsAndMovesThem) {
    std::vector<uint32_t> results;
    in_probe([&] {
        uint16_t message = 0;
        uint32_t id = 0;
        // The ids handed out equal the window handles, which is why the calls below can use 11 to
        // 99 directly. The fifth window finds the table full.
        for (Hwnd w : {11u, 22u, 33u, 44u, 55u}) results.push_back(rclkRegisterApp(w, &message, &id));
        results.push_back(rclkRegisterApp(66, nullptr, &id));
    });
    EXPECT_EQ(results,
              (std::vector<uint32_t>{RCLK_OK, RCLK_OK, RCLK_OK, RCLK_OK, RCLK_ERR_FULL, RCLK_ERR_BAD_ARG}));
    EXPECT_EQ(slots(), (std::vector<uint32_t>{11, 22, 33, 44, 0}));
    in_probe([&] {
        // A braced list is evaluated from left to right. Moving 11 changes nothing, moving 33
        // gives 33, 11, 22, 44, and then 22 is removed. An id of 0 must be refused even though
        // empty slots hold 0.
        results = {rclkSetFirstApp(11), rclkSetFirstApp(33), rclkUnregisterApp(22), rclkUnregisterApp(99),
                   rclkSetFirstApp(0)};
    });
    EXPECT_EQ(results,
              (std::vector<uint32_t>{RCLK_OK, RCLK_OK, RCLK_OK, RCLK_ERR_UNKNOWN_ID, RCLK_ERR_UNKNOWN_ID}));
    // 33 moved to the front; removing 22 (then in slot 2) moved 44 up and cleared the last used slot.
    EXPECT_EQ(slots(), (std::vector<uint32_t>{33, 11, 44, 0, 0}));
    EXPECT_EQ(+block().appCount, 3);
}

TEST_F(Frame, TheHookDecidesWhetherApplicationsSeeAnEvent) {
    std::vector<Lresult> answers;
    in_probe([&] {
        uint16_t message = 0;
        uint32_t id = 0;
        ASSERT_EQ(rclkSetHook(probe, &message, &id), RCLK_OK);
        uint32_t other = 0;
        EXPECT_EQ(rclkSetHook(probe, &message, &other), RCLK_ERR_FULL);
        ASSERT_EQ(rclkRegisterApp(probe, &message, &id),
                  RCLK_OK);  // the same window may also be an application
        probe_answer = 1;
        // The hook answers 1 here, which ends delivery, so the application on the same window is
        // not asked. With kPassOn the event goes on to it.
        answers.push_back(deliver_event(EV_ENTER, 0, true));
        probe_answer = kPassOn;
        answers.push_back(deliver_event(EV_ENTER, 0, true));
        // Ordinary queries never reach the hook.
        answers.push_back(static_cast<Lresult>(rclkQueryApp(EV_WEB, 0)));
        answers.push_back(deliver_event(NoEvent, 0, true));
    });
    EXPECT_EQ(answers, (std::vector<Lresult>{1, kPassOn, kPassOn, kPassOn}));
    // EV_ENTER appears three times: once for the hook alone, then once each for hook and
    // application. NoEvent appears only once, so it did not go to both.
    EXPECT_EQ(probe_events, (std::vector<uint16_t>{EV_ENTER, EV_ENTER, EV_ENTER, EV_WEB, NoEvent}));
    in_probe([&] {
        EXPECT_EQ(rclkReleaseHook(12345), RCLK_OK);  // its argument is never compared
        EXPECT_EQ(rclkReleaseHook(0), RCLK_ERR_UNKNOWN_ID);
        EXPECT_EQ(rclkUnregisterApp(probe), RCLK_OK);
        EXPECT_EQ(rclkQueryApp(EV_WEB, 0), 0u);  // neither hook nor application
        EXPECT_EQ(rclkGetVersion(), kVersion);
    });
}

TEST_F(Frame, ApplicationMessagesTravelInTheSharedBuffer) {
    uint32_t exact = 0, over = 0, wrapped = 0;
    std::vector<uint8_t> payload(1013, 0xAB);
    in_probe([&] {
        uint16_t message = 0;
        uint32_t id = 0;
        ASSERT_EQ(rclkRegisterApp(probe, &message, &id), RCLK_OK);
        probe_answer = 1;
        // The largest message accepted: 1012 bytes plus the 12-byte header make 1024. One byte
        // more is refused.
        AppMessage m{{1, 7, 0, 1012}, payload.data()};
        exact = rclkQueryApp(AppMessageEvent, reinterpret_cast<uintptr_t>(&m));
        m.header.length = 1013;
        over = rclkQueryApp(AppMessageEvent, reinterpret_cast<uintptr_t>(&m));
        // 0xFFFFFFFA + 12 wraps to 6, so a limit check on the 32-bit sum would let this length
        // through and the copy would run far beyond the payload.
        m.header.length = 0xFFFFFFFF - 5;  // length + 12 wraps in 32 bits
        wrapped = rclkQueryApp(AppMessageEvent, reinterpret_cast<uintptr_t>(&m));
        // Play state reports and the hook bit.
        AppMessage state{{0x8001, 1, 0, 0}, nullptr};
        EXPECT_EQ(rclkQueryApp(AppMessageEvent, reinterpret_cast<uintptr_t>(&state)), RCLK_OK);
        EXPECT_EQ(state.header.kind, 1);  // the bit is cleared in the caller's record
    });
    EXPECT_EQ(exact, RCLK_OK);
    EXPECT_EQ(over, RCLK_ERR_BAD_ARG);
    EXPECT_EQ(wrapped, RCLK_ERR_BAD_ARG);
    EXPECT_EQ(+block().state.playState, 0);
    EXPECT_EQ(+block().trayOpenMark, 1);
    // Only the 1012-byte message reached the window. The two bad lengths were refused, and the
    // play state report was taken in by the service without being delivered.
    EXPECT_EQ(std::count(probe_events.begin(), probe_events.end(), AppMessageEvent), 1);
}

TEST_F(Frame, AHandlerThatGrowsTheLengthCannotWritePastTheCallersPayload) {
    std::vector<uint8_t> payload(8, 0x11);
    // The guard bytes share one allocation with the payload, so writing too far shows up as
    // changed values rather than as stray memory damage.
    payload.resize(16, 0xEE);  // the caller gives 8 bytes; the 8 after them must stay as they are
    uint32_t status = 0;
    uint32_t length_back = 0;
    probe_answer = 1;
    probe_handler = [](uint16_t code, Lparam lparam) {
        if (code != AppMessageEvent) return;
        auto* buffer = reinterpret_cast<uint8_t*>(lparam);
        const uint32_t grown = 100;
        std::memcpy(buffer + 8, &grown, sizeof grown);  // the header's length field
        // Overwrites 100 bytes in the delivery buffer, so copying back by the grown length would
        // reach well beyond the caller's 8.
        std::memset(buffer + sizeof(AppMessageHeader), 0x22, grown);
    };
    in_probe([&] {
        uint16_t message = 0;
        uint32_t id = 0;
        ASSERT_EQ(rclkRegisterApp(probe, &message, &id), RCLK_OK);
        AppMessage m{{1, 9, 0, 8}, payload.data()};
        status = rclkQueryApp(AppMessageEvent, reinterpret_cast<uintptr_t>(&m));
        length_back = m.header.length;
    });
    EXPECT_EQ(status, RCLK_OK);
    EXPECT_EQ(length_back, 100u);  // the header comes back as the handler left it ...
    EXPECT_EQ(std::vector<uint8_t>(payload.begin(), payload.begin() + 8), std::vector<uint8_t>(8, 0x22));
    EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 8, payload.end()),
              std::vector<uint8_t>(8, 0xEE));  // ... the payload only as far as given
}

TEST(PumpHost, APumpHostThatFindsItselfFirstRefusesInsteadOfStartingAnother) {
    auto pc = std::move(*Pc::boot(PcConfig{}));
    pc->machine().shell_execute("C:\\ORVIX\\ORVIXHLP.EXE");
    pc->machine().run_for(10000);
    size_t starts = 0, refused = 0;
    for (const auto& l : pc->machine().transcript().lines()) {
        // Each comparison adds 0 or 1. Exactly one start line shows that the host did not launch a
        // second copy of itself before it was refused.
        starts += l.find(" start ") != std::string::npos;
        refused += l.find(" exit 1 orvixhlp " + std::to_string(STATUS_DLL_INIT_FAILED)) != std::string::npos;
    }
    EXPECT_EQ(starts, 1u);
    EXPECT_EQ(refused, 1u);
}

TEST_F(Frame, TheEntryPointsAreImportedByOrdinal) {
    RclkClient client;
    bool bound = false;
    // Starts as a non-null value, so the null check below passes only if the lookup ran and found
    // nothing at ordinal 5.
    void* ordinal5 = reinterpret_cast<void*>(1);
    in_probe([&] {
        bound = client.bind();
        ordinal5 = sys().modules().get_proc_address(sys().modules().get_module_handle(kLibraryName), 5);
    });
    ASSERT_TRUE(bound);
    EXPECT_EQ(client.get_version(), 0x00020000u);
    EXPECT_EQ(ordinal5, nullptr);
    uint32_t drive_type = 0;
    in_probe([&] {
        uint16_t message = 0;
        uint32_t id = 0;
        client.register_app(probe, &message, &id);
        EXPECT_EQ(client.get_cap(id, CAP_DISC_TYPE, &drive_type, nullptr), RCLK_OK);
    });
    EXPECT_EQ(drive_type, DISC_NONE);
}

}  // namespace
}  // namespace orvix::rclk::test
