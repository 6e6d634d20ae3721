// The numbers the deck asks its resource library for: the panel's template and controls, its icon, and the
// strings it shows. mdeckres.rc keeps the same numbers.
#pragma once

#include <cstdint>

namespace orvix::deck {

inline constexpr int kPanelTemplate = 102;
inline constexpr int kPanelIcon = 128;

// The panel's buttons.
inline constexpr int kPowerButton = 1002;
inline constexpr int kEditListButton = 1003;
inline constexpr int kPreviousButton = 1004;
inline constexpr int kPauseButton = 1005;
inline constexpr int kSkipBackButton = 1006;
inline constexpr int kPlayButton = 1007;
inline constexpr int kSkipForwardButton = 1008;
inline constexpr int kStopButton = 1009;
inline constexpr int kNextButton = 1010;
inline constexpr int kEjectButton = 1011;
inline constexpr int kPlayModeButton = 1012;
inline constexpr int kKindIndicator = 1013;
inline constexpr int kMuteButton = 1015;
inline constexpr int kDigitButton0 = 1049;  // 1040..1048 are the digits 1..9
inline constexpr int kHelpButton = 1060;
inline constexpr int kZoomButton = 1061;
inline constexpr int kAboutButton = 1062;
inline constexpr int kMinimizeButton = 1063;
inline constexpr int kEnterButton = 1064;

// Strings.
enum DeckString : int {
    kStrNoAudioPlayer = 1,
    kStrErrorCaption = 2,
    kStrNoTimer = 3,
    kStrNoAviPlayer = 7,
    kStrNoWavePlayer = 8,
    kStrNoMidiPlayer = 9,
    kStrKindNames = 10,  // kind k is named by string k + 10
    kStrNoVideoPlayer = 29,
    kStrVmcdFolders = 35,     // 35..38 the folders of a multimedia disc
    kStrVmcdExtensions = 39,  // 39..42 their files' extensions
    kStrAudioCdMissing = 44,
    kStrRegisterFailed = 45,
    kStrNoDriveInfo = 46,
    kStrTitle = 47,
    kStrNoHelp = 48,
    kStrDriveShared = 58,
    kStrNoMciDriver = 60,
    kStrNoRmiPlayer = 61,
    kStrNoDisc = 65,
    kStrWrongDisc = 66,
};

// The panel's main timer: it polls the players.
inline constexpr uintptr_t kMainTimer = 1;
inline constexpr uint32_t kMainTimerMs = 400;
// The digit timer: typed digits are given up after it.
inline constexpr uintptr_t kDigitTimer = 2;
inline constexpr uint32_t kDigitTimerMs = 5000;

// Help: the deck's help file in the suite's folder and its topic.
inline constexpr const char* kHelpFile = "mmdeck.hlp";
inline constexpr uint32_t kHelpContext = 36;

}  // namespace orvix::deck
