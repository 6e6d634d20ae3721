// The panel's owner-drawn buttons that show one frame of a strip bitmap: the two-frame state buttons (play
// mode, mute) and the disc-kind indicator.
//
// Rules it keeps:
// - the state selects the frame (state × frame width, 0); a state the strip has no frame for is refused
//   with kRefused and changes nothing, so the copy never reads beside the bitmap;
// - a new state repaints at once; a disabled button draws nothing;
// - the state is published as the control's user data (state + 1), which is how tools outside the program
//   read which frame a person sees;
// - a state button shows the hand cursor and a focus rectangle; the kind indicator is a display and has
//   neither.
#pragma once

#include <cstdint>

#include "appkit/control.h"

namespace orvix::deck {

class StripButton : public appkit::Control {
  public:
    static constexpr uint32_t kRefused = 0xFFFF;

    // `frames` frames of `frame_width` pixels; `display_only` for the kind indicator.
    StripButton(int frames, int frame_width, bool display_only);
    ~StripButton() override;

    // Takes over the dialog's button `id` with the strip `bitmap` of the resource library `module`.
    bool attach(appkit::Dialog& dialog, int id, int bitmap, ModuleHandle module);
    // The new state, or kRefused for a state without a frame.
    uint32_t set_state(uint32_t state);
    uint32_t state() const { return state_; }

    void draw_item(const DRAWITEMSTRUCT& item) override;

  private:
    int frames_;
    int frame_width_;
    bool display_only_;
    uintptr_t strip_ = 0;
    uint32_t state_ = 0;
};

}  // namespace orvix::deck
