/*
 * Turns the text arguments of registry commands into typed values and turns stored values back
 * into such text. Parsing fills a RegAssignment without touching the registry, and apply_reg then
 * writes it, so bad arguments change nothing. Dumping reads the whole tree first and formats it
 * key by key, choosing for each value the type word whose text can carry its data. Failures come
 * back as messages that quote the offending text or give the error number.
 */
#include "platform/storage/reg_lines.h"

#include <cstdio>

#include "platform/storage/registry_script.h"

namespace orvix {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accumulates in 64 bits and checks the limit after each digit, so a long run of digits is refused
// before the sum can wrap: 4294967295 passes and 4294967296 does not. "0x1F" gives 1 * 16 + 15 =
// 31. A bare "0x" is too short to count as hex and fails at the x.
Result<uint32_t, std::string> parse_dword(std::string_view text) {
    uint64_t n = 0;
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string_view digits = hex ? text.substr(2) : text;
    if (digits.empty()) return unexpected("bad dword \"" + std::string(text) + "\"");
    for (char c : digits) {
        int d = hex ? hex_digit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return unexpected("bad dword \"" + std::string(text) + "\"");
        n = n * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        if (n > 0xFFFFFFFFu) return unexpected("dword out of range \"" + std::string(text) + "\"");
    }
    return static_cast<uint32_t>(n);
}

Result<std::vector<uint8_t>, std::string> parse_binary(std::string_view text) {
    std::vector<uint8_t> bytes;
    // Holds the first digit of a byte until its partner arrives; -1 means no byte is half read.
    // Separators are accepted only in that state, so "0A ff,10" and "0Aff10" both give three
    // bytes, while "A B" is refused at the blank. Empty text gives no bytes, which is how an empty
    // value is written.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ',') {
            if (high >= 0) return unexpected(std::string("binary data needs two hex digits per byte"));
            continue;
        }
        int d = hex_digit(c);
        if (d < 0) return unexpected("bad binary data \"" + std::string(text) + "\"");
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0) return unexpected(std::string("binary data needs two hex digits per byte"));
    return bytes;
}

Result<std::pair<HKEY, std::string>, std::string> parse_path(std::string_view path) {
    auto split = split_root_path(path);
    if (!split) return unexpected("unknown registry root in \"" + std::string(path) + "\"");
    return *split;
}

// Tells whether string data can be shown as text. One final zero is the terminator and is left out
// of the test; any other byte below 0x20, including an earlier zero or a tab, makes the answer
// false. Empty data counts as text.
bool plain_text(const std::vector<uint8_t>& data) {
    if (data.empty() || data.back() != 0) {
        for (uint8_t b : data) {
            if (b < 0x20) return false;
        }
        return true;
    }
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] < 0x20) return false;
    }
    return true;
}

// Appends one line per value, so a key without values leaves no trace in the dump.
void dump_key(const ScriptKey& key, std::vector<std::string>* lines) {
    std::string path = root_short_name(key.root);
    if (!key.path.empty()) path += "\\" + key.path;
    for (const auto& v : key.values) {
        std::string type, data;
        if ((v.type == REG_SZ) && plain_text(v.data)) {
            type = "sz";
            data = quote_scenario_argument(reg_sz_text(v.data));
        } else if (v.type == REG_DWORD && v.data.size() == 4) {
            // The size test sends a dword of any other length to the binary branch. Bytes are
            // joined lowest first, so 10 00 00 01 gives 16777232. The cast on the top byte keeps
            // the sum unsigned; without it, a byte of 0x80 or more would print as a negative
            // number.
            type = "dword";
            data = std::to_string(v.data[0] | v.data[1] << 8 | v.data[2] << 16 |
                                  static_cast<uint32_t>(v.data[3]) << 24);
        } else {
            // The line doesn't carry the original type, so feeding it back stores the same bytes
            // as REG_BINARY.
            type = "binary";
            for (uint8_t b : v.data) {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%02X", b);
                data += buf;
            }
            // Without the quotes an empty value would leave the line one argument short.
            if (data.empty()) data = "\"\"";
        }
        lines->push_back(quote_scenario_argument(path) + " " +
                         (v.name.empty() ? "@" : quote_scenario_argument(v.name)) + " " + type + " " + data);
    }
}

}  // namespace

