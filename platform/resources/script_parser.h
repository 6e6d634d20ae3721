// The resource compiler's parser (private to platform/resources): walks the token stream of a script and
// fills a ResourceSet. Each statement kind lives in its own file (strings and files here and in
// script_parser.cpp, dialogs, menus and accelerators, version information); they share the cursor and the
// expression rules here.
//
// Errors: the first failure is kept and every helper then answers "failed", so a statement parser returns
// as soon as a helper does; the error points at the token where the fault was seen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/resource_types.h"
#include "platform/resources/script_tokens.h"

namespace orvix {

class ScriptParser {
  public:
    ScriptParser(ScriptTokens tokens, const ScriptInput& input) : t_(std::move(tokens)), input_(input) {}

    Result<ResourceSet, ScriptError> parse();
    const std::vector<std::string>& files() const { return files_; }

    // --- cursor ---
    const Token& peek(size_t ahead = 0) const;
    const Token& take();
    bool at_end() const { return peek().kind == TokenKind::end; }
    bool at_keyword(std::string_view word, size_t ahead = 0) const;  // a name, compared without case
    bool at_punct(char c) const;
    bool take_keyword(std::string_view word);
    bool take_punct(char c);
    bool fail(const Token& at, std::string reason);
    bool failed() const { return error_.has_value(); }

    // --- pieces shared by the statements ---
    bool expect_punct(char c);
    bool expect_comma() { return expect_punct(','); }
    bool begin_block();   // BEGIN or {
    bool at_block_end();  // END or } ahead (not taken)
    bool end_of_block();  // takes END or }
    void skip_memory_options();
    bool skip_optional_statements();  // LANGUAGE, CHARACTERISTICS, VERSION before a block
    std::optional<std::string> string(std::string_view what);
    // An expression: terms joined by | + - &, a term being NOT x (clears x's bits from the value so far),
    // ~x, -x, (expr), a number or a constant's name. `base` is the value before the first term.
    std::optional<uint32_t> expression(uint32_t base = 0);
    std::optional<int> int_expression();
    std::optional<uint16_t> word_expression(std::string_view what);
    std::optional<ResourceName> resource_name();
    // A file the script names, read relative to the script's folder, then the include folders.
    std::optional<std::string> named_file(const Token& at, const std::string& name);

    // --- statements ---
    bool parse_string_table(ResourceSet& set);
    bool parse_file_resource(std::map<ResourceName, std::vector<uint8_t>>& table, const ResourceName& name,
                             std::string_view kind);
    bool parse_dialog(ResourceSet& set, const ResourceName& name, bool extended);
    bool parse_menu(ResourceSet& set, const ResourceName& name, bool extended);
    bool parse_accelerators(ResourceSet& set, const ResourceName& name);
    bool parse_version(ResourceSet& set);

  private:
    std::optional<uint32_t> term();
    bool parse_control(DialogTemplate& dialog, const Token& keyword);
    bool parse_menu_items(std::vector<MenuTemplate::Item>& items, bool extended, int depth);

    ScriptTokens t_;
    const ScriptInput& input_;
    size_t pos_ = 0;
    int expression_depth_ = 0;
    std::optional<ScriptError> error_;
    std::vector<std::string> files_;  // files read besides the script and its includes
};

// How deep pop-up menus may nest in a script before the compiler refuses it.
inline constexpr int kMaxMenuDepth = 16;
// How deep parentheses may nest in an expression.
inline constexpr int kMaxExpressionDepth = 32;

}  // namespace orvix
