// The Windows 95 configuration tree that drive discovery reads, built from a machine's drives.
//
// Returned as a list of registry values for the machine to write at boot. HKEY_DYN_DATA "Config Manager\Enum"
// gets one subkey per configured device, each with its "HardWareKey"; HKEY_LOCAL_MACHINE "Enum\<hardware
// key>" holds the device's values. Besides one SCSI device per CD-ROM drive (ProductId, RevisionLevel,
// CurrentDriveLetterAssignment, SCSILUN, SCSITargetID, AutoInsertNotification), the tree lists the system
// board (not a FLOP, ESDI or SCSI device), the floppy drive A: and the fixed disk C:, as a real machine's
// does; the subkey names rise in the order the devices are listed, CD-ROM drives in the order they were
// added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drive/drive_set.h"

namespace orvix::drive {

enum class RegRoot : uint8_t { HKEY_LOCAL_MACHINE, HKEY_DYN_DATA };
// Registry value types, numbered as the platform numbers them.
enum class RegValueType : uint32_t { sz = 1, binary = 3, dword = 4 };

struct RegistryEntry {
    RegRoot root;
    std::string key;   // below the root, backslash-separated
    std::string name;  // value name
    RegValueType type;
    std::vector<uint8_t> data;  // sz: the characters and a terminating NUL
};

inline constexpr char kConfigManagerEnum[] = "Config Manager\\Enum";

// The hardware key of a CD-ROM drive ("SCSI\<vendor><product>\<instance>").
std::string drive_hardware_key(const CdDrive& drive);

std::vector<RegistryEntry> drive_registry_entries(const DriveSet& drives);

}  // namespace orvix::drive
