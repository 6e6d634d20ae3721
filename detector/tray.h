// The tray icon (identifier 300, callback WM_USER): added at start-up with the tip text, deleted at exit;
// its right-button menu (menu 350's first sub-menu) and the commands of that menu.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace orvix::detector {

// Tray menu commands.
inline constexpr uint32_t ID_EXIT = 40003;
inline constexpr uint32_t ID_SETTINGS = 40007;
inline constexpr uint32_t ID_PLAY_AUDIO_CD = 40009;
inline constexpr uint32_t ID_PLAY_MIXED_MODE_CD = 40014;
inline constexpr uint32_t ID_PLAY_VIDEO_CD = 40015;
inline constexpr uint32_t ID_PLAY_VMCD = 40016;
inline constexpr uint32_t ID_HELP = 40017;
inline constexpr uint32_t ID_PLAY_CDI = 40018;
inline constexpr uint32_t ID_PLAY_CD_EXTRA = 40020;
inline constexpr uint32_t ID_PLAY_PREGAP_CD = 40021;

void add_tray_icon();
void delete_tray_icon();
// The icon's callback: lparam is the mouse message.
void on_tray_callback(Lparam mouse_message);
// A WM_COMMAND of the tray menu; unknown ids do nothing.
void on_tray_command(uint32_t id);

}  // namespace orvix::detector
