// The navigator's windows: the empty document, the small frame that is its main window, and the view that
// receives page-fetch requests, the refetch timer and the test keys.
//
// Rules kept: the frame is 180 pixels wide and exactly as high as its caption, menu bar and two borders, at
// the position "PrevP" names; it writes that position back on close unless minimised; every message the
// application object understands (the service's, "WM_VTWEBNAV_CHANGE") is handed to it.
#pragma once

#include <string>

#include "appkit/document.h"
#include "appkit/frame.h"
#include "appkit/view.h"

namespace orvix::webnav {

class WebNavDoc final : public appkit::Document {};

class MainFrame final : public appkit::FrameWindow {
  public:
    static constexpr int kWidth = 180;

  protected:
    void pre_create(CreateWindowArgs& args) override;
    bool on_command(int id, int code) override;
    void on_close() override;
    Lresult window_proc(uint32_t message, Wparam wp, Lparam lp) override;
};

class WebNavView final : public appkit::View {
  public:
    bool on_command(int id, int code) override;

  protected:
    Lresult window_proc(uint32_t message, Wparam wp, Lparam lp) override;
};

}  // namespace orvix::webnav
