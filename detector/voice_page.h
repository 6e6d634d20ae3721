// The voice page's memory while the page exists: every voice's path as the page edits it, the voice-prompts
// flag, and the test player. One page at a time: the sheet is modal and single.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace orvix::detector {

inline constexpr int kVoiceCount = 176;

// Controls of template 104.
inline constexpr int kVoicesOn = 1081, kVoiceTabs = 1082, kVoiceList = 1083, kVoicePath = 1085,
                     kVoiceBrowse = 1086, kTestPosition = 1088, kTestPlay = 1089, kTestStop = 1090;
// The browse dialog's title and the wave files' filter.
inline constexpr int kBrowseTitle = 3302, kVoiceFilter = 3102;
inline constexpr uintptr_t kTestTimer = 2;
inline constexpr uint32_t kTestTimerPeriod = 300;

struct VoicePage {
    std::vector<std::string> paths;  // index: voice; filled when the page initialises
    bool voices_on = false;
    int tab = 0;
    uintptr_t image_list = 0;
    bool filling = false;  // the list is being refilled: its selection changes are the page's own
    // The test player.
    uint32_t device = 0;  // 0: closed
    uint32_t length = 0;
    uintptr_t timer = 0;
    int played_line = 0;
};

VoicePage& voice_page_state();

// The list's selected line (0 when none is).
int selected_line(Hwnd page);
// Selects and shows a line of the list, which tells the page (its path then shows).
void select_line(Hwnd page, int line);
// The voice of a line of the current tab.
int voice_of_line(int line);
// Takes the path field over as the selected line's voice when it names an existing file; otherwise the
// field goes back to the stored path. The selected line's voice.
int take_over_typed_path(Hwnd page);

// The test player (voice_player.cpp).
void play_test(Hwnd page);
void stop_test(Hwnd page);
void test_timer(Hwnd page);
// Stops and closes the device and the timer, touching no control (the page may be going).
void close_test_player(Hwnd page);

}  // namespace orvix::detector
