// DriveBay: the emulated PC's CD-ROM drives, wired to the rest of the PC.
//
// The drives themselves (platform/drive) know nothing of files, sound or notices; the bay keeps the other
// parts in step with every tray and disc change, whoever made it (a person at the PC, or a program through
// the CD-audio device): the disc's files appear at the drive's letter while the tray is closed on it, the
// CD-audio device hears of the change, a disc that leaves a ready drive is broadcast as removed, and each
// movement is a `tray` or `disc` transcript record. It also lays out what the system knows of its drives:
// the configuration registry that drive discovery reads, and the libraries through which programs reach the
// drives ("wnaspi32.dll" and the 16-bit helper "RCLK16.DLL").
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/drive/aspi.h"
#include "platform/drive/cd_drive.h"
#include "platform/drive/drive_commands.h"
#include "platform/drive/drive_set.h"
#include "platform/media/cd_audio.h"

namespace orvix {

class Machine;
class EmulatedFileSystem;
class Registry;
class DeviceNotices;

class DriveBay {
  public:
    DriveBay(Machine& machine, EmulatedFileSystem& files, DeviceNotices& notices,
             std::filesystem::path disc_folder, drive::AspiOptions aspi_options);
    ~DriveBay();

    // Set-up: adds a drive (before boot completes).
    Result<void, std::string> add(drive::DriveConfig config);
    // Writes the configuration registry and registers the drives' libraries with the machine.
    void install(Registry& registry);

    drive::DriveSet& drives() { return drives_; }
    drive::Aspi& aspi() { return *aspi_; }
    std::vector<CdAudioDrive*> audio_drives();

    // The scenario's drive commands: they carry the change through and write the records.
    // A relative disc-image folder is looked for in `base` (the scenario's folder); the transcript names the
    // image as given.
    Result<void, std::string> insert(char letter, std::string_view image,
                                     const std::filesystem::path& base = {});
    Result<void, std::string> tray(char letter, bool open);
    Result<void, std::string> remove(char letter);
    Result<void, std::string> remote_button(std::string_view button, uint32_t hold_ms);
    Result<void, std::string> remote_code(std::string_view hex, uint32_t hold_ms);
    Result<void, std::string> panel(char letter, std::string_view key, uint32_t hold_ms);

    class AudioPort;  // a drive as the CD-audio device sees it

  private:
    Result<void, std::string> apply(char letter, drive::CommandRecords records);
    void changed(char letter, bool was_ready);
    void show_files(char letter);

    Machine& machine_;
    EmulatedFileSystem& files_;
    DeviceNotices& notices_;
    std::filesystem::path disc_folder_;
    drive::DriveSet drives_;
    std::unique_ptr<drive::Aspi> aspi_;
    std::vector<std::unique_ptr<AudioPort>> ports_;
    int next_disc_ = 0;
};

}  // namespace orvix
