// Drive command transport: one SCSI command through the ASPI device, the drive statuses, the mode pages.
#include <cstring>

#include "platform/core/system.h"
#include "platform/drive/aspi.h"
#include "service/service.h"

namespace orvix::rclk {

namespace {

using drive::SRB_ExecSCSICmd;

enum class Direction { in, out };

// execute() reads sense bytes up to index 13, so 14 is the least that will do.
constexpr uint8_t kSenseLength = 14;
constexpr uint32_t kCommandWaitMs = 50;  // stands in for a completion notice

// Turns the last sense into a drive status. Key 6 counts as a medium change only with code 0x28;
// other codes, and the 0xFF key set by execute(), end as DRV_FAILED.
uint16_t status_from_sense() {
    const SharedBlock& s = shared();
    const uint8_t key = s.lastSense[0], code = s.lastSense[1];
    if (key == 0) return DRV_OK;
    if (key == 5) return DRV_UNSUPPORTED;
    if (key == 2) return code == 0x3A ? DRV_NO_MEDIUM : DRV_NOT_READY;
    if (key == 6 && code == 0x28) return DRV_MEDIUM_CHANGED;
    return DRV_FAILED;
}

void set_last_sense(uint8_t key, uint8_t code, uint8_t qualifier) {
    shared().lastSense[0] = key;
    shared().lastSense[1] = code;
    shared().lastSense[2] = qualifier;
}

// Executing one command.
uint16_t execute(const DriveEntry& d, uint8_t* buffer, uint32_t length, uint8_t cdb_length,
                 Direction direction) {
    SharedBlock& s = shared();
    drive::Aspi& aspi = sys().aspi();
    // 1. Open the ASPI device.
    auto handle = aspi.open_device(drive::kAspiDeviceName);
    if (!handle) {
        // A drive's key is masked to four bits, so 0xFF can only come from execute() itself: zeros
        // after it mean the device did not open, 0xFF bytes that the request was refused.
        set_last_sense(0xFF, 0, 0);
        return status_from_sense();
    }
    // 2. Clear the request block and fill it.
    std::memset(s.requestBlock, 0, sizeof s.requestBlock);
    SRB_ExecSCSICmd srb{};
    srb.command = drive::SC_EXEC_SCSI_CMD;
    srb.host_adapter = static_cast<uint8_t>(d.hostAdapter);
    srb.target = static_cast<uint8_t>(d.target);
    srb.lun = static_cast<uint8_t>(d.lun);
    srb.flags = direction == Direction::in ? drive::SRB_DIR_IN : drive::SRB_DIR_OUT;
    srb.buffer_length = length;
    srb.sense_length = kSenseLength;
    srb.cdb_length = cdb_length;
    // All twelve bytes are copied whatever cdb_length says, so the caller must have staged its
    // command just before.
    std::memcpy(srb.cdb, local().cdb, sizeof local().cdb);
    std::memcpy(s.requestBlock, &srb, sizeof srb);
    // 3. Hand it to the device; the data buffer travels beside the block.
    const bool accepted =
        aspi.device_io_control(*handle, drive::kAspiIoctlExecute, std::span<uint8_t>(s.requestBlock), {},
                               std::span<uint8_t>(buffer, length));
    // 4. Read the sense.
    if (accepted) {
        sys().time().sleep(kCommandWaitMs);
        // The outcome is written into the shared block, not into srb, so it is copied back before
        // the sense is read.
        std::memcpy(&srb, s.requestBlock, sizeof srb);
        set_last_sense(srb.sense_area[2] & 0x0F, srb.sense_area[12], srb.sense_area[13]);
    } else {
        set_last_sense(0xFF, 0xFF, 0xFF);
    }
    // 5. Close the device.
    aspi.close_device(*handle);
    // 6. The drive status.
    return status_from_sense();
}

// Clearing first keeps bytes of an earlier, longer command out of this one. The list may hold at
// most twelve bytes.
void stage_cdb(std::initializer_list<uint8_t> bytes) {
    std::memset(local().cdb, 0, sizeof local().cdb);
    size_t i = 0;
    for (uint8_t b : bytes) local().cdb[i++] = b;
}

uint16_t read_page(const DriveEntry& d, uint8_t page_byte, uint8_t* buffer, uint16_t n) {
    // Zeroing removes the previous page, so checked() cannot mistake old contents for a fresh
    // answer.
    std::memset(buffer, 0, n);
    // MODE SENSE(10) with the length high byte first: 38 goes out as 0, 38.
    stage_cdb({0x5A, 0x00, page_byte, 0, 0, 0, 0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    return execute(d, buffer, n, 12, Direction::in);
}

uint16_t write_page(const DriveEntry& d, uint8_t* buffer, uint16_t n) {
    stage_cdb({0x55, 0x10, 0, 0, 0, 0, 0, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    return execute(d, buffer, n, 12, Direction::out);
}

// A page read answers "unsupported" when the page that came back is not the one asked for.
uint16_t checked(uint16_t status, const uint8_t* buffer, uint8_t code, uint8_t length) {
    // The page follows the 8-byte mode header, and the mask drops the two bits above the page
    // code. This test overrides the status: a failed read that returned no page also answers
    // DRV_UNSUPPORTED.
    if ((buffer[8] & 0x3F) != code || buffer[9] != length) return DRV_UNSUPPORTED;
    return status;
}

void set_page_header(uint8_t* buffer, uint8_t code, uint8_t length) {
    buffer[8] = static_cast<uint8_t>((buffer[8] & 0xC0) | code);
    buffer[9] = length;
}

}  // namespace

uint16_t read_key_page(const DriveEntry& d) {
    uint8_t* b = shared().keyPage;
    return checked(read_page(d, 0x00, b, 20), b, 0x00, 10);
}

// Passes the status on without checked(), so the caller sees the plain result and the page code is
// not verified.
uint16_t read_idle_timer_page(const DriveEntry& d) {
    return read_page(d, 0x0D, shared().idlePage, 16);
}

// Apart from the header and the four bytes set here, idlePage goes out as it stands, so it must be
// read or filled beforehand.
uint16_t write_idle_timer_page(const DriveEntry& d) {
    uint8_t* b = shared().idlePage;
    set_page_header(b, 0x0D, 6);
    // 60 seconds a minute and 75 frames a second, whatever was read there.
    b[8 + 4] = 0;
    b[8 + 5] = 60;
    b[8 + 6] = 0;
    b[8 + 7] = 75;
    return write_page(d, b, 16);
}

uint16_t read_audio_page(const DriveEntry& d) {
    uint8_t* b = shared().audioPage;
    return checked(read_page(d, 0x0E, b, 24), b, 0x0E, 14);
}

uint16_t write_audio_page(const DriveEntry& d) {
    uint8_t* b = shared().audioPage;
    set_page_header(b, 0x0E, 14);
    // Clears bit 1 and sets bit 2, keeping the others: 0x03 becomes 0x05.
    b[10] = static_cast<uint8_t>((b[10] & ~0x02) | 0x04);  // no stop on track crossing; immediate
    return write_page(d, b, 24);
}

uint16_t read_remote_setup_page(const DriveEntry& d) {
    uint8_t* b = shared().setupPage;
    // 0xA0 is page 0x20 with the page-control bits set to "default"; checked() masks them off, so
    // both requests expect code 0x20.
    const uint8_t page_byte = shared().driveModelFlag ? 0xA0 : 0x20;  // default or current values
    return checked(read_page(d, page_byte, b, 38), b, 0x20, 28);
}

uint16_t write_remote_setup_page(const DriveEntry& d) {
    uint8_t* b = shared().setupPage;
    set_page_header(b, 0x20, 28);
    return write_page(d, b, 38);
}

uint16_t write_remote_code_page(const DriveEntry& d) {
    uint8_t* b = shared().codePage;
    set_page_header(b, 0x21, 46);
    return write_page(d, b, 56);
}

// Byte 11 is remoteMode[1] as copied by load_settings, so a later load puts the file's value back.
uint16_t set_remote_reporting(const DriveEntry& d, bool enable) {
    shared().codePage[11] = enable ? 0x04 : 0x01;
    return write_remote_code_page(d);
}

// Both page buffers must already be filled, as load_settings does. The pair is sent repeat times
// whatever status each write returns.
void program_drive(const DriveEntry& d, bool enable, bool special, int repeat) {
    uint8_t* b = shared().setupPage;
    // Only the two low bits change: 0x42 with enable and without special becomes 0x41.
    b[11] = static_cast<uint8_t>((b[11] & ~0x03) | (enable ? 0x01 : 0) | (special ? 0x02 : 0));
    b[13] = 1;
    for (int i = 0; i < repeat; ++i) {
        write_remote_setup_page(d);
        write_remote_code_page(d);
    }
}

uint16_t inquiry(const DriveEntry& d, uint8_t out[36]) {
    uint8_t data[36] = {};
    stage_cdb({0x12, 0x00, 0x00, 0x00, 0x24, 0x00});
    // Any status but DRV_OK becomes DRV_FAILED and leaves out untouched; the finer reason stays in
    // lastSense.
    if (execute(d, data, sizeof data, 6, Direction::in) != DRV_OK) return DRV_FAILED;
    std::memcpy(out, data, sizeof data);
    return DRV_INQUIRY_OK;
}

uint16_t read_sector_16(const DriveEntry& d, uint8_t out[2048]) {
    // READ(12) of one block at address 0x10, which is sector 16.
    stage_cdb({0xA8, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01});
    const uint16_t status = execute(d, out, 2048, 12, Direction::in);
    if (status == DRV_OK) sys().time().sleep(500);
    return status;
}

uint16_t read_table_of_contents(const DriveEntry& d, uint8_t out[804]) {
    // The length 0x0324 is 804: a 4-byte header and 100 descriptors of 8 bytes.
    stage_cdb({0x43, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x24});
    return execute(d, out, 804, 12, Direction::in);
}

int reset_drive(int drive_index) {
    // The 16-bit helper, loaded for the call and freed after it; missing: nothing is called.
    Modules& modules = sys().modules();
    const ModuleHandle helper = modules.load_library("RCLK16.DLL");
    if (!helper) return 0;
    int result = 0;
    // A helper without this entry point also gives 0, and is still freed below.
    if (auto* reset = reinterpret_cast<int (*)(uint16_t)>(modules.get_proc_address(helper, "ResetDrive")))
        result = reset(static_cast<uint16_t>(drive_index + 1)) ? 1 : 0;
    modules.free_library(helper);
    return result;
}

bool has_current_drive() {
    // kNoDrive is 0xFFFF and fails this test, which also keeps the index inside the 26 entries.
    return shared().state.drive < 26;
}

// Returns a reference into the shared block, so changes are seen by every process. Without a
// current drive it is entry 0, so call has_current_drive() first.
DriveEntry& current_entry() {
    return shared().drives[has_current_drive() ? shared().state.drive : 0];
}

}  // namespace orvix::rclk
