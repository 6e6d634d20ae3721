/*
 * Turns a script's text into one flat token list, with comments, directives and macros already
 * resolved. Scanner cuts a single text into tokens and whole directive lines; Preprocessor acts on
 * the directives, drops tokens in skipped branches and expands macro names before appending to the
 * output. An #include recurses into run_file on the spot, so tokens come out in reading order and
 * macros defined by an included file stay in force after it. The macro table, the output and the
 * file list are shared by the whole run. Failures come back as Result values and end the run,
 * except scanning faults in C headers.
 */
#include "platform/resources/script_tokens.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/text.h"

namespace orvix {

namespace {

bool is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
// The value 0 to 15, or -1 for any other character, so callers also use it as the test for a hex
// digit.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Simple escapes inside strings: the character after the backslash and what it stands for.
constexpr std::pair<char, char> kEscapes[] = {
    {'n', '\n'}, {'t', '\t'}, {'r', '\r'},  {'a', '\a'}, {'b', '\b'},
    {'f', '\f'}, {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''},
};

// Each of these becomes a token of its own, so "||" gives two tokens. A character that starts no
// token and is not listed here is a scanning error.
constexpr std::string_view kPunctuation = ",|+-(){}&~";

// Splits one file into tokens; a line that starts with '#' comes back whole as a directive.
class Scanner {
  public:
    // Keeps a view, not a copy: the text must outlive the scanner. The starting line is a
    // parameter because a macro body is scanned on its own but must report the line of its
    // #define.
    Scanner(std::string_view text, int file, int line) : s_(text), file_(file), line_(line) {}

    struct Item {
        bool directive = false;
        Token token;  // for a directive: text is the line after '#', comments removed
    };

    // The next token or directive; TokenKind::end at the end of the text.
    Result<Item, std::string> next() {
        // Blanks go first so that the line recorded below is the one where the token or directive
        // starts, even if a directive then continues over several lines.
        skip_blanks();
        Item item;
        item.token.file = file_;
        item.token.line = line_;
        if (pos_ >= s_.size()) return item;
        const char c = s_[pos_];
        // A '#' counts only as the first thing on its line. Blanks and comments before it leave
        // line_start_ set; any token clears it, so a later '#' ends up as an unexpected character.
        if (c == '#' && line_start_) {
            ++pos_;
            item.directive = true;
            auto raw = directive_text();
            if (!raw) return unexpected(raw.error());
            item.token.text = std::move(*raw);
            return item;
        }
        line_start_ = false;
        // Must come before the name test, or the prefix of L"..." would be taken as a name. The
        // prefix is dropped: both forms give the same token.
        if (c == '"' || ((c == 'L' || c == 'l') && peek(1) == '"')) {
            if (c != '"') ++pos_;
            auto text = string_literal();
            if (!text) return unexpected(text.error());
            item.token.kind = TokenKind::string;
            item.token.text = std::move(*text);
            return item;
        }
        if (is_digit(c)) {
            auto value = number();
            if (!value) return unexpected(value.error());
            item.token.kind = TokenKind::number;
            item.token.value = *value;
            return item;
        }
        if (is_name_start(c)) {
            const size_t start = pos_;
            while (pos_ < s_.size() && is_name_char(s_[pos_])) ++pos_;
            item.token.kind = TokenKind::name;
            item.token.text = std::string(s_.substr(start, pos_ - start));
            return item;
        }
        if (kPunctuation.find(c) != std::string_view::npos) {
            ++pos_;
            item.token.kind = TokenKind::punct;
            item.token.text = std::string(1, c);
            return item;
        }
        return unexpected(std::string("unexpected character '") + printable(c) + "'");
    }

    int line() const { return line_; }

    // Passes over the rest of the line (after a fault in a header's program code).
    void skip_line() {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
    }

