// The VERSIONINFO statement: the fixed part (FILEVERSION ... FILESUBTYPE), then the StringFileInfo and
// VarFileInfo blocks.
#include "platform/core/text.h"
#include "platform/resources/script_parser.h"
#include "platform/resources/version_block.h"

namespace orvix {

namespace {

// Scripts often end a value with an explicit "\0"; the layout adds its own terminator.
std::string without_terminators(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

// The statement is read into a local VersionInfo that reaches the set only on the last step, so a
// script that fails anywhere before it leaves `set.version` as it was.
bool ScriptParser::parse_version(ResourceSet& set) {
    skip_memory_options();
    VersionInfo v;
    // FILEVERSION and PRODUCTVERSION: up to four numbers, 16 bits each, missing ones zero.
    auto version_numbers = [this](uint32_t& ms, uint32_t& ls) {
        uint16_t parts[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            // The first number is required; after it, the first missing comma ends the list.
            // FILEVERSION 4,1 leaves parts at 4, 1, 0, 0, so the high word pair becomes 0x00040001
            // and the low one 0.
            if (i > 0 && !take_punct(',')) break;
            auto part = word_expression("version number");
            if (!part) return false;
            parts[i] = *part;
        }
        ms = static_cast<uint32_t>(parts[0]) << 16 | parts[1];
        ls = static_cast<uint32_t>(parts[2]) << 16 | parts[3];
        return true;
    };
    const std::pair<std::string_view, uint32_t*> fields[] = {
        {"FILEFLAGSMASK", &v.file_flags_mask},
        {"FILEFLAGS", &v.file_flags},
        {"FILEOS", &v.file_os},
        {"FILETYPE", &v.file_type},
        {"FILESUBTYPE", &v.file_subtype},
    };
    // Each pass takes one field, so fields may come in any order and a repeated one overwrites the
    // earlier value. The loop ends on the first pass that takes none.
    for (bool more = true; more && !failed();) {
        more = false;
        if (take_keyword("FILEVERSION")) {
            more = version_numbers(v.file_version_ms, v.file_version_ls);
        } else if (take_keyword("PRODUCTVERSION")) {
            more = version_numbers(v.product_version_ms, v.product_version_ls);
        } else {
            for (auto [word, field] : fields) {
                // Once a field has been read, `more` keeps the remaining names from being tried in
                // the same pass.
                if (!more && take_keyword(word)) {
                    auto value = expression();
                    if (!value) return false;
                    *field = *value;
                    more = true;
                }
            }
        }
    }
    if (!begin_block()) return false;
    while (!at_block_end() && !failed()) {
        const Token& block = peek();
        if (!take_keyword("BLOCK")) return fail(block, "expected BLOCK");
        auto kind = string("a block name");
        if (!kind || !begin_block()) return false;
        if (iequals(*kind, "StringFileInfo")) {
            while (!at_block_end() && !failed()) {
                const Token& table = peek();
                if (!take_keyword("BLOCK")) return fail(table, "expected BLOCK");
                auto language = string("a language and code page");
                if (!language || !begin_block()) return false;
                // The upper-cased name makes "040904e4" and "040904E4" one table, and a second
                // block of that name adds to the first. A block without values still leaves an
                // empty table, which the layout writes out.
                auto& values = v.strings[to_upper(*language)];
                while (!at_block_end() && !failed()) {
                    const Token& at = peek();
                    if (!take_keyword("VALUE")) return fail(at, "expected VALUE");
                    auto key = string("a key");
                    auto text = key && expect_comma() ? string("a value") : std::nullopt;
                    if (!text) return false;
                    // A key given twice in one table keeps its last value.
                    values[without_terminators(*key)] = without_terminators(*text);
                }
                if (!end_of_block()) return false;
            }
        } else if (iequals(*kind, "VarFileInfo")) {
            while (!at_block_end() && !failed()) {
                const Token& at = peek();
                if (!take_keyword("VALUE")) return fail(at, "expected VALUE");
                auto key = string("a key");
                if (!key) return false;
                if (!iequals(without_terminators(*key), "Translation"))
                    return fail(at, "unknown VarFileInfo value \"" + *key + "\"");
                // Every pair starts with a comma, so "Translation", 0x409, 1252 adds the one pair
                // (0x409, 1252) and further pairs may follow in the same VALUE.
                while (take_punct(',')) {
                    auto language = word_expression("language");
                    auto code_page = language && expect_comma() ? word_expression("code page") : std::nullopt;
                    if (!code_page) return false;
                    v.translations.emplace_back(*language, *code_page);
                }
            }
        } else {
            return fail(block, "unknown BLOCK \"" + *kind + "\"");
        }
        if (!end_of_block()) return false;
    }
    // Kept for the size error below, which can only be raised once the whole statement is read.
    // The root record spans the entire layout, so checking the total also bounds the length of
    // each record inside it; exactly 0xFFFF bytes still passes.
    const Token& last = peek();
    if (!end_of_block()) return false;
    // The block's lengths are 16-bit words.
    if (layout_version_block(v).size() > 0xFFFF) return fail(last, "version information longer than 64 KB");
    set.version = std::move(v);
    return true;
}

}  // namespace orvix
