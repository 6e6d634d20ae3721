// The resource compiler's front end: a resource script in the platform's classic text form becomes a
// ResourceSet.
//
// Accepted: comments, the small preprocessor of script_tokens.h, STRINGTABLE, DIALOG and DIALOGEX with the
// CONTROL statement and its short forms, MENU and MENUEX, ACCELERATORS, BITMAP/ICON/CURSOR files (named
// relative to the script, then the include folders) and VERSIONINFO; numbers and style expressions with
// | + - & ~ ( ) and NOT, and the platform's constant names (platform_constants.h). Memory options
// (DISCARDABLE, MOVEABLE...) and LANGUAGE/CHARACTERISTICS/VERSION statements are accepted and ignored.
// The first fault ends the compile with "file:line: reason"; nothing here throws or crashes on bad input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/resources/resource_types.h"
#include "platform/resources/script_tokens.h"

namespace orvix {

// Compiles a script whose text is at hand (`path` names it in errors and anchors relative file names).
// `files_read`, when given, receives every file the script pulled in (includes and bitmaps), for a depfile.
Result<ResourceSet, ScriptError> parse_resource_script(const std::string& path, std::string_view text,
                                                       const ScriptInput& input = {},
                                                       std::vector<std::string>* files_read = nullptr);

// Reads the script at `path` through the input's reader, then compiles it.
Result<ResourceSet, ScriptError> compile_resource_script(const std::string& path,
                                                         const ScriptInput& input = {},
                                                         std::vector<std::string>* files_read = nullptr);

// A resource name as a script or a program writes it: "#12" is the number 12, other text is a name kept in
// upper case.
ResourceName resource_name_from_text(std::string_view text);

}  // namespace orvix
