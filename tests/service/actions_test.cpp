// Global actions, voice prompts and capabilities.
#include "service/voice_table.h"
#include "service_fixture.h"

namespace orvix::rclk::test {
namespace {

// Runs the service's calls from inside a probe process and checks them in three places: the
// returned status, the shared block and the machine's transcript. Each test starts with the probe
// already registered, so the capability calls can use the id at once. State changed through
// shared() within in_probe is visible outside it through block(). Checks on spoken voices take a
// transcript mark first, then act, then read only the lines added since.
class Service : public ServiceFixture {
  protected:
    uint32_t id = 0;
    void SetUp() override {
        boot();
        start_probe();
        in_probe([&] {
            uint16_t message = 0;
            ASSERT_EQ(rclkRegisterApp(probe, &message, &id), RCLK_OK);
        });
    }
    // The voice files played from now on, by file name.
    std::vector<std::string> voices_after(size_t mark) {
        std::vector<std::string> out;
        const auto& lines = machine().transcript().lines();
        for (size_t i = mark; i < lines.size(); ++i) {
            const auto at = lines[i].find(" voice ");
            // The spaces on both sides matter: a "voice-failed" line does not match, so only files
            // that were really played are counted.
            if (at == std::string::npos) continue;
            const auto slash = lines[i].rfind('\\');
            // The name runs from after the last backslash up to, but not including, the line's
            // final character. In a line of 40 characters with that backslash at 25, it starts at
            // 26 and takes 40 - 25 - 2 = 13 characters, leaving out number 39.
            out.push_back(lines[i].substr(slash + 1, lines[i].size() - slash - 2));
        }
        return out;
    }
    // The index the next transcript line will get. Take it before the action under test, or that
    // action's voices are missed.
    size_t now_mark() { return machine().transcript().lines().size(); }
};

TEST_F(Service, NumbersAreSpokenWithTheirPrefixHundredsAndRest) {
    struct Case {
        uint16_t number;
        std::vector<std::string> voices;
    };
    // An exact hundred has a recording of its own (100 is "onehun"), while a hundred with a rest
    // uses a different one: 215 becomes "200" and then "15". Rests and small numbers are padded to
    // two digits, so 7 is "07".
    const Case cases[] = {
        {7, {"track.wav", "07.wav"}},
        {100, {"track.wav", "onehun.wav"}},
        {101, {"track.wav", "100.wav", "01.wav"}},
        {215, {"track.wav", "200.wav", "15.wav"}},
        {300, {"track.wav", "threehun.wav"}},
        {1000, {"pause.wav"}},  // too large to speak; the event's voice still is
    };
    // The disc type picks the prefix, so it must be set before anything is spoken; audio gives
    // "track".
    in_probe([&] { shared().state.discType = DISC_AUDIO; });
    for (const auto& c : cases) {
        const size_t mark = now_mark();
        uint32_t result = 0;
        // Only the 1000 case passes a real event. With NoEvent the voices come from the number
        // alone, so the other rows show no event voice.
        in_probe([&] { result = speak_event(c.number == 1000 ? EV_PAUSE : NoEvent, c.number); });
        EXPECT_EQ(result, RCLK_OK) << c.number;
        EXPECT_EQ(voices_after(mark), c.voices) << c.number;
    }
    // A VMCD's numbers are files.
    const size_t mark = now_mark();
    in_probe([&] {
        shared().state.discType = DISC_VMCD;
        speak_event(NoEvent, 3);
    });
    EXPECT_EQ(voices_after(mark), (std::vector<std::string>{"file.wav", "03.wav"}));
}

TEST_F(Service, VoicesOffAndMissingFiles) {
    uint32_t off = 0, missing = 0, query = 0;
    const size_t mark = now_mark();
    in_probe([&] {
        shared().state.voice = 0;
        // With voices off the query still reports success; the silence shows only in the
        // transcript, where this call adds no played file.
        off = rclkQueryApp(PlayVoice, EV_STOP);
        shared().state.voice = 1;
        char path[260] = "C:\\ORVIX\\WAVE\\gone.wav";
        EXPECT_EQ(rclkSetCap(id, CAP_VOICE_PATH, 164, path), RCLK_OK);  // "Stop"
        missing = rclkQueryApp(PlayVoice, EV_STOP);
        // The same query takes either an event number or the address of a path. This path is
        // played directly, whatever is set for the Stop voice.
        query = rclkQueryApp(PlayVoice, reinterpret_cast<uintptr_t>("C:\\ORVIX\\WAVE\\pause.wav"));
        char back[260] = {};
        // The voice index travels in the pointer argument as a plain number, not as an address to
        // read from.
        EXPECT_EQ(rclkGetCap(id, CAP_VOICE_PATH, reinterpret_cast<void*>(uintptr_t{164}), back), RCLK_OK);
        EXPECT_STREQ(back, path);
        EXPECT_EQ(rclkGetCap(id, CAP_VOICE_PATH, reinterpret_cast<void*>(uintptr_t{176}), back),
                  RCLK_ERR_BAD_ARG);
    });
    EXPECT_EQ(off, RCLK_OK);
    EXPECT_EQ(missing, RCLK_ERR_SOUND);
    EXPECT_EQ(query, RCLK_OK);
    EXPECT_EQ(voices_after(mark), std::vector<std::string>{"pause.wav"});
    EXPECT_EQ(lines_with("voice-failed").size(), 1u);
}

TEST_F(Service, TheRegistryHoldsEveryVoicesPath) {
    // The lookup depends on the value name being spelled exactly "Fourty", although the file it
    // leads to is 40.wav.
    auto value = read_registry_value(machine().registry(), HKEY_CURRENT_USER,
                                     std::string(kSuiteKey) + "\\voices", "Fourty");
    ASSERT_TRUE(value);
    EXPECT_EQ(reg_sz_text(value->data), "C:\\ORVIX\\WAVE\\40.wav");
}

TEST_F(Service, VolumeIsClampedAndTheDriveStaysSilentWhileMuted) {
    std::vector<uint32_t> volumes;
    pc->bay().drives().find('E')->set_mixer_routed(false);  // the drive's own output is the volume target
    machine().run_for(400);
    in_probe([&] {
        ASSERT_EQ(+shared().volumeTarget, 2);
        // The last argument chooses between setting and adding. 0xF000 + 4096 is 65536, one above
        // the range, and is held at 0xFFFF; further down, 0x0800 - 4096 is -2048 and is held at 0.
        set_volume(0xF000, 0xF000, 0, false);
        set_volume(4096, 4096, 0, true);
        volumes.push_back(+shared().volumes[1].left);
        set_volume(0x0800, 0x0800, 0, false);
        set_volume(-4096, -4096, 0, true);
        volumes.push_back(+shared().volumes[1].left);
        shared().state.mute = 1;
        set_mute(1);
        // Left and right differ on purpose, so swapped channels would show up in the port checks
        // below.
        set_volume(0x8000, 0x4000, 0, false);
    });
    EXPECT_EQ(volumes, (std::vector<uint32_t>{0xFFFF, 0}));
    drive::CdDrive* d = pc->bay().drives().find('E');
    EXPECT_EQ(d->port_volume(0), 0);  // remembered, but the drive stays at 0 until unmuted
    EXPECT_EQ(+block().volumes[1].left, 0x8000u);
    in_probe([&] {
        shared().state.mute = 0;
        set_mute(0);
    });
    // Dividing by 257 brings the 16-bit volume to the drive's 8-bit scale: 0xFFFF gives 255,
    // 0x8000 gives 127 and 0x4000 gives 63, with fractions dropped.
    EXPECT_EQ(d->port_volume(0), 0x8000 / 257);
    EXPECT_EQ(d->port_volume(1), 0x4000 / 257);
    // The CD-audio driver's settings follow the drive's volume.
    auto mirror = read_registry_value(
        machine().registry(), HKEY_LOCAL_MACHINE,
        "System\\CurrentControlSet\\Control\\MediaResources\\MCI\\cdaudio\\unit 0", "Volume Settings");
    ASSERT_TRUE(mirror);
    ASSERT_EQ(mirror->data.size(), 8u);
    EXPECT_EQ(mirror->data[4], 0x8000 / 257);
}

TEST_F(Service, PlayWithoutADiscDoesNothingAndStopDependsOnTheDisc) {
    in_probe([&] {
        shared().state.discType = DISC_NONE;
        global_action(EV_PLAY);
        EXPECT_EQ(+shared().pendingEvent, NoEvent);
        shared().state.discType = DISC_PROGRAM;
        global_action(EV_PLAY);
        EXPECT_EQ(+shared().pendingEvent, AnnounceMedia);
        // Clears the forced event and disc type, so that what follows starts from an empty drive
        // and the real disc sets the state.
        shared().pendingEvent = NoEvent;
        shared().state.discType = DISC_NONE;
    });
    // Stop with an audio CD stops the CD-audio device; with a data CD it only marks the state.
    ASSERT_TRUE(pc->bay().insert('E', "audio"));
    machine().run_for(6000);
    // Playback is started by a separate task through MCI, not by the service, so the stop below
    // has to work on a device someone else opened. The open is shareable because an exclusive one
    // would make a second open fail.
    machine().run_task(
        "play",
        [] {
            MciOpenParms open;
            open.lpstrDeviceType = "cdaudio";
            open.lpstrElementName = "E:";
            sys().mci().send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE,
                                     &open);
            MciPlayParms play;
            sys().mci().send_command(open.wDeviceID, MCI_PLAY, 0, &play);
        },
        100);
    machine().run_for(500);
    // Confirms that the disc is really playing; otherwise the stopped status at the end would
    // prove nothing.
    EXPECT_EQ(pc->bay().drives().find('E')->audio_status(), drive::AudioStatus::playing);
    in_probe([&] {
        EXPECT_EQ(+shared().state.discType, DISC_AUDIO);
        global_action(EV_STOP);
        EXPECT_EQ(+shared().state.playState, PLAY_STOPPED);
    });
    EXPECT_EQ(pc->bay().drives().find('E')->audio_status(), drive::AudioStatus::stopped);
}

TEST_F(Service, CapabilityEdges) {
    // Results are collected in call order and compared as one list, so a call added or moved here
    // needs the same change in the expected list.
    std::vector<uint32_t> r;
    uint32_t combined = 0, interval = 0, mode = 0;
    const size_t mark = now_mark();
    in_probe([&] {
        r.push_back(rclkSetCap(id, CAP_DRIVE, 'C', nullptr));  // not a supported drive
        r.push_back(rclkSetCap(id, CAP_DRIVE, '@', nullptr));  // not a letter
        r.push_back(rclkSetCap(id, CAP_DRIVE, 'E', nullptr));
        // The interval is tried at 0 and 11, both refused, and at 10, which is accepted and read
        // back.
        r.push_back(rclkSetCap(id, CAP_MOUSE_INTERVAL, 0, nullptr));
        r.push_back(rclkSetCap(id, CAP_MOUSE_INTERVAL, 11, nullptr));
        r.push_back(rclkSetCap(id, CAP_MOUSE_INTERVAL, 10, nullptr));
        rclkGetCap(id, CAP_MOUSE_INTERVAL, &interval, nullptr);
        // Both channels are packed into one value, 0x80004000 here, and reading the capability
        // returns the same 32 bits.
        r.push_back(rclkSetCap(id, CAP_VOLUME, 0x8000u << 16 | 0x4000u, nullptr));
        rclkGetCap(id, CAP_VOLUME, &combined, nullptr);
        r.push_back(rclkSetCap(id, CAP_MOUSE_MODE, 1, nullptr));
        r.push_back(rclkSetCap(id, CAP_MOUSE_MODE, 1, nullptr));  // already on: stays on, said again
        rclkGetCap(id, CAP_MOUSE_MODE, &mode, nullptr);
        // The failing calls from here on receive the same variable that already holds 1, so the
        // later check on mode also requires that they leave no other value in it.
        r.push_back(rclkGetCap(0, CAP_MOUSE_MODE, &mode, nullptr));
        r.push_back(rclkGetCap(id, 0x1006, &mode, nullptr));
        r.push_back(rclkGetCap(id, 0x1010, &mode, nullptr));
        r.push_back(rclkSetCap(id, CAP_PLAY_STATE, 12, nullptr));
        r.push_back(rclkGetCap(id, CAP_CHECK_1007, &mode, reinterpret_cast<void*>(uintptr_t{255})));
        uint32_t multiplier = 99;
        r.push_back(rclkGetCap(id, CAP_IDLE_TIMER, &multiplier, nullptr));  // this process never hooked ...
        EXPECT_EQ(multiplier, 0u);                                          // ... but out1 is still filled
    });
    EXPECT_EQ(r, (std::vector<uint32_t>{RCLK_ERR_REFUSED, RCLK_ERR_BAD_ARG, RCLK_OK, RCLK_ERR_BAD_ARG,
                                        RCLK_ERR_BAD_ARG, RCLK_OK, RCLK_OK, RCLK_OK, RCLK_OK,
                                        RCLK_ERR_UNKNOWN_ID, RCLK_ERR_UNSUPPORTED, RCLK_ERR_UNSUPPORTED,
                                        RCLK_ERR_BAD_ARG, RCLK_ERR_BAD_ARG, RCLK_ERR_REFUSED}));
    EXPECT_EQ(interval, 10u);
    EXPECT_EQ(combined, 0x8000u << 16 | 0x4000u);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(voices_after(mark), (std::vector<std::string>{"mouseon.wav", "mouseon.wav"}));
    EXPECT_EQ(lines_with("event 1064 MouseLock probe=2 global").size(), 2u);
}

TEST_F(Service, TheIdleTimerBelongsToTheHookOwnersProcess) {
    ASSERT_TRUE(pc->bay().insert('E', "data"));
    machine().run_for(6000);
    // Starting at 99 shows that the 2 found later was written by the read call.
    uint32_t hook = 0, set = 0, got = 99;
    in_probe([&] {
        uint16_t message = 0;
        ASSERT_EQ(rclkSetHook(probe, &message, &hook), RCLK_OK);
        set = rclkSetCap(hook, CAP_IDLE_TIMER, 2, nullptr);
        EXPECT_EQ(rclkGetCap(hook, CAP_IDLE_TIMER, &got, nullptr), RCLK_OK);
    });
    EXPECT_EQ(set, RCLK_OK);
    EXPECT_EQ(got, 2u);
    // The drive does not hold the capability's own number: a setting of 2 reaches it as 14.
    EXPECT_EQ(pc->bay().drives().find('E')->idle_multiplier(), 14);
}

}  // namespace
}  // namespace orvix::rclk::test
