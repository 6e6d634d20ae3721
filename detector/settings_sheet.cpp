#include "detector/settings_sheet.h"

#include "detector/detector_state.h"

namespace orvix::detector {

namespace {

// The sheet and its pages are later work; until then the command opens nothing.
void open_settings_sheet() {}

}  // namespace

void settings_command() {
    DetectorState& s = state();
    Windows& win = sys().windows();
    if (win.is_window_visible(s.menu)) return;
    if (s.settings_sheet && win.is_window(s.settings_sheet)) {
        win.set_foreground_window(s.settings_sheet);
        return;
    }
    open_settings_sheet();
}

}  // namespace orvix::detector
