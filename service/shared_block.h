// The service's state: one SharedBlock for the whole PC, and one ProcessState in each process that loaded
// the library.
//
// The block is the library's shared data section: zero-filled when the first process loads the library, at
// one address in every process, so the addresses handed to clients (the StateRecord, the application-message
// buffer) are valid in all of them. It is packed, with its fields in the documented order and widths. The
// service reaches it through shared() and its per-process values through local(), never through globals.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "service/rclkapi.h"

namespace orvix::rclk {

#pragma pack(push, 1)

struct DriveEntry {
    uint32_t driveType;  // the system's drive type of "X:\" (5 = CD-ROM); 0xFFFF = not examined
    uint16_t hostAdapter;
    uint16_t lun;
    uint16_t target;
    uint32_t supported;
    char productId[17];
};

struct ButtonRecord {
    uint8_t modeMask;
    uint8_t codeLength;  // 0 = unassigned
    uint8_t code[200];
};

struct ControlBlock {
    char make[11];
    char model[16];
    char description[41];
    uint8_t standardMode[28];
    uint8_t remoteMode[46];
};

struct VoiceRequest {
    uint16_t event;
    uint16_t number;
    uint32_t flags;
    char path[260];
};

// Remembered volume of one volume target: 16-bit values in 32-bit fields.
struct Volume {
    uint32_t left;
    uint32_t right;
};

struct SharedBlock {
    // The frame and the application registry.
    uint16_t attachCount;
    uint32_t lastStatus;
    uint16_t hostAdapterCount;
    uint32_t pumpWindow;
    uint32_t resourceLibrary;
    uint32_t hookId;
    uint32_t hookWindow;
    uint32_t hookReserved;
    AppEntry apps[5];
    uint16_t appCount;
    // The drives.
    uint16_t supportedDriveCount;
    char currentDrive[4];  // "X:"
    char supportedLetters[27];
    DriveEntry drives[26];
    uint16_t messageNumber;
    StateRecord state;
    uint8_t appMessage[kAppMessageBufferSize];
    char buttonNames[50][20];
    uint16_t cycleState;
    uint32_t restartFlag;
    uint32_t mixer;
    // Drive discovery and transport.
    uint16_t driveModelFlag;
    char startDirectory[260];
    uint8_t requestBlock[80];
    uint8_t lastSense[3];  // key, additional sense code, qualifier
    uint8_t keyPage[20];
    uint8_t idlePage[16];
    uint8_t audioPage[24];
    uint8_t setupPage[38];
    uint8_t codePage[56];
    // Settings and the button map.
    char appPath[260];
    char wavePath[260];
    uint32_t mouseInterval;
    uint32_t idleTimeMultiplier;
    char buttonDirectory[260];
    char buttonFile[260];
    ControlBlock control;
    ButtonRecord buttons[49];
    // The event cycle.
    uint16_t pendingEvent;
    uint16_t lastKey;
    uint16_t acceptedKey;
    uint16_t nameShown;
    uint16_t muteNameWanted;
    uint16_t idleTicks;
    uint16_t mouseStep;
    uint16_t announceFlag;
    uint16_t volumeTarget;
    // Global actions.
    Volume volumes[2];  // target 1 (mixer), target 2 (drive)
    uint32_t mixerVolumeControl;
    uint32_t mixerMuteControl;
    uint32_t mixerCdVolumeControl;
    uint16_t cdAudioUnit;
    // Voice prompts.
    VoiceRequest voiceRequest;
    uint16_t lastAnnouncedNumber;
    // Disc type and tray.
    uint16_t trayOpenMark;
};

#pragma pack(pop)

// Cycle states.
inline constexpr uint16_t CYCLE_NOT_STARTED = 0;
inline constexpr uint16_t CYCLE_IDLE = 1;
inline constexpr uint16_t CYCLE_BUSY = 2;
inline constexpr uint16_t CYCLE_STOPPED = 3;

inline constexpr uint16_t kNoDrive = 0xFFFF;

using AspiSupportInfoFn = uint32_t (*)();
using AspiSendCommandFn = uint32_t (*)(void* srb);

// What each process that loaded the library keeps for itself.
struct ProcessState {
    // The ASPI library and its two entry points.
    uintptr_t aspiLibrary = 0;
    AspiSupportInfoFn getSupportInfo = nullptr;
    AspiSendCommandFn sendCommand = nullptr;
    // The CDB staging area.
    uint8_t cdb[12] = {};
    // The settings value this process keeps for itself.
    uint32_t driveLetterSetting = 0;
    // Drive discovery: the last AutoInsertNotification byte read and the answer of the warning box.
    uint8_t autoInsertByte = 0;
    uint16_t autoInsertAnswer = 0xFFFF;
    // The hook owner: the drive's idle-timer multiplier saved by rclkSetHook.
    bool idleTimerSaved = false;
    uint8_t savedIdleTimer = 0;
    // The pump host: the event cycle's timing.
    bool firstTickDone = false;
    uint16_t elapsedMs = 0;
    uint16_t lastPolledDrive = kNoDrive;
    uint32_t pollCount = 0;
    uint16_t previousUpdateDrive = kNoDrive;
    // This process loaded "apires.dll" (only the first process does).
    uintptr_t resources = 0;
};

SharedBlock& shared();
ProcessState& local();

}  // namespace orvix::rclk
