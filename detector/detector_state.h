// The control panel's process-wide state: one record per process, reached through state(). Every part of
// the program (start-up, window procedure, events, status window, tray, exit) reads and writes it on the
// program's single thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/system.h"
#include "platform/gdi/gdi_types.h"
#include "service/rclk_client.h"

namespace orvix::detector {

inline constexpr const char* kClassName = "RclkDetectorClass";
inline constexpr const char* kMenuTitle = "Rclk Detector";
inline constexpr const char* kStatusTitle = "Status";
inline constexpr const char* kWebChangeMessage = "WM_VTWEBNAV_CHANGE";
inline constexpr const char* kSuiteKey = "SOFTWARE\\Vantorel Tech\\Vantorel Orvix Suite\\1.0";
inline constexpr const char* kDetectorKey = "SOFTWARE\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector";

// Resource numbers in "detres.dll".
inline constexpr int kTrayIcon = 300;
inline constexpr int kTrayMenu = 350;
inline constexpr uint32_t kTrayIconId = 300;

enum class MenuState : uint32_t { AppsPage = 0, DrivesPage = 1, Closed = 255 };

// One line of a launcher page: its position, whether it is selected, and where its text was drawn (client
// coordinates; kept from the last drawing).
struct MenuEntry {
    uint16_t index = 0;
    uint32_t selected = 0;
    Rect rect;
};
inline constexpr int kMenuLines = 9;

// StatusLamps bits.
inline constexpr uint8_t kLampMouseMode = 1u << 0;
inline constexpr uint8_t kLampShiftLock = 1u << 1;
inline constexpr uint8_t kLampActivity = 1u << 2;

struct CachedTexts {
    std::string caption;           // 2000
    std::string tray_tip;          // 2003
    std::string program_line;      // 2100, formatted with the command line at start-up
    std::string restart_question;  // 3203
    std::string cannot_start;      // 3204
    std::string no_hook;           // 3208
    std::string already_running;   // 3210
    std::string no_player;         // 3212
};

struct DetectorState {
    ModuleHandle resources = 0;
    Hwnd menu = 0;
    Hwnd status = 0;
    Hwnd settings_sheet = 0;
    uint16_t service_message = 0;
    uint32_t hook = 0;
    uint32_t web_change_message = 0;
    MenuState menu_state = MenuState::Closed;
    bool ready = false;
    int menu_width = 0;
    int menu_height = 0;
    MenuEntry app_entries[kMenuLines];
    MenuEntry drive_entries[kMenuLines];
    int line_count = 0;       // lines drawn on the page shown last; bounds the number buttons
    uint8_t StatusLamps = 0;  // the kLamp* bits
    Hpalette palette = 0;
    uintptr_t tray_icon = 0;
    CachedTexts texts;
    rclk::RclkClient service;
    bool shut_down = false;  // the shut-down sequence ran; it never runs twice
};

DetectorState& state();

// The window procedure of both windows of the class.
Lresult window_procedure(Hwnd hwnd, uint32_t message, Wparam wparam, Lparam lparam);

// Shows a text of the resource library in a message box with the cached caption.
int show_message(Hwnd owner, const std::string& text, uint32_t type);

// Starts a command line as a new process with a normal window; on failure string 3204 (owner: the menu
// window). False when it could not be started.
bool start_program(const std::string& command_line);

}  // namespace orvix::detector
