// The deck's settings between runs, under HKEY_CURRENT_USER "<deck key>\Setting": continuous play (one
// REG_BINARY byte), the video window as left, top, right and bottom edges ("VideoX", "VideoY", "VideoW",
// "VideoH") and the panel's top-left corner ("PanelX", "PanelY"), each a REG_DWORD.
//
// Rules it keeps:
// - the key is created on the first run; when it cannot be, fixed defaults apply and load answers 0;
// - a missing or unreadable value takes its default; continuous play is always 0 or 1;
// - positions are corrected so that both windows start on the desktop;
// - the panel is always kPanelWidth × kPanelHeight; only its corner is stored.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/storage/registry.h"

namespace orvix::deck {

inline constexpr const char* kSettingKey =
    "Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Mdeck\\Setting";
inline constexpr int kPanelWidth = 480;
inline constexpr int kPanelHeight = 66;

struct DeckSettings {
    int continuous_play = 1;  // 0 or 1
    Rect video_rect{0, 0, 200, 200};
    Rect panel_rect{0, 0, kPanelWidth, kPanelHeight};
};

// Reads the settings; desktop_width and desktop_height are the desktop's client size. 1 when the key exists
// or was created, 0 when it could not be (the settings then hold the fixed defaults).
int load_settings(Registry& registry, int desktop_width, int desktop_height, DeckSettings& settings);
// Writes every value. 0 when the key could not be opened (nothing written), else 1.
int save_settings(Registry& registry, const DeckSettings& settings);

}  // namespace orvix::deck
