/*
 * Builds a complete emulated PC from a configuration and takes it apart again. boot() opens the
 * storage, fills it with the suite, the voices and the sample media if it has just been created,
 * then sets a machine on it and attaches the drives, the media devices, the shell and the other
 * services. These parts hold plain references and pointers to one another, so the order of
 * creation and of destruction matters. The first step that fails ends boot() with a text, and
 * dropping the half-built PC cleans up. After a run, finish_recording() writes out the sound
 * collected.
 */
#include "tools/orvix/pc.h"

#include <stdlib.h>

#include <fstream>

#include "data/media/sample_media.h"
#include "data/voices/voice_files.h"
#include "platform/automation/emulated_automation.h"
#include "platform/commctl/commctl.h"
#include "platform/controls/controls.h"
#include "platform/dde/emulated_dde.h"
#include "platform/dialogs/emulated_dialogs.h"
#include "platform/internet/emulated_internet.h"
#include "platform/resources/emulated_resources.h"
#include "platform/shell/help.h"
#include "platform/storage/file_system.h"
#include "platform/storage/installation.h"
#include "tools/orvix/installation_data.h"
#include "tools/orvix/suite_install.h"

namespace orvix {

namespace {

// The voice files in the installed wave folder: the generated ones, or a folder's own (real speech).
Result<void, std::string> install_voices(FileSystem& files, const std::string& folder) {
    const std::string wave = "C:\\ORVIX\\WAVE\\";
    files.create_directory("C:\\ORVIX\\WAVE", "C:\\");
    // Without a folder the generated voices are installed; the first file that cannot be written
    // ends the installation.
    if (folder.empty()) {
        for (const auto& [name, bytes] : voice_files()) {
            if (write_file(files, wave + name, "C:\\", std::string(bytes.begin(), bytes.end())) !=
                ERROR_SUCCESS)
                return unexpected("installing the voice file " + name);
        }
        return {};
    }
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty range instead of an
    // exception, so the failure is reported after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Subfolders are not entered, and the extension is compared exactly: HELLO.WAV is passed
        // over, hello.wav is taken.
        if (!entry.is_regular_file() || entry.path().extension() != ".wav") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (write_file(files, wave + entry.path().filename().string(), "C:\\", bytes) != ERROR_SUCCESS)
            return unexpected("installing the voice file " + entry.path().string());
    }
    if (error) return unexpected("cannot read the voices folder " + folder);
    return {};
}

constexpr const char* kSampleMediaFolder = "C:\\MEDIA";

// A few media files on drive C: for playing single files and for the file types' players.
Result<void, std::string> install_sample_media(FileSystem& files) {
    files.create_directory(kSampleMediaFolder, "C:\\");
    for (const char* name : {"FILM.MPG", "INTRO.AVI", "THEME.MID", "THEME.RMI", "INTRO.WAV"}) {
        const auto bytes = media::sample_media_file(name);
        const std::string path = std::string(kSampleMediaFolder) + "\\" + name;
        if (write_file(files, path, "C:\\", std::string(bytes.begin(), bytes.end())) != ERROR_SUCCESS)
            return unexpected("installing " + path);
    }
    return {};
}

}  // namespace

