// Starting the player for a disc: on the service's announcement of a classified disc, and from the tray's
// play commands.
//
// Each disc kind has its player command with "%1" where the drive goes; audio, CD Extra and pre-gap discs
// take it from the control panel's own "Default" key, the others from the shell's play command of the disc
// class. A data disc runs its autorun entry or opens the explorer on the drive; a mixed-mode or CD Extra
// disc runs its program, plays, or asks, as the options say. The registry is read afresh for every disc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvix::detector {

// The control panel's own numbering of the disc kinds it plays (registry keys, tray commands).
enum class PlayerType : int { AudioCD, MixedModeCD, VideoCD, VMCD, CDI, CDExtra, PregapCD };

// The service announced a classified disc: its disc type (the service's code) and drive (0 is A:).
void AutoplayDisc(uint16_t disc_type, uint16_t drive);
// A tray play command: the type's player for the service's current drive; string 3212 when none is set up.
void PlayType(PlayerType type);

// The drive put into a command: from the second character on, the first '%' becomes the letter, the
// character after it ':', and the text ends there. A command without '%' there is kept.
std::string substitute_drive(std::string_view command, char letter);
// The autorun command of an "AutoRun" section's text (entries ending in zeros): what follows the first
// '=' of the first entry, leading blanks skipped; nothing when the section is empty, its first entry has no
// '=' or nothing follows it.
std::optional<std::string> autorun_command_of(std::string_view section_text);

}  // namespace orvix::detector
