/*
 * Splits the command line into a device type and an element, opens that pair through MCI and
 * measures one play by the tick count. The play runs in the background, so a window that is never
 * shown receives its end notice, notes the time and ends the message loop. Only then is the device
 * closed and the result shown.
 */
#include "tests/platform/desktop/media_demo.h"

#include <memory>
#include <string>

#include "platform/core/machine.h"
#include "platform/media/mci.h"

namespace orvix {

namespace {

int media_demo_main(const StartInfo& start) {
    Windows& w = sys().windows();
    Mci& mci = sys().mci();
    const std::string& line = start.arguments;
    // Only the first space splits, so an element may hold spaces: "waveaudio C:\MY SONG.WAV" gives
    // "waveaudio" and "C:\MY SONG.WAV". Without a space the whole line is the type and the element
    // is empty.
    const size_t space = line.find(' ');
    const std::string type = line.substr(0, space);
    const std::string element = space == std::string::npos ? "" : line.substr(space + 1);
    // A window of its own that hears the end of the play.
    auto ended_at = std::make_shared<uint64_t>(0);
    w.register_class(
        WindowClass{"MediaDemo", [ended_at](Hwnd h, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
                        if (msg == MM_MCINOTIFY && wp == MCI_NOTIFY_SUCCESSFUL) {
                            *ended_at = sys().time().get_tick_count();
                            sys().windows().post_quit_message(0);
                            return 0;
                        }
                        return sys().windows().def_window_proc(h, msg, wp, lp);
                    }});
    CreateWindowArgs a;
    a.class_name = "MediaDemo";
    a.title = "Media demo";
    const Hwnd window = w.create_window(a);
    MciOpenParms open;
    // The structure only points into type and element, so both strings must outlive the open.
    open.lpstrDeviceType = type.c_str();
    open.lpstrElementName = element.c_str();
    if (const MciError e =
            mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, &open)) {
        sys().dialogs().message_box(0, element + " cannot be opened: error " + std::to_string(e),
                                    "Media demo", MB_OK);
        return 1;
    }
    // Set before the length is asked for, so that dwReturn below comes in milliseconds.
    MciSetParms set;
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    mci.send_command(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &set);
    MciStatusParms length;
    length.dwItem = MCI_STATUS_LENGTH;
    mci.send_command(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &length);
    const uint64_t started = sys().time().get_tick_count();
    // Without MCI_WAIT the command returns while the medium plays, and the end reaches the window
    // only through the loop below. Started at tick 1000 and notified at 3500, the play counts as
    // 2500 ms.
    MciPlayParms play;
    play.dwCallback = window;
    mci.send_command(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, &play);
    Msg msg;
    while (w.get_message(&msg)) w.dispatch_message(msg);
    mci.send_command(open.wDeviceID, MCI_CLOSE, MCI_WAIT, nullptr);
    sys().dialogs().message_box(0,
                                element + " is " + std::to_string(length.dwReturn) +
                                    " ms long and ended after " + std::to_string(*ended_at - started) + " ms",
                                "Media demo", MB_OK);
    return 0;
}

}  // namespace

void add_media_demo(Machine& machine) {
    machine.add_program(Program{"MEDIADEMO.EXE", "mediademo", "C:\\TEST", {}, media_demo_main, true});
}

}  // namespace orvix
