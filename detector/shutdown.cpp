/*
 * Ends the program's outside ties once, then closes its windows. ShutdownSequence needs both
 * windows alive, because it empties the menu window's queue, deletes the tray icon by that
 * window's handle and reads the status window's placement; shut_down_and_close destroys them only
 * afterwards.
 */
#include "detector/shutdown.h"

#include "detector/detector_state.h"
#include "detector/tray.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr Wparam kWebNavigatorEnds = 0x0B01;
constexpr Wparam kWebNavigatorEndsAcknowledged = 0x0B00;
// Bounds the discarding of the queue, which a broadcast may keep filling.
constexpr int kMaxDiscardedMessages = 1000;

void save_status_position() {
    DetectorState& s = state();
    WindowPlacement placement;
    if (!s.status || !sys().windows().get_window_placement(s.status, &placement)) return;
    HKEY key = 0;
    Registry& reg = sys().registry();
    if (reg.create_key(HKEY_CURRENT_USER, kDetectorKey, KEY_WRITE, &key, nullptr) != ERROR_SUCCESS) return;
    // Negative coordinates survive the unsigned store: -5 is kept as 0xFFFFFFFB and becomes -5
    // again through the int32_t cast in create_status_window.
    const uint32_t x = static_cast<uint32_t>(placement.normal_position.left);
    const uint32_t y = static_cast<uint32_t>(placement.normal_position.top);
    reg.set_value(key, "StatusX", REG_DWORD, &x, sizeof x);
    reg.set_value(key, "StatusY", REG_DWORD, &y, sizeof y);
    reg.close_key(key);
}

}  // namespace

void ShutdownSequence() {
    DetectorState& s = state();
    if (s.shut_down) return;
    // Set before the broadcast, so a call that comes in while the sequence runs returns at once.
    s.shut_down = true;
    Windows& win = sys().windows();
    if (s.web_change_message) win.send_message(HWND_BROADCAST, s.web_change_message, kWebNavigatorEnds, 0);
    Msg msg;
    for (int i = 0; i < kMaxDiscardedMessages && win.peek_message(&msg, s.menu, 0, 0, PM_REMOVE); ++i) {
        // Only a message with 0x0B01 in both parameters is acknowledged; the announcement above
        // carries lparam 0 and does not match.
        if (s.web_change_message && msg.message == s.web_change_message && msg.wparam == kWebNavigatorEnds &&
            msg.lparam == static_cast<Lparam>(kWebNavigatorEnds))
            win.send_message(HWND_BROADCAST, s.web_change_message, kWebNavigatorEndsAcknowledged, 0);
    }
    if (s.resources) sys().modules().free_library(s.resources);
    s.resources = 0;
    if (s.service.release_hook) s.service.release_hook(s.hook);
    delete_tray_icon();
    save_status_position();
}

}  // namespace orvix::detector

namespace orvix::detector {

void shut_down_and_close() {
    DetectorState& s = state();
    ShutdownSequence();
    Windows& win = sys().windows();
    if (s.status) win.destroy_window(s.status);
    s.status = 0;
    win.destroy_window(s.menu);
}

}  // namespace orvix::detector
