/*
 * Reads and writes the navigator's string values in the current user's registry, and reads file
 * versions for its callers. ValueNames::load has to run first, because the functions for settings,
 * position and browser entries look values up by the names it holds. They open a key, pass its
 * handle to read_text_value, and turn an absent or overlong value into a default or an empty
 * optional. No handle or value is kept between calls, so each read sees the registry as it is at
 * that moment.
 */
#include "webnav/settings.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/core/system.h"
#include "platform/resources/resources.h"
#include "webnav/parser/link_table.h"
#include "webnav/texts.h"

namespace orvix::webnav {

namespace {

// Opens the key only if it exists; a failure gives an empty RegKey, which callers test or pass on
// as a zero handle.
RegKey open_app_key(uint32_t access) {
    Registry& reg = sys().registry();
    HKEY key = 0;
    if (reg.open_key(HKEY_CURRENT_USER, kAppBrowserKey, access, &key) != ERROR_SUCCESS) return {};
    return RegKey(reg, key);
}

}  // namespace

// The names come through load_text, so an id the library lacks, or a library of 0, still yields
// the built-in name.
ValueNames ValueNames::load(ModuleHandle library) {
    ValueNames n;
    n.type_used = load_text(library, kStrTypeUsed);
    n.n_timeout = load_text(library, kStrNTimeout);
    n.numeric_navigation = load_text(library, kStrNumericNavigation);
    n.prev_p = load_text(library, kStrPrevP);
    n.exit_x_browser = load_text(library, kStrExitXBrowser);
    n.method = load_text(library, kStrMethod);
    n.server = load_text(library, kStrServer);
    n.server_path = load_text(library, kStrServerPath);
    n.app_name = load_text(library, kStrAppName);
    n.frame01 = load_text(library, kStrFrame01);
    n.frame02 = load_text(library, kStrFrame02);
    n.x_caption = load_text(library, kStrXCaption);
    n.keymap = load_text(library, kStrKeymap);
    n.lang = load_text(library, kStrLang);
    return n;
}

std::optional<std::string> read_text_value(HKEY key, std::string_view name, size_t buffer) {
    // Lets callers pass the handle of a key that did not open and get "absent" without a test of
    // their own.
    if (key == 0) return std::nullopt;
    Registry& reg = sys().registry();
    uint32_t type = 0;
    uint32_t size = 0;
    if (reg.query_value(key, name, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    // The first query gave only the size. The extra zero byte ends the text even when the value
    // was stored without a terminator.
    std::vector<char> data(size + 1, '\0');
    uint32_t got = size;
    if (reg.query_value(key, name, &type, data.data(), &got) != ERROR_SUCCESS) return std::nullopt;
    std::string text(data.data());  // up to the first zero
    // The terminator counts too: with kMethodBuffer of 5, four characters fit and five make the
    // value absent.
    if (buffer != 0 && text.size() + 1 > buffer) return std::nullopt;
    return text;
}

bool write_text_value(HKEY key, std::string_view name, std::string_view text) {
    const std::vector<uint8_t> data = reg_sz_data(text);
    return sys().registry().set_value(key, name, REG_SZ, data.data(), static_cast<uint32_t>(data.size())) ==
           ERROR_SUCCESS;
}

// For "01,,02,00,03" the result is 01 and 02: the empty name is skipped and "00" ends the list
// before 03. Only an exact "00" ends it, and skipped empty names do not count toward the limit.
std::vector<std::string> type_used_tokens(std::string_view text) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size() && tokens.size() < kMaxBrowserEntries) {
        size_t comma = text.find(',', pos);
        std::string_view token = text.substr(pos, comma == std::string_view::npos ? text.npos : comma - pos);
        // Moved on before the tests below, so that skipping an empty name still advances and the
        // loop ends.
        pos = comma == std::string_view::npos ? text.size() : comma + 1;
        if (token.empty()) continue;
        if (token == "00") break;
        tokens.emplace_back(token);
    }
    return tokens;
}

AppSettings read_app_settings(const ValueNames& names) {
    AppSettings s;
    // Full access is needed because a missing or low timeout is written back through the same key.
    RegKey key = open_app_key(KEY_ALL_ACCESS);
    // Without the key the struct's defaults stand: timeout 5000 and 1 for both switches, with
    // key_opened left false.
    if (!key) return s;
    s.key_opened = true;
    auto timeout = read_text_value(key.get(), names.n_timeout, kNumberBuffer);
    int value = timeout ? text_to_int(*timeout) : 0;
    // "499" is replaced by 5000, while "500" is kept. The signed comparison also keeps negative
    // numbers away from the unsigned cast below.
    if (!timeout || value < static_cast<int>(kMinNTimeout)) {
        s.n_timeout = kDefaultNTimeout;
        write_text_value(key.get(), names.n_timeout, std::to_string(kDefaultNTimeout));
    } else {
        s.n_timeout = static_cast<uint32_t>(value);
    }
    // With the key present but the value missing, the value reads as 0.
    s.exit_x_browser =
        text_to_int(read_text_value(key.get(), names.exit_x_browser, kNumberBuffer).value_or(""));
    // Unlike the exit switch above, a missing value here leaves the default of 1.
    if (auto numeric = read_text_value(key.get(), names.numeric_navigation, kNumberBuffer)) {
        s.numeric_navigation = text_to_int(*numeric);
    }
    return s;
}

int read_numeric_navigation(const ValueNames& names, int current) {
    RegKey key = open_app_key(KEY_READ);
    auto numeric = read_text_value(key.get(), names.numeric_navigation, kNumberBuffer);
    return numeric ? text_to_int(*numeric) : current;
}

Point read_prev_position(const ValueNames& names) {
    RegKey key = open_app_key(KEY_READ);
    auto text = read_text_value(key.get(), names.prev_p, kNumberBuffer);
    Point p{0, 0};
    if (!text) return p;
    size_t comma = text->find(',');
    // The number ends at the comma, so "120,45" gives 120 here and 45 below; without a comma y
    // stays 0.
    p.x = text_to_int(*text);
    if (comma != std::string::npos) p.y = text_to_int(std::string_view(*text).substr(comma + 1));
    return p;
}

void write_prev_position(const ValueNames& names, Point p) {
    Registry& reg = sys().registry();
    HKEY key = 0;
    // Creates rather than opens, so the position can be stored even when the key does not exist
    // yet.
    if (reg.create_key(HKEY_CURRENT_USER, kAppBrowserKey, KEY_ALL_ACCESS, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegKey guard(reg, key);
    write_text_value(key, names.prev_p, std::to_string(p.x) + "," + std::to_string(p.y));
}

RegKey open_browser_entry(std::string_view token) {
    Registry& reg = sys().registry();
    HKEY key = 0;
    std::string path = std::string(kAppBrowserKey) + "\\" + std::string(token);
    if (reg.open_key(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return {};
    return RegKey(reg, key);
}

std::optional<BrowserEntry> read_browser_entry(const ValueNames& names, std::string_view token) {
    RegKey key = open_browser_entry(token);
    // Only a subkey that does not open makes the entry absent. Missing values do not: method
    // becomes 0, and the three texts stay empty optionals, which callers can tell from empty
    // strings.
    if (!key) return std::nullopt;
    BrowserEntry e;
    e.token = token;
    e.index = text_to_int(token);
    e.method = text_to_int(read_text_value(key.get(), names.method, kMethodBuffer).value_or(""));
    e.server = read_text_value(key.get(), names.server, kPathBuffer);
    e.server_path = read_text_value(key.get(), names.server_path, kPathBuffer);
    e.app_name = read_text_value(key.get(), names.app_name, kPathBuffer);
    return e;
}

uint32_t file_version_ms(std::string_view path) {
    Resources& res = sys().resources();
    uint32_t size = res.get_file_version_info_size(path);
    if (size == 0) return 0;
    std::vector<uint8_t> block(size);
    if (!res.get_file_version_info(path, size, block.data())) return 0;
    void* value = nullptr;
    uint32_t length = 0;
    // The "\\" query asks for the fixed version block. Its length is checked before the cast, and
    // the value is read while the buffer it points into is still alive.
    if (!res.ver_query_value(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return 0;
    // The major version is in the high 16 bits and the minor in the low ones, so 4.5 reads as
    // 0x00040005 and versions compare as plain numbers.
    return static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileVersionMS;
}

}  // namespace orvix::webnav
