// PanelFace: everything a person sees and touches on the deck's panel apart from what the buttons do — the
// painted face, the 25 bitmap keys at their pixel places, the play-mode, disc-kind and mute buttons, the
// position and volume bars, the counter, the tooltips and the panel window's own behaviour (dragged by its
// face, Move grayed in its system menu, its title set on every paint).
//
// Rules it keeps:
// - it is built once, in the panel's start-up, after the dialog's controls exist; until then every call is
//   harmless;
// - the counter shows what the engine last gave it, and is drawn after the face on every paint, so a
//   repaint never leaves it blank;
// - the mute button and volume bar follow the service (SoundLink).
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "appkit/bitmap_button.h"
#include "appkit/dialog.h"
#include "appkit/tool_tip.h"
#include "deck/panel/bar_control.h"
#include "deck/panel/digit_display.h"
#include "deck/panel/panel_layout.h"
#include "deck/panel/sound_link.h"
#include "deck/panel/strip_button.h"

namespace orvix::deck {

// The bars' notify messages: a click on the position bar, on the volume bar.
inline constexpr uint32_t kPositionBarNotify = 0x420;
inline constexpr uint32_t kVolumeBarNotify = 0x421;

class PanelFace {
  public:
    // What the face asks of the rest of the deck; empty members do nothing.
    struct Hooks {
        std::function<void(int)> seek_to_percent;  // a click on the position bar
        std::function<void()> realize_palette;     // the film player's palette, when there is one
    };

    PanelFace(appkit::Dialog& panel, ServiceLink& service);

    // Registers the panel window's handlers; call from the panel's constructor.
    void add_handlers(appkit::MessageTable& messages);
    // Takes over the controls of template 102 and makes the bars and tooltips; from the panel's start-up.
    void create(ModuleHandle resources, Hooks hooks);

    // The counter.
    void set_counter(const CounterValue& value);
    const CounterValue& counter() const { return counter_; }
    void draw_counter();

    // The owner-drawn buttons' frames; answers StripButton::kRefused for a frame the strip lacks.
    uint32_t set_kind(int media_kind);
    uint32_t set_play_mode_frame(int frame);

    SoundLink& sound() { return sound_; }
    BarControl& position_bar() { return position_bar_; }
    BarControl& volume_bar() { return volume_bar_; }

  private:
    appkit::Reply on_paint();
    appkit::Reply on_hit_test(Lparam point);
    void gray_move(Wparam menu);
    void invalidate_controls();
    void draw_counter_on(Hdc hdc);
    void place(Hwnd control, const PanelBox& box);

    appkit::Dialog& panel_;
    Hooks hooks_;
    ModuleHandle resources_ = 0;
    bool created_ = false;
    std::array<appkit::BitmapButton, kKeys.size()> keys_;
    StripButton play_mode_{2, kStripFrameWidth, false};
    StripButton kind_{kKindFrames, kStripFrameWidth, true};
    StripButton mute_{2, kStripFrameWidth, false};
    BarControl position_bar_;
    BarControl volume_bar_;
    appkit::ToolTip tips_;
    SoundLink sound_;
    CounterValue counter_;
};

}  // namespace orvix::deck
