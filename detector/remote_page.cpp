// Page 6, remote: the remote's model (its button file's description), the CD drive it listens on, whether
// the status window shows, and the mouse pointer's speed. The arrows beside the speed tell the service at
// once; the rest is written on OK, after the speed was checked to be 1 to 10.
#include <cstring>
#include <optional>
#include <string>

#include "detector/settings_pages.h"
#include "detector/settings_sheet.h"
#include "detector/status_window.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr int kModel = 1122, kDriveBox = 1124, kStatusBox = 1126, kSpeedEdit = 1128, kSpeedArrows = 1129;
constexpr int kMinSpeed = 1, kMaxSpeed = 10;
constexpr uint32_t kHelpTopics[] = {1123, 31, 1124, 31, 1125, 32, 1126, 32,
                                    1127, 33, 1128, 33, 1129, 33, 0,    0};

// A 4-byte value under the Detector key.
std::optional<uint32_t> read_setting(const char* name) {
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER, kDetectorKey, name);
    if (!value || value->data.size() != sizeof(uint32_t)) return std::nullopt;
    uint32_t v = 0;
    std::memcpy(&v, value->data.data(), sizeof v);
    return v;
}

void add_item(Hwnd page, int id, const std::string& text) {
    sys().dialogs().send_dlg_item_message(page, id, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(text.c_str()));
}

void fill_drives(Hwnd page) {
    Dialogs& d = sys().dialogs();
    char current[260] = {}, letters[260] = {};
    if (get_cap(rclk::CAP_DRIVE, current, letters) != rclk::RCLK_OK) return;
    const size_t count = strnlen(letters, sizeof letters - 1);
    for (size_t i = 0; i < count; ++i) {
        add_item(page, kDriveBox, std::string(1, letters[i]) + ":");
        if (letters[i] == current[0]) d.send_dlg_item_message(page, kDriveBox, CB_SETCURSEL, i, 0);
    }
    if (count == 1) sys().windows().enable_window(d.get_dlg_item(page, kDriveBox), false);
}

void init(Hwnd page) {
    Dialogs& d = sys().dialogs();
    const std::optional<uint32_t> statusbar = read_setting("Statusbar");
    // The stored speed only stands in for the service's; without either the slowest speed shows.
    int speed = kMinSpeed;
    if (statusbar)
        if (auto stored = read_setting("Mouse movement");
            stored && *stored >= kMinSpeed && *stored <= kMaxSpeed)
            speed = static_cast<int>(*stored);

    char model[256] = {};
    if (get_cap(rclk::CAP_BUTTON_FILE, model, nullptr) == rclk::RCLK_OK)
        d.set_dlg_item_text(page, kModel, model);
    fill_drives(page);
    add_item(page, kStatusBox, load_text(3001));
    add_item(page, kStatusBox, load_text(3000));
    if (statusbar) d.send_dlg_item_message(page, kStatusBox, CB_SETCURSEL, *statusbar, 0);
    uint32_t interval = 0;
    if (get_cap(rclk::CAP_MOUSE_INTERVAL, &interval, nullptr) == rclk::RCLK_OK)
        speed = static_cast<int>(interval);
    d.send_dlg_item_message(page, kSpeedArrows, UDM_SETRANGE32, kMinSpeed, kMaxSpeed);
    d.send_dlg_item_message(page, kSpeedArrows, UDM_SETPOS32, 0, speed);
}

// The arrows' step, told to the service at once. The arrows stop at the ends of their range, so a step
// beyond it is kept at the end rather than handed on.
void arrows_moved(const NMUPDOWN& n) {
    int speed = n.iPos + n.iDelta;
    speed = speed < kMinSpeed ? kMinSpeed : speed > kMaxSpeed ? kMaxSpeed : speed;
    set_cap(rclk::CAP_MOUSE_INTERVAL, static_cast<uintptr_t>(speed));
}

// The speed field's number, or -1 after the warning (the field then has the focus).
int checked_speed(Hwnd page) {
    const int speed = parse_mouse_speed(sys().dialogs().get_dlg_item_text(page, kSpeedEdit));
    if (speed > 0) return speed;
    show_message(sys().windows().get_parent(page), load_text(3213), MB_OK | MB_ICONWARNING);
    sys().windows().set_focus(sys().dialogs().get_dlg_item(page, kSpeedEdit));
    return -1;
}

void apply(Hwnd page, int speed) {
    Dialogs& d = sys().dialogs();
    Registry& reg = sys().registry();
    HKEY key = 0;
    if (reg.open_key(HKEY_CURRENT_USER, kDetectorKey, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    // Nothing chosen (a stored value the box does not offer) keeps what is stored.
    const Lresult shown = d.send_dlg_item_message(page, kStatusBox, CB_GETCURSEL, 0, 0);
    if (shown >= 0) {
        const uint32_t value = static_cast<uint32_t>(shown);
        reg.set_value(key, "Statusbar", REG_BINARY, &value, sizeof value);
    }
    reg.close_key(key);
    const std::string drive = d.get_dlg_item_text(page, kDriveBox);
    if (!drive.empty()) set_cap(rclk::CAP_DRIVE, static_cast<unsigned char>(drive[0]));
    set_cap(rclk::CAP_MOUSE_INTERVAL, static_cast<uintptr_t>(speed));
    set_cap(rclk::CAP_SETTINGS, 0);
    apply_statusbar();
}

}  // namespace

intptr_t remote_page(Hwnd page, uint32_t message, Wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 11, kHelpTopics)) return 1;
    if (message == WM_INITDIALOG) {
        init(page);
        return 1;
    }
    if (message != WM_NOTIFY) return 0;
    const auto* n = reinterpret_cast<const NMHDR*>(lparam);
    if (n->code == UDN_DELTAPOS && n->idFrom == kSpeedArrows) {
        arrows_moved(*reinterpret_cast<const NMUPDOWN*>(lparam));
        return answer_notify(page, 0);
    }
    if (n->code == PSN_KILLACTIVE) {
        const bool valid = checked_speed(page) > 0;
        if (valid) apply_statusbar();
        return answer_notify(page, valid ? 0 : 1);
    }
    if (n->code == PSN_APPLY) {
        const int speed = checked_speed(page);
        if (speed < 0) return answer_notify(page, PSNRET_INVALID_NOCHANGEPAGE);
        apply(page, speed);
        return answer_notify(page, PSNRET_NOERROR);
    }
    return 0;
}

}  // namespace orvix::detector
