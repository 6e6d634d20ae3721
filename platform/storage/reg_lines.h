// The scenario language's registry commands: `reg PATH NAME TYPE DATA`, `regdel PATH [NAME]` and
// `dump registry PATH`.
//
// PATH starts with a root (HKCU\, HKLM\, HKCR\, HKDD\, or the full root name); NAME `@` is the default value;
// TYPE is `sz` (stored with its terminating zero), `dword` (decimal or 0x hex) or `binary` (hex bytes, blanks
// or commas between bytes allowed). A dump gives, for the key and then each subkey in creation order, one
// line per value in the same form, "PATH NAME TYPE DATA" with the short root name, arguments quoted as the
// scenario language reads them, so a dump can be fed back as `reg` lines. Dwords are dumped in decimal,
// binary data as upper-case hex digits; a string holding a zero, a line break or another control character,
// and a value of any other type, is dumped as binary, since no quoted text could carry it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/storage/registry.h"

namespace orvix {

struct RegAssignment {
    HKEY root = 0;
    std::string path;
    std::string name;  // empty: the default value
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

Result<RegAssignment, std::string> parse_reg_arguments(std::string_view path, std::string_view name,
                                                       std::string_view type, std::string_view data);
Result<void, std::string> apply_reg(Registry& registry, const RegAssignment& assignment);
// Deletes the value, or without a name the key with everything below it.
Result<void, std::string> apply_regdel(Registry& registry, std::string_view path,
                                       std::optional<std::string_view> name);
Result<std::vector<std::string>, std::string> dump_registry(Registry& registry, std::string_view path);

// An argument as the scenario language reads it back: bare when it can be, else in double quotes with \" and
// \\ escaped where a backslash would otherwise be read as an escape.
std::string quote_scenario_argument(std::string_view text);

}  // namespace orvix
