// Capabilities: the service's settings and status interface for clients (rclkGetCap, rclkSetCap).
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/storage/ini_file.h"
#include "service/service.h"
#include "service/voice_table.h"

namespace orvix::rclk {

namespace {

uint32_t* word(void* out) {
    return static_cast<uint32_t*>(out);
}

// Values 0 to 3 become 12 to 15 in the low four bits, and the high four are kept: 0x2A with value
// 2 becomes 0x2E. A larger value leaves the byte alone, yet the page is still written and the
// settings saved.
uint32_t idle_timer_set(uint32_t value) {
    SharedBlock& s = shared();
    uint8_t& b = s.idlePage[11];
    if (value <= 3) b = static_cast<uint8_t>((b & 0xF0) | (12 + value));
    const uint16_t status = has_current_drive() ? write_idle_timer_page(current_entry()) : DRV_FAILED;
    // Taken over and saved even when the drive did not accept the page; the return value alone
    // tells the client about that.
    s.idleTimeMultiplier = b & 0x0F;
    save_settings();
    if (status == DRV_OK) return RCLK_OK;
    if (status == DRV_NO_MEDIUM) return RCLK_ERR_REFUSED;
    return status;
}

void make_drive_current(char letter) {
    SharedBlock& s = shared();
    // The drive is held both as a number and as a letter ('D' gives 3), and both must change
    // before activation. The letter must already be checked as an upper-case supported one.
    s.state.drive = static_cast<uint16_t>(letter - 'A');
    s.currentDrive[0] = letter;
    activate_current_drive();
    // Activation turns the other drives' reporting off and this one's code page on, but this drive was
    // programmed with reporting off while another was current: without programming it on (once is enough
    // for a drive that answers its key page), the remote would go silent after the switch.
    if (has_current_drive()) program_drive(current_entry(), true, s.state.specialMode != 0, 1);
    // The special mode so far came from the previous drive; a front-panel page from the new one
    // corrects it.
    if (read_key_page(current_entry()) == DRV_OK) update_special_mode_from_key_page();
    // The disc type and play state still describe the previous drive until these two calls have
    // run.
    classify_disc();
    update_medium_state();
}

// Sets mouse mode or shift lock through the key's own routine (the flag first set to the opposite of the
// wanted value), so the prompt matches the final value, and tells the clients as the key would.
void set_mode_as_key(uint16_t event, bool wanted) {
    StateRecord& r = shared().state;
    // For wanted true the flag is first cleared, and the toggle then sets it and speaks the "on"
    // prompt. Without this step, asking for a mode that is already on would turn it off.
    const uint16_t opposite = wanted ? 0 : 1;
    if (event == EV_MOUSE_LOCK) {
        r.mouseMode = opposite;
        toggle_mouse_mode_as_key();
    } else {
        r.shiftLock = opposite;
        toggle_shift_lock_as_key();
    }
    // Delivered directly and not through pre_delivery, which would toggle the flag a second time.
    deliver_and_act(event);
}

}  // namespace

// The first switch serves the capabilities with argument rules of their own; the second collects
// those that return a single number, so their check of out1 and their write are shared.
uint32_t get_cap(uint32_t id, uint16_t capability, void* out1, void* out2) {
    SharedBlock& s = shared();
    if (identify_caller(id) == 0) return RCLK_ERR_UNKNOWN_ID;
    switch (capability) {
        case CAP_SETTINGS:
            load_settings(true);
            return RCLK_OK;
        case CAP_DRIVE:
            if (!out1 || !out2) return RCLK_ERR_BAD_ARG;
            // No sizes are passed, so the caller's buffers must hold each text with its
            // terminating zero.
            std::strcpy(static_cast<char*>(out1), s.currentDrive);
            std::strcpy(static_cast<char*>(out2), s.supportedLetters);
            return RCLK_OK;
        case CAP_BUTTON_FILE: {
            if (!out1) return RCLK_ERR_BAD_ARG;
            // The caller must provide 256 bytes.
            sys().ini().get_string(std::string_view("Control"), std::string_view("Description"), "Unknown",
                                   static_cast<char*>(out1), 256, s.buttonFile,
                                   sys().processes().get_current_directory());
            return RCLK_OK;
        }
        case CAP_CHECK_1007:
            // Here out2 is a number and not a pointer; nothing is written.
            return out1 && reinterpret_cast<uintptr_t>(out2) >= 256 ? RCLK_OK : RCLK_ERR_BAD_ARG;
        case CAP_VOICE_PATH: {
            // out1 carries the voice index itself, so a null pointer is the valid index 0 and only
            // out2 is tested for null.
            const auto index = reinterpret_cast<uintptr_t>(out1);
            if (index >= static_cast<uintptr_t>(kVoiceCount) || !out2) return RCLK_ERR_BAD_ARG;
            voice_path(static_cast<int>(index), static_cast<char*>(out2), false);
            return RCLK_OK;
        }
        case CAP_IDLE_TIMER:
            if (out1 && s.idleTimeMultiplier >= 12 && s.idleTimeMultiplier <= 15)
                *word(out1) = s.idleTimeMultiplier - 12;
            // The status tells whether the timer setting was saved, whatever happened to out1,
            // which is left unwritten when the multiplier lies outside 12 to 15.
            return local().idleTimerSaved ? RCLK_OK : RCLK_ERR_REFUSED;
        default:
            break;
    }
    // The rows that answer one value through out1.
    uint32_t value = 0;
    switch (capability) {
        case CAP_DISC_TYPE:
            value = s.state.discType;
            break;
        case CAP_VOLUME: {
            uint32_t left = 0, right = 0;
            read_volume(0, false, &left, &right);
            // The right channel goes in the upper half: left 0x8000 with right 0xFFFF gives
            // 0xFFFF8000. set_cap unpacks the same layout.
            value = right << 16 | (left & 0xFFFF);
            break;
        }
        case CAP_MOUSE_INTERVAL:
            value = s.mouseInterval;
            break;
        case CAP_MOUSE_MODE:
            value = s.state.mouseMode;
            break;
        case CAP_SHIFT_LOCK:
            value = s.state.shiftLock;
            break;
        case CAP_PLAY_STATE:
            value = s.state.playState;
            break;
        case CAP_MUTE:
            value = s.state.mute;
            break;
        case CAP_VOICE:
            value = s.state.voice;
            break;
        default:
            return RCLK_ERR_UNSUPPORTED;
    }
    if (!out1) return RCLK_ERR_BAD_ARG;
    *word(out1) = value;
    return RCLK_OK;
}

// Depending on the capability, value is a number, a voice index or a pointer to text.
uint32_t set_cap(uint32_t id, uint16_t capability, uintptr_t value, void* data) {
    SharedBlock& s = shared();
    if (identify_caller(id) == 0) return RCLK_ERR_UNKNOWN_ID;
    const uint32_t low = static_cast<uint32_t>(value & 0xFFFF);
    switch (capability) {
        case CAP_SETTINGS:
            save_settings();
            return RCLK_OK;
        case CAP_DRIVE: {
            if (low < 'A' || low > 'Z') return RCLK_ERR_BAD_ARG;
            const char letter = static_cast<char>(low);
            if (!is_supported_letter(letter)) return RCLK_ERR_REFUSED;
            make_drive_current(letter);
            return RCLK_OK;
        }
        case CAP_VOLUME:
            // Each half lies between 0 and 65535, so the casts can't turn negative; target 0
            // selects the current one.
            set_volume(static_cast<int32_t>(value & 0xFFFF), static_cast<int32_t>((value >> 16) & 0xFFFF), 0,
                       false);
            return RCLK_OK;
        case CAP_MOUSE_INTERVAL:
            // Zero must stay out: move_by_step starts from this interval whenever its step is 0,
            // so the pointer would never move.
            if (low < 1 || low > 10) return RCLK_ERR_BAD_ARG;
            s.mouseInterval = low;
            return RCLK_OK;
        case CAP_BUTTON_FILE: {
            const char* path = reinterpret_cast<const char*>(value);
            // The path buffer holds 260 bytes with the terminating zero: a longer path would be cut.
            if (!path || strnlen(path, sizeof s.buttonFile) >= sizeof s.buttonFile) return RCLK_ERR_BAD_ARG;
            copy_text(s.buttonFile, sizeof s.buttonFile, path);
            // Saved before the reload, since a reload coming first could bring back settings
            // stored earlier.
            save_settings();
            load_settings(true);
            return RCLK_OK;
        }
        case CAP_MOUSE_MODE:
            set_mode_as_key(EV_MOUSE_LOCK, value != 0);
            return RCLK_OK;
        case CAP_SHIFT_LOCK:
            set_mode_as_key(EV_SHIFT_LOCK, value != 0);
            return RCLK_OK;
        case CAP_PLAY_STATE:
            if (low > 11) return RCLK_ERR_BAD_ARG;
            // Only recorded, but context_remap acts on it: once a client reports PLAY_PLAYING, the
            // Play key means next track.
            s.state.playState = static_cast<uint16_t>(low);
            return RCLK_OK;
        case CAP_MUTE:
            // The value is not looked at: each call flips the present state, so a client that
            // wants a certain state reads CAP_MUTE first.
            toggle_mute_as_key();
            return RCLK_OK;
        case CAP_VOICE:
            s.state.voice = value != 0 ? 1 : 0;
            return RCLK_OK;
        case CAP_VOICE_PATH: {
            if (value >= static_cast<uintptr_t>(kVoiceCount) || !data) return RCLK_ERR_BAD_ARG;
            voice_path(static_cast<int>(value), static_cast<char*>(data), true);
            return RCLK_OK;
        }
        case CAP_IDLE_TIMER:
            return idle_timer_set(static_cast<uint32_t>(value));
        default:
            return RCLK_ERR_UNSUPPORTED;
    }
}

}  // namespace orvix::rclk