  private:
    // Answers '\0' past the end, so lookahead needs no bounds check of its own.
    char peek(size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

    static std::string printable(char c) {
        if (c >= 0x20 && c < 0x7F) return std::string(1, c);
        static const char* digits = "0123456789ABCDEF";
        // Through unsigned, since a byte above 0x7F may be a negative char and would index the
        // digits out of range. Byte 0xE9 prints as \xE9.
        const auto u = static_cast<unsigned char>(c);
        return std::string("\\x") + digits[u >> 4] + digits[u & 15];
    }

    // Skips white space and comments; notes when a new line begins.
    void skip_blanks() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                line_start_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && peek(1) == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (c == '/' && peek(1) == '*') {
                skip_block_comment();
            } else {
                return;
            }
        }
    }

    void skip_block_comment() {
        pos_ += 2;
        while (pos_ < s_.size() && !(s_[pos_] == '*' && peek(1) == '/')) {
            if (s_[pos_] == '\n') ++line_;
            ++pos_;
        }
        // A comment that is never closed runs to the end of the text without an error; the clamp
        // keeps pos_ from passing the end.
        pos_ = std::min(pos_ + 2, s_.size());
    }

    // The rest of a directive's line, continued over "\" line ends, comments replaced by a blank.
    Result<std::string, std::string> directive_text() {
        // Stops at the newline without taking it: skip_blanks must still see it to count the line
        // and set line_start_ for the next one.
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '\n') {
            const char c = s_[pos_];
            if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
                // The backslash and line end vanish with nothing in their place, so a word split
                // across them is joined again. The line is counted here because skip_blanks never
                // meets this newline.
                pos_ += peek(1) == '\r' ? 3 : 2;
                ++line_;
            } else if (c == '/' && peek(1) == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (c == '/' && peek(1) == '*') {
                skip_block_comment();
                out += ' ';
            } else if (c == '"') {
                // Quoted text is copied whole so that "a//b" is not cut as a comment. Escapes stay
                // undecoded: the scanner that define() runs over the body decodes them, and an
                // #include path keeps its backslashes for script_join.
                const size_t start = pos_++;
                while (pos_ < s_.size() && s_[pos_] != '"' && s_[pos_] != '\n')
                    pos_ += s_[pos_] == '\\' ? 2 : 1;
                if (pos_ >= s_.size() || s_[pos_] != '"')
                    return unexpected(std::string("unterminated string"));
                ++pos_;
                out += s_.substr(start, pos_ - start);
            } else {
                out += c;
                ++pos_;
            }
        }
        return out;
    }

    // A quoted string from the opening quote; "" stands for one quote, backslash escapes as in C.
    Result<std::string, std::string> string_literal() {
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= s_.size() || s_[pos_] == '\n') return unexpected(std::string("unterminated string"));
            const char c = s_[pos_++];
            if (c == '"') {
                // A quote ends the string unless another follows at once: "a""b" decodes to a"b.
                if (peek(0) != '"') return out;
                out += '"';
                ++pos_;
            } else if (c == '\\' && pos_ < s_.size()) {
                out += escape();
            } else {
                out += c;
            }
        }
    }

    // Called with pos_ on the character after the backslash; moves past whatever it decodes.
    std::string escape() {
        const char e = s_[pos_];
        for (auto [from, to] : kEscapes) {
            if (e == from) {
                ++pos_;
                return std::string(1, to);
            }
        }
        if (e == 'x' && hex_digit(peek(1)) >= 0) {
            ++pos_;
            unsigned v = 0;
            // Takes two hex digits at most, so \x414 is the byte 0x41 followed by the character 4.
            for (int i = 0; i < 2 && hex_digit(peek(0)) >= 0; ++i) v = v * 16 + hex_digit(s_[pos_++]);
            return std::string(1, static_cast<char>(v));
        }
        if (e >= '0' && e <= '7') {
            unsigned v = 0;
            for (int i = 0; i < 3 && peek(0) >= '0' && peek(0) <= '7'; ++i) v = v * 8 + (s_[pos_++] - '0');
            // Three octal digits can exceed a byte; the mask keeps the low eight bits, so \777
            // (511) becomes 255.
            return std::string(1, static_cast<char>(v & 0xFF));
        }
        // pos_ has not moved, so the caller's loop then appends the character itself: \q stays as
        // \q.
        return "\\";  // an unknown escape keeps its backslash
    }

    // Decimal or 0x hex, limited to 32 bits. A leading zero does not mean octal: 010 is 10.
    Result<uint32_t, std::string> number() {
        uint64_t v = 0;
        const bool hex = s_[pos_] == '0' && (peek(1) == 'x' || peek(1) == 'X');
        if (hex) {
            pos_ += 2;
            if (hex_digit(peek(0)) < 0) return unexpected(std::string("bad number"));
            while (hex_digit(peek(0)) >= 0) {
                v = v * 16 + hex_digit(s_[pos_++]);
                // Tested after every digit, so v is at most 0xFFFFFFFF before each step and the
                // 64-bit sum cannot wrap however long the number is.
                if (v > 0xFFFFFFFFu) return unexpected(std::string("number too large"));
            }
        } else {
            while (is_digit(peek(0))) {
                v = v * 10 + (s_[pos_++] - '0');
                if (v > 0xFFFFFFFFu) return unexpected(std::string("number too large"));
            }
        }
        while (peek(0) == 'L' || peek(0) == 'l' || peek(0) == 'U' || peek(0) == 'u') ++pos_;
        // Any run of L and U suffixes has been passed over by now; a letter, digit or underscore
        // still attached, as in 12abc, makes the number invalid rather than splitting it in two.
        if (is_name_char(peek(0))) return unexpected(std::string("bad number"));
        return static_cast<uint32_t>(v);
    }

    std::string_view s_;
    size_t pos_ = 0;
    int file_;
    int line_;
    bool line_start_ = true;
};

