/*
 * Turns REGEDIT4 text into a list of keys with values and back, and moves such a list out of or
 * into a Registry. Parsing cuts the text into lines, takes the header, then adds each value to the
 * key line last seen; the registry is not touched until apply_registry_script replays the finished
 * list. The other way, read_registry_tree walks the keys depth first, parents before children, and
 * format_registry_script writes them out. Parser and formatter belong together: the formatter
 * chooses between quoted text, dword: and hex by what the parser will read back as the same type
 * and bytes.
 */
#include "platform/storage/registry_script.h"

#include <cstdio>

#include "platform/core/text.h"

namespace orvix {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
// Tested after a byte and its comma are added, so lines end slightly past it: a continuation line
// is 2 spaces plus 3 characters per byte and breaks after 25 bytes, at 77 characters, with the
// backslash as the 78th.
constexpr size_t kHexLineWidth = 76;

// Also drops '\r', so lines ending in "\r\n" and in "\n" parse alike once the text is cut at '\n'.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at the start of s (escapes \\ and \"); s moves past the closing quote.
Result<std::string, std::string> take_quoted(std::string_view* s) {
    // On failure s stays where it was; it moves only once the closing quote is found.
    if (s->empty() || s->front() != '"') return unexpected(std::string("expected a quoted name or text"));
    std::string out;
    size_t i = 1;
    for (; i < s->size(); ++i) {
        char c = (*s)[i];
        if (c == '"') break;
        if (c == '\\') {
            // The size is tested before the next character is read, so a backslash at the very end
            // of s is an error and not a read past it.
            if (i + 1 >= s->size() || ((*s)[i + 1] != '\\' && (*s)[i + 1] != '"')) {
                return unexpected(std::string("a backslash in quotes must be written \\\\ or \\\""));
            }
            c = (*s)[++i];
        }
        out += c;
    }
    if (i >= s->size()) return unexpected(std::string("missing closing quote"));
    s->remove_prefix(i + 1);
    return out;
}

Result<std::vector<uint8_t>, std::string> parse_hex_bytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    text = trim_left(trim_right(text));
    // No text at all is a valid value of zero bytes, while an empty item beside a comma is refused
    // below, so "0a," fails.
    if (text.empty()) return bytes;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view item = trim_left(trim_right(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        // One digit is accepted as well as two ("a" gives 10). The limit of two keeps value at 255
        // or less, so the cast to a byte loses nothing.
        if (item.empty() || item.size() > 2)
            return unexpected(std::string("bad hex byte \"") + std::string(item) + "\"");
        int value = 0;
        for (char c : item) {
            int d = hex_digit(c);
            if (d < 0) return unexpected(std::string("bad hex byte \"") + std::string(item) + "\"");
            value = value * 16 + d;
        }
        bytes.push_back(static_cast<uint8_t>(value));
        // Exactly kMaxRegistryValueBytes passes; one byte more stops the parse.
        if (bytes.size() > kMaxRegistryValueBytes) return unexpected(std::string("value too long"));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return bytes;
}

// Parses the data after '=' into a value's type and bytes.
Result<ScriptValue, std::string> parse_data(std::string_view data) {
    ScriptValue value;
    data = trim_left(data);
    if (!data.empty() && data.front() == '"') {
        auto text = take_quoted(&data);
        if (!text) return unexpected(text.error());
        if (!trim_right(data).empty()) return unexpected(std::string("text after the closing quote"));
        value.type = REG_SZ;
        value.data = reg_sz_data(*text);
        return value;
    }
    // Prefixes are matched in lower case only, so "DWORD:1" ends in the unknown-data error.
    // "dword:1f" gives n = 31 and the bytes 1f 00 00 00.
    if (data.starts_with("dword:")) {
        std::string_view digits = trim_right(data.substr(6));
        // Eight hex digits fill 32 bits exactly, so n cannot overflow.
        if (digits.empty() || digits.size() > 8)
            return unexpected(std::string("dword needs 1 to 8 hex digits"));
        uint32_t n = 0;
        for (char c : digits) {
            int d = hex_digit(c);
            if (d < 0) return unexpected(std::string("dword needs hex digits"));
            n = n * 16 + static_cast<uint32_t>(d);
        }
        value.type = REG_DWORD;
        value.data = reg_dword_data(n);
        return value;
    }
    if (data.starts_with("hex:") || data.starts_with("hex(")) {
        value.type = REG_BINARY;
        size_t colon = data.find(':');
        if (data[3] == '(') {
            size_t close = data.find(')');
            // The type's digits start at index 4, so close == 4 means "hex()" and close > 12 means
            // more than eight digits; the colon must follow the bracket directly. For "hex(7):61"
            // close is 5 and colon is 6, which gives type 7 and one byte.
            if (close == std::string_view::npos || close + 1 != colon || close == 4 || close > 12) {
                return unexpected(std::string("bad hex(type) form"));
            }
            uint64_t type = 0;
            for (char c : data.substr(4, close - 4)) {
                int d = hex_digit(c);
                if (d < 0) return unexpected(std::string("bad hex(type) form"));
                type = type * 16 + static_cast<uint64_t>(d);
            }
            if (type > 0xFFFFFFFFu) return unexpected(std::string("bad hex(type) form"));
            value.type = static_cast<uint32_t>(type);
        }
        auto bytes = parse_hex_bytes(data.substr(colon + 1));
        if (!bytes) return unexpected(bytes.error());
        value.data = std::move(*bytes);
        return value;
    }
    return unexpected(std::string("unknown value data (expected \"text\", dword: or hex:)"));
}

// The reverse of the unescaping in take_quoted: the same two characters get a backslash, so a\b is
// written a\\b.
void escape_into(std::string* out, std::string_view text) {
    for (char c : text) {
        if (c == '\\' || c == '"') *out += '\\';
        *out += c;
    }
}

// Whether string data can be written as a quoted text and read back byte for byte.
bool quotable(const ScriptValue& v) {
    // The final zero is required because parse_data adds one to a quoted text: the bytes 61 00 can
    // be written "a", but 61 alone would come back as 61 00, so it goes out as hex(1):61.
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
    for (size_t i = 0; i + 1 < v.data.size(); ++i) {
        // The parser cuts the text into lines before it looks at quotes, so a line break inside
        // them would tear the value apart.
        if (v.data[i] == 0 || v.data[i] == '\r' || v.data[i] == '\n') return false;
    }
    return true;
}

void format_value(std::string* out, const ScriptValue& v) {
    std::string line;
    if (v.name.empty()) {
        line = "@=";
    } else {
        line = "\"";
        escape_into(&line, v.name);
        line += "\"=";
    }
    if (quotable(v)) {
        line += '"';
        escape_into(&line, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
        line += '"';
        *out += line + "\r\n";
        return;
    }
    // A REG_DWORD of any other length falls through to the hex form, since dword: reads back as
    // four bytes.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        char buf[16];
        // Lowest byte first: 78 56 34 12 gives 12345678. The top byte is made unsigned before the
        // shift, because 0x80 or more shifted by 24 does not fit an int.
        uint32_t n = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<uint32_t>(v.data[3]) << 24;
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        *out += line + buf + "\r\n";
        return;
    }
    if (v.type == REG_BINARY) {
        line += "hex:";
    } else {
        char buf[24];
        std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
        line += buf;
    }
    for (size_t i = 0; i < v.data.size(); ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x", v.data[i]);
        line += buf;
        // A line is broken only after a comma and when another byte follows, so no backslash is
        // left without a continuation and the parser can simply join the pieces.
        if (i + 1 < v.data.size()) {
            line += ',';
            if (line.size() > kHexLineWidth) {
                *out += line + "\\\r\n";
                line = "  ";
            }
        }
    }
    *out += line + "\r\n";
}

}  // namespace

Result<RegistryScript, RegistryScriptError> parse_registry_script(std::string_view text) {
    RegistryScript script;
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The <= lets an empty text yield one empty line, which then fails the header test. A text
    // that ends in a line break yields a last empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        lines.push_back(trim_right(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (lines.empty() || lines[0] != kHeader) {
        return unexpected(RegistryScriptError{1, "not a registry script: the first line must be REGEDIT4"});
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        // Fixed before continuation lines are consumed, so an error in continued hex data names
        // the line where the value starts.
        int line_no = static_cast<int>(i) + 1;
        std::string_view line = trim_left(lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // A lone "[" fails here too, so the substr below has at least two characters to work
            // on.
            if (line.back() != ']')
                return unexpected(RegistryScriptError{line_no, "key line without closing ]"});
            std::string_view full = line.substr(1, line.size() - 2);
            if (!full.empty() && full.front() == '-') {
                return unexpected(RegistryScriptError{line_no, "removing keys is not supported"});
            }
            size_t slash = full.find('\\');
            std::string_view root_name = full.substr(0, slash);
            auto root = root_from_name(root_name);
            // root_from_name also accepts short names; the comparison with the full name turns
            // "[HKCU\Software]" away, while "[hkey_current_user\Software]" passes.
            if (!root || !names_equal(root_name, root_full_name(*root))) {
                return unexpected(
                    RegistryScriptError{line_no, "unknown root key \"" + std::string(root_name) + "\""});
            }
            std::string path =
                slash == std::string_view::npos ? std::string() : std::string(full.substr(slash + 1));
            // Everything the registry would refuse is refused here, before anything is written.
            for (size_t b = 0; !path.empty();) {
                // Takes one name at a time, from b to the next backslash. "Software\\X" and
                // "Software\" both produce an empty name and are refused; an empty path skips the
                // loop and means the root itself.
                size_t e = path.find('\\', b);
                std::string_view part =
                    std::string_view(path).substr(b, e == std::string::npos ? std::string::npos : e - b);
                if (part.empty())
                    return unexpected(RegistryScriptError{line_no, "empty key name in the path"});
                if (part.size() > kMaxRegistryNameLength)
                    return unexpected(RegistryScriptError{line_no, "key name too long"});
                for (char c : part) {
                    if (static_cast<unsigned char>(c) < 0x20) {
                        return unexpected(RegistryScriptError{line_no, "control character in a key name"});
                    }
                }
                if (e == std::string::npos) break;
                b = e + 1;
            }
            // Repeated key lines are not merged: each starts its own entry, and as entries are
            // applied in order, the later write of a value wins.
            script.keys.push_back(ScriptKey{*root, std::move(path), {}});
            continue;
        }
        if (script.keys.empty())
            return unexpected(RegistryScriptError{line_no, "value before the first key line"});
        ScriptValue value;
        std::string_view rest = line;
        // The @ form leaves value.name empty, which marks the default value; a quoted empty name
        // has the same result.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            auto name = take_quoted(&rest);
            if (!name) return unexpected(RegistryScriptError{line_no, name.error()});
            if (name->size() > kMaxRegistryNameLength)
                return unexpected(RegistryScriptError{line_no, "value name too long"});
            value.name = std::move(*name);
        }
        rest = trim_left(rest);
        if (rest.empty() || rest.front() != '=')
            return unexpected(RegistryScriptError{line_no, "expected = after the name"});
        rest.remove_prefix(1);
        rest = trim_left(rest);
        // Hex data may run on over lines that end in a backslash.
        std::string joined;
        if (rest.starts_with("hex")) {
            joined = std::string(rest);
            while (!joined.empty() && joined.back() == '\\') {
                joined.pop_back();
                // Advances the outer loop's index as well, so lines joined here are not parsed
                // again as values. "0a,\" followed by "  0b" becomes "0a,0b".
                if (++i >= lines.size())
                    return unexpected(RegistryScriptError{line_no, "continued line at end of file"});
                joined += trim_left(lines[i]);
            }
            // rest now points into joined, which therefore has to live until parse_data has
            // returned.
            rest = joined;
        }
        auto data = parse_data(rest);
        if (!data) return unexpected(RegistryScriptError{line_no, data.error()});
        value.type = data->type;
        value.data = std::move(data->data);
        script.keys.back().values.push_back(std::move(value));
    }
    return script;
}

