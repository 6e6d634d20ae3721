// The "sequencer" MCI device: standard MIDI files and RMI files, played for the length their tempo map gives.
//
// The file is read when the device opens (a file that is not MIDI fails to open with MCIERR_INVALID_FILE, a
// missing one with MCIERR_FILE_NOT_FOUND); its events are kept for whoever renders the music.
#pragma once

#include "platform/media/mci.h"
#include "platform/media/wave.h"

namespace orvix {

// Registers the "sequencer" device type (type id 523), reading files with `reader`.
void install_sequencer(MciSystem& mci, FileReader reader);

}  // namespace orvix
