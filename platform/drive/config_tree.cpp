/*
 * Renders the machine's devices as the registry entries that a Windows 9x hardware tree would
 * hold. Each device is collected with its values under HKEY_LOCAL_MACHINE Enum, then gets a
 * numbered HKEY_DYN_DATA subkey whose HardWareKey value names that same Enum path. A reader can
 * therefore go from the live list to the static description, as long as both sides use the same
 * hardware key.
 */
#include "platform/drive/config_tree.h"

#include <cstdio>

namespace orvix::drive {

namespace {

// Registry strings are stored with their terminating zero, so empty text still gives one byte.
std::vector<uint8_t> sz(std::string_view s) {
    std::vector<uint8_t> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

// Identifier text as the enumerator forms it: fixed width, blanks and padding as underscores.
std::string id_field(std::string_view s, size_t width) {
    std::string out;
    for (size_t i = 0; i < width; ++i) {
        const char c = i < s.size() ? s[i] : ' ';
        // Text longer than the field is cut and shorter text is padded: "CD ROM" at width 8
        // becomes "CD_ROM__".
        out += (c == ' ') ? '_' : c;
    }
    return out;
}

struct Device {
    std::string hardware_key;
    std::vector<RegistryEntry> values;  // under HKLM Enum\<hardware key>
};

// The path is taken from d.hardware_key at this moment, so the key must be final before the first
// value is added.
void add_value(Device& d, std::string name, RegValueType type, std::vector<uint8_t> data) {
    d.values.push_back(
        {RegRoot::HKEY_LOCAL_MACHINE, "Enum\\" + d.hardware_key, std::move(name), type, std::move(data)});
}

// Empty product or letters leave the value out altogether rather than storing an empty string.
Device system_device(std::string key, std::string_view cls, std::string_view product,
                     std::string_view letters) {
    Device d{std::move(key), {}};
    add_value(d, "Class", RegValueType::sz, sz(cls));
    if (!product.empty()) add_value(d, "ProductId", RegValueType::sz, sz(product));
    if (!letters.empty()) add_value(d, "CurrentDriveLetterAssignment", RegValueType::sz, sz(letters));
    return d;
}

}  // namespace

std::string drive_hardware_key(const CdDrive& drive) {
    const ScsiAddress a = drive.address();
    char instance[32];
    // Adapter 0, target 4 and unit 0 give HA0&T4&L0. The longest result, with three values of 255,
    // is 15 characters and fits the buffer.
    std::snprintf(instance, sizeof instance, "HA%u&T%u&L%u", unsigned{a.host_adapter}, unsigned{a.target},
                  unsigned{a.lun});
    return "SCSI\\" + id_field(kVendorId, 8) + id_field(drive.config().product, 16) + "\\" + instance;
}

std::vector<RegistryEntry> drive_registry_entries(const DriveSet& drives) {
    std::vector<Device> devices;
    devices.push_back(system_device("ROOT\\PCI\\0000", "System", "", ""));
    devices.push_back(system_device("FLOP\\GENERIC_FLOPPY_DISK\\0000", "DiskDrive", "FLOPPY DISK", "A"));
    devices.push_back(system_device("ESDI\\GENERIC_IDE_DISK\\0000", "DiskDrive", "IDE DISK", "C"));
    for (size_t i = 0; i < drives.size(); ++i) {
        const CdDrive& drive = drives[i];
        const DriveConfig& c = drive.config();
        Device d{drive_hardware_key(drive), {}};
        add_value(d, "Class", RegValueType::sz, sz("CDROM"));
        add_value(d, "Manufacturer", RegValueType::sz, sz(kVendorId));
        add_value(d, "DeviceDesc", RegValueType::sz, sz(std::string(kVendorId) + " " + c.product));
        add_value(d, "ProductId", RegValueType::sz, sz(c.product));
        add_value(d, "RevisionLevel", RegValueType::sz, sz(c.revision));
        add_value(d, "CurrentDriveLetterAssignment", RegValueType::sz, sz(std::string(1, c.letter)));
        add_value(d, "SCSILUN", RegValueType::sz, sz(std::to_string(c.address.lun)));
        add_value(d, "SCSITargetID", RegValueType::sz, sz(std::to_string(c.address.target)));
        add_value(d, "AutoInsertNotification", RegValueType::binary,
                  std::vector<uint8_t>{static_cast<uint8_t>(c.auto_insert_notification ? 1 : 0)});
        devices.push_back(std::move(d));
    }

    std::vector<RegistryEntry> out;
    for (size_t i = 0; i < devices.size(); ++i) {
        char subkey[16];
        // The subkey number follows the position in the list, in steps of 0x10. The three system
        // devices come first, so the first CD drive has index 3 and becomes C29A0030.
        std::snprintf(subkey, sizeof subkey, "C29A%04X", static_cast<unsigned>(i * 0x10));
        out.push_back({RegRoot::HKEY_DYN_DATA, std::string(kConfigManagerEnum) + "\\" + subkey, "HardWareKey",
                       RegValueType::sz, sz(devices[i].hardware_key)});
        out.push_back({RegRoot::HKEY_DYN_DATA, std::string(kConfigManagerEnum) + "\\" + subkey, "Problem",
                       RegValueType::dword, std::vector<uint8_t>{0, 0, 0, 0}});
        // The values are moved out, so the device's hardware key has to be used above and its
        // values not again.
        for (RegistryEntry& v : devices[i].values) out.push_back(std::move(v));
    }
    return out;
}

}  // namespace orvix::drive