// Each early return destroys `pc`, whose destructor also copes with parts not yet made and removes
// a temporary folder.
Result<std::unique_ptr<Pc>, std::string> Pc::boot(const PcConfig& config) {
    std::unique_ptr<Pc> pc(new Pc(config));
    std::filesystem::path folder = config.machine_folder;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvix-machine-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so `pattern` holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data()))
            return unexpected(std::string("cannot make a temporary machine folder"));
        // Set only for a folder made here: it tells the destructor what to delete, so a machine
        // folder named by the caller stays.
        pc->temporary_folder_ = folder = pattern;
    }
    auto storage = MachineStorage::open(folder);
    if (!storage) return unexpected("machine folder " + folder.string() + ": " + storage.error().message);
    pc->storage_ = std::move(*storage);
    // An existing machine folder keeps its registry and files untouched by this block; a voices
    // folder given for such a machine therefore has no effect.
    if (pc->storage_->created()) {
        auto installed = install_suite(pc->storage_->registry(), pc->storage_->files());
        if (!installed) return unexpected("installing the suite: " + installed.error());
        for (const auto& f : installation_files()) {
            if (write_file(pc->storage_->files(), f.path, "C:\\", f.contents) != ERROR_SUCCESS)
                return unexpected("installing " + f.path);
        }
        if (write_file(pc->storage_->files(), kSuiteHelpFile, "C:\\", suite_help_file()) != ERROR_SUCCESS)
            return unexpected("installing " + std::string(kSuiteHelpFile));
        auto voices = install_voices(pc->storage_->files(), config.voices_folder);
        if (!voices) return unexpected(voices.error());
        auto media = install_sample_media(pc->storage_->files());
        if (!media) return unexpected(media.error());
    }

    pc->machine_ = std::make_unique<Machine>(config.machine);
    Machine& m = *pc->machine_;
    auto& devices = m.devices();
    // The devices get bare pointers into the storage, which must outlive the machine.
    devices.registry = &pc->storage_->registry();
    devices.files = &pc->storage_->files();
    devices.ini = &pc->storage_->ini();
    EmulatedFileSystem& files = pc->storage_->files();
    m.set_executable_check([&files](const std::string& path) { return file_exists(files, path, "C:\\"); });

    // The drives first: the media devices play on them.
    auto notices = std::make_shared<DeviceNotices>(m);
    // The bay holds the notices by reference, so their ownership is handed to the machine instead
    // of ending with this function.
    m.keep(notices);
    pc->bay_ = std::make_unique<DriveBay>(m, files, *notices, folder / "discs", config.aspi);
    std::vector<drive::DriveConfig> drives = config.drives;
    if (drives.empty()) drives.push_back(*drive::drive_config_for('E', drive::default_drive_model().product));
    for (auto& d : drives) {
        auto added = pc->bay_->add(d);
        if (!added) return unexpected("drive " + std::string(1, d.letter) + ": " + added.error());
    }
    // Runs on each boot and not just for a new folder, because the configured drives may differ
    // from those of the last run. It follows the loop so that every drive has been added.
    pc->bay_->install(pc->storage_->registry());

    MediaConfig media;
    media.mixer = config.mixer;
    media.drives = pc->bay_->audio_drives();
    // A file that cannot be read becomes nullopt, which keeps it apart from an empty file.
    media.reader = [&files](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        auto text = read_file(files, path, "C:\\");
        if (!text) return std::nullopt;
        return std::vector<uint8_t>(text->begin(), text->end());
    };
    pc->media_ = install_media(m, std::move(media));
    pc->shell_ = &install_shell(m);
    pc->desktop_ = &install_desktop(m, *pc->shell_);
    // A snapshot shows a playing film at the moment it is taken.
    pc->desktop_->before_compose([video = pc->media_.video] { video->refresh(); });
    pc->dialogs_ = &install_dialogs(m);
    install_controls(m);
    install_common_controls(m);
    install_dde(m);
    install_automation(m);
    pc->internet_ = &install_internet(m);
    EmulatedResources& resources = install_resources(m);
    pc->browsers_ = &browsers::install_browsers(m, resources);
    for (const auto& [kind, version] : config.browser_versions) pc->browsers_->set_version(kind, version);
    for (const auto& [kind, delay] : config.browser_delays) pc->browsers_->set_delay(kind, delay);
    // The browsers' automation class, also for a machine folder installed before they had one.
    if (!browsers::register_browser_classes(pc->storage_->registry()))
        return unexpected(std::string("registering the browsers' automation class"));
    // `recorder_` exists only when a path was given, and finish_recording() goes by that. It is
    // attached before the suite's programs are installed.
    if (!config.record_path.empty()) {
        pc->recorder_ = std::make_shared<SoundRecorder>();
        pc->media_.sound->record_into(pc->recorder_);
    }
    install_suite_programs(m);
    return pc;
}

// The order is spelled out because the members' own order would be wrong: `bay_` is declared after
// `machine_` and would be destroyed before it, while the machine's threads can still use the
// drives.
Pc::~Pc() {
    machine_.reset();  // its threads may still touch storage and drives while they unwind
    bay_.reset();
    storage_.reset();
    if (!temporary_folder_.empty()) {
        std::error_code ignored;
        // The folder goes last, after the storage on it is closed. The error code keeps remove_all
        // from throwing out of the destructor.
        std::filesystem::remove_all(temporary_folder_, ignored);
    }
}

bool Pc::finish_recording(std::string* error) {
    // Having nothing to record counts as success.
    if (!recorder_) return true;
    const auto bytes = recorder_->finish();
    std::ofstream out(config_.record_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: if the file could not be opened, the write does nothing and the
    // stream stays in its failed state.
    if (!out) {
        if (error) *error = "cannot write the recording " + config_.record_path;
        return false;
    }
    return true;
}

}  // namespace orvix