std::string format_registry_script(const RegistryScript& script) {
    std::string out = std::string(kHeader) + "\r\n\r\n";
    for (const auto& key : script.keys) {
        out += "[";
        out += root_full_name(key.root);
        if (!key.path.empty()) out += "\\" + key.path;
        out += "]\r\n";
        for (const auto& v : key.values) format_value(&out, v);
        out += "\r\n";
    }
    return out;
}

namespace {

// Adds the key at path, then calls itself with the full path of each child. The first failure ends
// the walk and is passed up; entries added so far stay in script, so a caller must drop it on
// error, as read_registry_tree does.
WinError read_key_into(Registry& registry, HKEY root, const std::string& path, RegistryScript* script,
                       int depth) {
    // Key paths are at most a few hundred levels deep in practice; the bound keeps recursion finite.
    if (depth > 512) return ERROR_INVALID_PARAMETER;
    HKEY raw = 0;
    if (WinError rc = registry.open_key(root, path, KEY_READ, &raw); rc != ERROR_SUCCESS) return rc;
    // Closes raw on every return below. It stays open while the children are read, so one handle
    // is held per level.
    RegKey key(registry, raw);
    ScriptKey entry{root, path, {}};
    for (uint32_t i = 0;; ++i) {
        ScriptValue v;
        WinError rc = registry.enum_value(key.get(), i, &v.name, &v.type, &v.data);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) return rc;
        entry.values.push_back(std::move(v));
    }
    // Added before the children are visited, so a parent precedes its subkeys in the script.
    script->keys.push_back(std::move(entry));
    std::vector<std::string> children;
    for (uint32_t i = 0;; ++i) {
        std::string name;
        WinError rc = registry.enum_key(key.get(), i, &name);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) return rc;
        children.push_back(std::move(name));
    }
    for (const auto& child : children) {
        // Paths are built from the root: "" and "Software" give "Software", and its child X gives
        // "Software\X".
        WinError rc =
            read_key_into(registry, root, path.empty() ? child : path + "\\" + child, script, depth + 1);
        if (rc != ERROR_SUCCESS) return rc;
    }
    return ERROR_SUCCESS;
}