// Judges by what follows the last dot, ignoring case. A dot in a folder name does no harm: for
// "inc.h/readme" the part compared is ".h/readme", which matches nothing.
bool header_only(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = to_lower(path.substr(dot));
    return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".c";
}

// Serves one run: run() moves the output away at its end, and the macro table is not reset.
class Preprocessor {
  public:
    explicit Preprocessor(const ScriptInput& input) : input_(input) {}

    Result<ScriptTokens, ScriptError> run(const std::string& path, std::string_view text) {
        // The script must be entry 0, as run_file uses index 0 to tell it from included files.
        out_.files.push_back(path);
        if (auto done = run_file(0, text, 0); !done) return unexpected(done.error());
        // The closing token carries the script's last line, so an error at the end of input points
        // into the script and not into an included file.
        Token end;
        end.file = 0;
        end.line = last_line_;
        out_.tokens.push_back(end);
        return std::move(out_);
    }

  private:
    struct Conditional {
        bool taking;      // this branch's tokens count
        bool was_taking;  // the enclosing region's tokens count
        bool seen_else;
        int line;
    };

    ScriptError error(int file, int line, std::string reason) const {
        return ScriptError{out_.files[static_cast<size_t>(file)], line, std::move(reason)};
    }

    Result<void, ScriptError> run_file(int file, std::string_view text, int depth) {
        Scanner scanner(text, file, 1);
        // Local to the file, so every #ifdef must be closed in the file that opened it; an
        // included file cannot end a branch of the file including it.
        std::vector<Conditional> conditions;
        // The script itself is exempt, so its tokens count whatever its extension is.
        const bool headers_only = file != 0 && header_only(out_.files[static_cast<size_t>(file)]);
        for (;;) {
            auto item = scanner.next();
            if (!item && headers_only) {
                // Also what keeps the loop moving: an unexpected character is not consumed by
                // next(), and without this the same fault would come back forever.
                scanner.skip_line();  // a header's declarations are not ours to judge
                continue;
            }
            if (!item) return unexpected(error(file, scanner.line(), item.error()));
            const Token& t = item->token;
            const bool active = conditions.empty() || conditions.back().taking;
            if (item->directive) {
                auto done = directive(file, t, depth, conditions, active);
                if (!done) return done;
                continue;
            }
            if (t.kind == TokenKind::end) {
                if (!conditions.empty())
                    return unexpected(error(file, conditions.back().line, "missing #endif"));
                // Included files have finished by the time the script ends, and only the script
                // may set this.
                if (file == 0) last_line_ = t.line;
                return {};
            }
            // Directives were handled above, so a header still defines macros and pulls in other
            // files although its tokens are dropped here.
            if (!active || headers_only) continue;
            if (auto done = emit(t, 0); !done) return done;
        }
    }

