// The panel's mute button and volume bar, tied to the service's mute flag (capability 0x100C) and speaker
// volume (capability 0x1003), so the deck and the remote always agree.
//
// Rules it keeps:
// - the volume bar's position is 100 at silence and 0 at full volume (the bar fills from the bottom as it
//   falls), read from the left channel; setting it sets both channels;
// - a volume chosen while muted unmutes first;
// - the mute button shows frame 1 while muted.
#pragma once

#include <cstdint>

#include "deck/panel/bar_control.h"
#include "deck/panel/strip_button.h"
#include "deck/service_link.h"

namespace orvix::deck {

// The volume bar's position for the service's volume (left channel in the low 16 bits).
int volume_bar_position(uint32_t volume);
// The 16-bit channel volume for a volume bar position (0 at the top: full volume).
uint16_t channel_volume_for(int percent);

class SoundLink {
  public:
    SoundLink(ServiceLink& service, StripButton& mute_button, BarControl& volume_bar)
        : service_(service), mute_button_(mute_button), volume_bar_(volume_bar) {}

    void refresh_mute();
    void refresh_volume();
    void toggle_mute();
    void set_volume_percent(int percent);
    // The service unmuted by itself (a volume key): the button follows.
    void forget_mute();
    bool muted() const { return muted_; }

  private:
    void show_mute();

    ServiceLink& service_;
    StripButton& mute_button_;
    BarControl& volume_bar_;
    bool muted_ = false;
};

}  // namespace orvix::deck
