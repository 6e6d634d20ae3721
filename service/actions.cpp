// Global actions and their primitives: typed keys, the pointer, the two volume targets, mute and the mixer.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/media/input.h"
#include "platform/media/mixer.h"
#include "platform/storage/registry.h"
#include "service/service.h"

namespace orvix::rclk {

namespace {

constexpr int kVoiceLeftClick = 145, kVoiceRightClick = 146;
constexpr uint32_t DRIVE_TYPE_CDROM = 5;

// What a global action does: a voice (by event name in the voice table) and keys, or a tray operation.
struct KeyAction {
    uint16_t code;
    int voice;  // -1: none
    uint8_t keys[2];
    int key_count;
};
constexpr KeyAction kKeyActions[] = {
    {EV_ENTER, 173, {VK_RETURN}, 1},              // "Enter"
    {EV_APP_MENU, 133, {VK_MENU, VK_RETURN}, 2},  // "ApplicationMenu"
    {EV_CANCEL, 171, {VK_ESCAPE}, 1},             // "Cancel"
    {EV_PAGE_UP, 141, {VK_PRIOR}, 1},             // "Pageup"
    {EV_PAGE_DOWN, 140, {VK_NEXT}, 1},            // "Pagedown"
    {EV_SCROLL_UP, -1, {VK_UP}, 1},
    {EV_SCROLL_DOWN, -1, {VK_DOWN}, 1},
    {EV_SCROLL_LEFT, -1, {VK_LEFT}, 1},
    {EV_SCROLL_RIGHT, -1, {VK_RIGHT}, 1},
    {EV_SELECT, -1, {VK_SPACE}, 1},
    {EV_TAB, -1, {VK_TAB}, 1},
};

// Any stored value but 1 counts as 2, so callers get one of the two targets whatever the block
// holds.
int current_target() {
    return shared().volumeTarget == 1 ? 1 : 2;
}

// Target 1 is the mixer and uses slot 0; any other number is the drive and uses slot 1. The
// reference points into the shared block, so assigning through it changes the remembered volume at
// once.
Volume& remembered(int target) {
    return shared().volumes[target == 1 ? 0 : 1];
}

// Mirrors the drive's volume into the system's CD-audio driver settings.
void mirror_cd_audio_volume(uint32_t left) {
    SharedBlock& s = shared();
    // 1. The drive's unit number among the CD-ROM drives.
    if (s.cdAudioUnit == 0) {
        // The count takes in unsupported CD-ROM drives too and stops at the first supported one.
        // The result is kept, so later calls skip the search; 0 means not found yet. With one
        // unsupported CD-ROM drive ahead of a supported one, cdAudioUnit becomes 2 and the key
        // below is "unit 1".
        uint16_t count = 0;
        for (int i = 2; i < 26 && s.drives[i].driveType != 0xFFFF; ++i) {
            if (s.drives[i].driveType != DRIVE_TYPE_CDROM) continue;
            ++count;
            if (s.drives[i].supported) {
                s.cdAudioUnit = count;
                break;
            }
        }
        if (s.cdAudioUnit == 0) return;
    }
    // 2. The driver's settings key.
    Registry& reg = sys().registry();
    HKEY raw = 0;
    if (reg.open_key(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\MediaResources\\MCI\\cdaudio",
                     KEY_ALL_ACCESS, &raw) != ERROR_SUCCESS)
        return;
    RegKey driver(reg, raw);
    // 3. The unit's "Volume Settings".
    const std::string unit = "unit " + std::to_string(s.cdAudioUnit - 1);
    // Dividing by 257 turns a 16-bit volume into a byte: 65535 gives 255 and 32896 gives 128.
    const uint32_t fresh[2] = {static_cast<uint32_t>(s.cdAudioUnit - 1), left / 257};
    HKEY unit_raw = 0;
    if (reg.open_key(raw, unit, KEY_ALL_ACCESS, &unit_raw) == ERROR_SUCCESS) {
        RegKey unit_key(reg, unit_raw);
        uint32_t words[2] = {}, size = sizeof words, type = 0;
        const WinError e = reg.query_value(unit_raw, "Volume Settings", &type, words, &size);
        if (e == ERROR_SUCCESS && size == 8) {
            // Only the volume word changes; the first word goes back as it was read.
            words[1] = left / 257;
            reg.set_value(unit_raw, "Volume Settings", REG_BINARY, words, 8);
        } else if (e == ERROR_FILE_NOT_FOUND) {
            // A missing value is written whole. One of another size, or one that fails to read for
            // another reason, stays untouched.
            reg.set_value(unit_raw, "Volume Settings", REG_BINARY, fresh, 8);
        }
        return;
    }
    if (reg.create_key(raw, unit, KEY_ALL_ACCESS, &unit_raw, nullptr) != ERROR_SUCCESS) return;
    RegKey unit_key(reg, unit_raw);
    reg.set_value(unit_raw, "Volume Settings", REG_BINARY, fresh, 8);
}

// The result counts only when ok is true: a closed mixer and a failed read both clear it.
uint32_t mixer_value(uint32_t control, bool* ok) {
    uint32_t value = 0;
    *ok = shared().mixer &&
          sys().mixer().get_control_value(shared().mixer, control, &value) == MMSYSERR_NOERROR;
    return value;
}

// Opening can fail and leave the handle 0, so callers test it again afterwards; the next call
// tries once more.
void ensure_mixer() {
    if (!shared().mixer) open_mixer();
}

}  // namespace

void global_action(uint16_t code) {
    SharedBlock& s = shared();
    switch (code) {
        case EV_PLAY:
        case PanelPlay:
            // Play only queues an announcement, and only with a disc present; tick delivers it in
            // a cycle that brings no new key.
            if (s.state.discType != DISC_NONE) s.pendingEvent = AnnounceMedia;
            return;
        case EV_STOP:
        case PanelStop:
            stop_audio();
            return;
        case TrayIn:
            close_tray();
            return;
        case TrayOut:
            open_tray();
            return;
        default:
            break;
    }
    for (const auto& a : kKeyActions) {
        if (a.code != code) continue;
        if (a.voice >= 0) speak_voice(a.voice);
        for (int i = 0; i < a.key_count; ++i) press_key(a.keys[i]);
        return;
    }
}

void press_key(uint8_t vk) {
    Input& in = sys().input();
    in.keybd_event(vk, 0, 0);
    in.keybd_event(vk, KEYEVENTF_KEYUP, 0);
}

// The offsets are relative to the present position, and a negative dy moves up. They arrive
// already multiplied by move_by_step: with mouseInterval 3, successive presses of the up key pass
// -3, -4 and -5.
void move_pointer(int dx, int dy) {
    sys().input().mouse_event(MOUSEEVENTF_MOVE, dx, dy, 0);
}

// pre_delivery passes the shift lock as twice, so under shift lock one key press makes a double
// click, without the spoken prompt.
void left_click(bool twice) {
    Input& in = sys().input();
    if (!twice) speak_voice(kVoiceLeftClick);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        in.mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0);
        in.mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0);
    }
}

