/*
 * Keeps the CD-ROM drives of a machine in the order they were added and finds them by letter or
 * SCSI address. Both are settled in add_drive, and the searches and ResetDrive then walk the same
 * list.
 */
#include "platform/drive/drive_set.h"

#include "platform/drive/text_util.h"

namespace orvix::drive {

// All checks come before the push, so a refused drive leaves the set as it was. The letter is
// folded first because find compares upper-case letters. The returned pointer survives later
// additions, since the vector holds owning pointers.
Result<CdDrive*, std::string> DriveSet::add_drive(DriveConfig config) {
    config.letter = ascii_upper(config.letter);
    if (config.letter < 'C' || config.letter > 'Z')
        return unexpected(std::string("a CD-ROM drive needs a letter from C: to Z:"));
    if (find(config.letter) != nullptr)
        return unexpected(std::string("drive ") + config.letter + ": is already present");
    if (drives_.size() >= kMaxDrives)
        return unexpected(std::string("a machine holds at most 8 CD-ROM drives"));
    const size_t i = drives_.size();
    config.address = ScsiAddress{1, static_cast<uint8_t>(i), 0};
    drives_.push_back(std::make_unique<CdDrive>(clock_, std::move(config)));
    return drives_.back().get();
}

CdDrive* DriveSet::find(char letter) {
    letter = ascii_upper(letter);
    for (auto& d : drives_)
        if (d->letter() == letter) return d.get();
    return nullptr;
}

const CdDrive* DriveSet::find(char letter) const {
    return const_cast<DriveSet*>(this)->find(letter);
}

CdDrive* DriveSet::at(ScsiAddress address) {
    for (auto& d : drives_)
        if (d->address() == address) return d.get();
    return nullptr;
}

std::optional<uint8_t> DriveSet::device_type_at(ScsiAddress address) const {
    if (address == ScsiAddress{0, 0, 0}) return kDeviceTypeDisk;
    for (const auto& d : drives_)
        if (d->address() == address) return kDeviceTypeCdRom;
    return std::nullopt;
}

int ResetDrive(DriveSet& drives, uint16_t drive_number) {
    if (drive_number < 1 || drive_number > 26) return 0;
    // Number 4 gives 'D'. Numbers 1 and 2 find nothing, as add_drive takes no A: or B:.
    CdDrive* d = drives.find(static_cast<char>('A' + drive_number - 1));
    if (d == nullptr) return 0;
    d->reset();
    return 1;
}

}  // namespace orvix::drive
