// The emulated PC that `orvix` boots: the core machine with its storage, its devices and the installed suite.
//
// Everything a scenario's set-up lines choose is in PcConfig; boot() builds the machine from it. A machine
// folder keeps the registry and drive C: between runs; without one, a fresh temporary folder is used and
// removed afterwards. The host side of the devices (the mixer another program changes, the sound recording
// of a run) is reached here.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/browsers/browsers.h"
#include "platform/core/machine.h"
#include "platform/core/result.h"
#include "platform/desktop/desktop.h"
#include "platform/drive/aspi.h"
#include "platform/drive/cd_drive.h"
#include "platform/media/media.h"
#include "platform/shell/emulated_shell.h"
#include "platform/storage/machine_storage.h"
#include "tools/orvix/drive_bay.h"

namespace orvix {

class EmulatedDialogs;   // platform/dialogs/emulated_dialogs.h
class EmulatedInternet;  // platform/internet/emulated_internet.h

struct PcConfig {
    MachineConfig machine;
    bool mixer = true;
    // The CD-ROM drives; without any, the PC has one drive E: of the default model.
    std::vector<drive::DriveConfig> drives;
    drive::AspiOptions aspi;
    std::string machine_folder;  // empty: a fresh temporary machine
    std::string record_path;     // when set, everything played is mixed into this wave file
    std::string
        voices_folder;  // when set, the voice files installed are this folder's, not the generated ones
    // The browser stand-ins' versions (major << 16 | minor) and start delays, by kind; unset keeps the
    // defaults.
    std::map<browsers::Kind, uint32_t> browser_versions;
    std::map<browsers::Kind, uint32_t> browser_delays;
};

class Pc {
  public:
    static Result<std::unique_ptr<Pc>, std::string> boot(const PcConfig& config);
    ~Pc();

    Machine& machine() { return *machine_; }
    Media& media() { return media_; }
    EmulatedShell& shell() { return *shell_; }
    Desktop& desktop() { return *desktop_; }
    EmulatedDialogs& dialogs() { return *dialogs_; }
    MachineStorage& storage() { return *storage_; }
    DriveBay& bay() { return *bay_; }
    EmulatedInternet& internet() { return *internet_; }
    browsers::BrowserHost& browsers() { return *browsers_; }
    // Writes the recording of the run, if one was asked for; false when the file cannot be written.
    bool finish_recording(std::string* error);

  private:
    explicit Pc(const PcConfig& config) : config_(config) {}

    PcConfig config_;
    std::filesystem::path temporary_folder_;
    std::unique_ptr<MachineStorage> storage_;
    std::unique_ptr<Machine> machine_;
    Media media_;
    EmulatedShell* shell_ = nullptr;             // kept by the machine
    Desktop* desktop_ = nullptr;                 // kept by the machine
    EmulatedDialogs* dialogs_ = nullptr;         // kept by the machine
    EmulatedInternet* internet_ = nullptr;       // kept by the machine
    browsers::BrowserHost* browsers_ = nullptr;  // kept by the machine
    std::unique_ptr<DriveBay> bay_;
    std::shared_ptr<SoundRecorder> recorder_;
};

}  // namespace orvix
