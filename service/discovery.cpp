// Drive discovery: which CD-ROM drives carry the IR receiver, and which one is current.
#include <cstring>
#include <string>

#include "platform/core/system.h"
#include "platform/core/text.h"
#include "platform/drive/aspi.h"
#include "platform/storage/file_system.h"
#include "platform/storage/registry.h"
#include "service/service.h"

namespace orvix::rclk {

namespace {

constexpr uint32_t DRIVE_TYPE_CDROM = 5;
constexpr uint16_t kNotFound = 0xFFFF;
// A pending device-type request is read at most this often before it counts as failed.
constexpr int kMaxStatusReads = 100;
constexpr int kAutoInsertWarning = 149;

std::string read_string(Registry& reg, HKEY key, std::string_view name, bool* found) {
    char buffer[261] = {};
    uint32_t size = sizeof buffer - 1;
    uint32_t type = 0;
    *found = reg.query_value(key, name, &type, buffer, &size) == ERROR_SUCCESS && type == REG_SZ;
    return *found ? std::string(buffer) : std::string();
}

uint16_t read_decimal(Registry& reg, HKEY key, std::string_view name) {
    bool found = false;
    const std::string text = read_string(reg, key, name, &found);
    return found ? static_cast<uint16_t>(std::strtoul(text.c_str(), nullptr, 10)) : 0;
}

// The auto-insert rule, for a supported drive whose device key is open.
void apply_auto_insert_rule(Registry& reg, HKEY device) {
    ProcessState& me = local();
    uint8_t byte = 0;
    uint32_t size = 1, type = 0;
    const bool read = reg.query_value(device, "AutoInsertNotification", &type, &byte, &size) == ERROR_SUCCESS;
    if (read) me.autoInsertByte = byte;
    if (!((read && byte == 1) || me.autoInsertAnswer != 0xFFFF)) return;
    char text[1025] = {};
    sys().modules().load_string(static_cast<ModuleHandle>(shared().resourceLibrary), kAutoInsertWarning, text,
                                sizeof text);
    if (me.autoInsertAnswer == 0xFFFF)
        me.autoInsertAnswer =
            static_cast<uint16_t>(sys().dialogs().message_box(0, text, "", MB_OK | MB_ICONWARNING));
    // OK: the byte becomes 0 and Windows must restart; anything else leaves it at 1, and the load refuses.
    if (me.autoInsertAnswer == IDOK) {
        const uint8_t zero = 0;
        if (reg.set_value(device, "AutoInsertNotification", REG_BINARY, &zero, 1) == ERROR_SUCCESS)
            me.autoInsertByte = 0;
        shared().restartFlag = 1;
    }
}

// Searches the host adapters for the drive at (target, LUN); true when it answers the remote setup page.
bool find_on_adapters(DriveEntry& entry, Registry& reg, HKEY device, char letter, uint16_t& n) {
    SharedBlock& s = shared();
    drive::Aspi& aspi = sys().aspi();
    for (uint16_t adapter = 0; adapter < s.hostAdapterCount; ++adapter) {
        // 1. Ask for the device type there, reading the status while the request is pending.
        drive::SRB_GDEVBlock request{};
        request.command = drive::SC_GET_DEV_TYPE;
        request.host_adapter = static_cast<uint8_t>(adapter);
        request.target = static_cast<uint8_t>(entry.target);
        request.lun = static_cast<uint8_t>(entry.lun);
        local().sendCommand(&request);
        for (int reads = 0; request.status == drive::SS_PENDING && reads < kMaxStatusReads; ++reads)
            aspi.poll_status(request);
        // 2. A CD-ROM drive: does it answer the remote setup page?
        if (request.status == drive::SS_COMP && request.device_type == 5) {
            entry.hostAdapter = adapter;
            bool answered = false;
            for (int tries = 0; tries < 10 && !answered; ++tries) {
                if (read_remote_setup_page(entry) == DRV_UNSUPPORTED) {
                    sys().time().sleep(500);
                } else {
                    answered = true;
                }
            }
            if (!answered) return false;
            entry.supported = 1;
            if (n == 0) {
                s.state.drive = static_cast<uint16_t>(letter - 'A');
                copy_text(s.currentDrive, sizeof s.currentDrive, std::string(1, letter) + ":");
            }
            const size_t len = std::strlen(s.supportedLetters);
            if (len < 26) s.supportedLetters[len] = letter;
            ++n;
            apply_auto_insert_rule(reg, device);
            return true;
        }
        // 3. No such host adapter: stop; 4. anything else: the next one.
        if (request.status == drive::SS_INVALID_HA) return false;
    }
    return false;
}

// Examining a device of the hardware tree.
void examine_device(Registry& reg, const std::string& hardware_key, uint16_t& n) {
    SharedBlock& s = shared();
    // 1. Its key.
    HKEY raw = 0;
    if (reg.open_key(HKEY_LOCAL_MACHINE, "Enum\\" + hardware_key, KEY_ALL_ACCESS, &raw) != ERROR_SUCCESS)
        return;
    RegKey device(reg, raw);
    // 2. The product identification.
    bool found = false;
    const std::string product = read_string(reg, raw, "ProductId", &found).substr(0, 16);
    if (!found) return;
    // 3. The drive-model flag.
    const std::string revision = read_string(reg, raw, "RevisionLevel", &found);
    s.driveModelFlag = product.compare(0, 7, "KX3310B") == 0 && product.size() >= 7 &&
                       revision.compare(0, 4, "105c") == 0 && revision.size() >= 4;
    // 4. Every letter of the device.
    const std::string letters = read_string(reg, raw, "CurrentDriveLetterAssignment", &found);
    if (!found) return;
    for (char c : letters) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (letter < 'A' || letter > 'Z') continue;
        DriveEntry& entry = s.drives[letter - 'A'];
        copy_text(entry.productId, sizeof entry.productId, product);
        entry.lun = read_decimal(reg, raw, "SCSILUN");
        entry.target = read_decimal(reg, raw, "SCSITargetID");
        entry.supported = 0;
        if (entry.driveType == DRIVE_TYPE_CDROM) find_on_adapters(entry, reg, raw, letter, n);
    }
}

}  // namespace

