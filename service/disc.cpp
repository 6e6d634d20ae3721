// Disc-type detection and tray state: classifying the inserted disc, following the medium state, and the
// tray operations through the CD-audio device.
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/media/mci.h"
#include "platform/storage/file_system.h"
#include "service/service.h"

namespace orvix::rclk {

namespace {

// Works out what kind of disc is in the current drive, and keeps the shared disc type and play
// state in step with the tray and the medium. Classification and the medium update both decode
// byte 11 of the shared key page, so a page must be in place before either runs. When a medium
// change resets the type to DISC_NONE, the next classification treats the disc as newly arrived.
// Tray, stop and track requests open the CD-audio device, send their commands and close it again.
constexpr int kDiscWaitTries = 150;

std::string on_drive(const char* path) {
    return std::string(1, shared().currentDrive[0]) + ":" + path;
}

std::string cwd() {
    return sys().processes().get_current_directory();
}

bool exists(const char* path) {
    return file_exists(sys().files(), on_drive(path), cwd());
}

// --- the tests ---

bool video_cd_test() {
    auto info = read_file(sys().files(), on_drive("\\vcd\\info.vcd"), cwd());
    // A readable info.vcd settles the answer alone, so version bytes other than 2,0 or 1,1 give
    // false without trying the folders below. The \cdi and \MPEGAV check applies only when the
    // file cannot be read.
    if (info) {
        const std::string& b = *info;
        return b.size() >= 10 && b.compare(0, 8, "VIDEO_CD") == 0 &&
               ((b[8] == 2 && b[9] == 0) || (b[8] == 1 && b[9] == 1));
    }
    if (!exists("\\cdi") || !exists("\\MPEGAV")) return false;
    auto music = sys().files().find_files(on_drive("\\MPEGAV\\MUSIC??.DAT"), cwd());
    return music && !music->empty();
}

bool photo_cd_test() {
    auto info = read_file(sys().files(), on_drive("\\photo_cd\\info.pcd"), cwd());
    return info && info->size() >= 170 && info->compare(0, 8, "PHOTO_CD") == 0;
}

bool vmcd_test() {
    return exists("\\disc_id.inf") && exists("\\contents.inf") &&
           (exists("\\wave") || exists("\\midi") || exists("\\avi") || exists("\\rmid"));
}

bool data_at_sector_16_test() {
    static thread_local uint8_t block[2048];
    // The buffer outlives the call, so it is cleared first; otherwise bytes from an earlier disc
    // could pass for data on this one.
    std::memset(block, 0, sizeof block);
    if (read_sector_16(current_entry(), block) != DRV_OK) return false;
    for (uint8_t b : block)
        if (b != 0) return true;
    return false;
}

bool pregap_test() {
    sys().time().sleep(1000);
    uint8_t toc[804] = {};
    if (read_table_of_contents(current_entry(), toc) != DRV_OK) return false;
    // The first track descriptor follows the 4-byte header; its address is 0, minute, second, frame.
    const uint8_t minute = toc[4 + 5], second = toc[4 + 6];
    // An audio disc normally starts track 1 at 0:02, after the standard two-second pregap. A start
    // at 0:02 gives false whatever the frame; a start at 3:10 gives true, as audio lies hidden
    // before the track.
    return !(minute == 0 && second == 2);
}

// The tests a hint calls for, in order, with the type each one gives; `otherwise` when none holds.
enum class Test { video_cd, photo_cd, vmcd, sector_16, pregap };
struct TestStep {
    Test test;
    uint16_t type;
};
struct HintRow {
    uint8_t hint;
    TestStep steps[3];
    // Unused steps are zero-filled, which reads as Test::video_cd with type 0, so the count must
    // stop the loop before them.
    int count;
    uint16_t otherwise;
};
// Steps run in order and the first that holds wins. With hint 7, data in sector 16 gives
// DISC_PREGAP at once and spares the one-second wait of the pregap test.
constexpr HintRow kHints[] = {
    {0,
     {{Test::video_cd, DISC_VIDEO}, {Test::photo_cd, DISC_PHOTO}, {Test::vmcd, DISC_VMCD}},
     3,
     DISC_PROGRAM},
    {1, {{Test::photo_cd, DISC_PHOTO}, {Test::vmcd, DISC_VMCD}, {}}, 2, DISC_PROGRAM},
    {2, {{Test::vmcd, DISC_VMCD}, {}, {}}, 1, DISC_PROGRAM},
    {4, {{Test::pregap, DISC_PREGAP}, {}, {}}, 1, DISC_AUDIO},
    {5, {{Test::photo_cd, DISC_PHOTO}, {}, {}}, 1, DISC_MIXED},
    {7, {{Test::sector_16, DISC_PREGAP}, {Test::pregap, DISC_PREGAP}, {}}, 2, DISC_AUDIO},
    {9,
     {{Test::video_cd, DISC_VIDEO}, {Test::photo_cd, DISC_PHOTO}, {Test::vmcd, DISC_VMCD}},
     3,
     DISC_PROGRAM},
};

bool run_test(Test t) {
    switch (t) {
        case Test::video_cd:
            return video_cd_test();
        case Test::photo_cd:
            return photo_cd_test();
        case Test::vmcd:
            return vmcd_test();
        case Test::sector_16:
            return data_at_sector_16_test();
        case Test::pregap:
            return pregap_test();
    }
    return false;
}

// --- the CD-audio device, opened for each request ---

MciDeviceId open_cd_audio() {
    // Returns 0 when the open fails, which callers take as no device. MCI_OPEN_TYPE_ID makes the
    // device-type pointer carry a numeric constant instead of a string.
    MciOpenParms open;
    open.lpstrDeviceType = reinterpret_cast<const char*>(uintptr_t{MCI_DEVTYPE_CD_AUDIO});
    const std::string element = std::string(1, shared().currentDrive[0]) + ":";
    open.lpstrElementName = element.c_str();
    const MciError e = sys().mci().send_command(
        0, MCI_OPEN, MCI_OPEN_TYPE_ID | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE | MCI_WAIT,
        &open);
    return e == 0 ? open.wDeviceID : 0;
}

void close_cd_audio(MciDeviceId id) {
    sys().mci().send_command(id, MCI_CLOSE, MCI_WAIT, nullptr);
}

// Leaves the value untouched on failure, so callers must initialise it or check the result.
bool cd_audio_status(MciDeviceId id, uint32_t item, uint32_t* value) {
    MciStatusParms st;
    st.dwItem = item;
    if (sys().mci().send_command(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &st) != 0) return false;
    *value = static_cast<uint32_t>(st.dwReturn);
    return true;
}

// One request on the CD-audio device; false when the device cannot be opened or the command fails.
bool cd_audio_request(uint32_t command, uint32_t flags) {
    const MciDeviceId id = open_cd_audio();
    if (!id) return false;
    MciSetParms params;
    const bool ok = sys().mci().send_command(id, command, flags, &params) == 0;
    close_cd_audio(id);
    return ok;
}

// Whether the wait's last read of the key page succeeded: that page, with any key pressed meanwhile, is the
// one the tick must decode.
bool wait_for_disc() {
    bool waiting = false;
    bool page_read = false;
    // The loop has no sleep of its own; its length depends on how long the device calls take. If
    // the device fails before any not-ready answer, the wait ends at once; after one, waiting
    // stays true and failures are retried up to the limit.
    for (int tries = 0; tries < kDiscWaitTries; ++tries) {
        const MciDeviceId id = open_cd_audio();
        uint32_t mode = 0;
        if (id && cd_audio_status(id, MCI_STATUS_MODE, &mode)) {
            waiting = false;
            if (mode == MCI_MODE_NOT_READY || mode == MCI_MODE_OPEN) {
                // Any result except DRV_UNSUPPORTED ends the wait and makes the function return
                // true.
                page_read = read_key_page(current_entry()) != DRV_UNSUPPORTED;
                waiting = !page_read;
            }
        }
        if (id) close_cd_audio(id);
        if (!waiting) break;
    }
    return page_read;
}

bool is_audio_kind(uint16_t type) {
    return type == DISC_PHOTO || type == DISC_AUDIO || type == DISC_MIXED || type == DISC_EXTRA ||
           type == DISC_PREGAP;
}

}  // namespace

void classify_disc() {
    SharedBlock& s = shared();
    // The high half is the type hint and the low half the medium code: 0x42 means hint 4 with
    // medium code 2.
    const uint8_t hint = s.keyPage[11] >> 4;
    // 1. A disc has arrived: it will be announced, and the drive starts afresh.
    if (s.state.discType == DISC_NONE && hint != 15) {
        s.announceFlag = 1;
        reset_drive(s.state.drive);
    }
    // 2. The hint's tests.
    for (const auto& row : kHints) {
        if (row.hint != hint) continue;
        for (int i = 0; i < row.count; ++i) {
            if (run_test(row.steps[i].test)) {
                s.state.discType = row.steps[i].type;
                return;
            }
        }
        s.state.discType = row.otherwise;
        return;
    }
    // A hint without a row, such as 3 or 15, becomes the disc type itself.
    s.state.discType = hint;
}

// Moves the play state according to the medium code; codes above 5 change neither it nor the disc
// type. True means that the wait for a disc read a new key page.
bool update_medium_state() {
    SharedBlock& s = shared();
    ProcessState& me = local();
    bool page_read = false;
    const uint8_t m = s.keyPage[11] & 0x0F;
    switch (m) {
        case 0:
            if (s.state.playState != PLAY_TRAY_OPEN && s.state.playState != PLAY_PLAYING) {
                s.state.discType = DISC_NONE;
                s.state.playState = PLAY_TRAY_OPEN;
                s.trayOpenMark = 1;
            }
            break;
        case 1:
            if (s.state.playState == PLAY_TRAY_OPEN) {
                speak_event(TrayIn, 0);
                s.trayOpenMark = 0;
                page_read = wait_for_disc();
                s.state.playState = PLAY_IDLE;
                s.state.discType = DISC_NONE;
            } else if (s.state.playState == PLAY_STOPPED) {
                // The announcement and wait happen only if the previous update saw this same
                // drive. After a switch of drives, the stopped state belongs to another drive's
                // history, so the fields are just reset.
                if (s.state.drive == me.previousUpdateDrive) {
                    speak_event(TrayIn, 0);
                    sys().time().sleep(500);
                    page_read = wait_for_disc();
                }
                s.state.discType = DISC_NONE;
                s.state.playState = PLAY_IDLE;
                s.trayOpenMark = 0;
            }
            break;
        case 2:
        case 4:
            // A disc outside the audio kinds keeps PLAY_PLAYING here, while DISC_AUDIO moves from
            // playing to stopped.
            if (s.state.playState == PLAY_TRAY_OPEN || is_audio_kind(s.state.discType))
                s.state.playState = PLAY_STOPPED;
            break;
        case 3:
        case 5:
            if (s.state.playState != PLAY_PLAYING) s.state.playState = PLAY_PLAYING;
            break;
        default:
            break;
    }
    me.previousUpdateDrive = s.state.drive;
    return page_read;
}

void open_tray() {
    SharedBlock& s = shared();
    // A tray already marked open needs no command, but its fields are still set again. If the
    // command fails, the state stays as it was.
    if (s.state.playState != PLAY_TRAY_OPEN && !cd_audio_request(MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT))
        return;
    s.state.discType = DISC_NONE;
    s.state.playState = PLAY_TRAY_OPEN;
    s.trayOpenMark = 1;
}

void close_tray() {
    SharedBlock& s = shared();
    if (!s.trayOpenMark) return;
    // Medium codes 2 to 5 can move the play state off PLAY_TRAY_OPEN while the mark stays set. In
    // that case no door command is sent, but the reset and announcement still follow.
    if (s.state.playState == PLAY_TRAY_OPEN) cd_audio_request(MCI_SET, MCI_SET_DOOR_CLOSED | MCI_WAIT);
    s.state.discType = DISC_NONE;
    s.state.playState = PLAY_IDLE;
    speak_event(TrayIn, 0);
    s.trayOpenMark = 0;
}

void stop_audio() {
    SharedBlock& s = shared();
    if (is_audio_kind(s.state.discType)) cd_audio_request(MCI_STOP, MCI_WAIT);
    // Set for every disc type, even when no stop command was sent.
    s.state.playState = PLAY_STOPPED;
}

bool current_track(uint32_t* track, uint32_t* tracks) {
    const MciDeviceId id = open_cd_audio();
    if (!id) return false;
    // The track count is read first, so it may already be written when the current-track query
    // fails and the result is false.
    const bool ok = cd_audio_status(id, MCI_STATUS_NUMBER_OF_TRACKS, tracks) &&
                    cd_audio_status(id, MCI_STATUS_CURRENT_TRACK, track);
    close_cd_audio(id);
    return ok;
}

}  // namespace orvix::rclk
