// The IR remote: its buttons as the button file's [Mapping] section names them, the six code bytes a
// [Mapping] value stands for, and the press that every drive with the IR receiver sees.
//
// A [Mapping] value is two hexadecimal digits of mode mask, two of code length, then two per code byte, at
// most 16 characters read; "Unknown" (or any text) is read pair by pair, a pair that is not two hexadecimal
// digits giving 0, and bytes beyond the text 0. The remote transmits six code bytes: the value's code bytes,
// zero-filled. A button whose code length is 0 is not on the remote.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/result.h"
#include "platform/drive/cd_drive.h"
#include "platform/drive/drive_set.h"

namespace orvix::drive {

inline constexpr size_t kButtonCount = 49;
// The [Mapping] keys in file order: button i has event code 1024 + i.
std::span<const std::string_view, kButtonCount> mapping_button_names();
// Index of a button name (compared without regard to case), or -1.
int mapping_button_index(std::string_view name);

// Mode mask bits of a button record.
inline constexpr uint8_t kModeNormal = 0x01;
inline constexpr uint8_t kModeShiftLock = 0x02;
inline constexpr uint8_t kModeMouse = 0x04;
inline constexpr uint8_t kModeRepeat = 0x10;
inline constexpr uint8_t kModeEvery = 0x20;

struct MappingValue {
    uint8_t mode_mask = 0;
    uint8_t code_length = 0;
    IrCode code{};  // the six code bytes the remote sends
};
MappingValue parse_mapping_value(std::string_view value);

// The [Mapping] section as the ini layer reads it: key and value pairs in file order.
using MappingSection = std::vector<std::pair<std::string, std::string>>;

// The six code bytes of a button from a [Mapping] section; an error when the section has no such key or the
// button has no code.
Result<IrCode, std::string> remote_button_code(const MappingSection& mapping, std::string_view button);
// Twelve hexadecimal digits as six code bytes.
Result<IrCode, std::string> parse_ir_code(std::string_view hex);

// A press of the remote: every drive with the IR receiver receives the code from now for hold_ms.
void press_remote(DriveSet& drives, const IrCode& code, uint32_t hold_ms);

// The drive whose model's button file describes the machine's remote: the first drive with the IR receiver.
const CdDrive* remote_drive(const DriveSet& drives);

}  // namespace orvix::drive
