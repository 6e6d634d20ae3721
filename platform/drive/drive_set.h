// DriveSet: the CD-ROM drives of one machine and the buses they sit on.
//
// Drives are added in configuration order and get their SCSI addresses here, so the layout is fixed and
// documented: host adapter 0 carries the fixed disk (target 0, LUN 0, device type 0); CD-ROM drive i (counted
// from 0 in the order added) sits on host adapter 1, target i, LUN 0. Target ids are unique across adapters
// because the registry gives only target and LUN and the drive search takes the first adapter with a CD-ROM
// drive there; the search for the first drive still meets a device of another type on adapter 0.
// The set also carries the 16-bit helper's drive reset.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/result.h"
#include "platform/drive/cd_drive.h"

namespace orvix::drive {

inline constexpr uint8_t kDeviceTypeDisk = 0x00;
inline constexpr uint8_t kDeviceTypeCdRom = 0x05;
inline constexpr size_t kMaxDrives = 8;

class DriveSet {
  public:
    explicit DriveSet(const VirtualClock& clock) : clock_(clock) {}

    // Adds a drive at its letter (C..Z, not yet taken); its address is assigned here.
    Result<CdDrive*, std::string> add_drive(DriveConfig config);

    CdDrive* find(char letter);
    const CdDrive* find(char letter) const;
    CdDrive* at(ScsiAddress address);
    size_t size() const { return drives_.size(); }
    CdDrive& operator[](size_t i) { return *drives_[i]; }
    const CdDrive& operator[](size_t i) const { return *drives_[i]; }

    // Number of host adapters: the fixed disk's, and the CD-ROM drives' once there is one.
    uint8_t host_adapter_count() const { return drives_.empty() ? 1 : 2; }
    // The peripheral device type at an address, or nothing when no device answers there.
    std::optional<uint8_t> device_type_at(ScsiAddress address) const;

    const VirtualClock& clock() const { return clock_; }

  private:
    const VirtualClock& clock_;
    std::vector<std::unique_ptr<CdDrive>> drives_;
};

// The 16-bit helper's ResetDrive: drive_number counts from 1 (A: = 1). Answers 1 when a drive was reset, 0
// when there is no CD-ROM drive with that number.
int ResetDrive(DriveSet& drives, uint16_t drive_number);

}  // namespace orvix::drive
