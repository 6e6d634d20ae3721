// The emulated PC's media and input devices, installed together on a machine: MCI (with the CD-audio and
// waveform-audio devices), the mixer, sound output, synthesized input and device notices.
#pragma once

#include <memory>
#include <vector>

#include "platform/media/cd_audio.h"
#include "platform/media/device_notices.h"
#include "platform/media/input.h"
#include "platform/media/mci.h"
#include "platform/media/mixer.h"
#include "platform/media/video.h"
#include "platform/media/wave.h"

namespace orvix {

class Machine;

struct MediaConfig {
    bool mixer = true;  // a sound card with a mixer
    FileReader reader;  // how wave files are read
    std::vector<CdAudioDrive*> drives;
};

struct Media {
    MciSystem* mci = nullptr;
    MixerDevice* mixer = nullptr;
    SoundSystem* sound = nullptr;
    InputDevice* input = nullptr;
    DeviceNotices* notices = nullptr;
    VideoWindows* video = nullptr;
};

// Creates the devices, plugs them into the machine (which keeps them) and answers them for host use.
Media install_media(Machine& machine, MediaConfig config);

}  // namespace orvix