    // Appends a token, expanding a macro name into its body.
    Result<void, ScriptError> emit(const Token& t, int depth) {
        if (t.kind == TokenKind::name) {
            auto macro = macros_.find(t.text);
            // A name already being expanded is left as a plain name. With A defined as B and B as
            // A, the token A expands to B, then to A, and stops there.
            if (macro != macros_.end() && !expanding_.count(t.text)) {
                if (depth >= kMaxMacroDepth)
                    return unexpected(error(t.file, t.line, "macros nested too deeply"));
                expanding_.insert(t.text);
                for (Token body : macro->second) {
                    // Body tokens take the place of use, so an error points at the line that used
                    // the macro and not at its #define.
                    body.file = t.file;
                    body.line = t.line;
                    // The body is expanded at use, not at #define, so it follows whatever
                    // definitions are in force by then. It is spliced in as it stands, with no
                    // parentheses added around it.
                    if (auto done = emit(body, depth + 1); !done) {
                        // Each way out after the insert must erase the name, or later uses of the
                        // macro would stay unexpanded.
                        expanding_.erase(t.text);
                        return done;
                    }
                }
                expanding_.erase(t.text);
                return {};
            }
        }
        out_.tokens.push_back(t);
        return {};
    }

    Result<void, ScriptError> directive(int file, const Token& t, int depth,
                                        std::vector<Conditional>& conditions, bool active) {
        std::string_view line = t.text;
        size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && is_name_char(line[i])) ++i;
        const std::string name(line.substr(start, i - start));
        const std::string_view rest = line.substr(i);
        auto fail = [&](std::string reason) -> Result<void, ScriptError> {
            return unexpected(error(file, t.line, std::move(reason)));
        };

