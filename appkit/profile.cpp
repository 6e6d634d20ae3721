/*
 * Reads and writes settings through one of two stores, chosen on each call by whether company_ is
 * empty. The registry branch builds its key from registry_path() and the section; the file branch
 * hands ini_file_ and the current directory to the ini functions. Choose the store before reading
 * or writing, as switching moves no existing values.
 */
#include "appkit/profile.h"

#include <cstdlib>
#include <vector>

#include "platform/core/system.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/registry.h"

namespace orvix::appkit {

namespace {

std::string current_dir() {
    return sys().processes().get_current_directory();
}

// The leading decimal digits (with a sign), as a number; 0 without any.
int leading_number(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

Profile::Profile(std::string app_name) {
    set_app_name(std::move(app_name));
}

void Profile::set_app_name(std::string app_name) {
    app_name_ = std::move(app_name);
    // In file mode a new name also replaces the file name, so use_ini_file() has to come after
    // set_app_name() to keep its file.
    if (ini_file_.empty() || company_.empty()) ini_file_ = app_name_ + ".ini";
}

void Profile::set_registry_key(std::string_view company) {
    company_ = std::string(company);
}

void Profile::use_ini_file(std::string file) {
    company_.clear();
    ini_file_ = std::move(file);
}

// Callers check uses_registry() first, because they append "\" and the section to this result.
std::string Profile::registry_path() const {
    if (company_.empty()) return {};
    return "Software\\" + company_ + "\\" + app_name_;
}

int Profile::get_int(std::string_view section, std::string_view entry, int default_value) const {
    if (!uses_registry()) {
        const std::string text = sys().ini().get_string(section, entry, "", ini_file_, current_dir());
        // An empty entry counts as missing, but text without digits does not: "12px" gives 12,
        // "abc" gives 0 rather than the default.
        return text.empty() ? default_value : leading_number(text);
    }
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER,
                                     registry_path() + "\\" + std::string(section), entry);
    if (!value) return default_value;
    if (value->type == REG_DWORD && value->data.size() >= 4) {
        uint32_t v = 0;
        // The bytes are stored lowest first, so the loop starts at the top one: 2C 01 00 00
        // becomes 1, then 1 << 8 | 0x2C = 300. A REG_DWORD shorter than four bytes ends at the
        // default.
        for (int i = 3; i >= 0; --i) v = v << 8 | value->data[static_cast<size_t>(i)];
        return static_cast<int>(v);
    }
    if (value->type == REG_SZ) return leading_number(reg_sz_text(value->data));
    return default_value;
}

std::string Profile::get_string(std::string_view section, std::string_view entry,
                                std::string_view default_value) const {
    if (!uses_registry())
        return sys().ini().get_string(section, entry, default_value, ini_file_, current_dir());
    auto value = read_registry_value(sys().registry(), HKEY_CURRENT_USER,
                                     registry_path() + "\\" + std::string(section), entry);
    // Numbers are not turned into text here: a REG_DWORD from write_int() answers the default,
    // while in file mode the same entry reads as its decimal text.
    if (!value || value->type != REG_SZ) return std::string(default_value);
    return reg_sz_text(value->data);
}

bool Profile::write_int(std::string_view section, std::string_view entry, int value) const {
    if (!uses_registry()) return write_string(section, entry, std::to_string(value));
    // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and get_int() casts it back to
    // -1.
    return write_registry_value(sys().registry(), HKEY_CURRENT_USER,
                                registry_path() + "\\" + std::string(section), entry, REG_DWORD,
                                reg_dword_data(static_cast<uint32_t>(value))) == ERROR_SUCCESS;
}

bool Profile::write_string(std::string_view section, std::string_view entry, std::string_view value) const {
    if (!uses_registry()) return sys().ini().write_string(section, entry, value, ini_file_, current_dir());
    return write_registry_value(sys().registry(), HKEY_CURRENT_USER,
                                registry_path() + "\\" + std::string(section), entry, REG_SZ,
                                reg_sz_data(value)) == ERROR_SUCCESS;
}

}  // namespace orvix::appkit
