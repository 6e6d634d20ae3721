// The service frame: library load and unload, rclkInit, the application registry and the hook, event
// delivery and rclkQueryApp.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/core/text.h"
#include "platform/core/transcript.h"
#include "platform/media/mci.h"
#include "service/service.h"

namespace orvix::rclk {

namespace {

constexpr int kFirstButtonName = 100;
constexpr uint32_t kIdleWaitMs = 10000;  // the longest registration or hooking waits for an idle cycle
constexpr uint32_t kPumpCloseWaitMs = 5000;

uint32_t finish(uint32_t status) {
    shared().lastStatus = status;
    return status;
}

// Waits until the cycle is idle, dispatching the caller's own messages meanwhile; false when it is not idle
// within the bound (the pump host never started its cycle, or has stopped it).
bool wait_for_idle_cycle() {
    Windows& win = sys().windows();
    const uint32_t deadline = sys().time().get_tick_count() + kIdleWaitMs;
    while (shared().cycleState != CYCLE_IDLE) {
        Msg msg;
        while (win.peek_message(&msg, 0, 0, 0, PM_REMOVE)) win.dispatch_message(msg);
        if (shared().cycleState == CYCLE_IDLE) break;
        const uint32_t now = sys().time().get_tick_count();
        if (static_cast<int32_t>(deadline - now) <= 0) return false;
        win.wait_message(std::min<uint32_t>(50, deadline - now));
    }
    return true;
}

// Whether the calling process is the pump host itself.
bool is_pump_host_process() {
    const Pid me = sys().processes().get_current_process_id();
    for (const auto& p : sys().processes().snapshot())
        if (p.pid == me) return iequals(p.name, "orvixhlp");
    return false;
}

std::string program_of(Hwnd window) {
    Pid pid = 0;
    sys().windows().get_window_thread_process_id(window, &pid);
    for (const auto& p : sys().processes().snapshot())
        if (p.pid == pid) return p.name;
    return "?";
}

Lresult send_event(Hwnd window, uint16_t code, Lparam lparam, std::string& recipients) {
    const Lresult answer = sys().windows().send_message(window, shared().messageNumber, code, lparam);
    recipients += " " + program_of(window) + "=" + std::to_string(answer);
    return answer;
}

void record_delivery(uint16_t code, const std::string& recipients, const char* ending) {
    const char* name = event_name(code);
    sys().observe("event",
                  std::to_string(code) + " " + (name ? name : "-") + recipients + (ending ? ending : ""));
}

// Finds a used application slot by id; -1 when none.
int find_slot(uint32_t id) {
    const SharedBlock& s = shared();
    if (id == 0) return -1;
    for (int i = 0; i < s.appCount && i < 5; ++i)
        if (s.apps[i].appId == id) return i;
    return -1;
}

// The registration common to applications and the hook, up to the checks (the waits and the answers).
uint32_t registration_checks(Hwnd window, uint16_t* message, uint32_t* id) {
    if (!wait_for_idle_cycle() || shared().supportedDriveCount == 0) {
        if (id) *id = 0;
        return RCLK_ERR_NOT_READY;
    }
    if (!window || !message || !id) return RCLK_ERR_BAD_ARG;
    return RCLK_OK;
}

void write_idle_timer(uint8_t multiplier) {
    if (!has_current_drive()) return;
    uint8_t& b = shared().idlePage[11];
    b = static_cast<uint8_t>((b & 0xF0) | (multiplier & 0x0F));
    write_idle_timer_page(current_entry());
}

}  // namespace

void copy_text(char* dest, size_t size, const std::string& text) {
    if (size == 0) return;
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

// --- library load and unload
// --------------------------------------------------------------------------------

bool library_attach() {
    ProcessState& me = local();
    Modules& modules = sys().modules();
    // 1. The ASPI library (every process).
    me.aspiLibrary = modules.load_library("wnaspi32.dll");
    if (me.aspiLibrary) {
        me.getSupportInfo = reinterpret_cast<AspiSupportInfoFn>(
            modules.get_proc_address(me.aspiLibrary, "GetASPI32SupportInfo"));
        me.sendCommand = reinterpret_cast<AspiSendCommandFn>(
            modules.get_proc_address(me.aspiLibrary, "SendASPI32Command"));
    }
    if (!me.getSupportInfo || !me.sendCommand) {
        if (me.aspiLibrary) modules.free_library(me.aspiLibrary);
        me.aspiLibrary = 0;
        return false;
    }
    SharedBlock& s = shared();
    s.hostAdapterCount = static_cast<uint16_t>(me.getSupportInfo() & 0xFF);
    // 2. The first process sets the service up.
    if (++s.attachCount != 1) return true;
    // 2.1 A clean start.
    s.lastStatus = RCLK_OK;
    s.hookId = s.hookWindow = s.hookReserved = 0;
    std::memset(s.apps, 0, sizeof s.apps);
    s.appCount = 0;
    s.state.drive = kNoDrive;
    s.state.discType = DISC_NONE;
    s.pendingEvent = s.lastKey = s.acceptedKey = NoEvent;
    copy_text(s.startDirectory, sizeof s.startDirectory, sys().processes().get_current_directory());
    // 2.2 The message.
    s.messageNumber = static_cast<uint16_t>(sys().windows().register_window_message(kMessageName));
    // 2.3 The resources: the button display names.
    me.resources = modules.load_library("apires.dll");
    s.resourceLibrary = static_cast<uint32_t>(me.resources);
    if (!me.resources) {
        s.lastStatus = RCLK_ERR_NO_RESOURCES;
    } else {
        for (int i = 0; i < 50; ++i)
            modules.load_string(me.resources, kFirstButtonName + i, s.buttonNames[i], 20);
    }
    // 2.4 The drives; an auto-insert byte left at 1 (the change was refused) stops the start.
    s.supportedDriveCount = discover_drives();
    bool loaded = me.autoInsertByte != 1;
    // 2.5 The pump host. A pump host that finds itself the first process has outlived the client that
    // started it: it must not start another one (which would find itself first in turn), so it refuses.
    std::optional<Pid> host;
    if (loaded && is_pump_host_process()) loaded = false;
    if (loaded && s.lastStatus == RCLK_OK) {
        auto started = sys().processes().create_process("ORVIXHLP.EXE", SW_HIDE);
        if (started)
            host = started->pid;
        else
            s.lastStatus = RCLK_ERR_NO_HOST;
    }
    // 2.6 A changed system setting needs a restart.
    if (loaded && s.restartFlag) {
        sys().processes().exit_windows_reboot();
        loaded = false;
    }
    // 2.7 The mixer.
    if (loaded) open_mixer();
    if (loaded && s.lastStatus == RCLK_OK) return true;
    // The load failed after the count went up: take this process back out, so that the next process to load
    // the library starts afresh, and end the pump host it started (it would find itself first, with nothing
    // to serve).
    if (host) sys().processes().terminate_process(*host, 0);
    --s.attachCount;
    if (me.resources) modules.free_library(me.resources);
    modules.free_library(me.aspiLibrary);
    me.aspiLibrary = 0;
    return false;
}

void library_detach() {
    SharedBlock& s = shared();
    ProcessState& me = local();
    if (--s.attachCount == 1) {
        // Only the pump host is left.
        close_mixer();
        if (s.lastStatus != RCLK_ERR_NO_HOST && s.pumpWindow) {
            sys().windows().send_message(s.pumpWindow, WM_CLOSE, 0, 0);
            for (uint32_t waited = 0;
                 s.cycleState != CYCLE_IDLE && s.cycleState != CYCLE_NOT_STARTED && waited < kPumpCloseWaitMs;
                 waited += 50)
                sys().time().sleep(50);
            s.cycleState = CYCLE_STOPPED;
            for (const char* p = s.supportedLetters; *p; ++p)
                program_drive(s.drives[*p - 'A'], false, s.state.specialMode != 0, 3);
            if (me.resources) sys().modules().free_library(me.resources);
            me.resources = 0;
        }
    }
    if (me.aspiLibrary) sys().modules().free_library(me.aspiLibrary);
    me.aspiLibrary = 0;
}

// --- entry points
// -------------------------------------------------------------------------------------------

uint32_t rclkInit(Hwnd pump_window) {
    SharedBlock& s = shared();
    // 1. The pump window. The mixer was opened before the window was known, so its change notices had
    // nowhere to go: it is opened again now, with the notices directed here.
    s.pumpWindow = pump_window;
    close_mixer();
    open_mixer();
    // 2. The drive work.
    if (s.supportedDriveCount > 0) {
        s.state.mute = read_mute();
        read_volume(1, true, nullptr, nullptr);  // each remembers what it reads
        read_volume(2, true, nullptr, nullptr);
        raise_drive_output_to_full();
        load_settings(true);
        if (!is_supported_letter(s.currentDrive[0])) {
            for (char letter = 'C'; letter <= 'Z'; ++letter) {
                if (!is_supported_letter(letter)) continue;
                s.state.drive = static_cast<uint16_t>(letter - 'A');
                copy_text(s.currentDrive, sizeof s.currentDrive, std::string(1, letter) + ":");
                break;
            }
        }
        for (int tries = 0; tries < 10 && read_key_page(current_entry()) == DRV_UNSUPPORTED; ++tries) {
        }
        update_special_mode_from_key_page();
        load_settings(true);
        classify_disc();
        s.announceFlag = 0;
        update_medium_state();
        activate_current_drive();
        complete_voice_registry();
    }
    // 3. Idle.
    s.cycleState = CYCLE_IDLE;
    return s.lastStatus;
}

uint32_t rclkEventHandler(uint32_t message, Wparam wparam, Lparam lparam) {
    return event_handler(message, wparam, lparam);
}

uint32_t rclkGetVersion() {
    return kVersion;
}

uint32_t rclkRegisterApp(Hwnd window, uint16_t* message, uint32_t* id) {
    SharedBlock& s = shared();
    if (uint32_t refused = registration_checks(window, message, id); refused != RCLK_OK)
        return finish(refused);
    if (s.appCount >= 4) return finish(RCLK_ERR_FULL);
    s.apps[s.appCount] = AppEntry{window, window, 0};
    *id = window;
    *message = s.messageNumber;
    ++s.appCount;
    return finish(RCLK_OK);
}

uint32_t rclkUnregisterApp(uint32_t id) {
    SharedBlock& s = shared();
    const int slot = find_slot(id);
    if (slot < 0) return finish(RCLK_ERR_UNKNOWN_ID);
    for (int i = slot; i + 1 < s.appCount; ++i) {
        s.apps[i].appId = s.apps[i + 1].appId;
        s.apps[i].appWindow = s.apps[i + 1].appWindow;
    }
    --s.appCount;
    s.apps[s.appCount].appId = s.apps[s.appCount].appWindow = 0;
    return finish(RCLK_OK);
}

uint32_t rclkSetFirstApp(uint32_t id) {
    SharedBlock& s = shared();
    const int slot = find_slot(id);
    if (slot < 0) return finish(RCLK_ERR_UNKNOWN_ID);
    const uint32_t app_id = s.apps[slot].appId, app_window = s.apps[slot].appWindow;
    for (int i = slot; i > 0; --i) {
        s.apps[i].appId = s.apps[i - 1].appId;
        s.apps[i].appWindow = s.apps[i - 1].appWindow;
    }
    s.apps[0].appId = app_id;
    s.apps[0].appWindow = app_window;
    return finish(RCLK_OK);
}

uint32_t rclkSetHook(Hwnd window, uint16_t* message, uint32_t* id) {
    SharedBlock& s = shared();
    ProcessState& me = local();
    if (uint32_t refused = registration_checks(window, message, id); refused != RCLK_OK)
        return finish(refused);
    if (s.hookId != 0) return finish(RCLK_ERR_FULL);
    s.hookId = s.hookWindow = window;
    *id = window;
    *message = s.messageNumber;
    // The drive's own idle timer, kept to be put back at release.
    read_idle_timer_page(current_entry());
    me.savedIdleTimer = s.idlePage[11] & 0x0F;
    me.idleTimerSaved = me.savedIdleTimer != 0;
    load_settings(true);
    if (me.idleTimerSaved) write_idle_timer(static_cast<uint8_t>(s.idleTimeMultiplier));
    if (sys().time().time_get_time() < 40000) sys().time().sleep(3000);
    speak_voice(128);  // "Welcome"
    return finish(RCLK_OK);
}

uint32_t rclkReleaseHook(uint32_t) {
    SharedBlock& s = shared();
    ProcessState& me = local();
    if (s.hookId == 0) return finish(RCLK_ERR_UNKNOWN_ID);
    s.hookId = s.hookWindow = 0;
    if (s.appCount == 0) {
        if (s.state.voice == 1) play_goodbye();
        sys().time().sleep(200);
    }
    close_mixer();
    if (me.idleTimerSaved) write_idle_timer(me.savedIdleTimer);
    save_settings();
    return finish(RCLK_OK);
}

// --- delivery
// -----------------------------------------------------------------------------------------------

Lresult deliver_event(uint16_t code, Lparam lparam, bool to_hook, bool global) {
    const SharedBlock& s = shared();
    std::string recipients;
    // 1. Nobody to tell.
    if (s.hookWindow == 0 && s.appCount == 0) {
        record_delivery(code, recipients, " none");
        return 0;
    }
    // 2. The hook first.
    Lresult result = kPassOn;
    if (to_hook && s.hookWindow != 0) result = send_event(s.hookWindow, code, lparam, recipients);
    // 3. "No event" goes to the hook only; 4. the applications in priority order while they pass it on.
    if (code != NoEvent) {
        for (int i = 0; i < 5 && i < shared().appCount && result == kPassOn; ++i) {
            const Hwnd window = shared().apps[i].appWindow;
            if (window != 0) result = send_event(window, code, lparam, recipients);
        }
    }
    // A "no event" that found no hook reached nobody: there is nothing to tell.
    if (!recipients.empty())
        record_delivery(code, recipients, global && result == kPassOn ? " global" : nullptr);
    return result;
}

void deliver_and_act(uint16_t code) {
    if (deliver_event(code, reinterpret_cast<Lparam>(&shared().state), true, true) == kPassOn)
        global_action(code);
}

namespace {

// The announcement events an application may ask for, by the low half of the value.
constexpr uint16_t kAnnouncements[] = {TrayOut,        TrayIn,         PanelPlay,   PanelStop,
                                       PanelPause,     Resume,         PanelRewind, PanelForward,
                                       PanelPrevTrack, PanelNextTrack, 1102,        1103};

uint32_t application_message(AppMessage* message) {
    SharedBlock& s = shared();
    if (!message) return RCLK_ERR_BAD_ARG;
    AppMessageHeader& h = message->header;
    // 1. To the hook as well?
    const bool to_hook = (h.kind & 0x8000) != 0;
    h.kind &= 0x7FFF;
    // 2. Only kind 1.
    if (h.kind != 1) return RCLK_OK;
    // 3. The play state.
    if (h.sub == 1) {
        s.state.playState = static_cast<uint16_t>(h.value & 0xFFFF);
        if ((h.value & 0xFFFF) == 0) s.trayOpenMark = 1;
        if ((h.value & 0xFFFF) == TrayIn) s.trayOpenMark = 0;
        return RCLK_OK;
    }
    // 4. An announcement.
    if (h.sub == 4) {
        const uint16_t which = static_cast<uint16_t>(h.value & 0xFFFF);
        const uint16_t number = static_cast<uint16_t>(h.value >> 16);
        if (which >= std::size(kAnnouncements)) return RCLK_OK;
        if (which <= 1) s.state.discType = DISC_NONE;
        if (number != 0) s.lastAnnouncedNumber = number;
        return speak_event(kAnnouncements[which], number);
    }
    // 5. Anything else travels to the applications in the shared buffer. The length is checked in 64 bits,
    // so that a huge length cannot wrap past the check.
    if (uint64_t{h.length} + sizeof(AppMessageHeader) > kAppMessageBufferSize) return RCLK_ERR_BAD_ARG;
    std::memcpy(s.appMessage, &h, sizeof h);
    if (message->data) std::memcpy(s.appMessage + sizeof h, message->data, h.length);
    const Lresult answer = deliver_event(AppMessageEvent, reinterpret_cast<Lparam>(s.appMessage), to_hook);
    if (answer == 0) return RCLK_ERR_UNKNOWN_ID;
    if (answer == 1) {
        // The handler may have changed the length: the payload goes back into the caller's buffer only as far
        // as the caller gave it, and never from past the shared buffer.
        const uint32_t given = h.length;
        std::memcpy(&h, s.appMessage, sizeof h);
        const uint32_t back = std::min({h.length, given, kAppMessagePayloadMax});
        if (message->data) std::memcpy(message->data, s.appMessage + sizeof h, back);
        return RCLK_OK;
    }
    if (answer == kPassOn && h.sub == 2) {
        uint32_t track = 0, tracks = 0;
        if (current_track(&track, &tracks)) h.value = track;
    }
    return RCLK_OK;
}

}  // namespace

uint32_t rclkQueryApp(uint16_t code, uintptr_t param) {
    if (code == PlayVoice) {
        const uint32_t result = param <= kLastVoiceSelection
                                    ? speak_event(static_cast<uint16_t>(param), 0)
                                    : speak_path(reinterpret_cast<const char*>(param), 0);
        return finish(result);
    }
    if (code == AppMessageEvent) return finish(application_message(reinterpret_cast<AppMessage*>(param)));
    return finish(static_cast<uint32_t>(deliver_event(code, static_cast<Lparam>(param), false)));
}

uint32_t rclkGetCap(uint32_t id, uint16_t capability, void* out1, void* out2) {
    return finish(get_cap(id, capability, out1, out2));
}

uint32_t rclkSetCap(uint32_t id, uint16_t capability, uintptr_t value, void* data) {
    return finish(set_cap(id, capability, value, data));
}

int identify_caller(uint32_t id) {
    if (id == 0) return 0;
    if (id == shared().hookId) return 1;
    return find_slot(id) >= 0 ? 2 : 0;
}

}  // namespace orvix::rclk
