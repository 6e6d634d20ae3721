// The voice page's test player: the selected line's wave file through the waveform-audio device, its
// position shown on the slider every 300 ms. Open, play, stop and close follow each other in that order;
// the device is closed whenever the sound ends, Stop or OK is pressed, or the page goes.
#include "detector/settings_pages.h"
#include "detector/voice_page.h"
#include "platform/commctl/commctl_codes.h"
#include "platform/media/mci.h"

namespace orvix::detector {

namespace {

Lresult slider(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    return sys().dialogs().send_dlg_item_message(page, kTestPosition, message, wparam, lparam);
}

void enable(Hwnd page, int id, bool on) {
    sys().windows().enable_window(sys().dialogs().get_dlg_item(page, id), on);
}

void buttons_idle(Hwnd page, bool idle) {
    enable(page, kTestPlay, idle);
    enable(page, kTestStop, !idle);
}

uint32_t device_status(uint32_t item) {
    MciStatusParms status;
    status.dwItem = item;
    if (sys().mci().send_command(voice_page_state().device, MCI_STATUS, MCI_STATUS_ITEM, &status) != 0)
        return 0;
    return static_cast<uint32_t>(status.dwReturn);
}

void back_to_list(Hwnd page, int line) {
    sys().windows().set_focus(sys().dialogs().get_dlg_item(page, kVoiceList));
    select_line(page, line);
}

// Where the play starts: the slider's place within the file. A slider never set to this file's length
// (a first play, another file) is read as a share of its range, so its middle is the file's middle.
uint32_t start_position(Hwnd page, uint32_t length) {
    const auto pos = static_cast<uint32_t>(slider(page, TBM_GETPOS, 0, 0));
    const auto low = static_cast<uint32_t>(slider(page, TBM_GETRANGEMIN, 0, 0));
    const auto high = static_cast<uint32_t>(slider(page, TBM_GETRANGEMAX, 0, 0));
    uint32_t from = 0;
    if (pos != 0 && high > low)
        from = high == length && low == 0
                   ? pos
                   : static_cast<uint32_t>(uint64_t{pos - low} * length / (high - low));
    slider(page, TBM_SETRANGEMIN, 0, 0);
    slider(page, TBM_SETRANGEMAX, 1, static_cast<Lparam>(length));
    if (from >= length) from = 0;  // at the very end nothing would be heard
    slider(page, TBM_SETPOS, 1, static_cast<Lparam>(from));
    return from;
}

}  // namespace

void play_test(Hwnd page) {
    VoicePage& v = voice_page_state();
    buttons_idle(page, false);
    const int voice = take_over_typed_path(page);
    v.played_line = selected_line(page);
    const std::string path = v.paths[static_cast<size_t>(voice)];

    MciOpenParms open;
    open.lpstrDeviceType = "WaveAudio";
    open.lpstrElementName = path.c_str();
    Mci& mci = sys().mci();
    // A voice without a playable file: nothing to hear, so the player goes back to idle.
    if (path.empty() || mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open) != 0) {
        buttons_idle(page, true);
        back_to_list(page, v.played_line);
        return;
    }
    v.device = open.wDeviceID;
    v.length = device_status(MCI_STATUS_LENGTH);
    MciPlayParms play;
    play.dwFrom = start_position(page, v.length);
    mci.send_command(v.device, MCI_PLAY, MCI_FROM, &play);
    v.timer = sys().windows().set_timer(page, kTestTimer, kTestTimerPeriod);
    back_to_list(page, v.played_line);
}

void test_timer(Hwnd page) {
    VoicePage& v = voice_page_state();
    if (!v.device) return;
    const uint32_t position = device_status(MCI_STATUS_POSITION);
    slider(page, TBM_SETPOS, 1, static_cast<Lparam>(position));
    if (position < v.length) return;
    close_test_player(page);
    slider(page, TBM_SETPOS, 1, 0);
    buttons_idle(page, true);
}

void stop_test(Hwnd page) {
    buttons_idle(page, true);
    slider(page, TBM_SETPOS, 1, 0);
    close_test_player(page);
    back_to_list(page, voice_page_state().played_line);
}

void close_test_player(Hwnd page) {
    VoicePage& v = voice_page_state();
    if (v.device) {
        Mci& mci = sys().mci();
        MciGenericParms none;
        mci.send_command(v.device, MCI_STOP, 0, &none);
        mci.send_command(v.device, MCI_CLOSE, 0, &none);
        v.device = 0;
    }
    if (v.timer) sys().windows().kill_timer(page, kTestTimer);
    v.timer = 0;
}

}  // namespace orvix::detector
