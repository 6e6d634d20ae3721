/*
 * Holds the helpers that the registry commands and the editor build on: an owning key handle, root
 * name lookup, conversion between values and their stored bytes, and one-call reading and writing
 * of a value. The read and write helpers open a key, hand it to a RegKey at once and let that
 * close it on return. Errors are passed on as the registry's own codes.
 */
#include "platform/storage/registry.h"

#include <cstring>

namespace orvix {

// Closes the key already held before taking over the other one. Clearing other.key_ leaves a
// single owner, so the handle isn't closed twice; the self-assignment test keeps an object from
// closing its own key.
RegKey& RegKey::operator=(RegKey&& other) noexcept {
    if (this != &other) {
        if (registry_ && key_) registry_->close_key(key_);
        registry_ = other.registry_;
        key_ = other.key_;
        other.key_ = 0;
    }
    return *this;
}

RegKey::~RegKey() {
    if (registry_ && key_) registry_->close_key(key_);
}

const RegistryRoot kRegistryRoots[4] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA", "HKDD"},
};

// Folds only a to z, independent of locale; other bytes, accented letters included, stay as they
// are. names_equal follows the same rule, and the two must change together or folded names and
// direct comparisons would disagree.
std::string fold_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::optional<HKEY> root_from_name(std::string_view name) {
    for (const auto& root : kRegistryRoots) {
        if (names_equal(name, root.full_name) || names_equal(name, root.short_name)) return root.key;
    }
    return std::nullopt;
}

const char* root_full_name(HKEY root) {
    for (const auto& r : kRegistryRoots) {
        if (r.key == root) return r.full_name;
    }
    return nullptr;
}

const char* root_short_name(HKEY root) {
    for (const auto& r : kRegistryRoots) {
        if (r.key == root) return r.short_name;
    }
    return nullptr;
}

// Without a backslash the whole text is the root name and the rest is empty. One trailing
// backslash is dropped, so "HKCU\Software\" gives HKEY_CURRENT_USER and "Software".
std::optional<std::pair<HKEY, std::string>> split_root_path(std::string_view path) {
    size_t slash = path.find('\\');
    std::string_view root_name = path.substr(0, slash);
    auto root = root_from_name(root_name);
    if (!root) return std::nullopt;
    std::string rest = slash == std::string_view::npos ? std::string() : std::string(path.substr(slash + 1));
    if (!rest.empty() && rest.back() == '\\') rest.pop_back();
    return std::make_pair(*root, rest);
}

std::vector<uint8_t> reg_sz_data(std::string_view text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

// Stores the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
std::vector<uint8_t> reg_dword_data(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// Cuts at the first zero; data without one is taken whole.
std::string reg_sz_text(const std::vector<uint8_t>& data) {
    std::string text(data.begin(), data.end());
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

Result<RegValue, WinError> read_registry_value(Registry& registry, HKEY root, std::string_view path,
                                               std::string_view name) {
    HKEY raw = 0;
    WinError rc = registry.open_key(root, path, KEY_QUERY_VALUE, &raw);
    if (rc != ERROR_SUCCESS) return unexpected(rc);
    RegKey key(registry, raw);
    RegValue value;
    uint32_t size = 0;
    // Passing no buffer asks only for the size, which the second call then fills.
    rc = registry.query_value(key.get(), name, &value.type, nullptr, &size);
    if (rc != ERROR_SUCCESS) return unexpected(rc);
    value.data.resize(size);
    rc = registry.query_value(key.get(), name, &value.type, value.data.data(), &size);
    if (rc != ERROR_SUCCESS) return unexpected(rc);
    // The second call may report a different size, so the data is fitted to what was actually
    // delivered.
    value.data.resize(size);
    return value;
}

// Goes through create_key where reading uses open_key, so the key need not exist beforehand.
WinError write_registry_value(Registry& registry, HKEY root, std::string_view path, std::string_view name,
                              uint32_t type, const std::vector<uint8_t>& data) {
    HKEY raw = 0;
    WinError rc = registry.create_key(root, path, KEY_ALL_ACCESS, &raw, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    RegKey key(registry, raw);
    return registry.set_value(key.get(), name, type, data.data(), static_cast<uint32_t>(data.size()));
}

}  // namespace orvix