void right_click(bool twice) {
    Input& in = sys().input();
    if (!twice) speak_voice(kVoiceRightClick);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        in.mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0);
        in.mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0);
    }
}

// Target 0 means the current one. Without refresh the remembered volume is returned and no device
// is touched; a refresh that fails also falls back on it. Either output may be null, as when
// mixer_change calls this only to update the remembered volume.
void read_volume(int target, bool refresh, uint32_t* left, uint32_t* right) {
    if (target == 0) target = current_target();
    Volume& v = remembered(target);
    if (refresh) {
        if (target == 1) {
            ensure_mixer();
            bool ok = false;
            const uint32_t value = mixer_value(shared().mixerVolumeControl, &ok);
            if (ok) v.left = v.right = value;
        } else if (has_current_drive() && read_audio_page(current_entry()) == DRV_OK) {
            // Multiplying by 257 spreads a byte over the full 16-bit range (255 gives 65535), and
            // set_drive_audio's division gives back the same byte.
            v.left = shared().audioPage[17] * 257u;
            v.right = shared().audioPage[19] * 257u;
        }
    }
    if (left) *left = v.left;
    if (right) *right = v.right;
}

void set_volume(int32_t left, int32_t right, int target, bool relative) {
    if (target == 0) target = current_target();
    Volume& v = remembered(target);
    // The sum is made in 64 bits, so it can't wrap before the clamp: 63000 plus a step of 4096
    // ends at 65535, and 3000 minus 4096 ends at 0.
    int64_t l = left, r = right;
    if (relative) {
        l += v.left;
        r += v.right;
    }
    v.left = static_cast<uint32_t>(std::clamp<int64_t>(l, 0, 0xFFFF));
    v.right = static_cast<uint32_t>(std::clamp<int64_t>(r, 0, 0xFFFF));
    if (target == 1) {
        ensure_mixer();
        if (shared().mixer)
            sys().mixer().set_control_value(shared().mixer, shared().mixerVolumeControl, v.left);
    } else if (shared().state.mute) {
        // While muted the drive gets silence, but v already holds the wanted volume, so unmuting
        // can bring it back.
        set_drive_audio(0, 0);
    } else {
        set_drive_audio(v.left, v.right);
    }
}