uint16_t discover_drives() {
    SharedBlock& s = shared();
    // 1. Every entry not examined.
    for (auto& d : s.drives) {
        d.driveType = kNotFound;
        d.hostAdapter = d.lun = d.target = kNotFound;
        d.supported = 0;
        d.productId[0] = '\0';
    }
    // 2. The drive types of C: to Z:.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        s.drives[letter - 'A'].driveType = sys().files().drive_type(std::string(1, letter) + ":\\");
        s.drives[letter - 'A'].productId[0] = '\0';
    }
    // 3. The configured devices.
    Registry& reg = sys().registry();
    HKEY raw = 0;
    if (reg.open_key(HKEY_DYN_DATA, "Config Manager\\Enum", KEY_READ, &raw) != ERROR_SUCCESS) return 0;
    RegKey configured(reg, raw);
    uint16_t n = 0;
    std::string sub;
    for (uint32_t index = 0; reg.enum_key(raw, index, &sub) == ERROR_SUCCESS; ++index) {
        HKEY entry = 0;
        if (reg.open_key(raw, sub, KEY_READ, &entry) != ERROR_SUCCESS) continue;
        RegKey entry_key(reg, entry);
        bool found = false;
        const std::string hardware_key = read_string(reg, entry, "HardWareKey", &found);
        if (!found || hardware_key.size() < 5) continue;
        const std::string bus = hardware_key.substr(0, 5);
        if (iequals(bus, "FLOP\\") || iequals(bus, "ESDI\\") || iequals(bus, "SCSI\\"))
            examine_device(reg, hardware_key, n);
    }
    return n;
}

void activate_current_drive() {
    SharedBlock& s = shared();
    const bool special = s.state.specialMode != 0;
    // 1. Remote reporting off on every other supported drive.
    for (const char* p = s.supportedLetters; *p; ++p) {
        if (*p - 'A' == s.state.drive) continue;
        const DriveEntry& other = s.drives[*p - 'A'];
        program_drive(other, false, special, 3);
        set_remote_reporting(other, false);
    }
    // 2. On for the current drive, once it answers its key page.
    if (!has_current_drive()) return;
    for (int tries = 0; tries < 10; ++tries) {
        if (read_key_page(current_entry()) == DRV_OK) {
            set_remote_reporting(current_entry(), true);
            return;
        }
    }
}

bool is_supported_letter(char letter) {
    return letter != '\0' && std::strchr(shared().supportedLetters, letter) != nullptr;
}

}  // namespace orvix::rclk
