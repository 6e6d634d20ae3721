// MENU, MENUEX and ACCELERATORS statements.
#include <cctype>

#include "platform/core/text.h"
#include "platform/resources/script_parser.h"

namespace orvix {

namespace {

// The options a MENU's item may carry and the flags they stand for.
constexpr std::pair<std::string_view, uint32_t> kMenuOptions[] = {
    {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},
    {"CHECKED", MF_CHECKED},     {"MENUBARBREAK", MF_MENUBARBREAK},
    {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP},
};

// ASCII carries no bit: it says the key is a character, which a clear FVIRTKEY already means.
constexpr std::pair<std::string_view, uint8_t> kAcceleratorOptions[] = {
    {"VIRTKEY", FVIRTKEY}, {"NOINVERT", FNOINVERT}, {"SHIFT", FSHIFT},
    {"CONTROL", FCONTROL}, {"ALT", FALT},           {"ASCII", 0},
};

}  // namespace

bool ScriptParser::parse_menu(ResourceSet& set, const ResourceName& name, bool extended) {
    skip_memory_options();
    if (!skip_optional_statements() || !begin_block()) return false;
    MenuTemplate menu;
    // The items go into a local template, so the set receives a menu only when the whole block,
    // END included, has parsed.
    if (!parse_menu_items(menu.items, extended, 0) || !end_of_block()) return false;
    if (!set.menus.emplace(name, std::move(menu)).second) return fail(peek(), "duplicate MENU resource");
    return true;
}

// Calls itself for each pop-up, with depth 0 for the menu's own items. It stops in front of the
// closing END or }, which the caller takes with end_of_block.
bool ScriptParser::parse_menu_items(std::vector<MenuTemplate::Item>& items, bool extended, int depth) {
    while (!at_block_end() && !failed()) {
        const Token& keyword = take();
        const bool popup = keyword.kind == TokenKind::name && iequals(keyword.text, "POPUP");
        if (!popup && !(keyword.kind == TokenKind::name && iequals(keyword.text, "MENUITEM")))
            return fail(keyword, "expected MENUITEM or POPUP");
        MenuTemplate::Item item;
        if (!popup && take_keyword("SEPARATOR")) {
            item.flags = MF_SEPARATOR;
            items.push_back(std::move(item));
            continue;
        }
        auto text = string("the item's text");
        if (!text) return false;
        item.text = std::move(*text);
        if (extended) {
            // MENUEX: text [, id [, type [, state [, help id (pop-ups)]]]]; type and state share MF_ bits.
            const int fields = popup ? 4 : 3;
            // In MENUITEM "Open",5,,8 the first pass sets id 5, the second finds another comma
            // next and leaves it, and the third adds 8, MF_CHECKED. A pop-up's fourth field is
            // parsed and dropped.
            for (int i = 0; i < fields && take_punct(','); ++i) {
                if (at_punct(',')) continue;  // an empty field keeps its default
                auto v = expression();
                if (!v) return false;
                if (i == 0) item.id = *v;
                if (i == 1 || i == 2) item.flags |= *v;
            }
        } else {
            if (!popup) {
                auto id = expect_comma() ? expression() : std::nullopt;
                if (!id) return false;
                item.id = *id;
            }
            // Commas between options are optional, but one that is present must be followed by an
            // option. Each pass takes one option: GRAYED, CHECKED gives 0x0001 | 0x0008 = 0x0009.
            for (;;) {
                const bool comma = take_punct(',');
                bool matched = false;
                for (auto [option, flag] : kMenuOptions) {
                    if (!matched && take_keyword(option)) {
                        item.flags |= flag;
                        matched = true;
                    }
                }
                if (comma && !matched) return fail(peek(), "expected a menu option");
                if (!matched) break;
            }
        }
        if (popup) {
            // Tested before descending, so that a script's nesting cannot drive this recursion
            // past kMaxMenuDepth.
            if (depth + 1 >= kMaxMenuDepth) return fail(keyword, "pop-up menus nested too deeply");
            item.flags |= MF_POPUP;
            if (!begin_block() || !parse_menu_items(item.popup, extended, depth + 1) || !end_of_block())
                return false;
        }
        items.push_back(std::move(item));
    }
    return !failed();
}

bool ScriptParser::parse_accelerators(ResourceSet& set, const ResourceName& name) {
    skip_memory_options();
    if (!skip_optional_statements() || !begin_block()) return false;
    AcceleratorTable table;
    while (!at_block_end() && !failed()) {
        const Token& at = peek();
        // A quoted key cannot be turned into a number yet, because a VIRTKEY option further on
        // changes how its letter is read.
        std::string key_text;
        std::optional<uint16_t> key_number;
        if (at.kind == TokenKind::string) {
            key_text = take().text;
        } else {
            key_number = word_expression("key");
            if (!key_number) return false;
        }
        auto cmd = expect_comma() ? word_expression("command id") : std::nullopt;
        if (!cmd) return false;
        Accelerator a;
        a.cmd = *cmd;
        while (take_punct(',')) {
            const Token& option = peek();
            // Tracked separately from a.flags, since ASCII matches without setting a bit.
            bool matched = false;
            for (auto [word, flag] : kAcceleratorOptions) {
                if (!matched && take_keyword(word)) {
                    a.flags |= flag;
                    matched = true;
                }
            }
            if (!matched) return fail(option, "expected an accelerator option");
        }
        const bool virtkey = a.flags & FVIRTKEY;
        if (key_number) {
            a.key = *key_number;
        } else if (key_text.size() == 2 && key_text[0] == '^' &&
                   std::isalpha(static_cast<uint8_t>(key_text[1]))) {
            if (virtkey) return fail(at, "a control character cannot be VIRTKEY");
            // '@' is the character before 'A', so "^C" and "^c" both give 67 - 64 = 3. A lone "^"
            // has length 1 and is handled below as an ordinary character.
            a.key = static_cast<uint16_t>(ascii_upper(key_text[1]) - '@');
        } else if (key_text.size() == 1) {
            // Virtual-key codes of letters equal their capitals, so "a" is stored as 65 with
            // VIRTKEY and as 97 without it. The uint8_t cast keeps a character above 0x7F from
            // being sign-extended: 0xE9 stays 233.
            a.key = static_cast<uint8_t>(virtkey ? ascii_upper(key_text[0]) : key_text[0]);
        } else {
            return fail(at, "an accelerator key is one character or ^ and a letter");
        }
        // Of the modifier keys, only ALT is accepted with a character key.
        if (!virtkey && (a.flags & (FSHIFT | FCONTROL))) return fail(at, "SHIFT and CONTROL need VIRTKEY");
        table.push_back(a);
    }
    if (!end_of_block()) return false;
    if (!set.accelerators.emplace(name, std::move(table)).second)
        return fail(peek(), "duplicate ACCELERATORS resource");
    return true;
}

}  // namespace orvix
