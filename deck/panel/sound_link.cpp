/*
 * Converts between the bar's inverted percentage and the service's 16-bit channel volumes, and
 * keeps a local copy of the mute flag. That copy decides whether a mute call is sent, so it has to
 * follow the service.
 */
#include "deck/panel/sound_link.h"

#include <algorithm>

#include "service/rclkapi.h"

namespace orvix::deck {

namespace {

constexpr uint32_t kFullChannel = 0xFFFF;

}  // namespace

int volume_bar_position(uint32_t volume) {
    const uint32_t left = volume & kFullChannel;
    // Multiplies before dividing to keep precision: 0x8000 gives 50.
    return 100 - static_cast<int>(left * 100 / kFullChannel);
}

uint16_t channel_volume_for(int percent) {
    const int p = std::clamp(percent, 0, 100);
    // Position 25 gives 75 * 65535 / 100 = 49151, rounded down.
    return static_cast<uint16_t>(static_cast<uint32_t>(100 - p) * kFullChannel / 100);
}

void SoundLink::refresh_mute() {
    uint32_t value = 0;
    // If the read fails, the last known state stays and is shown again.
    if (service_.get_capability(rclk::CAP_MUTE, value)) muted_ = value != 0;
    show_mute();
}

void SoundLink::refresh_volume() {
    uint32_t value = 0;
    if (service_.get_capability(rclk::CAP_VOLUME, value))
        volume_bar_.set_position(volume_bar_position(value));
}

void SoundLink::toggle_mute() {
    const bool wanted = !muted_;
    // The service's mute call toggles its flag whatever the value says.
    service_.set_capability(rclk::CAP_MUTE, wanted ? 1 : 0);
    muted_ = wanted;
    show_mute();
}

void SoundLink::set_volume_percent(int percent) {
    // Sent only while muted: the call toggles, so sending it otherwise would mute.
    if (muted_) {
        service_.set_capability(rclk::CAP_MUTE, 0);
        muted_ = false;
        show_mute();
    }
    const uint32_t channel = channel_volume_for(percent);
    // The multiplication copies the channel into both halves: 0xBFFF becomes 0xBFFFBFFF.
    service_.set_capability(rclk::CAP_VOLUME, channel * 0x10001u);
}

// Changes only the local flag and the button; a call to the service would toggle mute back on.
void SoundLink::forget_mute() {
    muted_ = false;
    show_mute();
}

void SoundLink::show_mute() {
    mute_button_.set_state(muted_ ? 1 : 0);
}

}  // namespace orvix::deck
