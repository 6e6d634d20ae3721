/*
 * Carries out the user's drive commands and reports what changed as transcript records. Commands
 * for one drive look it up by letter first and fail with a message before touching anything;
 * remote presses go to the whole drive set instead. Tray and disc commands collect records in the
 * order the steps happen, while button presses succeed with an empty list.
 */
#include "platform/drive/drive_commands.h"

#include "data/discs/sample_discs.h"
#include "platform/drive/drive_models.h"

namespace orvix::drive {

namespace {

std::string letter_field(char letter) {
    return std::string(1, letter) + ":";
}

// Transcript texts are quoted when they would not read as one field.
std::string name_field(std::string_view name) {
    if (!name.empty() && name.find_first_of(" \t\"\\") == std::string_view::npos) return std::string(name);
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

Result<CdDrive*, std::string> drive_of(DriveSet& drives, char letter) {
    CdDrive* d = drives.find(letter);
    if (d == nullptr) return unexpected("there is no CD-ROM drive " + letter_field(letter));
    return d;
}

// A record is added only if open_tray() returns true, so the transcript shows no step the drive
// did not report.
void open_if_closed(CdDrive& d, std::vector<TranscriptRecord>& out) {
    if (d.open_tray()) out.push_back({"tray", {letter_field(d.letter()), "open"}});
}

void take_out(CdDrive& d, std::vector<TranscriptRecord>& out) {
    if (d.take_disc()) out.push_back({"disc", {letter_field(d.letter()), "none"}});
}

}  // namespace

// Joins the fields with single blanks and does no quoting, so free text must have gone through
// name_field() before.
std::string TranscriptRecord::text() const {
    std::string s = kind;
    for (const std::string& f : fields) s += " " + f;
    return s;
}

// Sample names are tried first, so a folder given by exactly such a name is not read.
Result<DiscImage, std::string> resolve_disc_image(std::string_view image, DiscFolderReader& reader) {
    if (is_sample_disc_name(image)) return sample_disc(image);
    return load_disc_image_folder(std::string(image), reader);
}

// Runs the full sequence: open, remove the old disc, put in the new one, close. With a closed tray
// and a disc inside, drive D: gives "tray D: open", "disc D: none", "disc D:" with the new name,
// and "tray D: closed". The first two are left out when there was nothing to do.
CommandRecords insert_disc(DriveSet& drives, char letter, DiscImage disc) {
    auto d = drive_of(drives, letter);
    if (!d) return unexpected(d.error());
    std::vector<TranscriptRecord> out;
    CdDrive& drive = **d;
    open_if_closed(drive, out);
    take_out(drive, out);
    // Copied now because the disc is moved into the drive before its record is written.
    const std::string name = disc.name;
    drive.put_disc(std::move(disc));
    out.push_back({"disc", {letter_field(drive.letter()), name_field(name)}});
    drive.close_tray();
    out.push_back({"tray", {letter_field(drive.letter()), "closed"}});
    return out;
}

// An empty list is a success too: it means the drive call returned false, and an error is returned
// just for an unknown letter.
CommandRecords move_tray(DriveSet& drives, char letter, bool open) {
    auto d = drive_of(drives, letter);
    if (!d) return unexpected(d.error());
    std::vector<TranscriptRecord> out;
    CdDrive& drive = **d;
    if (open ? drive.open_tray() : drive.close_tray())
        out.push_back({"tray", {letter_field(drive.letter()), open ? "open" : "closed"}});
    return out;
}

// Leaves the tray open; closing it takes a separate move_tray() call.
CommandRecords remove_disc(DriveSet& drives, char letter) {
    auto d = drive_of(drives, letter);
    if (!d) return unexpected(d.error());
    std::vector<TranscriptRecord> out;
    CdDrive& drive = **d;
    open_if_closed(drive, out);
    take_out(drive, out);
    return out;
}

CommandRecords press_remote_button(DriveSet& drives, const MappingSection& mapping, std::string_view button,
                                   uint32_t hold_ms) {
    auto code = remote_button_code(mapping, button);
    if (!code) return unexpected(code.error());
    press_remote(drives, *code, hold_ms);
    return std::vector<TranscriptRecord>{};
}

CommandRecords press_remote_code(DriveSet& drives, std::string_view hex, uint32_t hold_ms) {
    auto code = parse_ir_code(hex);
    if (!code) return unexpected(code.error());
    press_remote(drives, *code, hold_ms);
    return std::vector<TranscriptRecord>{};
}

CommandRecords press_panel_key(DriveSet& drives, char letter, std::string_view key, uint32_t hold_ms) {
    auto d = drive_of(drives, letter);
    if (!d) return unexpected(d.error());
    // A mask of 0 stands for an unknown key, and this is tested before the receiver, so a misspelt
    // key is reported as such on any drive.
    const uint16_t mask = panel_key_mask(key);
    if (mask == 0) return unexpected("unknown front-panel key \"" + std::string(key.substr(0, 40)) + "\"");
    if (!(*d)->has_ir_receiver())
        return unexpected("drive " + letter_field((*d)->letter()) +
                          " has no remote key pad on its front panel");
    (*d)->press_panel(mask, hold_ms);
    return std::vector<TranscriptRecord>{};
}

}  // namespace orvix::drive
