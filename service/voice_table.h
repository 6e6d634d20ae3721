// The voice prompts' tables: the 176 named prompts with their default wave files, the voice each event
// selects, and the voice that announces each disc type.
//
// The names are the registry value names under the "voices" key and keep their historic spellings ("Fourty",
// "ContinousModeOn", "Track..."), since users' registries already hold them. Indices are fixed: the number
// prompts are addressed by arithmetic (n - 1 for "One" to "NinetyNine", 98 + hundreds, 107 + hundreds). A
// default file named kNoVoiceFile is never shipped, so that prompt stays silent until the user assigns a
// file. The tables are immutable and safe to read from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvix::rclk {

struct VoiceEntry {
    std::string_view name;  // registry value name
    std::string_view file;  // default file name in the WavePath folder
};

inline constexpr int kVoiceCount = 176;
inline constexpr std::string_view kNoVoiceFile = "$$$none.wav";

// Voices the service addresses by number.
inline constexpr int kVoiceOne = 0;              // "One" .. "NinetyNine" are 0 .. 98
inline constexpr int kVoiceOneHundred = 99;      // "OneHundred" .. "NineHundred"
inline constexpr int kVoiceOneHundredAnd = 108;  // "OneHundredAnd..." .. "NineHundredAnd..."
inline constexpr int kVoiceMute = 123;
inline constexpr int kVoiceTrayIn = 126;
inline constexpr int kVoiceTrayOut = 127;
inline constexpr int kVoiceWelcome = 128;
inline constexpr int kVoiceGoodBye = 129;
inline constexpr int kVoiceCantRecognizeCd = 130;
inline constexpr int kVoiceFile = 161;
inline constexpr int kVoiceTrack = 162;
inline constexpr int kVoiceResume = 166;

// The entry of a voice; the index must be 0 .. kVoiceCount - 1.
const VoiceEntry& voice_entry(int index);
std::span<const VoiceEntry> voice_table();

// The voice an event selects when a request names no path, or -1 when the event has none. Mute (1027) says
// "Mute" when the sound has just been muted and "Resume" when it has come back.
int voice_for_event(uint16_t event, bool muted);

// The voice announcing a classified disc type, or -1 for type 15 (no disc); an unknown type gets
// "Voice cant recognize CD".
int voice_for_disc_type(uint16_t disc_type);

}  // namespace orvix::rclk
