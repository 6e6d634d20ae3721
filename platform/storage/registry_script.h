// Registry scripts: the registry editor's "REGEDIT4" text form of keys and values.
//
// A script is the header line "REGEDIT4", then key blocks: a "[FULL\KEY\PATH]" line with the root's full
// name, followed by one line per value: "name"="text" (with \\ and \" escaped), @= for the default value,
// dword:xxxxxxxx, hex:xx,xx,... for binary data and hex(n):xx,... for any other type; long hex lines continue
// after a trailing backslash. Blank lines and lines starting with ';' are ignored. Parsing checks the whole
// text before anything is written and names the first bad line, so a malformed script imports nothing.
// Writing keeps each value's exact bytes: a string that a quoted text could not carry exactly (an inner zero,
// a line break) is written in the hex(1) form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/storage/registry.h"

namespace orvix {

struct ScriptValue {
    std::string name;  // empty: the default value
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

struct ScriptKey {
    HKEY root = 0;
    std::string path;  // below the root; empty for the root itself
    std::vector<ScriptValue> values;
};

struct RegistryScript {
    std::vector<ScriptKey> keys;
};

// Named apart from the resource compiler's ScriptError: two types of one name in one program break it.
struct RegistryScriptError {
    int line = 0;  // 1-based
    std::string reason;
};

Result<RegistryScript, RegistryScriptError> parse_registry_script(std::string_view text);
// The script text, with the platform's line ends.
std::string format_registry_script(const RegistryScript& script);

// The key and everything below it, values and subkeys in creation order; an empty path with root 0 means the
// whole registry.
Result<RegistryScript, WinError> read_registry_tree(Registry& registry, HKEY root, std::string_view path);
// Creates the keys and sets the values, as one batch.
WinError apply_registry_script(Registry& registry, const RegistryScript& script);

}  // namespace orvix
