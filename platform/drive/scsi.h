// SCSI vocabulary of the emulated CD-ROM drive: operation codes, sense keys and codes, the fixed-format sense
// record and MSF addresses.
//
// Only what the drive answers or reports is here. Every error the drive gives is a check condition with a
// sense key, an additional sense code and its qualifier; a command that succeeds leaves sense key 0.
#pragma once

#include <array>
#include <cstdint>

namespace orvix::drive {

// Operation codes the drive executes.
enum ScsiOp : uint8_t {
    SCSI_TEST_UNIT_READY = 0x00,
    SCSI_INQUIRY = 0x12,
    SCSI_READ_TOC = 0x43,
    SCSI_MODE_SELECT10 = 0x55,
    SCSI_MODE_SENSE10 = 0x5A,
    SCSI_READ12 = 0xA8,
};

enum SenseKey : uint8_t {
    SENSE_NO_SENSE = 0x0,
    SENSE_NOT_READY = 0x2,
    SENSE_ILLEGAL_REQUEST = 0x5,
    SENSE_UNIT_ATTENTION = 0x6,
};

// Additional sense code and qualifier pairs the drive reports.
struct SenseCode {
    uint8_t asc = 0;
    uint8_t ascq = 0;
    friend bool operator==(const SenseCode&, const SenseCode&) = default;
};
inline constexpr SenseCode ASC_BECOMING_READY{0x04, 0x01};         // spinning the disc up
inline constexpr SenseCode ASC_PARAMETER_LIST_LENGTH{0x1A, 0x00};  // mode data shorter than its page
inline constexpr SenseCode ASC_INVALID_OPCODE{0x20, 0x00};
inline constexpr SenseCode ASC_LBA_OUT_OF_RANGE{0x21, 0x00};
inline constexpr SenseCode ASC_INVALID_FIELD_IN_CDB{0x24, 0x00};  // unknown page, bad page control
inline constexpr SenseCode ASC_INVALID_FIELD_IN_PARAMETERS{0x26, 0x00};
inline constexpr SenseCode ASC_MEDIUM_MAY_HAVE_CHANGED{0x28, 0x00};
inline constexpr SenseCode ASC_SAVING_NOT_SUPPORTED{0x39, 0x00};
inline constexpr SenseCode ASC_NO_MEDIUM_TRAY_CLOSED{0x3A, 0x01};
inline constexpr SenseCode ASC_NO_MEDIUM_TRAY_OPEN{0x3A, 0x02};
inline constexpr SenseCode ASC_ILLEGAL_MODE_FOR_TRACK{0x64, 0x00};  // a data read of an audio sector

struct Sense {
    uint8_t key = SENSE_NO_SENSE;
    SenseCode code{};
    friend bool operator==(const Sense&, const Sense&) = default;
};

// Fixed-format sense data (response code 0x70): key in byte 2, additional sense code and qualifier in bytes
// 12 and 13. The host asks for as many of these bytes as its sense area holds.
inline constexpr int kSenseDataSize = 18;
inline std::array<uint8_t, kSenseDataSize> fixed_sense_data(const Sense& s) {
    std::array<uint8_t, kSenseDataSize> d{};
    if (s.key == SENSE_NO_SENSE) return d;
    d[0] = 0x70;
    d[2] = s.key;
    d[7] = kSenseDataSize - 8;
    d[12] = s.code.asc;
    d[13] = s.code.ascq;
    return d;
}

// A disc address in minutes, seconds and frames (75 frames a second). Logical block 0 is 00:02:00.
struct Msf {
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t frame = 0;
    friend auto operator<=>(const Msf&, const Msf&) = default;
};
inline constexpr int32_t msf_to_lba(Msf m) {
    return (m.minute * 60 + m.second) * 75 + m.frame - 150;
}
inline constexpr Msf lba_to_msf(int32_t lba) {
    const int32_t f = lba + 150;
    return Msf{static_cast<uint8_t>(f / (60 * 75)), static_cast<uint8_t>(f / 75 % 60),
               static_cast<uint8_t>(f % 75)};
}

// Data-phase direction of a command, as the host states it.
enum class Direction : uint8_t { none, in, out };

}  // namespace orvix::drive
