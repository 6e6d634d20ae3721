// A booted PC running one test program, CTLTEST, whose window ("Controls", client area at a known place)
// holds common controls made by the test's set-up and records what they tell it: WM_NOTIFY codes with the
// interesting fields of their structs, and WM_HSCROLL/WM_VSCROLL codes with their positions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/commctl/commctl.h"
#include "platform/core/machine.h"
#include "tools/orvix/pc.h"

namespace orvix::test {

struct Event {
    uint32_t message = 0;  // WM_NOTIFY, WM_HSCROLL or WM_VSCROLL
    Hwnd from = 0;
    uint32_t code = 0;  // the notification code, or the scroll code
    // By the notification's struct: NMTREEVIEW old/new item; NMLISTVIEW item and old/new state; NMUPDOWN
    // position and delta; key-down structs the key; scroll messages the position.
    intptr_t a = 0;
    intptr_t b = 0;
    intptr_t c = 0;
    bool operator==(const Event&) const = default;
};

class ControlPc {
  public:
    // `setup` runs in the program once its window exists and names the controls it makes.
    explicit ControlPc(std::function<void(Hwnd frame, std::map<std::string, Hwnd>& controls)> setup);

    Machine& machine() { return pc_->machine(); }
    Pc& pc() { return *pc_; }
    Hwnd operator[](const std::string& name) const { return controls_.at(name); }
    Hwnd frame() const { return frame_; }

    // Sends a message to a control from outside the program, as another thread would.
    Lresult send(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp);
    // Runs fn on a system thread (for calls that need the platform).
    void run(const std::function<void()>& fn);
    // A person's click at a point of a control's client area.
    void click(Hwnd control, Point p, bool double_click = false);
    void key(uint8_t vk);
    // The control's client point in the frame's client coordinates.
    Point in_frame(Hwnd control, Point p);

    // Notifications the frame answers nonzero (refusing the change).
    std::vector<uint32_t> refuse;
    std::vector<Event> events;
    // Events of one code, in order.
    std::vector<Event> of(uint32_t code) const;

  private:
    std::unique_ptr<Pc> pc_;
    std::map<std::string, Hwnd> controls_;
    Hwnd frame_ = 0;
};

// A visible child control of `parent` at r (in the parent's client coordinates).
Hwnd make_child(Hwnd parent, const char* cls, uint32_t style, Rect r, uintptr_t id,
                const std::string& title = {});

}  // namespace orvix::test
