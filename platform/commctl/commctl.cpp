/*
 * Builds one state object per kind of control and registers window classes whose procedures
 * forward every message to it. One object thus serves all windows of its class on a machine. The
 * owner is created first, because each procedure holds a reference into it.
 */
#include "platform/commctl/commctl.h"

#include "platform/commctl/list_view.h"
#include "platform/commctl/tab_control.h"
#include "platform/commctl/tooltips.h"
#include "platform/commctl/trackbar.h"
#include "platform/commctl/tree_view.h"
#include "platform/commctl/up_down.h"
#include "platform/core/machine.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

CommonControls::CommonControls()
    : tree_view_(std::make_unique<TreeView>()),
      list_view_(std::make_unique<ListView>()),
      tab_control_(std::make_unique<TabControl>()),
      up_down_(std::make_unique<UpDown>()),
      trackbar_(std::make_unique<Trackbar>()),
      tooltips_(std::make_unique<Tooltips>()) {}

// Defined here because destroying the unique_ptr members needs the complete control types, which
// the header only forward declares.
CommonControls::~CommonControls() = default;

namespace {

template <typename Control>
WindowClass control_class(const char* name, Control& control, uintptr_t background = 0) {
    WindowClass wc;
    wc.name = name;
    wc.proc = [&control](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return control.proc(h, m, wp, lp); };
    // Without this style, windows of the class would get no double-click messages.
    wc.style = CS_DBLCLKS;
    wc.background = background;
    return wc;
}

}  // namespace

CommonControls& install_common_controls(Machine& machine) {
    auto area = std::make_shared<CommonControls>();
    // The machine must share ownership, or the controls would die on return and leave the class
    // procedures dangling.
    machine.keep(area);
    machine.register_system_class(control_class(kTreeViewClass, area->tree_view()));
    machine.register_system_class(control_class(kListViewClass, area->list_view()));
    machine.register_system_class(control_class(kTabControlClass, area->tab_control()));
    machine.register_system_class(control_class(kUpDownClass, area->up_down()));
    machine.register_system_class(control_class(kTrackbarClass, area->trackbar()));
    machine.register_system_class(control_class(kTooltipsClass, area->tooltips()));
    return *area;
}

}  // namespace orvix
