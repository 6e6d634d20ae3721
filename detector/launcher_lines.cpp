/*
 * Turns the launcher's registry entries and the service's drive letters into numbered text lines,
 * and leaves behind the geometry that the pointer and the number buttons work with. DrawLines
 * measures the font, hands the layout to the shown page's drawing routine and stores how many
 * lines it drew. Each line drawn records its index and rectangle in the page's entries, so hit
 * testing follows the last drawing. Drawing only reads the selection; select_only changes it.
 */
#include "detector/launcher_lines.h"

#include "platform/gdi/gdi.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr int kPointSize = 26;
constexpr uint32_t kDefaultCharset = 1;
constexpr COLORREF kSelectedColour = rgb(255, 128, 0);
constexpr COLORREF kLineColour = rgb(0, 0, 255);
constexpr size_t kMaxValue = 255;

std::string launch_key(int index) {
    return std::string(kDetectorKey) + "\\Launch\\App" + std::to_string(index);
}

struct Layout {
    int x = 0;            // the font's widest character
    int line_height = 0;  // height plus external leading
};

// With x = 20, "1.CD" (4 characters) spans 20 to 100, which is room for four of the widest
// characters. The bottom edge equals the next line's top.
void draw_line(uintptr_t hdc, const Layout& layout, MenuEntry& entry, int k, int top,
               const std::string& text) {
    Gdi& gdi = sys().gdi();
    entry.index = static_cast<uint16_t>(k);
    entry.rect = {layout.x, top + k * layout.line_height, static_cast<int>(text.size() + 1) * layout.x,
                  top + (k + 1) * layout.line_height};
    gdi.set_text_color(hdc, entry.selected ? kSelectedColour : kLineColour);
    Rect r = entry.rect;
    gdi.draw_text(hdc, text, &r, DT_LEFT | DT_TOP);
}

int draw_apps(uintptr_t hdc, const Layout& layout) {
    MenuEntry* entries = state().app_entries;
    int k = 0;
    for (; k < kMenuLines; ++k) {
        const auto description = launch_value(k, "Description");
        if (!description) break;
        draw_line(hdc, layout, entries[k], k, kAppsTop, std::to_string(k + 1) + "." + *description);
    }
    return k;
}

int draw_drives(uintptr_t hdc, const Layout& layout) {
    const auto caps = drive_caps();
    if (!caps) return 0;
    MenuEntry* entries = state().drive_entries;
    int k = 0;
    for (; k < kMenuLines && k < static_cast<int>(caps->letters.size()); ++k)
        draw_line(hdc, layout, entries[k], k, kDrivesTop,
                  std::to_string(k + 1) + ". " + caps->letters[static_cast<size_t>(k)] + " : ");
    return k;
}

}  // namespace

// An empty string still counts as a value: an empty "Description" keeps the list going, while a
// missing one, or one of a non-string type, ends it.
std::optional<std::string> launch_value(int index, const char* name) {
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER, launch_key(index), name);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
    return reg_sz_text(value->data).substr(0, kMaxValue);
}

std::optional<DriveCaps> drive_caps() {
    DetectorState& s = state();
    // Zero-filled, so a buffer the service leaves unwritten reads as an empty string.
    char current[260] = {}, letters[260] = {};
    if (!s.service.get_cap || s.service.get_cap(s.hook, rclk::CAP_DRIVE, current, letters) != rclk::RCLK_OK)
        return std::nullopt;
    return DriveCaps{current, letters};
}

MenuEntry* page_entries(MenuState page) {
    return page == MenuState::DrivesPage ? state().drive_entries : state().app_entries;
}

// An index outside the array, such as -1, leaves nothing selected.
void select_only(MenuEntry* entries, int index) {
    for (int i = 0; i < kMenuLines; ++i) entries[i].selected = i == index ? 1 : 0;
}

int first_selected(const MenuEntry* entries, int count) {
    for (int i = 0; i < count && i < kMenuLines; ++i)
        if (entries[i].selected) return i;
    return -1;
}

void DrawLines(uintptr_t hdc) {
    DetectorState& s = state();
    Gdi& gdi = sys().gdi();
    // Negative asks for character height without internal leading. At 96 dots per inch, 26 * 96 /
    // 72 gives 34 in integer division, so -34 is passed.
    const int height = -(kPointSize * gdi.get_device_caps(hdc, LOGPIXELSY) / 72);
    const Hfont font = gdi.create_font(height, 0, 0, 0, FW_BOLD, 0, 0, 0, kDefaultCharset, 0, 0, 0, 0, "");
    const Hgdiobj old_font = gdi.select_object(hdc, font);
    const int old_mode = gdi.set_bk_mode(hdc, TRANSPARENT);
    TEXTMETRIC tm;
    gdi.get_text_metrics(hdc, &tm);
    const Layout layout{tm.tmMaxCharWidth, tm.tmHeight + tm.tmExternalLeading};
    s.line_count = s.menu_state == MenuState::DrivesPage ? draw_drives(hdc, layout) : draw_apps(hdc, layout);
    gdi.set_bk_mode(hdc, old_mode);
    // The font has to leave the device context before it is deleted.
    gdi.select_object(hdc, old_font);
    gdi.delete_object(font);
}

}  // namespace orvix::detector