// The key path with each key's name as stored (the registry matches names without regard to case, so
// `path` may be written in any case); `path` itself when a key along it is missing.
std::string stored_key_path(Registry& registry, HKEY root, const std::string& path) {
    // With "Software\Orvix" stored and "software\orvix" asked for, the first round opens the root
    // (stored is still empty) and finds "Software"; the second opens "Software" and finds "Orvix".
    std::string stored;
    size_t begin = 0;
    while (begin < path.size()) {
        size_t end = path.find('\\', begin);
        if (end == std::string::npos) end = path.size();
        const std::string wanted = path.substr(begin, end - begin);
        HKEY raw = 0;
        // Handing back path unchanged leaves the error to read_key_into, whose own open_key gives
        // the answer the caller sees.
        if (registry.open_key(root, stored, KEY_READ, &raw) != ERROR_SUCCESS) return path;
        RegKey parent(registry, raw);
        std::string found;
        std::string name;
        // Ends at the first match. An enumeration error ends it too and then counts as not found.
        for (uint32_t i = 0; found.empty() && registry.enum_key(parent.get(), i, &name) == ERROR_SUCCESS; ++i)
            if (iequals(name, wanted)) found = name;
        if (found.empty()) return path;
        stored += (stored.empty() ? "" : "\\") + found;
        begin = end + 1;
    }
    return stored;
}

}  // namespace

