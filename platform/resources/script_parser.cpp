/*
 * Turns a script's text into a ResourceSet in two stages: the text is split into one token list,
 * then a parser walks that list with a single cursor, choosing a statement parser by the resource
 * type it meets. The cursor and expression helpers here also serve the dialog and menu parsers.
 * Helpers report trouble by returning false or an empty optional; the first error is kept in the
 * parser, after which the loops stop and the partly built set is dropped. Picture files are read
 * while parsing, and their paths are gathered for the caller along with those of the included
 * files.
 */
#include "platform/resources/script_parser.h"

#include "platform/core/text.h"
#include "platform/resources/platform_constants.h"
#include "platform/resources/resource_script.h"

namespace orvix {

namespace {

// Load and memory options of the 16-bit era: accepted after a resource's type and ignored.
constexpr std::string_view kMemoryOptions[] = {"DISCARDABLE", "MOVEABLE",   "FIXED",  "PURE",     "IMPURE",
                                               "PRELOAD",     "LOADONCALL", "SHARED", "NONSHARED"};

std::string describe(const Token& t) {
    switch (t.kind) {
        case TokenKind::end:
            return "end of file";
        case TokenKind::number:
            return std::to_string(t.value);
        case TokenKind::string:
            return "\"" + t.text + "\"";
        default:
            return "'" + t.text + "'";
    }
}

}  // namespace

// ----------------------------------------------------------------------------------------------------------
// Cursor

const Token& ScriptParser::peek(size_t ahead) const {
    // Looking past the end gives the last token again, so callers need no bounds test. The list
    // must hold at least one token, because size() - 1 would wrap around on an empty one.
    const size_t i = std::min(pos_ + ahead, t_.tokens.size() - 1);
    return t_.tokens[i];
}

// The returned reference stays valid as the cursor moves, so callers keep it for error positions.
// On the last token the cursor stays put.
const Token& ScriptParser::take() {
    const Token& t = peek();
    if (pos_ + 1 < t_.tokens.size()) ++pos_;
    return t;
}

bool ScriptParser::at_keyword(std::string_view word, size_t ahead) const {
    const Token& t = peek(ahead);
    return t.kind == TokenKind::name && iequals(t.text, word);
}

bool ScriptParser::at_punct(char c) const {
    const Token& t = peek();
    return t.kind == TokenKind::punct && t.text[0] == c;
}

bool ScriptParser::take_keyword(std::string_view word) {
    if (!at_keyword(word)) return false;
    take();
    return true;
}

bool ScriptParser::take_punct(char c) {
    if (!at_punct(c)) return false;
    take();
    return true;
}

// Keeps the first error only, and returns false so that a bool method can report and leave in one
// statement. The position comes from the token, so a fault in an included file names that file.
bool ScriptParser::fail(const Token& at, std::string reason) {
    if (!error_) error_ = ScriptError{t_.files[static_cast<size_t>(at.file)], at.line, std::move(reason)};
    return false;
}

bool ScriptParser::expect_punct(char c) {
    // Once an error is on record this takes nothing, so chained conditions stop at the first
    // fault.
    if (failed()) return false;
    if (take_punct(c)) return true;
    return fail(peek(), std::string("expected '") + c + "' but found " + describe(peek()));
}

bool ScriptParser::begin_block() {
    if (failed()) return false;
    if (take_keyword("BEGIN") || take_punct('{')) return true;
    return fail(peek(), "expected BEGIN or {");
}

bool ScriptParser::at_block_end() {
    return at_keyword("END") || at_punct('}') || at_end();  // at the end, end_of_block says what is missing
}

bool ScriptParser::end_of_block() {
    if (failed()) return false;
    if (take_keyword("END") || take_punct('}')) return true;
    return fail(peek(), "expected END or }");
}

void ScriptParser::skip_memory_options() {
    // Repeats until a full pass takes nothing, which lets the options come in any order and more
    // than once.
    for (bool more = true; more;) {
        more = false;
        for (auto option : kMemoryOptions) {
            if (take_keyword(option)) more = true;
        }
    }
}

bool ScriptParser::skip_optional_statements() {
    for (;;) {
        if (take_keyword("LANGUAGE")) {
            if (!expression() || !expect_comma() || !expression()) return false;
        } else if (take_keyword("CHARACTERISTICS") || take_keyword("VERSION")) {
            if (!expression()) return false;
        } else {
            return !failed();
        }
    }
}

std::optional<std::string> ScriptParser::string(std::string_view what) {
    if (failed()) return std::nullopt;
    if (peek().kind != TokenKind::string) {
        fail(peek(), "expected " + std::string(what) + " in quotes but found " + describe(peek()));
        return std::nullopt;
    }
    std::string text = take().text;
    while (peek().kind == TokenKind::string) text += take().text;  // adjacent strings join
    return text;
}

// ----------------------------------------------------------------------------------------------------------
// Expressions

std::optional<uint32_t> ScriptParser::term() {
    if (failed()) return std::nullopt;
    const Token& t = take();
    if (t.kind == TokenKind::number) return t.value;
    if (t.kind == TokenKind::name) {
        if (auto value = platform_constant(to_upper(t.text))) return value;
        fail(t, "unknown name " + t.text);
        return std::nullopt;
    }
    if (t.kind == TokenKind::punct && (t.text == "-" || t.text == "~")) {
        auto v = term();
        if (!v) return std::nullopt;
        return t.text == "-" ? 0u - *v : ~*v;
    }
    if (t.kind == TokenKind::punct && t.text == "(") {
        // Limits the recursion between term and expression that parentheses cause. The count drops
        // again once the inner expression is read, so groups side by side do not add up.
        if (++expression_depth_ > kMaxExpressionDepth) {
            fail(t, "parentheses nested too deeply");
            return std::nullopt;
        }
        auto v = expression();
        --expression_depth_;
        if (!v || !expect_punct(')')) return std::nullopt;
        return v;
    }
    fail(t, "expected a number but found " + describe(t));
    return std::nullopt;
}

// Works strictly from left to right with no precedence: 1 | 1 + 1 gives 1, then 1 | 1 = 1, then 1
// + 1 = 2. The first term is or-ed into `base`, which is how a control's preset style bits get in.
std::optional<uint32_t> ScriptParser::expression(uint32_t base) {
    uint32_t value = base;
    char op = '|';
    for (;;) {
        const bool negate = take_keyword("NOT");
        auto v = term();
        if (!v) return std::nullopt;
        // NOT clears the term's bits from what has been gathered and ignores the operator before
        // it: 6 | NOT 4 goes from 6 to 2, whereas 6 | ~4 gives 0xFFFFFFFF.
        if (negate) {
            value &= ~*v;
        } else {
            switch (op) {
                case '|':
                    value |= *v;
                    break;
                case '+':
                    value += *v;
                    break;
                case '-':
                    value -= *v;
                    break;
                default:
                    value &= *v;
                    break;
            }
        }
        if (!(at_punct('|') || at_punct('+') || at_punct('-') || at_punct('&'))) return value;
        op = take().text[0];
    }
}

std::optional<int> ScriptParser::int_expression() {
    auto v = expression();
    if (!v) return std::nullopt;
    return static_cast<int>(static_cast<int32_t>(*v));
}

std::optional<uint16_t> ScriptParser::word_expression(std::string_view what) {
    const Token& at = peek();
    auto v = expression();
    if (!v) return std::nullopt;
    // -1 is refused here too, as it arrives as 0xFFFFFFFF.
    if (*v > 0xFFFF) {
        fail(at, std::string(what) + " " + std::to_string(*v) + " does not fit in 16 bits");
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

std::optional<ResourceName> ScriptParser::resource_name() {
    if (failed()) return std::nullopt;
    const Token& t = peek();
    if (t.kind == TokenKind::string) return ResourceName(to_upper(take().text));
    // A bare word that is a platform constant is left for word_expression and becomes a number;
    // another bare word is a name.
    if (t.kind == TokenKind::name && !platform_constant(to_upper(t.text)))
        return ResourceName(to_upper(take().text));
    auto number = word_expression("resource number");
    if (!number) return std::nullopt;
    return ResourceName(*number);
}

std::optional<std::string> ScriptParser::named_file(const Token& at, const std::string& name) {
    // The folder of the file that holds the statement comes first, which for an included script is
    // the include's own folder. The first candidate that can be read wins.
    std::vector<std::string> candidates{
        script_join(script_folder(t_.files[static_cast<size_t>(at.file)]), name)};
    for (const auto& dir : input_.include_dirs) candidates.push_back(script_join(dir, name));
    for (const auto& path : candidates) {
        if (auto bytes = read_script_file(input_, path)) {
            files_.push_back(path);
            return bytes;
        }
    }
    fail(at, "cannot open file \"" + name + "\"");
    return std::nullopt;
}

// ----------------------------------------------------------------------------------------------------------
// Statements

Result<ResourceSet, ScriptError> ScriptParser::parse() {
    ResourceSet set;
    auto type_name = [](const Token& t) { return to_upper(t.text); };
    while (!at_end() && !failed()) {
        // STRINGTABLE and LANGUAGE statements have no name in front, so they are tested before
        // resource_name would take the word as one.
        if (take_keyword("STRINGTABLE")) {
            parse_string_table(set);
            continue;
        }
        if (take_keyword("LANGUAGE")) {
            if (expression() && expect_comma()) expression();
            continue;
        }
        auto name = resource_name();
        if (!name) break;
        const Token& type = take();
        if (type.kind != TokenKind::name) {
            fail(type, "expected a resource type but found " + describe(type));
            break;
        }
        const std::string kind = type_name(type);
        if (kind == "DIALOG" || kind == "DIALOGEX") {
            // The results of the statement parsers are ignored in this chain because a failure is
            // on record and ends the loop through failed().
            parse_dialog(set, *name, kind == "DIALOGEX");
        } else if (kind == "MENU" || kind == "MENUEX") {
            parse_menu(set, *name, kind == "MENUEX");
        } else if (kind == "ACCELERATORS") {
            parse_accelerators(set, *name);
        } else if (kind == "BITMAP") {
            parse_file_resource(set.bitmaps, *name, kind);
        } else if (kind == "ICON") {
            parse_file_resource(set.icons, *name, kind);
        } else if (kind == "CURSOR") {
            parse_file_resource(set.cursors, *name, kind);
        } else if (kind == "VERSIONINFO") {
            if (set.version) fail(type, "more than one VERSIONINFO");
            parse_version(set);
        } else {
            fail(type, "unknown resource type " + type.text);
        }
    }
    if (error_) return unexpected(*error_);
    return set;
}

bool ScriptParser::parse_string_table(ResourceSet& set) {
    skip_memory_options();
    if (!skip_optional_statements() || !begin_block()) return false;
    while (!at_block_end()) {
        const Token& at = peek();
        auto id = word_expression("string id");
        if (!id) return false;
        // The comma is optional: 1, "Open" and 1 "Open" read alike.
        take_punct(',');
        auto text = string("a string");
        if (!text) return false;
        // Several STRINGTABLEs share one map, so an id repeated in another table is refused as
        // well.
        if (!set.strings.emplace(*id, std::move(*text)).second)
            return fail(at, "duplicate string id " + std::to_string(*id));
    }
    return end_of_block();
}

namespace {

// What a file must start with to be taken as the named kind; the reason when it does not.
std::optional<std::string> check_file_kind(std::string_view kind, const std::string& bytes) {
    // Reads a little-endian pair: bytes 0x34 0x12 give 0x1234. It has no bounds check; the
    // condition that uses it below tests the size first.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                           << 8);
    };
    if (kind == "BITMAP") {
        if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') return "not a BMP file";
        return std::nullopt;
    }
    const unsigned type = kind == "ICON" ? 1 : 2;
    // An icon or cursor file opens with three 16-bit numbers: 0, the type (1 icon, 2 cursor) and
    // the picture count, which must not be 0.
    if (bytes.size() < 6 + 16 || u16(0) != 0 || u16(2) != type || u16(4) == 0)
        return kind == "ICON" ? "not an icon file" : "not a cursor file";
    return std::nullopt;
}

}  // namespace

bool ScriptParser::parse_file_resource(std::map<ResourceName, std::vector<uint8_t>>& table,
                                       const ResourceName& name, std::string_view kind) {
    skip_memory_options();
    const Token& at = peek();
    auto file = string("a file name");
    if (!file) return false;
    auto bytes = named_file(at, *file);
    if (!bytes) return false;
    if (auto wrong = check_file_kind(kind, *bytes)) return fail(at, "\"" + *file + "\": " + *wrong);
    // A bitmap is kept as a packed DIB: its 14-byte file header goes.
    const size_t skip = kind == "BITMAP" ? 14 : 0;
    // check_file_kind has already required at least 26 bytes of a bitmap, so the start lies inside
    // the data and at least 12 bytes remain.
    std::vector<uint8_t> stored(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
    if (!table.emplace(name, std::move(stored)).second)
        return fail(at, "duplicate " + std::string(kind) + " resource");
    return true;
}

// ----------------------------------------------------------------------------------------------------------
// Entry points

ResourceName resource_name_from_text(std::string_view text) {
    if (text.size() > 1 && text[0] == '#') {
        uint32_t v = 0;
        bool digits = true;
        for (char c : text.substr(1)) {
            // Once cleared, `digits` stays false and v stops growing, so v cannot get beyond
            // 655359 and does not overflow. "#12" gives 1, then 12; "#65536" passes 0xFFFF and is
            // kept as text, as is "#" alone.
            digits = digits && c >= '0' && c <= '9';
            if (digits) v = v * 10 + static_cast<uint32_t>(c - '0');
            if (v > 0xFFFF) digits = false;
        }
        if (digits) return static_cast<uint16_t>(v);
    }
    return to_upper(text);
}

Result<ResourceSet, ScriptError> parse_resource_script(const std::string& path, std::string_view text,
                                                       const ScriptInput& input,
                                                       std::vector<std::string>* files_read) {
    auto tokens = tokenize_script(path, text, input);
    if (!tokens) return unexpected(tokens.error());
    // Has to be copied before the next line moves the token list away; the first entry is left
    // out.
    std::vector<std::string> included(tokens->files.begin() + 1, tokens->files.end());
    ScriptParser parser(std::move(*tokens), input);
    auto set = parser.parse();
    // Filled even when parsing failed, but not when tokenizing did. Earlier contents are replaced
    // by the includes, followed by the files that resources named.
    if (files_read) {
        *files_read = std::move(included);
        files_read->insert(files_read->end(), parser.files().begin(), parser.files().end());
    }
    return set;
}

Result<ResourceSet, ScriptError> compile_resource_script(const std::string& path, const ScriptInput& input,
                                                         std::vector<std::string>* files_read) {
    auto text = read_script_file(input, path);
    if (!text) return unexpected(ScriptError{path, 0, "cannot read the script"});
    return parse_resource_script(path, *text, input, files_read);
}

}  // namespace orvix
