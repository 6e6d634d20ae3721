// The voice prompt files the installation ships: one wave file for every default file name of the voice
// table except the silent placeholder, made by code so a fresh emulated PC gets them at every boot.
//
// Each file is a short tone pattern (8-bit mono PCM at kVoiceFileRate), distinct per file and derived from
// its name alone, lasting 200 to 700 ms by the length of the prompt it stands for: numbers are short, phrases
// long. The output is the same on every run and every host (integer arithmetic only). The good-bye sound the
// service opens as "GOODBYE.WAV" is "goodbye.wav": file names on the emulated PC match without regard to
// case. Real spoken prompts can replace these; see make_speech.sh next to this file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvix {

inline constexpr uint32_t kVoiceFileRate = 11025;
inline constexpr uint32_t kVoiceFileMinMs = 200;
inline constexpr uint32_t kVoiceFileMaxMs = 700;

// (file name, wave file bytes) in voice table order, one per distinct shipped default file name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> voice_files();

}  // namespace orvix