// Changes the output without touching the remembered volume, which muting and
// raise_drive_output_to_full rely on. Only bytes 17 and 19 are replaced; the rest of the page is
// written as it stands in the shared block.
void set_drive_audio(uint32_t left, uint32_t right) {
    if (!has_current_drive()) return;
    SharedBlock& s = shared();
    s.audioPage[17] = static_cast<uint8_t>(left / 257);
    s.audioPage[19] = static_cast<uint8_t>(right / 257);
    write_audio_page(current_entry());
    mirror_cd_audio_volume(left);
}

// decode_front_panel calls this when the target moves from the drive to the mixer, so the drive's
// level no longer limits what the mixer controls. The remembered drive volume survives for the way
// back.
void raise_drive_output_to_full() {
    set_drive_audio(0xFFFF, 0xFFFF);
}

uint16_t read_mute() {
    ensure_mixer();
    bool ok = false;
    const uint32_t value = mixer_value(shared().mixerMuteControl, &ok);
    if (!ok) return 1;  // no mixer: reads as muted
    return value ? 1 : 0;
}

// The caller must update state.mute first: for the drive target, set_volume reads that flag to
// choose between silence and the remembered volume.
void set_mute(uint16_t mute) {
    ensure_mixer();
    if (shared().mixer) sys().mixer().set_control_value(shared().mixer, shared().mixerMuteControl, mute);
    if (current_target() == 2) {
        const Volume& v = remembered(2);
        set_volume(static_cast<int32_t>(v.left), static_cast<int32_t>(v.right), 2, false);
    }
}

void open_mixer() {
    SharedBlock& s = shared();
    Mixer& mixer = sys().mixer();
    if (mixer.get_num_devs() == 0) return;
    MixerHandle handle = 0;
    // The pump window is named here so that mixer changes arrive there as messages, which
    // event_handler passes to mixer_change. On failure the shared handle stays 0.
    if (mixer.open(0, s.pumpWindow, &handle) != MMSYSERR_NOERROR) return;
    s.mixer = static_cast<uint32_t>(handle);
    // The block is packed: the ids come back through aligned locals.
    uint32_t volume = 0, mute = 0, cd_volume = 0;
    mixer.get_line_control(handle, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME,
                           &volume);
    mixer.get_line_control(handle, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE,
                           &mute);
    mixer.get_line_control(handle, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERCONTROL_CONTROLTYPE_VOLUME,
                           &cd_volume);
    s.mixerVolumeControl = volume;
    s.mixerMuteControl = mute;
    s.mixerCdVolumeControl = cd_volume;
}

void close_mixer() {
    SharedBlock& s = shared();
    if (s.mixer) sys().mixer().close(s.mixer);
    // A zero handle makes a second close harmless and lets ensure_mixer open the mixer again.
    s.mixer = 0;
}

}  // namespace orvix::rclk
