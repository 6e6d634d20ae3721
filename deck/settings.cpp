/*
 * Loads and saves the deck's settings through one table that ties each registry name to a
 * rectangle edge, so both directions use the same names. Loading fills a fresh record, corrects it
 * against the desktop and hands it over only at the end. Saving writes the values as they stand
 * and leaves corrections to the next load. Loading creates the key when needed, while saving only
 * opens it and writes nothing if that fails.
 */
#include "deck/settings.h"

#include <optional>
#include <vector>

namespace orvix::deck {

namespace {

// Values longer than this are not ours; they read as missing.
constexpr uint32_t kMaxValueBytes = 80;

// Returns the bytes only when the value fits the buffer, has the wanted type and is not empty, so
// a caller may look at the first byte without a check of its own.
std::optional<std::vector<uint8_t>> read_value(Registry& registry, HKEY key, const char* name,
                                               uint32_t want) {
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data(kMaxValueBytes);
    uint32_t size = kMaxValueBytes;
    if (registry.query_value(key, name, &type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != want || size == 0) return std::nullopt;
    data.resize(size);
    return data;
}

int read_dword(Registry& registry, HKEY key, const char* name, int fallback) {
    auto data = read_value(registry, key, name, REG_DWORD);
    if (!data || data->size() != 4) return fallback;
    // The bytes are stored lowest first: 44, 1, 0, 0 reads as 300. The top byte is widened to
    // unsigned before its shift because it can reach the sign bit.
    uint32_t v = (*data)[0] | (*data)[1] << 8 | (*data)[2] << 16 | static_cast<uint32_t>((*data)[3]) << 24;
    return static_cast<int>(v);
}

void write_dword(Registry& registry, HKEY key, const char* name, int value) {
    // A negative position survives the trip: -5 is stored as 0xFFFFFFFB and read_dword casts it
    // back to -5.
    auto data = reg_dword_data(static_cast<uint32_t>(value));
    (void)registry.set_value(key, name, REG_DWORD, data.data(), static_cast<uint32_t>(data.size()));
}

// One stored number: the edge it fills, which of the two rectangles that edge belongs to, and the
// value used when it cannot be read.
struct DwordField {
    const char* name;
    int Rect::*edge;
    bool panel;
    int fallback;
};

// In the order they are written.
constexpr DwordField kFields[] = {
    {"VideoX", &Rect::left, false, 0},    {"VideoY", &Rect::top, false, 0},
    {"VideoW", &Rect::right, false, 200}, {"VideoH", &Rect::bottom, false, 200},
    {"PanelX", &Rect::left, true, 0},     {"PanelY", &Rect::top, true, 0},
};

// Beyond the desktop on either side: past its far edge, or further left (up) than a desktop's width.
bool off_desktop(int edge, int extent) {
    // Both limits are still allowed: with an extent of 1024, edges from -1024 to 1024 pass, while
    // 1025 and -1025 count as off.
    return edge > extent || edge < -extent;
}

}  // namespace

int load_settings(Registry& registry, int desktop_width, int desktop_height, DeckSettings& settings) {
    HKEY key = 0;
    if (registry.create_key(HKEY_CURRENT_USER, kSettingKey, KEY_ALL_ACCESS, &key, nullptr) != ERROR_SUCCESS) {
        settings = DeckSettings{};
        // Without a key the video window starts at 100, 100; with a key but no stored values the
        // field table puts it at 0, 0.
        settings.video_rect = {100, 100, 200, 200};
        return 0;
    }
    RegKey closer(registry, key);
    DeckSettings s;
    auto flag = read_value(registry, key, "ContinuousPlay", REG_BINARY);
    // Only the byte 0 turns continuous play off; any other byte is a damaged 1.
    s.continuous_play = flag && (*flag)[0] == 0 ? 0 : 1;
    for (const auto& field : kFields) {
        Rect& rect = field.panel ? s.panel_rect : s.video_rect;
        rect.*field.edge = read_dword(registry, key, field.name, field.fallback);
    }

    if (s.video_rect.right <= 0) s.video_rect.right = 200;
    if (s.video_rect.bottom <= 0) s.video_rect.bottom = 200;
    if (off_desktop(s.video_rect.left, desktop_width)) s.video_rect.left = 50;
    if (off_desktop(s.video_rect.top, desktop_height)) s.video_rect.top = 50;
    if (off_desktop(s.panel_rect.left, desktop_width)) s.panel_rect.left = 0;
    if (off_desktop(s.panel_rect.top, desktop_height)) s.panel_rect.top = 0;
    // The far edges follow from the corner, so they are set after its correction. A stored left of
    // 900 on a desktop 800 wide becomes 0, and right becomes 480.
    s.panel_rect.right = s.panel_rect.left + kPanelWidth;
    s.panel_rect.bottom = s.panel_rect.top + kPanelHeight;
    settings = s;
    return 1;
}

int save_settings(Registry& registry, const DeckSettings& settings) {
    HKEY key = 0;
    if (registry.open_key(HKEY_CURRENT_USER, kSettingKey, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
    RegKey closer(registry, key);
    uint8_t flag = settings.continuous_play ? 1 : 0;
    (void)registry.set_value(key, "ContinuousPlay", REG_BINARY, &flag, 1);
    for (const auto& field : kFields) {
        const Rect& rect = field.panel ? settings.panel_rect : settings.video_rect;
        write_dword(registry, key, field.name, rect.*field.edge);
    }
    return 1;
}

}  // namespace orvix::deck
