#include "detector/autoplay.h"

namespace orvix::detector {

// The player decision is later work: until it exists a disc starts nothing and the play commands do
// nothing.
void autoplay_disc(uint16_t, uint16_t) {}

void play_type(PlayerType) {}

}  // namespace orvix::detector
