// Page 0, general: the program line, the version, a note, and the drive's idle timer (capability 0x100F),
// whose controls are grey when the service cannot offer it.
#include <string>

#include "detector/settings_pages.h"
#include "detector/settings_sheet.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix::detector {

namespace {

constexpr int kIcon = 1001, kProgramLine = 1002, kVersion = 1003, kNote = 1004, kIdleLabel = 1005,
              kIdleBox = 1006;
constexpr int kIdleItems = 4;  // strings 2104..2107
constexpr const char* kVersionText = "2.00";
constexpr uint32_t kHelpTopics[] = {1002, 5, 1003, 5, 1004, 5, 1005, 15, 1006, 15, 0, 0};

// The version string's "%s" filled in by hand, so that no other '%' of the text reaches a formatter.
std::string version_line() {
    std::string text = load_text(2101);
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, kVersionText);
}

void init(Hwnd page) {
    Dialogs& d = sys().dialogs();
    state().settings_sheet = sys().windows().get_parent(page);
    // The template's icon names a picture of the resource library, not of the program: it is set here.
    d.send_dlg_item_message(
        page, kIcon, STM_SETIMAGE, IMAGE_ICON,
        static_cast<Lparam>(sys().resources().load_icon(state().resources, kTrayIcon, 32)));
    d.set_dlg_item_text(page, kProgramLine, state().texts.program_line);
    d.set_dlg_item_text(page, kVersion, version_line());
    d.set_dlg_item_text(page, kNote, load_text(2103));
    for (int i = 0; i < kIdleItems; ++i) {
        const std::string item = load_text(2104 + i);
        d.send_dlg_item_message(page, kIdleBox, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(item.c_str()));
    }
}

void set_active(Hwnd page) {
    Dialogs& d = sys().dialogs();
    uint32_t value = 0;
    const uint32_t status = get_cap(rclk::CAP_IDLE_TIMER, &value, nullptr);
    const IdleTimerView view = idle_timer_view(status, value, kIdleItems);
    if (view.reset_to_zero) set_cap(rclk::CAP_IDLE_TIMER, 0);
    for (int id : {kIdleLabel, kIdleBox})
        sys().windows().enable_window(d.get_dlg_item(page, id), view.enabled);
    if (view.enabled)
        d.send_dlg_item_message(page, kIdleBox, CB_SETCURSEL, static_cast<Wparam>(view.selection), 0);
}

void apply(Hwnd page) {
    Dialogs& d = sys().dialogs();
    // A grey box offers no choice: the service's setting is left alone.
    if (!sys().windows().is_window_enabled(d.get_dlg_item(page, kIdleBox))) return;
    const Lresult selection = d.send_dlg_item_message(page, kIdleBox, CB_GETCURSEL, 0, 0);
    if (selection >= 0) set_cap(rclk::CAP_IDLE_TIMER, static_cast<uintptr_t>(selection));
}

}  // namespace

intptr_t general_page(Hwnd page, uint32_t message, Wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 5, kHelpTopics)) return 1;
    if (message == WM_INITDIALOG) {
        init(page);
        return 1;
    }
    if (message == WM_DESTROY) {
        const auto icon = static_cast<uintptr_t>(
            sys().dialogs().send_dlg_item_message(page, kIcon, STM_SETIMAGE, IMAGE_ICON, 0));
        if (icon) sys().gdi().destroy_icon(icon);
        return 0;
    }
    if (message != WM_NOTIFY) return 0;
    switch (reinterpret_cast<const NMHDR*>(lparam)->code) {
        case PSN_SETACTIVE:
            set_active(page);
            return answer_notify(page, 0);
        case PSN_APPLY:
            apply(page);
            return answer_notify(page, PSNRET_NOERROR);
        default:
            return 0;
    }
}

}  // namespace orvix::detector
