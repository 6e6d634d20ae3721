// The emulated PC that `orvix` boots: the core machine with its devices and the installed suite.
//
// Everything a scenario's set-up lines choose is in PcConfig; boot() builds the machine from it. The host
// side of the devices (the mixer another program changes, the sound recording of a run) is reached here.
#pragma once

#include <memory>
#include <string>

#include "platform/core/machine.h"
#include "platform/media/media.h"

namespace orvix {

struct PcConfig {
    MachineConfig machine;
    bool mixer = true;
    std::string record_path;  // when set, everything played is mixed into this wave file
};

class Pc {
public:
    explicit Pc(const PcConfig& config);
    ~Pc();

    Machine& machine() { return *machine_; }
    Media& media() { return media_; }
    // Writes the recording of the run, if one was asked for; false when the file cannot be written.
    bool finish_recording(std::string* error);

private:
    PcConfig config_;
    std::unique_ptr<Machine> machine_;
    Media media_;
    std::shared_ptr<SoundRecorder> recorder_;
};

}  // namespace orvix
