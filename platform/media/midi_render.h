// The sound of MIDI music, rendered with FluidSynth and a General MIDI sound font, for the run's recording.
//
// Rendering is offline and single-threaded: the same music gives the same samples. Without the sound font
// (or when it cannot be loaded) there is no sound, and the music still takes its time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/midi_file.h"

namespace orvix {

// The sound font the PC's synthesizer uses (Debian's small General MIDI font).
inline constexpr const char* kGeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// At most this much is rendered at once, so a long piece cannot ask for a huge buffer.
inline constexpr uint32_t kMidiRenderMaxMs = 30 * 60 * 1000;

// Mono 16-bit samples at `rate` of the music from `from_ms` to `to_ms` (at most kMidiRenderMaxMs of it);
// instruments and controllers set before `from_ms` still apply. Empty when the font cannot be loaded.
std::vector<int16_t> render_midi(const MidiFile& music, uint32_t from_ms, uint32_t to_ms, uint32_t rate,
                                 const std::string& font = kGeneralMidiFont);

}  // namespace orvix
