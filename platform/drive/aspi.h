// The ASPI layer of the emulated PC: the "wnaspi32.dll" entry points and the ASPI device "\\.\APIX".
//
// Request blocks keep their published 32-bit layouts byte for byte (packed, little-endian, sizes and offsets
// asserted), so code that fills them by offset sees what it expects.
//  - GetASPI32SupportInfo answers the host adapter count in the low byte and the status in the next byte.
//  - SendASPI32Command takes the get-device-type request (command 1). It is accepted as pending; the ASPI
//    manager completes it on the second status read through poll_status (done with the device type, invalid
//    host adapter, or no device), so a caller that keeps reading sees it finish after a bounded number of
//    reads. The manager's bookkeeping travels in the block's reserved header field, as ASPI reserves it for.
//  - The device executes one 80-byte SRB_ExecSCSICmd handed to it with device I/O control code 3 and writes
//    status and sense back into the block. On a 64-bit host the block's 32-bit buffer-address field cannot
//    hold an address: it is left as it is and ignored, and the caller passes the data buffer alongside the
//    block. The device refuses (the I/O control fails, nothing is read or written) a block whose CDB length
//    is outside 1..16 or shorter than the command, whose sense length exceeds the sense area, whose declared
//    buffer is longer than the buffer passed, whose buffer is shorter than the command's transfer, or whose
//    direction contradicts the command; and a block that reaches no CD-ROM drive. Only requests that reached
//    a drive succeed, so a caller that reads only the sense area never takes a lost request for a good one.
// Machine options make the library or the device absent.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/result.h"
#include "platform/drive/drive_set.h"

namespace orvix::drive {

static_assert(std::endian::native == std::endian::little, "request blocks are little-endian");

// ASPI status codes.
enum AspiStatus : uint8_t {
    SS_PENDING = 0x00,
    SS_COMP = 0x01,
    SS_ABORTED = 0x02,
    SS_ERR = 0x04,
    SS_INVALID_CMD = 0x80,
    SS_INVALID_HA = 0x81,
    SS_NO_DEVICE = 0x82,
    SS_INVALID_SRB = 0xE0,
    SS_NO_ASPI = 0xE3,
    SS_NO_ADAPTERS = 0xE8,
};

enum AspiCommand : uint8_t { SC_GET_DEV_TYPE = 0x01, SC_EXEC_SCSI_CMD = 0x02 };

// Request flags: data direction.
inline constexpr uint8_t SRB_DIR_IN = 0x08;
inline constexpr uint8_t SRB_DIR_OUT = 0x10;

inline constexpr uint32_t kAspiIoctlExecute = 3;
inline constexpr std::string_view kAspiDeviceName = "\\\\.\\APIX";

#pragma pack(push, 1)
struct SRB_GDEVBlock {
    uint8_t command;  // SC_GET_DEV_TYPE
    uint8_t status;
    uint8_t host_adapter;
    uint8_t flags;
    uint32_t header_reserved;  // the manager's own while the request is pending
    uint8_t target;
    uint8_t lun;
    uint8_t device_type;
    uint8_t reserved1;
};

struct SRB_ExecSCSICmd {
    uint8_t command;  // SC_EXEC_SCSI_CMD
    uint8_t status;
    uint8_t host_adapter;
    uint8_t flags;  // SRB_DIR_IN or SRB_DIR_OUT
    uint32_t header_reserved;
    uint8_t target;
    uint8_t lun;
    uint16_t reserved1;
    uint32_t buffer_length;
    uint32_t buffer_address;  // 32-bit slot kept for the layout; the buffer travels beside the block
    uint8_t sense_length;
    uint8_t cdb_length;
    uint8_t adapter_status;
    uint8_t target_status;  // 2 = check condition
    uint32_t post_proc;
    uint8_t reserved2[20];
    uint8_t cdb[16];
    uint8_t sense_area[16];
};
#pragma pack(pop)

static_assert(sizeof(SRB_GDEVBlock) == 12);
static_assert(offsetof(SRB_GDEVBlock, target) == 8 && offsetof(SRB_GDEVBlock, device_type) == 10);
static_assert(sizeof(SRB_ExecSCSICmd) == 80);
static_assert(offsetof(SRB_ExecSCSICmd, target) == 8 && offsetof(SRB_ExecSCSICmd, lun) == 9);
static_assert(offsetof(SRB_ExecSCSICmd, buffer_length) == 12 &&
              offsetof(SRB_ExecSCSICmd, buffer_address) == 16);
static_assert(offsetof(SRB_ExecSCSICmd, sense_length) == 20 && offsetof(SRB_ExecSCSICmd, cdb_length) == 21);
static_assert(offsetof(SRB_ExecSCSICmd, target_status) == 23 && offsetof(SRB_ExecSCSICmd, post_proc) == 24);
static_assert(offsetof(SRB_ExecSCSICmd, cdb) == 48 && offsetof(SRB_ExecSCSICmd, sense_area) == 64);

struct AspiOptions {
    bool library_present = true;  // "wnaspi32.dll" is installed
    bool device_present = true;   // the "\\.\APIX" device exists
};

using AspiHandle = uint32_t;

class Aspi {
  public:
    // Status reads after which a pending get-device-type request is complete.
    static constexpr uint8_t kPollsToComplete = 2;
    static constexpr size_t kMaxOpenHandles = 64;

    Aspi(DriveSet& drives, AspiOptions options) : drives_(drives), options_(options) {}

    bool library_present() const { return options_.library_present; }
    DriveSet& drives() { return drives_; }
    bool device_present() const { return options_.device_present; }

    uint32_t GetASPI32SupportInfo() const;
    // Takes a get-device-type request; answers SS_PENDING (or an error status for a malformed block).
    uint32_t SendASPI32Command(SRB_GDEVBlock& srb) const;
    // Raw form: the block's command byte chooses; only get-device-type is taken here.
    uint32_t SendASPI32Command(std::span<uint8_t> srb) const;
    // Reads the request's status as the caller's loop does; completes it after kPollsToComplete reads.
    uint8_t poll_status(SRB_GDEVBlock& srb) const;

    // The ASPI device. open_device fails when the device is absent, the name is not "\\.\APIX" (compared
    // without regard to case) or too many handles are open.
    Result<AspiHandle, std::string> open_device(std::string_view name);
    // Executes the request block `in` (80 bytes) with code kAspiIoctlExecute; `out` must be empty; `data` is
    // the block's data buffer. Answers whether the device accepted the request.
    bool device_io_control(AspiHandle handle, uint32_t code, std::span<uint8_t> in, std::span<uint8_t> out,
                           std::span<uint8_t> data);
    bool close_device(AspiHandle handle);
    size_t open_handles() const { return open_.size(); }

  private:
    bool execute(SRB_ExecSCSICmd& srb, std::span<uint8_t> data);

    DriveSet& drives_;
    AspiOptions options_;
    std::vector<AspiHandle> open_;
    AspiHandle next_handle_ = 0x100;
};

}  // namespace orvix::drive
