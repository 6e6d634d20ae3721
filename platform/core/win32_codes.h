// Win32 status numbers and constants of the emulated PC.
//
// The registry, the file system and the initialisation-file functions answer with the platform's own error
// numbers, so code written against the platform reads the same here. Only the numbers the storage layer
// produces or takes are listed; their values are the platform's.
#pragma once

#include <cstdint>

namespace orvix {

using WinError = uint32_t;

inline constexpr WinError ERROR_SUCCESS = 0;
inline constexpr WinError ERROR_FILE_NOT_FOUND = 2;
inline constexpr WinError ERROR_PATH_NOT_FOUND = 3;
inline constexpr WinError ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr WinError ERROR_ACCESS_DENIED = 5;
inline constexpr WinError ERROR_INVALID_HANDLE = 6;
inline constexpr WinError ERROR_BAD_FORMAT = 11;
inline constexpr WinError ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr WinError ERROR_INVALID_DRIVE = 15;
inline constexpr WinError ERROR_NOT_READY = 21;
inline constexpr WinError ERROR_WRITE_FAULT = 29;
inline constexpr WinError ERROR_READ_FAULT = 30;
inline constexpr WinError ERROR_FILE_EXISTS = 80;
inline constexpr WinError ERROR_INVALID_PARAMETER = 87;
inline constexpr WinError ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr WinError ERROR_INVALID_NAME = 123;
inline constexpr WinError ERROR_DIR_NOT_EMPTY = 145;
inline constexpr WinError ERROR_BAD_PATHNAME = 161;
inline constexpr WinError ERROR_ALREADY_EXISTS = 183;
inline constexpr WinError ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr WinError ERROR_MORE_DATA = 234;
inline constexpr WinError ERROR_NO_MORE_ITEMS = 259;
inline constexpr WinError ERROR_DIRECTORY = 267;
inline constexpr WinError ERROR_BADDB = 1009;
inline constexpr WinError ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr WinError ERROR_KEY_DELETED = 1018;

// Registry value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// Dispositions of a key creation.
inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// Key access rights (the bits the emulated registry checks are query, set and create).
inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr uint32_t KEY_NOTIFY = 0x0010;
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Drive types.
inline constexpr uint32_t DRIVE_UNKNOWN = 0;
inline constexpr uint32_t DRIVE_NO_ROOT_DIR = 1;
inline constexpr uint32_t DRIVE_REMOVABLE = 2;
inline constexpr uint32_t DRIVE_FIXED = 3;
inline constexpr uint32_t DRIVE_REMOTE = 4;
inline constexpr uint32_t DRIVE_CDROM = 5;

// File attributes.
inline constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

}  // namespace orvix
