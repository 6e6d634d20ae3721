// The event cycle: every 200 ms the pump host's tick polls the current drive's key page, decodes a key into
// an event, suppresses held keys, applies the service's own reactions and delivers the event.
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/media/device_notices.h"
#include "platform/media/mixer.h"
#include "service/service.h"
#include "service/voice_table.h"

namespace orvix::rclk {

namespace {

constexpr uint16_t kTickMs = 200;
constexpr uint16_t kHeldKeyMs = 700;
constexpr uint16_t kNameClearMs = 500;
constexpr int kVolumeStep = 4096;

// Front-panel key mask, tested in this order: the first set bit wins.
struct PanelKey {
    uint16_t bit;
    uint16_t event;
};
constexpr PanelKey kPanelKeys[] = {
    {0x0001, PanelStop},      {0x0002, PanelPlay},        {0x0004, PanelRewind},      {0x0008, PanelForward},
    {0x0010, PanelPrevTrack}, {0x0020, PanelNextTrack},   {0x0040, PanelVolumeDown},  {0x0080, PanelVolumeUp},
    {0x0100, PanelPause},     {0x0200, PanelSpecialMode}, {0x0400, PanelSpeakNumber},
};

// The voices of the service's own reactions.
constexpr int kVoiceMouseModeOn = 117, kVoiceMouseModeOff = 118, kVoiceShiftLock = 119,
              kVoiceShiftUnLock = 120, kVoiceSpecialMode = 121, kVoiceNormalMode = 122;

bool repeatable(uint16_t key) {
    return key >= kFirstButton && key <= kLastButton &&
           (shared().buttons[key - kFirstButton].modeMask & 0x10);
}

// The same key means something else while a disc plays, is paused or the tray is open.
uint16_t context_remap(uint16_t code) {
    const uint16_t state = shared().state.playState;
    switch (code) {
        case EV_PLAY:
        case PanelPlay:
            if (state == PLAY_PLAYING)
                return code == EV_PLAY ? uint16_t{EV_NEXT_TRACK} : uint16_t{PanelNextTrack};
            if (state == PLAY_PAUSED) return Resume;
            return code;
        case EV_STOP:
        case EV_EJECT:
        case PanelStop:
            if (state == PLAY_TRAY_OPEN) return TrayIn;
            if (state == PLAY_PLAYING) return code;
            return TrayOut;
        case EV_PAUSE:
        case PanelPause:
            return state == PLAY_PAUSED ? uint16_t{Resume} : code;
        case 0xFFFF:
            return UnknownKey;
        default:
            return code;
    }
}

// A front-panel report keeps the service's view of the drive's modes in step with the drive.
uint16_t decode_front_panel(const uint8_t* page) {
    SharedBlock& s = shared();
    const uint8_t flags = page[14];
    // 1. A drive that lost its programming is programmed again.
    if (!(flags & 0x08)) program_current_drive();
    // 2. Special mode.
    s.state.specialMode = (flags & 0x10) ? 1 : 0;
    // 3. The volume target follows the drive's audio routing.
    if (flags & 0x20) {
        if (s.volumeTarget == 2) raise_drive_output_to_full();
        s.volumeTarget = 1;
    } else {
        // The remembered drive volume, as setting it gives it: 0 while muted.
        if (s.volumeTarget == 1)
            set_volume(static_cast<int32_t>(s.volumes[1].left), static_cast<int32_t>(s.volumes[1].right), 2,
                       false);
        s.volumeTarget = 2;
    }
    // 4. The key.
    const uint16_t mask = static_cast<uint16_t>(page[13] | page[14] << 8);
    uint16_t event = 0;
    for (const auto& k : kPanelKeys) {
        if (mask & k.bit) {
            event = k.event;
            break;
        }
    }
    // 5. A disc not classified yet.
    if (s.state.discType == DISC_NONE) classify_disc();
    // 6. No key: perhaps a disc to announce.
    if (event == 0) {
        if (s.announceFlag) {
            s.announceFlag = 0;
            return AnnounceMedia;
        }
        return NoEvent;
    }
    // 7. The key.
    s.lastKey = event;
    const uint16_t code = context_remap(event);
    s.state.extra = page[15];
    std::memset(s.state.irCode, 0, sizeof s.state.irCode);
    return code;
}

uint16_t decode_ir(const uint8_t* page) {
    SharedBlock& s = shared();
    const uint8_t* code = page + 12;
    uint16_t button = match_ir_code(code, 0x20);
    if (button == 0xFFFF && s.state.mouseMode) button = match_ir_code(code, 0x04);
    if (button == 0xFFFF && s.state.shiftLock) button = match_ir_code(code, 0x02);
    if (button == 0xFFFF) button = match_ir_code(code, 0x01);
    s.lastKey = button;
    const uint16_t result = context_remap(button);
    s.state.extra = page[18];
    std::memcpy(s.state.irCode, code, 6);
    return result;
}

uint16_t decode_key_page() {
    const uint8_t* page = shared().keyPage;
    switch (page[10] >> 6) {
        case 0:
            return decode_front_panel(page);
        case 1:
            return decode_ir(page);
        default:
            return NoEvent;
    }
}

void move_by_step(int dx, int dy) {
    SharedBlock& s = shared();
    s.mouseStep =
        s.mouseStep == 0 ? static_cast<uint16_t>(s.mouseInterval) : static_cast<uint16_t>(s.mouseStep + 1);
    s.idleTicks = 0;
    move_pointer(dx * s.mouseStep, dy * s.mouseStep);
}

void unmute_if_muted() {
    if (shared().state.mute) {
        shared().state.mute = 0;
        set_mute(0);
    }
}

// The service's own reaction to a key, before any client sees it.
uint16_t pre_delivery(uint16_t code) {
    SharedBlock& s = shared();
    switch (code) {
        case EV_MUTE:
            toggle_mute_as_key();
            return code;
        case EV_VOLUME_UP:
        case PanelVolumeUp:
            unmute_if_muted();
            set_volume(kVolumeStep, kVolumeStep, 0, true);
            return code;
        case EV_VOLUME_DOWN:
        case PanelVolumeDown:
            unmute_if_muted();
            set_volume(-kVolumeStep, -kVolumeStep, 0, true);
            return code;
        case EV_SHIFT_LOCK:
            toggle_shift_lock_as_key();
            return code;
        case EV_MOUSE_LOCK:
            toggle_mouse_mode_as_key();
            return code;
        case EV_MOUSE_LCLICK:
            left_click(s.state.shiftLock != 0);
            return NoEvent;
        case EV_MOUSE_RCLICK:
            right_click(s.state.shiftLock != 0);
            return NoEvent;
        case EV_MOUSE_UP:
            move_by_step(0, -1);
            return NoEvent;
        case EV_MOUSE_LEFT:
            move_by_step(-1, 0);
            return NoEvent;
        case EV_MOUSE_DOWN:
            move_by_step(0, 1);
            return NoEvent;
        case EV_MOUSE_RIGHT:
            move_by_step(1, 0);
            return NoEvent;
        case PanelSpecialMode:
            s.state.specialMode = s.state.specialMode ? 0 : 1;
            program_current_drive();
            speak_voice(s.state.specialMode ? kVoiceSpecialMode : kVoiceNormalMode);
            return code;
        case AnnounceMedia: {
            const int voice = voice_for_disc_type(s.state.discType);
            if (voice >= 0) speak_voice(voice);
            return code;
        }
        case PanelSpeakNumber:
            if (s.state.discType >= DISC_AUDIO && s.state.discType <= DISC_PREGAP)
                speak_event(PanelSpeakNumber, s.lastAnnouncedNumber);
            return code;
        default:
            return code;
    }
}

void tick() {
    SharedBlock& s = shared();
    ProcessState& me = local();
    // 1. One cycle at a time.
    if (s.cycleState != CYCLE_IDLE) return;
    s.cycleState = CYCLE_BUSY;
    // 2. Nothing to poll.
    if (s.supportedDriveCount > 0 && has_current_drive() && s.state.drive != 0) {
        // 3. A restart is announced on the pump host's first tick.
        if (!me.firstTickDone) {
            me.firstTickDone = true;
            if (s.restartFlag) s.pendingEvent = RestartNeeded;
        }
        // 4. Time goes on (it saturates, so that a long quiet spell never looks like a held key).
        me.elapsedMs = static_cast<uint16_t>(std::min<uint32_t>(me.elapsedMs + kTickMs, 0xFFFF));
        s.state.name[0] = '\0';
        uint16_t code = NoEvent;
        // 5. The key page.
        if (read_key_page(current_entry()) != DRV_UNSUPPORTED) {
            // 6. A new drive, or the same one polled once more.
            if (me.lastPolledDrive == kNoDrive) {
                me.lastPolledDrive = s.state.drive;
                me.pollCount = 0;
            }
            if (me.lastPolledDrive != s.state.drive) {
                me.lastPolledDrive = s.state.drive;
                s.state.playState = PLAY_STOPPED;
                me.pollCount = 0;
            }
            ++me.pollCount;
            // Waiting for a disc reads the key page again, which takes a key pressed meanwhile: the tick
            // decodes that page, and its own copy only when the wait's read failed (it may have left the
            // buffer cleared).
            uint8_t page[sizeof s.keyPage];
            std::memcpy(page, s.keyPage, sizeof page);
            if (!update_medium_state()) std::memcpy(s.keyPage, page, sizeof page);
            // 7. The key.
            code = decode_key_page();
            if (code != NoEvent) {
                if (s.lastKey == s.acceptedKey && me.elapsedMs <= kHeldKeyMs && code != AnnounceMedia &&
                    !repeatable(s.lastKey)) {
                    code = NoEvent;  // still held
                } else {
                    s.acceptedKey = s.lastKey;
                    me.elapsedMs = 0;
                    code = pre_delivery(code);
                    if (me.pollCount == 1) code = NoEvent;  // the first poll after a start or a drive change
                }
            }
        }
        // 8. Nothing new: a pending event, or another idle tick.
        if (code == NoEvent) {
            if (s.pendingEvent == NoEvent) {
                if (++s.idleTicks > 2) s.mouseStep = 0;
            } else {
                code = s.pendingEvent;
                s.pendingEvent = NoEvent;
            }
        }
        if (code == NoEvent) {
            // 9. A shown name is cleared once the key is long gone.
            if (me.elapsedMs > kNameClearMs && s.nameShown) {
                deliver_event(NoEvent, reinterpret_cast<Lparam>(&s.state), true);
                s.nameShown = 0;
            }
        } else {
            // 10. Delivery, with the button's name.
            s.state.name[0] = '\0';
            if (code >= kFirstButton && code <= kLastButton && (code != EV_MUTE || s.muteNameWanted)) {
                copy_text(s.state.name, sizeof s.state.name, s.buttonNames[code - kFirstButton]);
                s.nameShown = 1;
            }
            if (code == EV_MUTE) s.muteNameWanted = 0;
            deliver_and_act(code);
        }
    }
    // 11. Idle again.
    if (s.cycleState == CYCLE_BUSY) s.cycleState = CYCLE_IDLE;
}

void device_change(Wparam event, Lparam lparam) {
    SharedBlock& s = shared();
    const auto* volume = reinterpret_cast<const DevBroadcastVolume*>(lparam);
    if (event != DBT_DEVICEREMOVECOMPLETE || !volume || volume->dbcv_devicetype != DBT_DEVTYP_VOLUME ||
        !(volume->dbcv_flags & DBTF_MEDIA))
        return;
    const uint32_t mask = volume->dbcv_unitmask & 0x03FFFFFF;
    if (mask == 0) return;
    const int drive = __builtin_ctz(mask);
    if (drive != s.state.drive) return;
    s.state.playState = PLAY_TRAY_OPEN;
    s.state.discType = DISC_NONE;
    speak_event(TrayOut, 0);
}

void mixer_change(Lparam control) {
    SharedBlock& s = shared();
    const auto id = static_cast<uint32_t>(control);
    if (id == s.mixerVolumeControl) {
        read_volume(1, true, nullptr, nullptr);  // remembers what it reads
    } else if (id == s.mixerMuteControl) {
        s.state.mute = read_mute();
        const int target = s.volumeTarget == 1 ? 1 : 2;
        set_volume(static_cast<int32_t>(s.volumes[target - 1].left),
                   static_cast<int32_t>(s.volumes[target - 1].right), target, false);
        s.pendingEvent = EV_MUTE;
    }
}

}  // namespace

uint32_t event_handler(uint32_t message, Wparam wparam, Lparam lparam) {
    switch (message) {
        case WM_TIMER:
            tick();
            break;
        case WM_DEVICECHANGE:
            device_change(wparam, lparam);
            break;
        case MM_MIXM_CONTROL_CHANGE:
            mixer_change(lparam);
            break;
        default:
            break;
    }
    return 0;
}

void update_special_mode_from_key_page() {
    const uint8_t* page = shared().keyPage;
    if ((page[10] >> 6) == 0) shared().state.specialMode = (page[14] & 0x10) ? 1 : 0;
}

void toggle_mute_as_key() {
    SharedBlock& s = shared();
    if (!s.state.mute) {
        speak_voice(voice_for_event(EV_MUTE, true));  // "Mute", before the sound goes
        s.state.mute = 1;
        set_mute(1);
    } else {
        s.state.mute = 0;
        set_mute(0);
        speak_voice(voice_for_event(EV_MUTE, false));  // "Resume", once it is back
    }
    s.muteNameWanted = 1;
}

void toggle_mouse_mode_as_key() {
    SharedBlock& s = shared();
    s.state.mouseMode = s.state.mouseMode ? 0 : 1;
    speak_voice(s.state.mouseMode ? kVoiceMouseModeOn : kVoiceMouseModeOff);
}

void toggle_shift_lock_as_key() {
    SharedBlock& s = shared();
    s.state.shiftLock = s.state.shiftLock ? 0 : 1;
    speak_voice(s.state.shiftLock ? kVoiceShiftLock : kVoiceShiftUnLock);
}

}  // namespace orvix::rclk