std::string quote_scenario_argument(std::string_view text) {
    bool needs_quotes = text.empty() || text.find_first_of(" \t\"") != std::string_view::npos;
    if (!needs_quotes) return std::string(text);
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            // A backslash is itself unless it would read as an escape: before \ or ", or before the closing
            // quote.
            bool ambiguous = i + 1 == text.size() || text[i + 1] == '\\' || text[i + 1] == '"';
            out += ambiguous ? "\\\\" : "\\";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

Result<RegAssignment, std::string> parse_reg_arguments(std::string_view path, std::string_view name,
                                                       std::string_view type, std::string_view data) {
    RegAssignment a;
    auto split = parse_path(path);
    if (!split) return unexpected(split.error());
    a.root = split->first;
    a.path = split->second;
    // The registry knows the default value by an empty name; "@" exists only in the text form.
    a.name = name == "@" ? std::string() : std::string(name);
    if (type == "sz") {
        a.type = REG_SZ;
        a.data = reg_sz_data(data);
    } else if (type == "dword") {
        auto n = parse_dword(data);
        if (!n) return unexpected(n.error());
        a.type = REG_DWORD;
        a.data = reg_dword_data(*n);
    } else if (type == "binary") {
        auto bytes = parse_binary(data);
        if (!bytes) return unexpected(bytes.error());
        a.type = REG_BINARY;
        a.data = std::move(*bytes);
    } else {
        return unexpected("unknown value type \"" + std::string(type) + "\" (sz, dword or binary)");
    }
    return a;
}

Result<void, std::string> apply_reg(Registry& registry, const RegAssignment& a) {
    WinError rc = write_registry_value(registry, a.root, a.path, a.name, a.type, a.data);
    if (rc != ERROR_SUCCESS) return unexpected("cannot set the value (error " + std::to_string(rc) + ")");
    return {};
}

Result<void, std::string> apply_regdel(Registry& registry, std::string_view path,
                                       std::optional<std::string_view> name) {
    auto split = parse_path(path);
    if (!split) return unexpected(split.error());
    if (!name) {
        // Both "HKCU" and "HKCU\" end here, because split_root_path drops a trailing backslash.
        if (split->second.empty()) return unexpected(std::string("a root key cannot be deleted"));
        WinError rc = registry.delete_key(split->first, split->second);
        if (rc == ERROR_FILE_NOT_FOUND) return unexpected("no key " + std::string(path));
        if (rc != ERROR_SUCCESS)
            return unexpected("cannot delete the key (error " + std::to_string(rc) + ")");
        return {};
    }
    HKEY raw = 0;
    WinError rc = registry.open_key(split->first, split->second, KEY_ALL_ACCESS, &raw);
    if (rc != ERROR_SUCCESS) return unexpected("no key " + std::string(path));
    // From here on the handle is closed on each way out, including the error returns below.
    RegKey key(registry, raw);
    rc = registry.delete_value(key.get(), *name == "@" ? std::string_view() : *name);
    if (rc == ERROR_FILE_NOT_FOUND)
        return unexpected("no value " + std::string(*name) + " in " + std::string(path));
    if (rc != ERROR_SUCCESS) return unexpected("cannot delete the value (error " + std::to_string(rc) + ")");
    return {};
}

Result<std::vector<std::string>, std::string> dump_registry(Registry& registry, std::string_view path) {
    auto split = parse_path(path);
    if (!split) return unexpected(split.error());
    auto tree = read_registry_tree(registry, split->first, split->second);
    if (!tree) return unexpected("no key " + std::string(path));
    std::vector<std::string> lines;
    for (const auto& key : tree->keys) dump_key(key, &lines);
    return lines;
}

}  // namespace orvix
