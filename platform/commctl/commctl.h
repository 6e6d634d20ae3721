// The common controls: tree view, list view, tab control, up-down, trackbar and tooltips, as system window
// classes every process can create, and image lists. Property sheets (property_sheet.h) are dialogs built
// from the tab control and the dialog manager; they keep no state here.
//
// install_common_controls registers the classes on a machine; each control keeps its windows' state in its
// own object here, keyed by window handle, and drops it when the window is destroyed. Controls work as
// plain child windows and talk to their parent only with messages (WM_NOTIFY, WM_HSCROLL/WM_VSCROLL).
#pragma once

#include <memory>

#include "platform/commctl/commctl_codes.h"
#include "platform/commctl/image_list.h"

namespace orvix {

class Machine;
class TreeView;
class ListView;
class TabControl;
class UpDown;
class Trackbar;
class Tooltips;

class CommonControls {
  public:
    CommonControls();
    ~CommonControls();
    CommonControls(const CommonControls&) = delete;
    CommonControls& operator=(const CommonControls&) = delete;

    TreeView& tree_view() { return *tree_view_; }
    ListView& list_view() { return *list_view_; }
    TabControl& tab_control() { return *tab_control_; }
    UpDown& up_down() { return *up_down_; }
    Trackbar& trackbar() { return *trackbar_; }
    Tooltips& tooltips() { return *tooltips_; }

  private:
    std::unique_ptr<TreeView> tree_view_;
    std::unique_ptr<ListView> list_view_;
    std::unique_ptr<TabControl> tab_control_;
    std::unique_ptr<UpDown> up_down_;
    std::unique_ptr<Trackbar> trackbar_;
    std::unique_ptr<Tooltips> tooltips_;
};

// Registers the common controls' classes on the machine, which keeps their state object alive.
CommonControls& install_common_controls(Machine& machine);

}  // namespace orvix
