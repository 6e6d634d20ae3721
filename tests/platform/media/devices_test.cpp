/*
 * Checks the mixer, the keyboard and pointer input and the drive notices by letting small programs
 * on a simulated machine write down the messages their windows get. Each test installs the media
 * devices on a new Machine, and the lists the programs fill are compared after the machine has
 * run. Changes also come from the host side, through calls on the Media object outside any
 * program, and the machine has to run again before the windows hear of them.
 */
#include <gtest/gtest.h>

#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "test_programs.h"

namespace orvix {
namespace {

TEST(Mixer, ChangeNoticesReachTheRegisteredWindowsOnly) {
    Machine m;
    Media media = install_media(m, MediaConfig{});
    std::vector<std::string> heard;
    // The 9 is no value a mute switch takes, so the 1 expected at the end must have been read.
    uint32_t volume_id = 0, mute_value = 9;
    // Builds a program body. The name and the flag are copied into it because they are parameters,
    // gone by the time the program starts, while the test's own variables are taken by reference.
    auto listener = [&](const std::string& name, bool with_notices) {
        return [&, name, with_notices](const StartInfo&) {
            const Hwnd h = test::make_window(
                name, name, test::proc_with([&, name](Hwnd, uint32_t msg, Wparam, Lparam lp) -> Lresult {
                    if (msg == MM_MIXM_CONTROL_CHANGE) heard.push_back(name + " " + std::to_string(lp));
                    return msg == MM_MIXM_CONTROL_CHANGE ? 0 : -2;
                }));
            MixerHandle handle = 0;
            // The window given here is the one that gets change notices. With 0 the mixer opens
            // just the same but tells nobody.
            sys().mixer().open(0, with_notices ? h : 0, &handle);
            if (name == "changer") {
                Mixer& mx = sys().mixer();
                mx.get_line_control(handle, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                    MIXERCONTROL_CONTROLTYPE_VOLUME, &volume_id);
                mx.set_control_value(handle, volume_id, 0x8000);
            }
            return test::message_loop();
        };
    };
    test::add_program(m, "PUMP.EXE", listener("pump", true));
    test::add_program(m, "QUIET.EXE", listener("quiet", false));
    test::add_program(m, "CHANGER.EXE", listener("changer", false));
    // Started before the changer, so that its window is registered when the volume changes.
    m.shell_execute("PUMP.EXE");
    m.shell_execute("QUIET.EXE");
    m.shell_execute("CHANGER.EXE");
    m.run_for(10);
    EXPECT_TRUE(media.mixer->host_set(MIXERCONTROL_CONTROLTYPE_MUTE, 1));
    m.run_for(10);
    // The message's lParam is the id of the changed control: first the volume, set by a program,
    // then the mute control with id 2, set by the host. The other two windows have the same
    // procedure and add nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"pump " + std::to_string(volume_id), "pump 2"}));
    MixerHandle h = 0;
    // Called straight from the test, outside any program, to read back what the host set.
    media.mixer->open(0, 0, &h);
    uint32_t mute_id = 0;
    media.mixer->get_line_control(h, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE,
                                  &mute_id);
    media.mixer->get_control_value(h, mute_id, &mute_value);
    EXPECT_EQ(mute_value, 1u);
}

TEST(Mixer, WithoutASoundCardEveryCallFails) {
    Machine m;
    // The first member set to false leaves out the sound card.
    Media media = install_media(m, MediaConfig{false, {}, {}});
    MixerHandle h = 0;
    uint32_t id = 0, value = 0;
    EXPECT_EQ(media.mixer->get_num_devs(), 0u);
    EXPECT_EQ(media.mixer->open(0, 0, &h), MMSYSERR_NODRIVER);
    EXPECT_EQ(media.mixer->get_line_control(h, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                            MIXERCONTROL_CONTROLTYPE_MUTE, &id),
              MMSYSERR_INVALHANDLE);
    // Asks for control 2, the mute control where there is a card, with the handle that the failed
    // open left at 0.
    EXPECT_EQ(media.mixer->get_control_value(h, 2, &value), MMSYSERR_INVALHANDLE);
    EXPECT_FALSE(media.mixer->host_set(MIXERCONTROL_CONTROLTYPE_VOLUME, 5));
}

TEST(Input, KeysAndPointerAreTranscribedAndReachTheForegroundWindow) {
    Machine m;
    install_media(m, MediaConfig{});
    std::vector<std::string> got;
    test::add_program(m, "EDIT.EXE", [&](const StartInfo&) {
        const Hwnd h = test::make_window(
            "E", "Edit", test::proc_with([&](Hwnd, uint32_t msg, Wparam wp, Lparam) -> Lresult {
                // The range takes in the plain and the system key messages, so the list shows
                // which of the two a key came as.
                if (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP)
                    got.push_back("key " + std::to_string(msg) + " " + std::to_string(wp));
                if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONUP) got.push_back("mouse " + std::to_string(msg));
                return -2;
            }));
        // Puts the window in front, where the input is to arrive. REMOTE.EXE makes no window of
        // its own, so it stays there.
        sys().windows().show_window(h, SW_SHOWNORMAL);
        return test::message_loop();
    });
    test::add_program(m, "REMOTE.EXE", [&](const StartInfo&) {
        Input& in = sys().input();
        in.keybd_event(VK_MENU, 0, 0);
        // Alt is released before Return is pressed, since a key pressed while Alt is held comes as
        // a system key.
        in.keybd_event(VK_MENU, KEYEVENTF_KEYUP, 0);
        in.keybd_event(VK_RETURN, 0, 0);
        in.mouse_event(MOUSEEVENTF_MOVE, -10, 4, 0);
        in.mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0);
        return 0;
    });
    m.shell_execute("EDIT.EXE");
    m.run_for(1);
    m.shell_execute("REMOTE.EXE");
    m.run_for(1);
    std::vector<std::string> records;
    for (const auto& line : m.transcript().lines())
        if (line.find(" key ") != std::string::npos || line.find(" mouse ") != std::string::npos)
            records.push_back(line);
    // The transcript gives key codes in hexadecimal, so 12 and 0D here are the 18 and 13 in the
    // window's list below.
    EXPECT_EQ(records, (std::vector<std::string>{"1 key 12 down", "1 key 12 up", "1 key 0D down",
                                                 "1 mouse move -10 4", "1 mouse left down"}));
    EXPECT_EQ(
        got, (std::vector<std::string>{
                 "key " + std::to_string(WM_SYSKEYDOWN) + " 18", "key " + std::to_string(WM_SYSKEYUP) + " 18",
                 "key " + std::to_string(WM_KEYDOWN) + " 13", "mouse " + std::to_string(WM_MOUSEMOVE),
                 "mouse " + std::to_string(WM_LBUTTONDOWN)}));
}

