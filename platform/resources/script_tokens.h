// The first stage of the resource compiler: a script's text becomes a stream of tokens.
//
// It strips comments, runs the small preprocessor (#include, #define of object-like macros, #undef,
// #ifdef/#ifndef/#else/#endif, #pragma ignored) and expands macros, so the parser sees numbers, strings,
// names and punctuation only. A file included with a C header's extension (.h, .hh, .hpp, .c) contributes its
// directives only, as headers shared with program code hold declarations the compiler has no use for. Every
// token remembers its file and line, for errors of the form "file:line: reason". Nothing here throws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace orvix {

struct ScriptError {
    std::string file;
    int line = 0;
    std::string reason;
    std::string message() const { return file + ":" + std::to_string(line) + ": " + reason; }
};

// Reads a file the script names (an #include, a bitmap); nothing when it cannot be read.
using ScriptFileReader = std::function<std::optional<std::string>(const std::string& path)>;

struct ScriptInput {
    ScriptFileReader read;                  // unset: the host's files
    std::vector<std::string> include_dirs;  // searched after the including file's folder
};

enum class TokenKind { number, string, name, punct, end };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string text;    // a name, a string's decoded bytes, or one punctuation character
    uint32_t value = 0;  // a number's value
    int file = 0;        // index into ScriptTokens::files
    int line = 0;
};

struct ScriptTokens {
    std::vector<Token> tokens;       // ends with one TokenKind::end
    std::vector<std::string> files;  // the script first, then every file it included, as found
};

// Nesting bounds: includes and macro expansion stop here with an error rather than recurse without end.
inline constexpr int kMaxIncludeDepth = 16;
inline constexpr int kMaxMacroDepth = 32;

Result<ScriptTokens, ScriptError> tokenize_script(const std::string& path, std::string_view text,
                                                  const ScriptInput& input);

// Host helpers shared with the parser: the folder part of a path and a path joined to a folder ("" stays "").
std::string script_folder(const std::string& path);
std::string script_join(const std::string& folder, const std::string& name);
// Reads through input.read, or from the host's files when it is unset.
std::optional<std::string> read_script_file(const ScriptInput& input, const std::string& path);

}  // namespace orvix
