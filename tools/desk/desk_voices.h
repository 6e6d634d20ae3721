// Spoken voice prompts for the desk: made once with espeak-ng by data/voices/make_speech.sh and kept in a
// cache folder, so a person hears words where `orvix run` and the tests play the generated tones.
#pragma once

#include <optional>
#include <string>

namespace orvix {
class Pc;
}

namespace orvix::desk {

// The cache folder ($XDG_CACHE_HOME/orvix/voices, else ~/.cache/orvix/voices).
std::string voice_cache_folder();
// The folder of spoken prompts, made first when it is not there yet; nothing (and why in `note`) when
// espeak-ng or the script is missing or fails: the PC then keeps the generated tones.
std::optional<std::string> spoken_voices(std::string* note);
// Where the PC plays a voice file, the sound recording (what the host plays) gets the wave file of the same
// name (without regard to case) from `folder` instead; the PC keeps its own files and their time, so the
// transcript stays that of `orvix run`.
void hear_spoken_prompts(Pc& pc, const std::string& folder);

}  // namespace orvix::desk
