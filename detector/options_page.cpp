// Page 1, autoplay options: what a mixed-mode disc and a CD Extra disc do when inserted (run the disc's
// program, play it, or ask), and whether the deck plays on when it is closed. Written on OK only.
#include <array>
#include <optional>

#include "detector/settings_pages.h"
#include "detector/status_window.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr int kPlayOnExitBox = 1029;
constexpr uint32_t kHelpTopics[] = {1021, 16, 1022, 16, 1023, 16, 1024, 16, 1025, 16,
                                    1026, 16, 1027, 16, 1028, 16, 1029, 17, 0,    0};

// Each choice's radio buttons, by stored value: 0 run the program, 1 play, 2 ask.
struct Choice {
    const char* value_name;
    std::array<int, 3> radio_of_value;
};
constexpr Choice kChoices[] = {
    {"Mixed Mode Disc", {1022, 1024, 1023}},
    {"CD Extra", {1026, 1028, 1027}},
};
constexpr const char* kPlayOnExit = "PlayOnExit";

struct OptionsPage {
    std::array<uint8_t, 2> choice{};
    uint8_t play_on_exit = 0;
};
OptionsPage& page_state() {
    static OptionsPage p;
    return p;
}

std::optional<uint8_t> read_byte(const char* name) {
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kDetectorKey, name);
    if (!value || value->data.empty()) return std::nullopt;
    return value->data[0];
}

void init(Hwnd page) {
    OptionsPage& p = page_state();
    p = OptionsPage{};
    Dialogs& d = sys().dialogs();
    // Each value on its own: one that is missing must not turn the others into 0 on the next OK.
    for (size_t i = 0; i < std::size(kChoices); ++i) {
        p.choice[i] = read_byte(kChoices[i].value_name).value_or(0);
        const auto& radios = kChoices[i].radio_of_value;
        for (size_t v = 0; v < radios.size(); ++v)
            d.check_dlg_button(page, radios[v], p.choice[i] == v ? BST_CHECKED : BST_UNCHECKED);
    }
    p.play_on_exit = read_byte(kPlayOnExit).value_or(0);
    d.check_dlg_button(page, kPlayOnExitBox, p.play_on_exit ? BST_CHECKED : BST_UNCHECKED);
}

void on_click(int id) {
    for (size_t i = 0; i < std::size(kChoices); ++i) {
        const auto& radios = kChoices[i].radio_of_value;
        for (size_t v = 0; v < radios.size(); ++v)
            if (radios[v] == id) page_state().choice[i] = static_cast<uint8_t>(v);
    }
}

void apply(Hwnd page) {
    OptionsPage& p = page_state();
    p.play_on_exit = sys().dialogs().is_dlg_button_checked(page, kPlayOnExitBox) == BST_CHECKED ? 1 : 0;
    Registry& reg = sys().registry();
    HKEY key = 0;
    if (reg.open_key(HKEY_CURRENT_USER, kDetectorKey, KEY_WRITE, &key) == ERROR_SUCCESS) {
        RegKey closer(reg, key);
        for (size_t i = 0; i < std::size(kChoices); ++i)
            reg.set_value(key, kChoices[i].value_name, REG_BINARY, &p.choice[i], 1);
        reg.set_value(key, kPlayOnExit, REG_BINARY, &p.play_on_exit, 1);
    }
    set_cap(rclk::CAP_SETTINGS, 0);
    apply_statusbar();
}

}  // namespace

intptr_t options_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 6, kHelpTopics)) return 1;
    switch (message) {
        case WM_INITDIALOG:
            init(page);
            return 1;
        case WM_COMMAND:
            if ((wparam >> 16) == BN_CLICKED) on_click(static_cast<int>(wparam & 0xFFFF));
            return 0;
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lparam)->code != PSN_APPLY) return 0;
            apply(page);
            return answer_notify(page, PSNRET_NOERROR);
        default:
            return 0;
    }
}

}  // namespace orvix::detector
