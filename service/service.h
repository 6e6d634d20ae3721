// The service's modules as they call each other (internal to the library).
//
//   frame        library load and unload, the application registry, event delivery, rclkQueryApp
//   transport    one SCSI command through the ASPI device, the mode pages, inquiry, sector 16, TOC, reset
//   discovery    finding the supported drives, activating the current drive
//   settings     the registry settings, the button file, programming the drive, IR matching
//   cycle        the tick: polling, decoding, held keys, pre-delivery handling, notices
//   disc         disc classification, medium state, tray operations, current track
//   voices       speaking requests, voice paths, completing the registry, the good-bye sound
//   actions      global actions, keys, pointer, volume, mute, mixer
//   capabilities rclkGetCap and rclkSetCap
#pragma once

#include <cstdint>
#include <string>

#include "service/shared_block.h"

namespace orvix::rclk {

// The suite's registry key.
inline constexpr char kSuiteKey[] = "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";

// Drive statuses.
inline constexpr uint16_t DRV_FAILED = 0x1000;
inline constexpr uint16_t DRV_UNSUPPORTED = 0x1001;
inline constexpr uint16_t DRV_NOT_READY = 0x1002;
inline constexpr uint16_t DRV_OK = 0x1100;
inline constexpr uint16_t DRV_NO_MEDIUM = 0x1101;
inline constexpr uint16_t DRV_MEDIUM_CHANGED = 0x1102;
inline constexpr uint16_t DRV_INQUIRY_OK = 0x1103;

// --- the entry points (exported by ordinal from rclkapi_library.cpp) ---
uint32_t rclkInit(Hwnd pump_window);
uint32_t rclkEventHandler(uint32_t message, Wparam wparam, Lparam lparam);
uint32_t rclkGetVersion();
uint32_t rclkRegisterApp(Hwnd window, uint16_t* message, uint32_t* id);
uint32_t rclkUnregisterApp(uint32_t id);
uint32_t rclkSetFirstApp(uint32_t id);
uint32_t rclkGetCap(uint32_t id, uint16_t capability, void* out1, void* out2);
uint32_t rclkSetCap(uint32_t id, uint16_t capability, uintptr_t value, void* data);
uint32_t rclkSetHook(Hwnd window, uint16_t* message, uint32_t* id);
uint32_t rclkReleaseHook(uint32_t id);
uint32_t rclkQueryApp(uint16_t code, uintptr_t param);

// --- frame ---
bool library_attach();
void library_detach();
// Delivers (code, lParam) to the hook (when to_hook) and the applications; the delivery's answer. `global`
// only marks the transcript record: the caller performs the global action when the answer is 2
// (deliver_and_act does both, for the event cycle).
Lresult deliver_event(uint16_t code, Lparam lparam, bool to_hook, bool global = false);
// The answer of a delivery made by the event cycle, with the code's global action when it is 2.
void deliver_and_act(uint16_t code);

// --- transport ---
uint16_t read_key_page(const DriveEntry& d);
uint16_t read_idle_timer_page(const DriveEntry& d);
uint16_t write_idle_timer_page(const DriveEntry& d);
uint16_t read_audio_page(const DriveEntry& d);
uint16_t write_audio_page(const DriveEntry& d);
uint16_t read_remote_setup_page(const DriveEntry& d);
uint16_t write_remote_setup_page(const DriveEntry& d);
uint16_t write_remote_code_page(const DriveEntry& d);
uint16_t set_remote_reporting(const DriveEntry& d, bool enable);
void program_drive(const DriveEntry& d, bool enable, bool special, int repeat);
uint16_t inquiry(const DriveEntry& d, uint8_t out[36]);
uint16_t read_sector_16(const DriveEntry& d, uint8_t out[2048]);
uint16_t read_table_of_contents(const DriveEntry& d, uint8_t out[804]);
int reset_drive(int drive_index);
// The current drive's entry (only meaningful while there is one).
DriveEntry& current_entry();
bool has_current_drive();

// --- discovery ---
uint16_t discover_drives();
void activate_current_drive();
bool is_supported_letter(char letter);

// --- settings ---
void load_settings(bool program);
void save_settings();
// Matches six received code bytes against the button records with one mode bit: the button code, or 0xFFFF.
uint16_t match_ir_code(const uint8_t code[6], uint8_t mode_bit);
void normalise_button_file_path();
void program_current_drive();

// --- cycle ---
uint32_t event_handler(uint32_t message, Wparam wparam, Lparam lparam);
void update_special_mode_from_key_page();
void toggle_mute_as_key();
void toggle_mouse_mode_as_key();
void toggle_shift_lock_as_key();

// --- disc ---
void classify_disc();
// Whether waiting for a disc read the key page anew (the shared page is then the newer one).
bool update_medium_state();
void open_tray();
void close_tray();
void stop_audio();
// The current track and the number of tracks of the disc in the current drive; false when a query fails.
bool current_track(uint32_t* track, uint32_t* tracks);

// --- voices ---
uint32_t speak_event(uint16_t event, uint16_t number);
uint32_t speak_path(const char* path, uint16_t number);
uint32_t speak_voice(int index);
bool voice_path(int index, char* buffer, bool write);
void complete_voice_registry();
void play_goodbye();

// --- actions ---
void global_action(uint16_t code);
void press_key(uint8_t vk);
void move_pointer(int dx, int dy);
void left_click(bool twice);
void right_click(bool twice);
void read_volume(int target, bool refresh, uint32_t* left, uint32_t* right);
void set_volume(int32_t left, int32_t right, int target, bool relative);
void set_drive_audio(uint32_t left, uint32_t right);
uint16_t read_mute();
void set_mute(uint16_t mute);
void open_mixer();
void close_mixer();
void raise_drive_output_to_full();

// --- capabilities ---
uint32_t get_cap(uint32_t id, uint16_t capability, void* out1, void* out2);
uint32_t set_cap(uint32_t id, uint16_t capability, uintptr_t value, void* data);
// The caller's identity: 1 for the hook owner, 2 for an application, 0 when not recognised.
int identify_caller(uint32_t id);

// Text helpers for the fixed-size fields.
void copy_text(char* dest, size_t size, const std::string& text);

}  // namespace orvix::rclk
