/*
 * Runs the emulated CD-ROM drives of one machine and lets the rest of that machine see what
 * happens to them. A disc or tray operation notes whether the drive was ready, changes the drive,
 * logs the returned records through apply(), and then calls changed(), which redoes the letter's
 * files, tells the audio port's listener and sends the media notices. Button presses are logged
 * through apply() as well. The audio ports refer back to the bay, so a tray moved through them
 * takes the same path. Drives have to be added before install(), which writes the registry entries
 * for those it finds.
 */
#include "tools/orvix/drive_bay.h"

#include <fstream>

#include "data/discs/sample_discs.h"
#include "platform/core/machine.h"
#include "platform/drive/config_tree.h"
#include "platform/media/device_notices.h"
#include "platform/storage/emulated_file_system.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/registry.h"

namespace orvix {

namespace {

uint32_t frames(drive::Msf m) {
    // A second has 75 frames: 2:10:15 gives (120 + 10) * 75 + 15 = 9765. The count starts at
    // 0:00:00, so 0:02:00 is 150.
    return (uint32_t{m.minute} * 60 + m.second) * 75 + m.frame;
}

// The libraries' entries reach the drives of the machine whose program calls them.
uint32_t aspi_support_info() {
    return sys().aspi().GetASPI32SupportInfo();
}

// The only request the emulated layer takes through this entry is get-device-type, whose block is an
// SRB_GDEVBlock; its command byte is checked before anything else is read.
uint32_t aspi_send_command(void* srb) {
    auto* bytes = static_cast<uint8_t*>(srb);
    if (!bytes) return 0;
    return sys().aspi().SendASPI32Command(std::span<uint8_t>(bytes, sizeof(drive::SRB_GDEVBlock)));
}

int reset_drive(uint16_t drive_number) {
    return drive::ResetDrive(sys().aspi().drives(), drive_number);
}

}  // namespace

// One drive as the CD-audio side sees it. It holds references and owns neither object, so the bay
// and the drive must outlive it and the drive must stay at its address.
class DriveBay::AudioPort final : public CdAudioDrive {
  public:
    AudioPort(DriveBay& bay, drive::CdDrive& d) : bay_(bay), drive_(d) {}

    char letter() const override { return drive_.letter(); }
    bool tray_open() const override { return drive_.tray_is_open(); }
    bool disc_present() const override { return drive_.medium_ready(); }
    std::vector<Track> tracks() const override {
        std::vector<Track> out;
        // Without a disc the list is empty. The image flags data tracks while Track flags audio
        // ones, hence the negation; starts are in frames, the same unit as lead_out().
        if (const drive::DiscImage* disc = drive_.disc())
            for (const auto& t : disc->tracks) out.push_back({t.number, !t.data, frames(t.start)});
        return out;
    }
    uint32_t lead_out() const override {
        const drive::DiscImage* disc = drive_.disc();
        return disc ? frames(disc->leadout) : 0;
    }
    // Goes through the bay, not straight to the drive, so that files and notices follow the move.
    // The listener is called before this returns, so it must cope with being entered from its own
    // call. A failure is not reported here.
    void open_tray() override { bay_.tray(letter(), true); }
    void close_tray() override { bay_.tray(letter(), false); }
    void set_audio_state(AudioState state) override {
        // A state other than playing or paused ends up as stopped.
        drive_.set_audio_status(state == AudioState::playing  ? drive::AudioStatus::playing
                                : state == AudioState::paused ? drive::AudioStatus::paused
                                                              : drive::AudioStatus::stopped);
    }
    // Holds one listener: a new one replaces the old, and an empty function turns the calls off.
    void set_change_listener(std::function<void()> listener) override { listener_ = std::move(listener); }
    void tell() {
        if (listener_) listener_();
    }
    drive::CdDrive& drive() { return drive_; }

