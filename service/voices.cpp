// Voice prompts: speaking a request (an event's voice or a path, then a number), the voices' registry paths,
// completing the registry, and the good-bye sound.
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/media/mci.h"
#include "platform/media/wave.h"
#include "platform/storage/registry.h"
#include "service/service.h"
#include "service/voice_table.h"

namespace orvix::rclk {

namespace {

// Every request carries this value in its flags field, whatever the event or path.
constexpr uint32_t SND_SYNC_NODEFAULT = 0x0002 | 0x00020000;  // synchronous, no default sound, a file name

std::string voices_key() {
    return std::string(kSuiteKey) + "\\voices";
}

// Plays one voice by its registry path; an empty path is silent and fine.
bool play_voice(int index) {
    // Zeroed because voice_path returns without touching the buffer when the index is out of
    // range, and the empty path that remains then counts as success.
    char path[260] = {};
    voice_path(index, path, false);
    return !path[0] || sys().sound().play_sync(path);
}

// The request in the shared voice-request record, played.
uint32_t speak_request() {
    SharedBlock& s = shared();
    VoiceRequest& r = s.voiceRequest;
    r.flags = SND_SYNC_NODEFAULT;
    // 1. Voices off.
    if (s.state.voice != 1) return RCLK_OK;
    // 2. An event's voice.
    if (!r.path[0]) {
        // The chosen path is written straight into the shared record. voice_path takes no size and
        // assumes 260 bytes, so r.path must hold at least that many. An event without a voice
        // leaves the path empty, and only the number is spoken.
        const int voice = voice_for_event(r.event, s.state.mute != 0);
        if (voice >= 0) voice_path(voice, r.path, false);
    }
    uint32_t result = RCLK_OK;
    // 3. The prompt itself.
    if (r.path[0] && !sys().sound().play_sync(r.path)) result = RCLK_ERR_SOUND;
    // 4. The number.
    const uint16_t n = r.number;
    // A number of 0, or one above 999, adds nothing to the prompt. A prompt that failed to play
    // does not stop the number either; it only decides the result.
    if (n >= 1 && n <= 999) {
        // Each call below stands to the left of "&& ok", so one word that fails to play does not
        // keep the following ones from being spoken.
        bool ok = true;
        const uint16_t type = s.state.discType;
        // The range test relies on the disc types from DISC_AUDIO to DISC_VIDEO being numbered in
        // one run. For other types except DISC_VMCD the number comes without a word in front.
        if (type >= DISC_AUDIO && type <= DISC_VIDEO)
            ok = play_voice(kVoiceTrack) && ok;
        else if (type == DISC_VMCD)
            ok = play_voice(kVoiceFile) && ok;
        // 300 is a single voice, 99 - 1 + 3 = 101. 342 takes two: 108 - 1 + 3 = 110 for the
        // hundreds with "And", then 0 + 42 - 1 = 41 for the rest.
        if (n >= 100)
            ok = play_voice(n % 100 == 0 ? kVoiceOneHundred - 1 + n / 100
                                         : kVoiceOneHundredAnd - 1 + n / 100) &&
                 ok;
        if (n % 100 != 0) ok = play_voice(kVoiceOne + n % 100 - 1) && ok;
        if (!ok) result = RCLK_ERR_SOUND;
    }
    return result;
}

}  // namespace

uint32_t speak_event(uint16_t event, uint16_t number) {
    VoiceRequest& r = shared().voiceRequest;
    r.event = event;
    r.number = number;
    // A path left by an earlier request would win over the event, so it has to be cleared.
    r.path[0] = '\0';
    return speak_request();
}

uint32_t speak_path(const char* path, uint16_t number) {
    VoiceRequest& r = shared().voiceRequest;
    r.event = 0;
    r.number = number;
    // A null path is taken as empty, and speak_request then looks up a voice for event 0.
    copy_text(r.path, sizeof r.path, path ? path : "");
    return speak_request();
}

uint32_t speak_voice(int index) {
    // The table's lookups answer -1 for "no voice", so a negative index is silence and not an
    // error.
    if (index < 0) return RCLK_OK;
    char path[260] = {};
    voice_path(index, path, false);
    return speak_path(path, 0);
}

// Works in both directions: with write set it stores the text in buffer as the voice's path,
// otherwise it reads the stored path into buffer, which must then hold 260 bytes.
bool voice_path(int index, char* buffer, bool write) {
    if (index < 0 || index >= kVoiceCount || !buffer) return false;
    Registry& reg = sys().registry();
    const std::string name(voice_entry(index).name);
    HKEY raw = 0;
    if (write) {
        if (reg.create_key(HKEY_CURRENT_USER, voices_key(), KEY_ALL_ACCESS, &raw, nullptr) != ERROR_SUCCESS)
            return false;
        RegKey key(reg, raw);
        // At most 259 characters are stored, so that the path and its zero fit the 260 bytes used
        // for reading.
        const size_t length = strnlen(buffer, 259);
        std::string value(buffer, length);
        return reg.set_value(raw, name, REG_SZ, value.c_str(), static_cast<uint32_t>(length + 1)) ==
               ERROR_SUCCESS;
    }
    // Emptied before the key is opened, since callers look at the first character and not at the
    // result.
    buffer[0] = '\0';
    if (reg.open_key(HKEY_CURRENT_USER, voices_key(), KEY_READ, &raw) != ERROR_SUCCESS) return false;
    RegKey key(reg, raw);
    uint32_t type = 0, size = 260;
    if (reg.query_value(raw, name, &type, buffer, &size) != ERROR_SUCCESS || type != REG_SZ) {
        // A value of another type may already have been copied in, so the buffer is emptied again.
        buffer[0] = '\0';
        return false;
    }
    buffer[std::min<uint32_t>(size, 259)] = '\0';  // a value stored without its zero is cut to fit
    return true;
}

void complete_voice_registry() {
    const SharedBlock& s = shared();
    Registry& reg = sys().registry();
    HKEY raw = 0;
    if (reg.create_key(HKEY_CURRENT_USER, voices_key(), KEY_ALL_ACCESS, &raw, nullptr) != ERROR_SUCCESS)
        return;
    RegKey key(reg, raw);
    reg.begin_batch();
    for (int i = 0; i < kVoiceCount; ++i) {
        const std::string name(voice_entry(i).name);
        uint32_t type = 0, size = 0;
        // Only the type is asked for here. Any string value counts as present, even an empty one,
        // so paths the user has set are kept; a missing value or one of another type gets the
        // default.
        if (reg.query_value(raw, name, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) continue;
        const std::string path = std::string(s.wavePath) + "\\" + std::string(voice_entry(i).file);
        reg.set_value(raw, name, REG_SZ, path.c_str(), static_cast<uint32_t>(path.size() + 1));
    }
    reg.end_batch();
}

// Goes to MCI directly, so neither the voice switch nor the registry paths have a say here.
void play_goodbye() {
    Mci& mci = sys().mci();
    const std::string path = std::string(shared().wavePath) + "\\GOODBYE.WAV";
    MciOpenParms open;
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = path.c_str();
    const MciError error = mci.send_command(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_WAIT, &open);
    if (error != 0) {
        char text[256];
        mci.get_error_string(error, text, sizeof text);
        sys().dialogs().message_box(0, text, "", MB_OK);
        return;
    }
    MciPlayParms play;
    // Waits until the sound has ended; without MCI_WAIT the close that follows would cut it off.
    mci.send_command(open.wDeviceID, MCI_PLAY, MCI_WAIT, &play);
    mci.send_command(open.wDeviceID, MCI_CLOSE, MCI_WAIT, nullptr);
}

}  // namespace orvix::rclk