        // The conditionals come before the check of `active`, as pairs inside a skipped branch
        // must still be pushed and popped to keep the nesting right.
        if (name == "ifdef" || name == "ifndef") {
            auto word = single_name(rest);
            if (!word) return fail("expected a name after #" + name);
            const bool defined = macros_.count(*word) > 0;
            // Inside a skipped region `active` is false, so this branch is not taken whether or
            // not the name is defined.
            conditions.push_back({active && (defined == (name == "ifdef")), active, false, t.line});
            return {};
        }
        if (name == "else") {
            if (conditions.empty() || conditions.back().seen_else) return fail("#else without #ifdef");
            auto& c = conditions.back();
            c.seen_else = true;
            // was_taking keeps an #else within a skipped region from switching tokens on. In a
            // taken region, an #ifdef that failed gives true && !false, so the #else branch
            // counts.
            c.taking = c.was_taking && !c.taking;
            return {};
        }
        if (name == "endif") {
            if (conditions.empty()) return fail("#endif without #ifdef");
            conditions.pop_back();
            return {};
        }
        // From here on directives have effects, so a #define, #include or #error in a skipped
        // branch does nothing.
        if (!active) return {};
        if (name == "pragma" || name.empty()) return {};
        if (name == "define") return define(file, t.line, rest);
        if (name == "undef") {
            auto word = single_name(rest);
            if (!word) return fail("expected a name after #undef");
            macros_.erase(*word);
            return {};
        }
        if (name == "include") return include(file, t.line, rest, depth);
        if (name == "error") return fail("#error" + std::string(rest));
        return fail("unsupported directive #" + name);
    }

    // The one name that makes up the rest of the line, or nothing when there is none or when more
    // text follows it. A trailing '\r' is allowed, since directive text keeps it in files with
    // CRLF line ends.
    static std::optional<std::string> single_name(std::string_view rest) {
        size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        const size_t start = i;
        if (i >= rest.size() || !is_name_start(rest[i])) return std::nullopt;
        while (i < rest.size() && is_name_char(rest[i])) ++i;
        const std::string word(rest.substr(start, i - start));
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r')) ++i;
        if (i != rest.size()) return std::nullopt;
        return word;
    }

    Result<void, ScriptError> define(int file, int line, std::string_view rest) {
        size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        const size_t start = i;
        if (i >= rest.size() || !is_name_start(rest[i]))
            return unexpected(error(file, line, "expected a name after #define"));
        while (i < rest.size() && is_name_char(rest[i])) ++i;
        const std::string name(rest.substr(start, i - start));
        // Only a parenthesis touching the name marks a function-like macro: "X(a)" is one, while
        // "X (1)" defines X with the body ( 1 ).
        if (i < rest.size() && rest[i] == '(') {
            // Function-like macros belong to program code sharing a header; a script cannot use them.
            if (file != 0 && header_only(out_.files[static_cast<size_t>(file)])) return {};
            return unexpected(error(file, line, "function-like macro " + name + " is not supported"));
        }
        std::vector<Token> body;
        Scanner scanner(rest.substr(i), file, line);
        for (;;) {
            auto item = scanner.next();
            if (!item) return unexpected(error(file, line, item.error()));
            // An empty body is valid: the name then counts as defined for #ifdef, and its uses in
            // the text disappear.
            if (item->token.kind == TokenKind::end) break;
            if (item->directive) return unexpected(error(file, line, "unexpected '#' in #define"));
            body.push_back(item->token);
        }
        // A second #define of the same name replaces the first without an error.
        macros_[name] = std::move(body);
        return {};
    }

    Result<void, ScriptError> include(int file, int line, std::string_view rest, int depth) {
        size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        const char open = i < rest.size() ? rest[i] : '\0';
        const char close = open == '<' ? '>' : '"';
        // Both forms search the same places; the opening character only decides which one closes
        // the name.
        const size_t end = (open == '"' || open == '<') ? rest.find(close, i + 1) : std::string_view::npos;
        if (end == std::string_view::npos)
            return unexpected(error(file, line, "expected \"file\" or <file> after #include"));
        const std::string name(rest.substr(i + 1, end - i - 1));
        // The script is at depth 0, so with a limit of 16 the deepest file allowed is at depth 15.
        // This is also what stops a file that includes itself with no guard.
        if (depth + 1 >= kMaxIncludeDepth) return unexpected(error(file, line, "#include nested too deeply"));
        // The including file's folder comes first, then include_dirs in their order; the first
        // path that can be read wins.
        std::vector<std::string> candidates{
            script_join(script_folder(out_.files[static_cast<size_t>(file)]), name)};
        for (const auto& dir : input_.include_dirs) candidates.push_back(script_join(dir, name));
        for (const auto& path : candidates) {
            auto text = read_script_file(input_, path);
            if (!text) continue;
            // Taken before the push, so it is the new file's own index. A file included twice gets
            // two entries.
            const int index = static_cast<int>(out_.files.size());
            out_.files.push_back(path);
            return run_file(index, *text, depth + 1);
        }
        return unexpected(error(file, line, "cannot open include file \"" + name + "\""));
    }

    const ScriptInput& input_;
    ScriptTokens out_;
    std::map<std::string, std::vector<Token>> macros_;
    std::set<std::string> expanding_;
    int last_line_ = 1;
};

}  // namespace

// Accepts both separators: "res/app.rc" gives "res", and a bare "app.rc" gives an empty folder,
// which script_join takes as no prefix.
std::string script_folder(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string script_join(const std::string& folder, const std::string& name) {
    std::string relative = name;
    for (char& c : relative)
        if (c == '\\') c = '/';  // scripts write the platform's separators
    // A name starting with a separator is used as it is, without the folder. The backslashes were
    // converted first, so a leading one counts too: "res" and "icons\a.ico" give
    // "res/icons/a.ico".
    if (folder.empty() || (!relative.empty() && relative[0] == '/')) return relative;
    return folder + "/" + relative;
}

std::optional<std::string> read_script_file(const ScriptInput& input, const std::string& path) {
    // A reader that is set is the only source; a file it cannot supply is not looked for on the
    // host.
    if (input.read) return input.read(path);
    // Binary mode, since resource data is read this way too and must arrive byte for byte. An
    // empty file gives an empty string, which differs from the nothing returned when the file
    // cannot be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Result<ScriptTokens, ScriptError> tokenize_script(const std::string& path, std::string_view text,
                                                  const ScriptInput& input) {
    return Preprocessor(input).run(path, text);
}

}  // namespace orvix