  private:
    DriveBay& bay_;
    drive::CdDrive& drive_;
    std::function<void()> listener_;
};

// `aspi_` is built over `drives_`, so `drives_` has to be declared before it: members are
// initialised in declaration order, whatever order is written here.
DriveBay::DriveBay(Machine& machine, EmulatedFileSystem& files, DeviceNotices& notices,
                   std::filesystem::path disc_folder, drive::AspiOptions aspi_options)
    : machine_(machine),
      files_(files),
      notices_(notices),
      disc_folder_(std::move(disc_folder)),
      drives_(machine.clock()),
      aspi_(std::make_unique<drive::Aspi>(drives_, aspi_options)) {
    // The machine gets a bare pointer; the bay keeps the ownership.
    machine_.devices().aspi = aspi_.get();
    // Discs of an earlier run on a kept machine are gone: their files must not show on this run's discs.
    std::error_code ignored;
    // Deletes the folder with all its contents, so it must hold nothing but laid-out discs.
    std::filesystem::remove_all(disc_folder_, ignored);
}

// The machine goes first (its threads may reach the drives while they unwind); nothing of it is touched here.
DriveBay::~DriveBay() = default;

Result<void, std::string> DriveBay::add(drive::DriveConfig config) {
    auto added = drives_.add_drive(std::move(config));
    if (!added) return unexpected(added.error());
    // No folder means a CD-ROM letter without files. The letter is read back from the added drive
    // because `config` has been moved from.
    if (files_.set_cdrom((*added)->letter(), std::nullopt) != ERROR_SUCCESS)
        return unexpected(std::string("the letter cannot be a CD-ROM drive"));
    // Each port is its own allocation, so the addresses audio_drives() hands out stay valid when
    // the vector grows.
    ports_.push_back(std::make_unique<AudioPort>(*this, **added));
    return {};
}

std::vector<CdAudioDrive*> DriveBay::audio_drives() {
    std::vector<CdAudioDrive*> out;
    for (auto& p : ports_) out.push_back(p.get());
    return out;
}

void DriveBay::install(Registry& registry) {
    registry.begin_batch();
    // The entries are worked out from the drives present now; a drive added later gets none from
    // this call.
    for (const auto& e : drive::drive_registry_entries(drives_)) {
        const HKEY root = e.root == drive::RegRoot::HKEY_DYN_DATA ? HKEY_DYN_DATA : HKEY_LOCAL_MACHINE;
        write_registry_value(registry, root, e.key, e.name, static_cast<uint32_t>(e.type), e.data);
    }
    // The system's CD-audio driver keeps its settings here (one "unit N" subkey per drive it has used).
    HKEY driver = 0;
    // Only the key's existence matters, so its handle is closed at once.
    if (registry.create_key(HKEY_LOCAL_MACHINE,
                            "System\\CurrentControlSet\\Control\\MediaResources\\MCI\\cdaudio",
                            KEY_ALL_ACCESS, &driver, nullptr) == ERROR_SUCCESS)
        registry.close_key(driver);
    registry.end_batch();
    // The library is registered only when the options leave it present. Its entries are plain
    // functions with no bay argument, which is why they find the drives through sys().
    if (aspi_->library_present()) {
        machine_.add_library(Library{"wnaspi32.dll",
                                     {},
                                     {},
                                     {},
                                     {{"GetASPI32SupportInfo", reinterpret_cast<void*>(&aspi_support_info)},
                                      {"SendASPI32Command", reinterpret_cast<void*>(&aspi_send_command)}},
                                     {}});
    }
    machine_.add_library(
        Library{"RCLK16.DLL", {}, {}, {}, {{"ResetDrive", reinterpret_cast<void*>(&reset_drive)}}, {}});
}

Result<void, std::string> DriveBay::apply(char letter, drive::CommandRecords records) {
    if (!records) return unexpected(records.error());
    // The kind is passed separately, so it and one separator are cut from the front of the text: a
    // 4-letter kind drops 5 characters. A text shorter than that would make substr throw.
    for (const auto& r : *records) machine_.record(r.kind, r.text().substr(r.kind.size() + 1));
    (void)letter;
    return {};
}

void DriveBay::show_files(char letter) {
    drive::CdDrive* d = drives_.find(letter);
    // A disc lying in an open tray counts as no disc, and so does an unknown letter.
    const drive::DiscImage* disc = d && !d->tray_is_open() ? d->disc() : nullptr;
    if (!disc) {
        files_.set_cdrom(letter, std::nullopt);
        return;
    }
    // The disc's files, laid out in a folder of the machine for the file system to show read-only. A host
    // failure leaves the drive without files (as an unreadable disc), never a crash.
    const std::filesystem::path root =
        disc_folder_ / (std::string(1, letter) + "-" + std::to_string(next_disc_++));
    // The counter is shared by the drives and moves on with each layout, so `E-4` may be followed
    // by `F-5` and then `E-6`, and a new layout does not reuse an earlier one's folder. What
    // remove_all reports is overwritten by the next call.
    std::error_code error;
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(root, error);
    for (const auto& entry : disc->files) {
        std::filesystem::path target = root;
        bool safe = !entry.path.empty();
        size_t start = 0;
        while (safe && start <= entry.path.size()) {
            const size_t end = entry.path.find_first_of("\\/", start);
            const std::string part =
                entry.path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            safe = !part.empty() && part != "." && part != "..";
            target /= part;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (!safe) continue;  // a name that would leave the disc's folder is not shown
        if (entry.directory) {
            std::filesystem::create_directories(target, error);
        } else {
            // The list may name a file before its folder, or not name the folder at all. A folder
            // that already exists is no error.
            std::filesystem::create_directories(target.parent_path(), error);
            std::ofstream out(target, std::ios::binary);
            out.write(reinterpret_cast<const char*>(entry.bytes.data()),
                      static_cast<std::streamsize>(entry.bytes.size()));
            if (!out) error = std::make_error_code(std::errc::io_error);
        }
        // One failure ends the layout. The part already written stays on the host, but the drive
        // is then shown without files, not with some of them.
        if (error) break;
    }
    files_.set_cdrom(letter, error ? std::nullopt : std::optional<std::filesystem::path>(root));
}

// `was_ready` must be read before the operation, since the drive is already in its new state here.
// The files are redone first, so that whoever is told of the change finds them up to date.
void DriveBay::changed(char letter, bool was_ready) {
    drive::CdDrive* d = drives_.find(letter);
    if (!d) return;
    show_files(letter);
    for (auto& p : ports_)
        if (p->letter() == d->letter()) p->tell();
    const bool present = !d->tray_is_open() && d->disc() != nullptr;
    // A disc taken out before it was ready gets no removal notice. If the drive was ready and
    // still has a disc, neither notice is sent.
    if (was_ready && !present) notices_.media_removed(d->letter());
    // A disc that goes in is announced once it has spun up (if it is still there then).
    if (!was_ready && present) {
        const char l = d->letter();
        // The drive is looked up and tested again when the time comes: with a spin-up of 2000 ms,
        // a disc put in at 1000 is checked at 3000, and one taken out at 2500 is not announced.
        // The callback holds `this`, so it must not run once the bay is gone.
        machine_.scheduler().schedule_callback(machine_.clock().now() + d->config().spin_up_ms, [this, l] {
            drive::CdDrive* drive = drives_.find(l);
            if (drive && drive->medium_ready()) notices_.media_arrived(l);
        });
    }
}

Result<void, std::string> DriveBay::insert(char letter, std::string_view image,
                                           const std::filesystem::path& base) {
    auto reader = drive::make_host_folder_reader();
    const std::filesystem::path folder(image);
    // Sample names and absolute paths are used as given; a relative folder is joined to the base,
    // so `cases` and `discs/a` give `cases/discs/a`.
    const bool from_base = !drive::is_sample_disc_name(image) && folder.is_relative() && !base.empty();
    auto disc = drive::resolve_disc_image(from_base ? (base / folder).string() : std::string(image), *reader);
    if (!disc) return unexpected(disc.error());
    // The name is kept as the caller wrote it, without the base folder.
    disc->name = std::string(image);
    drive::CdDrive* d = drives_.find(letter);
    // Read before the disc goes in, for changed() to compare with. An unknown drive counts as not
    // ready, and insert_disc() still decides the result.
    const bool was_ready = d && d->medium_ready();
    auto done = apply(letter, drive::insert_disc(drives_, letter, std::move(*disc)));
    if (done) changed(letter, was_ready);
    return done;
}

Result<void, std::string> DriveBay::tray(char letter, bool open) {
    drive::CdDrive* d = drives_.find(letter);
    const bool was_ready = d && d->medium_ready();
    auto done = apply(letter, drive::move_tray(drives_, letter, open));
    if (done) changed(letter, was_ready);
    return done;
}

Result<void, std::string> DriveBay::remove(char letter) {
    drive::CdDrive* d = drives_.find(letter);
    const bool was_ready = d && d->medium_ready();
    auto done = apply(letter, drive::remove_disc(drives_, letter));
    // After a failure the files, the listener and the notices are left alone.
    if (done) changed(letter, was_ready);
    return done;
}

Result<void, std::string> DriveBay::remote_button(std::string_view button, uint32_t hold_ms) {
    // The caller names no drive: remote_drive() picks the one that receives the remote.
    const drive::CdDrive* d = drive::remote_drive(drives_);
    if (!d) return unexpected(std::string("no drive with the IR receiver"));
    // The remote's codes come from the installed button file of the drive's model.
    std::vector<char> buffer(16384);
    const std::string file = "C:\\ORVIX\\" + d->config().button_file;
    // Read again on every press, so a changed button file counts from the next one.
    const uint32_t n = machine_.ini().get_section("Mapping", buffer.data(),
                                                  static_cast<uint32_t>(buffer.size()), file, "C:\\");
    drive::MappingSection mapping;
    // The section arrives as NUL-terminated entries in a row: `a=1` and `b=2` fill 8 bytes, so `i`
    // goes 0, 4, 8 and stops.
    for (size_t i = 0; i < n;) {
        const std::string entry(buffer.data() + i);
        i += entry.size() + 1;
        const size_t eq = entry.find('=');
        // Splits at the first '=', so a value may contain more of them. An entry without one is
        // left out.
        if (eq != std::string::npos) mapping.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return apply(0, drive::press_remote_button(drives_, mapping, button, hold_ms));
}

Result<void, std::string> DriveBay::remote_code(std::string_view hex, uint32_t hold_ms) {
    // The code is given directly, so the button file is not read.
    return apply(0, drive::press_remote_code(drives_, hex, hold_ms));
}

Result<void, std::string> DriveBay::panel(char letter, std::string_view key, uint32_t hold_ms) {
    // Here the caller's letter picks the drive, and the key goes by name without a button file.
    return apply(letter, drive::press_panel_key(drives_, letter, key, hold_ms));
}

}  // namespace orvix
