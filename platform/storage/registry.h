// Registry: the platform's hierarchical settings store, as a service facade.
//
// Four roots (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_DYN_DATA) hold keys; a key holds
// subkeys and named values, the value with the empty name being the key's default value. Rules every backend
// keeps:
// - key and value names are matched without regard to case (ASCII letters) and kept as first written;
// - a value keeps its type and its exact bytes (a string stored without its terminating zero reads back the
//   same text, with the same length);
// - subkeys and values enumerate in creation order; re-writing a value keeps its place;
// - deleting a key deletes everything below it, and handles to deleted keys answer ERROR_KEY_DELETED;
// - every answer is a Win32 error number (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA, ...).
// The calls take the same parameters as the platform's, so the suite's code reads like its description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/win32_codes.h"

namespace orvix {

using HKEY = uint32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006;

// Largest value the registry stores; larger writes answer ERROR_INVALID_PARAMETER.
inline constexpr uint32_t kMaxRegistryValueBytes = 1024 * 1024;
// Longest key or value name.
inline constexpr size_t kMaxRegistryNameLength = 255;

class Registry {
  public:
    virtual ~Registry() = default;

    // Opens parent\sub_key (an empty sub_key opens parent again). Answers ERROR_FILE_NOT_FOUND when missing.
    virtual WinError open_key(HKEY parent, std::string_view sub_key, uint32_t access, HKEY* result) = 0;
    // Opens or creates every missing key along sub_key; *disposition (may be null) says which.
    virtual WinError create_key(HKEY parent, std::string_view sub_key, uint32_t access, HKEY* result,
                                uint32_t* disposition) = 0;
    virtual WinError close_key(HKEY key) = 0;

    // Reads a value. *data_size is the buffer's size on entry and the value's length on return. A null data
    // asks only for type and length. A value longer than the buffer answers ERROR_MORE_DATA with the needed
    // length in *data_size. A string value stored without its terminating zero gets one after its bytes when
    // the buffer has room, without counting it in *data_size.
    virtual WinError query_value(HKEY key, std::string_view name, uint32_t* type, void* data,
                                 uint32_t* data_size) = 0;
    virtual WinError set_value(HKEY key, std::string_view name, uint32_t type, const void* data,
                               uint32_t data_size) = 0;
    virtual WinError delete_value(HKEY key, std::string_view name) = 0;
    // Deletes parent\sub_key with its whole subtree. A root cannot be deleted.
    virtual WinError delete_key(HKEY parent, std::string_view sub_key) = 0;

    // The index-th subkey or value in creation order; ERROR_NO_MORE_ITEMS past the end.
    virtual WinError enum_key(HKEY key, uint32_t index, std::string* name) = 0;
    virtual WinError enum_value(HKEY key, uint32_t index, std::string* name, uint32_t* type,
                                std::vector<uint8_t>* data) = 0;

    // Groups the writes until end_batch into one durable step: faster, and all or nothing when the store
    // fails part-way. Batches do not nest. A backend without batches writes each call on its own.
    virtual void begin_batch() {}
    virtual WinError end_batch() { return ERROR_SUCCESS; }
};

// Closes its key when it goes out of scope.
class RegKey {
  public:
    RegKey() = default;
    RegKey(Registry& registry, HKEY key) : registry_(&registry), key_(key) {}
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& other) noexcept : registry_(other.registry_), key_(other.key_) { other.key_ = 0; }
    RegKey& operator=(RegKey&& other) noexcept;
    ~RegKey();
    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != 0; }

  private:
    Registry* registry_ = nullptr;
    HKEY key_ = 0;
};

struct RegValue {
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

// Root names: the full form ("HKEY_CURRENT_USER") and the short one ("HKCU"), both matched without regard
// to case.
struct RegistryRoot {
    HKEY key;
    const char* full_name;
    const char* short_name;
};
extern const RegistryRoot kRegistryRoots[4];
std::optional<HKEY> root_from_name(std::string_view name);
const char* root_full_name(HKEY root);
const char* root_short_name(HKEY root);
// Splits "HKCU\Software\X" (or the full root name) into root and the path below it.
std::optional<std::pair<HKEY, std::string>> split_root_path(std::string_view path);

// Upper-case ASCII fold used for every name comparison.
std::string fold_name(std::string_view name);
bool names_equal(std::string_view a, std::string_view b);

// Value data builders: a string with its terminating zero, a little-endian double word.
std::vector<uint8_t> reg_sz_data(std::string_view text);
std::vector<uint8_t> reg_dword_data(uint32_t value);
// The text of string data: the bytes up to the first zero.
std::string reg_sz_text(const std::vector<uint8_t>& data);

// Whole-value conveniences over the interface (they open and close the key).
Result<RegValue, WinError> read_registry_value(Registry& registry, HKEY root, std::string_view path,
                                               std::string_view name);
WinError write_registry_value(Registry& registry, HKEY root, std::string_view path, std::string_view name,
                              uint32_t type, const std::vector<uint8_t>& data);

}  // namespace orvix
