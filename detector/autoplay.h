// Starting the player for a disc: on the service's announcement of a classified disc, and from the tray's
// play commands. Each disc kind has its player command in the registry with "%1" where the drive goes.
#pragma once

#include <cstdint>

namespace orvix::detector {

// The control panel's own numbering of the disc kinds it plays (registry keys, tray commands).
enum class PlayerType : int { AudioCD, MixedModeCD, VideoCD, VMCD, CDI, CDExtra, PregapCD };

// The service announced a classified disc: its disc type (the service's code) and drive (0 is A:).
void autoplay_disc(uint16_t disc_type, uint16_t drive);
// A tray play command: the type's player for the service's current drive.
void play_type(PlayerType type);

}  // namespace orvix::detector
