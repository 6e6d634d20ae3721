// Version information laid out as the platform lays it out in a program file, and the walk that reads it.
//
// The block is a tree of records, each: WORD length (the record with its children), WORD value length, WORD
// type (1 text, 0 binary), the key in UTF-16 with its terminator, padding to 4 bytes, the value, padding,
// then the children, each starting on 4 bytes. The root "VS_VERSION_INFO" holds a VS_FIXEDFILEINFO; its
// children are "StringFileInfo" (tables per language and code page, of key/value strings) and "VarFileInfo"
// ("Translation": language and code-page pairs). Text is stored as UTF-16 (one unit per byte of the script's
// single-byte text); a query for a text value copies it as single-byte text into the spare half that follows
// the block in the caller's buffer, which is why a buffer is twice the block's size.
// Values are little-endian, as on the platform (and on the hosts this runs on).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/resources/resource_types.h"

namespace orvix {

// The platform's fixed file information, with its own field names.
struct VS_FIXEDFILEINFO {
    uint32_t dwSignature;  // 0xFEEF04BD
    uint32_t dwStrucVersion;
    uint32_t dwFileVersionMS;
    uint32_t dwFileVersionLS;
    uint32_t dwProductVersionMS;
    uint32_t dwProductVersionLS;
    uint32_t dwFileFlagsMask;
    uint32_t dwFileFlags;
    uint32_t dwFileOS;
    uint32_t dwFileType;
    uint32_t dwFileSubtype;
    uint32_t dwFileDateMS;
    uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// The VS_VERSIONINFO tree of `info` (without the spare half).
std::vector<uint8_t> layout_version_block(const VersionInfo& info);

// Walks a block laid out above, at the start of a buffer of at least twice its length: "\" gives the
// VS_FIXEDFILEINFO, "\StringFileInfo\040904E4\ProductVersion" a single-byte string (length in characters with
// its terminator), "\VarFileInfo\Translation" the pairs (length in bytes). Keys compare without regard to
// case. False for a path that is not there or a block that does not hold together.
bool query_version_block(void* block, std::string_view sub_block, void** value, uint32_t* length);

}  // namespace orvix