Result<RegistryScript, WinError> read_registry_tree(Registry& registry, HKEY root, std::string_view path) {
    RegistryScript script;
    // With root 0, path is not looked at; the roots go into one script in table order.
    if (root == 0) {
        for (const auto& r : kRegistryRoots) {
            if (WinError rc = read_key_into(registry, r.key, "", &script, 0); rc != ERROR_SUCCESS)
                return unexpected(rc);
        }
        return script;
    }
    std::string p(path);
    if (!p.empty() && p.back() == '\\') p.pop_back();
    if (WinError rc = read_key_into(registry, root, stored_key_path(registry, root, p), &script, 0);
        rc != ERROR_SUCCESS)
        return unexpected(rc);
    return script;
}

WinError apply_registry_script(Registry& registry, const RegistryScript& script) {
    registry.begin_batch();
    WinError result = ERROR_SUCCESS;
    for (const auto& key : script.keys) {
        HKEY raw = 0;
        // Opens a key that already exists, so a script is merged into it: values it does not name
        // are left alone.
        result = registry.create_key(key.root, key.path, KEY_ALL_ACCESS, &raw, nullptr);
        // Leaves the loop instead of returning, so that end_batch still runs after a failure and
        // the batch does not stay open.
        if (result != ERROR_SUCCESS) break;
        RegKey handle(registry, raw);
        for (const auto& v : key.values) {
            result = registry.set_value(handle.get(), v.name, v.type, v.data.data(),
                                        static_cast<uint32_t>(v.data.size()));
            if (result != ERROR_SUCCESS) break;
        }
        if (result != ERROR_SUCCESS) break;
    }
    // Each key handle was closed at the end of its round, before this call. The first error wins;
    // without one, end_batch's answer counts, since grouped writes may fail only when they are
    // stored.
    WinError ended = registry.end_batch();
    return result != ERROR_SUCCESS ? result : ended;
}

}  // namespace orvix
