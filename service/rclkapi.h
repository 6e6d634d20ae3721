// rclkapi: the remote-control service's public interface, used by every program of the suite.
//
// The service is a library that every suite program loads; it keeps one shared block for the whole PC, polls
// the IR CD-ROM drive from the pump host's thread, turns keys into events and delivers them as the registered
// message "RCLK_MSG" (wParam = event code, lParam = the address of the shared StateRecord, or of the
// application-message buffer for 1091). Clients import the entry points by ordinal (rclk_client.h). The
// entry points answer status words (RCLK_OK has the top bit set and nothing else), except rclkEventHandler
// (always 0), rclkGetVersion (the version) and rclkQueryApp with an ordinary code (the delivery's answer).
//
// 64-bit note: where the entry points take an address in a 32-bit value (rclkQueryApp's parameter,
// rclkSetCap's value for 0x1005), they take a pointer-sized value; the caller's AppMessage holds a real
// pointer to its payload (the shared buffer keeps the documented 12-byte header and 1012-byte payload).
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace orvix::rclk {

// --- status words
// ---------------------------------------------------------------------------------------------
inline constexpr uint32_t RCLK_OK = 0x80000000;
inline constexpr uint32_t RCLK_ERR_NOT_READY = 0x80000001;
inline constexpr uint32_t RCLK_ERR_UNKNOWN_ID = 0x80000002;
inline constexpr uint32_t RCLK_ERR_FULL = 0x80000003;
inline constexpr uint32_t RCLK_ERR_BAD_ARG = 0x80000004;
inline constexpr uint32_t RCLK_ERR_REFUSED = 0x80000005;
inline constexpr uint32_t RCLK_ERR_UNSUPPORTED = 0x80000007;
inline constexpr uint32_t RCLK_ERR_SOUND = 0x80000008;
inline constexpr uint32_t RCLK_ERR_NO_HOST = 0x8000000A;
inline constexpr uint32_t RCLK_ERR_NO_RESOURCES = 0x8000000C;

inline constexpr uint32_t kVersion = 0x00020000;

// --- event codes
// ---------------------------------------------------------------------------------------------- 1024..1072:
// the remote's 49 buttons in the order of the button file's [Mapping] section.
inline constexpr uint16_t kFirstButton = 1024;
inline constexpr uint16_t kButtonCount = 49;
inline constexpr uint16_t kLastButton = kFirstButton + kButtonCount - 1;

enum Event : uint16_t {
    EV_MENU = 1024,
    EV_ZOOM = 1025,
    EV_WEB = 1026,
    EV_MUTE = 1027,
    EV_PLAY = 1028,
    EV_STOP = 1029,
    EV_PAUSE = 1030,
    EV_EJECT = 1031,
    EV_SKIP_BACKWARDS = 1032,
    EV_SKIP_FORWARDS = 1033,
    EV_PREV_TRACK = 1034,
    EV_NEXT_TRACK = 1035,
    EV_VOLUME_UP = 1036,
    EV_VOLUME_DOWN = 1037,
    EV_BUTTON0 = 1038,
    EV_BUTTON9 = 1047,
    EV_ENTER = 1048,
    EV_SHIFT_LOCK = 1049,
    EV_APP_MENU = 1050,
    EV_CANCEL = 1051,
    EV_RELOAD = 1052,
    EV_HOME = 1053,
    EV_PRINT = 1054,
    EV_PAGE_UP = 1055,
    EV_PAGE_DOWN = 1056,
    EV_SAVE_AS = 1057,
    EV_BACK = 1058,
    EV_FORWARD = 1059,
    EV_SCROLL_UP = 1060,
    EV_SCROLL_DOWN = 1061,
    EV_SCROLL_LEFT = 1062,
    EV_SCROLL_RIGHT = 1063,
    EV_MOUSE_LOCK = 1064,
    EV_MOUSE_LCLICK = 1065,
    EV_MOUSE_UP = 1066,
    EV_MOUSE_RCLICK = 1067,
    EV_MOUSE_LEFT = 1068,
    EV_MOUSE_DOWN = 1069,
    EV_MOUSE_RIGHT = 1070,
    EV_SELECT = 1071,
    EV_TAB = 1072,
    // Front-panel keys and service events.
    PanelRewind = 1073,
    PanelForward = 1074,
    PanelPrevTrack = 1075,
    PanelNextTrack = 1076,
    PanelVolumeUp = 1077,
    PanelVolumeDown = 1078,
    PanelPlay = 1079,
    PanelPause = 1080,
    Resume = 1081,
    PanelStop = 1082,
    TrayIn = 1083,
    TrayOut = 1084,
    NoEvent = 1085,
    UnknownKey = 1086,
    PanelSpecialMode = 1087,
    PlayVoice = 1088,
    AnnounceMedia = 1090,
    AppMessageEvent = 1091,
    RestartNeeded = 1092,
    PanelSpeakNumber = 1093,
    // 1094..1103: voice selections for PlayVoice only.
    kLastVoiceSelection = 1103,
};

// The event's own name (a button's [Mapping] name, or the service event's name); nullptr for a code that has
// none.
const char* event_name(uint16_t code);

// Answers to "RCLK_MSG".
inline constexpr Lresult kHandled = 1;
inline constexpr Lresult kPassOn = 2;

// --- disc types and play states
// -------------------------------------------------------------------------------
inline constexpr uint16_t DISC_PROGRAM = 0;
inline constexpr uint16_t DISC_PHOTO = 1;
inline constexpr uint16_t DISC_AUDIO = 4;
inline constexpr uint16_t DISC_MIXED = 5;
inline constexpr uint16_t DISC_EXTRA = 6;
inline constexpr uint16_t DISC_PREGAP = 7;
inline constexpr uint16_t DISC_CDI = 8;
inline constexpr uint16_t DISC_VIDEO = 9;
inline constexpr uint16_t DISC_VMCD = 12;
inline constexpr uint16_t DISC_NONE = 15;

inline constexpr uint16_t PLAY_TRAY_OPEN = 0;
inline constexpr uint16_t PLAY_IDLE = 1;
inline constexpr uint16_t PLAY_PLAYING = 5;
inline constexpr uint16_t PLAY_PAUSED = 6;
inline constexpr uint16_t PLAY_NOT_READY = 7;
inline constexpr uint16_t PLAY_STOPPED = 8;

// --- records
// --------------------------------------------------------------------------------------------------
#pragma pack(push, 1)

// lParam of every ordinary event.
struct StateRecord {
    uint16_t extra;
    uint16_t discType;
    uint16_t playState;
    uint16_t drive;  // 0 = A:; 0xFFFF = none
    uint8_t irCode[6];
    uint16_t mute;
    uint16_t shiftLock;
    uint16_t mouseMode;
    uint16_t specialMode;
    uint16_t voice;
    char name[264];
};
static_assert(sizeof(StateRecord) == 288);

struct AppEntry {
    uint32_t appId;
    uint32_t appWindow;
    uint32_t reserved;
};
static_assert(sizeof(AppEntry) == 12);

// The 12-byte header of an application message, as it stands at the start of the shared buffer.
struct AppMessageHeader {
    uint16_t kind;  // bit 15: deliver to the hook as well
    uint16_t sub;
    uint32_t value;
    uint32_t length;  // payload bytes after the header
};
static_assert(sizeof(AppMessageHeader) == 12);

#pragma pack(pop)

// The caller's record of rclkQueryApp 1091: the header and where the payload is in the caller's memory.
struct AppMessage {
    AppMessageHeader header;
    void* data;  // may be null
};

inline constexpr uint32_t kAppMessageBufferSize = 1024;
inline constexpr uint32_t kAppMessagePayloadMax = kAppMessageBufferSize - sizeof(AppMessageHeader);

// --- capabilities
// ---------------------------------------------------------------------------------------------
enum Capability : uint16_t {
    CAP_SETTINGS = 0x1000,
    CAP_DRIVE = 0x1001,
    CAP_DISC_TYPE = 0x1002,
    CAP_VOLUME = 0x1003,
    CAP_MOUSE_INTERVAL = 0x1004,
    CAP_BUTTON_FILE = 0x1005,
    CAP_UNUSED_1006 = 0x1006,
    CAP_CHECK_1007 = 0x1007,
    CAP_UNUSED_1008 = 0x1008,
    CAP_MOUSE_MODE = 0x1009,
    CAP_SHIFT_LOCK = 0x100A,
    CAP_PLAY_STATE = 0x100B,
    CAP_MUTE = 0x100C,
    CAP_VOICE = 0x100D,
    CAP_VOICE_PATH = 0x100E,
    CAP_IDLE_TIMER = 0x100F,
};

// --- entry points (exported by ordinal)
// -----------------------------------------------------------------------
using RclkInitFn = uint32_t (*)(Hwnd pump_window);
using RclkEventHandlerFn = uint32_t (*)(uint32_t message, Wparam wparam, Lparam lparam);
using RclkGetVersionFn = uint32_t (*)();
using RclkRegisterAppFn = uint32_t (*)(Hwnd window, uint16_t* message, uint32_t* id);
using RclkUnregisterAppFn = uint32_t (*)(uint32_t id);
using RclkSetFirstAppFn = uint32_t (*)(uint32_t id);
using RclkGetCapFn = uint32_t (*)(uint32_t id, uint16_t capability, void* out1, void* out2);
using RclkSetCapFn = uint32_t (*)(uint32_t id, uint16_t capability, uintptr_t value, void* data);
using RclkSetHookFn = uint32_t (*)(Hwnd window, uint16_t* message, uint32_t* id);
using RclkReleaseHookFn = uint32_t (*)(uint32_t id);
using RclkQueryAppFn = uint32_t (*)(uint16_t code, uintptr_t param);

enum Ordinal : int {
    ORD_INIT = 2,
    ORD_EVENT_HANDLER = 3,
    ORD_GET_VERSION = 4,
    ORD_REGISTER_APP = 6,
    ORD_UNREGISTER_APP = 7,
    ORD_SET_FIRST_APP = 8,
    ORD_GET_CAP = 9,
    ORD_SET_CAP = 10,
    ORD_SET_HOOK = 11,
    ORD_RELEASE_HOOK = 12,
    ORD_QUERY_APP = 13,
};

// The library's file name and its registered message.
inline constexpr char kLibraryName[] = "rclkapi.dll";
inline constexpr char kMessageName[] = "RCLK_MSG";

}  // namespace orvix::rclk