TEST(DeviceNotices, RemovalIsBroadcastWithTheDrivesBitAndTheMediaFlag) {
    Machine m;
    Media media = install_media(m, MediaConfig{});
    std::vector<std::string> heard;
    test::add_program(m, "WATCH.EXE", [&](const StartInfo&) {
        test::make_window("W", "W", test::proc_with([&](Hwnd, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                              // Checked before the cast below, because lParam points to a volume
                              // record only for this message.
                              if (msg != WM_DEVICECHANGE) return -2;
                              const auto* v = reinterpret_cast<const DevBroadcastVolume*>(lp);
                              heard.push_back(std::to_string(wp) + " " + std::to_string(v->dbcv_devicetype) +
                                              " " + std::to_string(v->dbcv_unitmask) + " " +
                                              std::to_string(v->dbcv_flags));
                              return 1;
                          }));
        return test::message_loop();
    });
    m.shell_execute("WATCH.EXE");
    media.notices->media_removed('E');
    media.notices->media_arrived('e');
    m.run_ready();
    // 32772 is removal complete and 32768 is arrival. The 2 is the volume type, 16 is 1 << 4 for
    // drive E counted from A as 0, and the last 1 says that the medium changed, not the drive. The
    // lower-case letter gives the same bit.
    EXPECT_EQ(heard, (std::vector<std::string>{"32772 2 16 1", "32768 2 16 1"}));
}

}  // namespace
}  // namespace orvix
