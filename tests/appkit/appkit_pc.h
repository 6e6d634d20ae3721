// A booted PC with the appkit demo program, AKDEMO.EXE in C:\TEST, whose entry each test gives (usually an
// App of its own), and the demo's resources: the compiled script plus the bitmap buttons' pictures drawn
// here in plain colours, so a test can tell the faces apart by one pixel. Its resource library AKDEMORS.DLL
// has the same resources but for the strings (string 1 is its own, IDS_STOP_TIP is missing) and the caption
// of its panel, "Library panel".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/art/image.h"
#include "platform/core/machine.h"
#include "tools/orvix/pc.h"

namespace orvix::test {

// The faces' colours: PLAY has all four bitmaps, STOP only up and down.
inline constexpr art::Rgb kPlayUp{200, 0, 0};
inline constexpr art::Rgb kPlayDown{0, 160, 0};
inline constexpr art::Rgb kPlayFocused{0, 0, 200};
inline constexpr art::Rgb kPlayDisabled{128, 128, 128};
inline constexpr art::Rgb kStopUp{220, 220, 0};
inline constexpr art::Rgb kStopDown{0, 200, 200};
// Every face bitmap is this size.
inline constexpr int kFaceWidth = 24;
inline constexpr int kFaceHeight = 12;

class AppPc {
  public:
    explicit AppPc(ProgramMain main);

    // Starts the demo with `arguments` and show state; it runs for 100 ms of virtual time.
    void start(const std::string& arguments = {}, int show = SW_SHOWNORMAL);
    Machine& machine() { return pc_->machine(); }
    Pc& pc() { return *pc_; }
    // Runs fn on a system thread, then lets the programs react.
    void run(const std::function<void()>& fn);
    void wait(uint64_t ms) { machine().run_for(ms); }
    // Whether a transcript line contains `text`.
    bool saw(std::string_view text) const;
    std::string transcript() const;
    // The demo's exit code once it has ended.
    std::optional<int> exit_code();
    Hwnd window(std::string_view title) const { return pc_->machine().find_top_level(title); }

  private:
    std::unique_ptr<Pc> pc_;
    Pid pid_ = 0;
};

// The colour of a pixel of a window's client area, as drawn on its canvas.
art::Rgb pixel_of(AppPc& pc, Hwnd hwnd, int x, int y);

}  // namespace orvix::test
