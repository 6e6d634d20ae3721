// The "sequencer" MCI device: standard MIDI files and RMI files, played for the length their tempo map gives.
//
// The file is read when the device opens (a file that is not MIDI fails to open with MCIERR_INVALID_FILE, a
// missing one with MCIERR_FILE_NOT_FOUND). When the run is recorded, each play's music is rendered with the
// General MIDI synthesizer into the recording at the play's time, cut short where the play stops.
#pragma once

#include "platform/media/mci.h"
#include "platform/media/wave.h"

namespace orvix {

// Registers the "sequencer" device type (type id 523), reading files through the sound system's reader.
void install_sequencer(MciSystem& mci, SoundSystem& sound);

}  // namespace orvix
