// Spoken voice prompts for the desk: made once with espeak-ng by data/voices/make_speech.sh and kept in a
// cache folder, so a person hears words where `orvix run` and the tests play the generated tones.
#pragma once

#include <optional>
#include <string>

namespace orvix::desk {

// The cache folder ($XDG_CACHE_HOME/orvix/voices, else ~/.cache/orvix/voices).
std::string voice_cache_folder();
// The folder of spoken prompts, made first when it is not there yet; nothing (and why in `note`) when
// espeak-ng or the script is missing or fails: the PC then keeps the generated tones.
std::optional<std::string> spoken_voices(std::string* note);

}  // namespace orvix::desk
