// DIALOG and DIALOGEX statements: the dialog's header, its optional statements and its controls.
#include "platform/core/text.h"
#include "platform/resources/platform_constants.h"
#include "platform/resources/script_parser.h"

namespace orvix {

namespace {

constexpr uint32_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84,
                   kComboBox = 0x85;

// The predefined classes a control may name, by name or by atom.
constexpr std::pair<std::string_view, uint16_t> kClassAtoms[] = {
    {"BUTTON", kButton},   {"EDIT", kEdit},           {"STATIC", kStatic},
    {"LISTBOX", kListBox}, {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox},
};

// The controls' short forms: their class and the styles the compiler gives them before the script's own.
struct ShortForm {
    std::string_view keyword;
    uint16_t class_atom;
    // Shorter lists leave the remaining entries null, and constants() skips those.
    const char* styles[3];  // platform constant names, or-ed together
    // When false, the control id is the first argument and the text stays empty. ICON is set to
    // true, but parse_control handles it before looking here, because its first argument is a
    // resource name.
    bool has_text;          // the first argument is the control's text
};

// parse_control compares keywords exactly against an upper-cased word, so an entry has to be
// written in capitals to be found.
constexpr ShortForm kShortForms[] = {
    {"LTEXT", kStatic, {"SS_LEFT", "WS_GROUP"}, true},
    {"RTEXT", kStatic, {"SS_RIGHT", "WS_GROUP"}, true},
    {"CTEXT", kStatic, {"SS_CENTER", "WS_GROUP"}, true},
    {"PUSHBUTTON", kButton, {"BS_PUSHBUTTON", "WS_TABSTOP"}, true},
    {"DEFPUSHBUTTON", kButton, {"BS_DEFPUSHBUTTON", "WS_TABSTOP"}, true},
    {"CHECKBOX", kButton, {"BS_CHECKBOX", "WS_TABSTOP"}, true},
    {"AUTOCHECKBOX", kButton, {"BS_AUTOCHECKBOX", "WS_TABSTOP"}, true},
    {"STATE3", kButton, {"BS_3STATE", "WS_TABSTOP"}, true},
    {"AUTO3STATE", kButton, {"BS_AUTO3STATE", "WS_TABSTOP"}, true},
    {"RADIOBUTTON", kButton, {"BS_RADIOBUTTON", "WS_TABSTOP"}, true},
    {"AUTORADIOBUTTON", kButton, {"BS_AUTORADIOBUTTON", "WS_TABSTOP"}, true},
    {"GROUPBOX", kButton, {"BS_GROUPBOX"}, true},
    {"EDITTEXT", kEdit, {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"}, false},
    {"LISTBOX", kListBox, {"LBS_NOTIFY", "WS_BORDER"}, false},
    {"COMBOBOX", kComboBox, {"CBS_SIMPLE", "WS_TABSTOP"}, false},
    {"SCROLLBAR", kScrollBar, {"SBS_HORZ"}, false},
    {"ICON", kStatic, {"SS_ICON"}, true},
};

// The looked-up value is dereferenced without a test, so a name added to kShortForms must be one
// that platform_constant knows.
uint32_t constants(const char* const (&names)[3]) {
    uint32_t v = 0;
    for (const char* n : names)
        if (n) v |= *platform_constant(n);
    return v;
}

const uint32_t kChildVisible = 0x40000000 | 0x10000000;  // WS_CHILD | WS_VISIBLE

// Matching ignores case, so "button" gives atom 0x80; text that matches no predefined class is
// kept exactly as written, as a registered class's name.
ClassName class_from_text(const std::string& text) {
    for (auto [name, atom] : kClassAtoms)
        if (iequals(name, text)) return atom;
    return text;
}

// ResourceName and ControlText hold the same two types in opposite order, so the value is carried
// over by asking which type it holds and not by index.
ControlText text_from_name(const ResourceName& name) {
    if (auto number = std::get_if<uint16_t>(&name)) return *number;
    return std::get<std::string>(name);
}

}  // namespace

// Reads the position, then the optional statements, then the controls into a local template, which
// enters the set only when the closing END has been read. When this returns false, the reason is
// already on record.
bool ScriptParser::parse_dialog(ResourceSet& set, const ResourceName& name, bool extended) {
    skip_memory_options();
    DialogTemplate d;
    d.extended = extended;
    auto x = int_expression();
    auto y = expect_comma() ? int_expression() : std::nullopt;
    auto cx = expect_comma() ? int_expression() : std::nullopt;
    auto cy = expect_comma() ? int_expression() : std::nullopt;
    // Testing cy alone covers the four numbers: after a failure expression() yields nothing, so an
    // earlier fault leaves cy empty too.
    if (!cy) return false;
    d.x = *x, d.y = *y, d.cx = *cx, d.cy = *cy;
    if (extended && take_punct(',')) {
        auto help = expression();
        if (!help) return false;
        d.help_id = *help;
    }

    // Kept apart from d.style so that a missing STYLE can be told from STYLE 0, which must not get
    // the default.
    std::optional<uint32_t> style;
    bool has_caption = false, has_font = false;
    for (bool more = true; more && !failed();) {
        const Token& at = peek();
        if (take_keyword("STYLE")) {
            style = expression();
        } else if (take_keyword("EXSTYLE")) {
            d.ex_style = expression().value_or(0);
        } else if (take_keyword("CAPTION")) {
            d.caption = string("a caption").value_or("");
            has_caption = true;
        } else if (take_keyword("FONT")) {
            auto size = int_expression();
            auto face = expect_comma() ? string("a font face") : std::nullopt;
            if (!face) return false;
            d.font_size = *size;
            d.font_face = *face;
            has_font = true;
            if (at_punct(',') && !extended) return fail(at, "FONT of a DIALOG takes a size and a face only");
            if (take_punct(',')) d.font_weight = int_expression().value_or(0);
            if (take_punct(',')) d.font_italic = expression().value_or(0) != 0;
            if (take_punct(',')) expression();  // the character set: the emulated PC has one
        } else if (take_keyword("MENU")) {
            d.menu = resource_name();
        } else if (take_keyword("CLASS")) {
            if (peek().kind == TokenKind::string) {
                d.window_class = class_from_text(take().text);
            } else if (auto atom = word_expression("class atom")) {
                d.window_class = *atom;
            }
        } else {
            more = false;
            if (!skip_optional_statements()) return false;
            if (at_keyword("LANGUAGE") || at_keyword("CHARACTERISTICS") || at_keyword("VERSION")) more = true;
        }
    }
    // Several statements above replace a failed value with a default, so the recorded error has to
    // be tested before those values are used.
    if (failed()) return false;
    // Without STYLE a dialog is a bordered pop-up with a system menu; a caption and a font add their bits.
    d.style = style ? *style : (0x80000000 | 0x00800000 | 0x00080000);  // WS_POPUP | WS_BORDER | WS_SYSMENU
    // Added on top of whichever style was chosen: with no STYLE, a caption and a font, 0x80880000
    // becomes 0x80C80000 and then 0x80C80040.
    if (has_caption) d.style |= 0x00C00000;                             // WS_CAPTION
    if (has_font) d.style |= 0x40;                                      // DS_SETFONT

    if (!begin_block()) return false;
    while (!at_block_end() && !failed()) {
        const Token& keyword = take();
        if (!parse_control(d, keyword)) return false;
    }
    if (!end_of_block()) return false;
    // resource_name puts names in upper case, so About and ABOUT collide here. emplace leaves the
    // first dialog in place, and the error is reported at the token after the block.
    if (!set.dialogs.emplace(name, std::move(d)).second) return fail(peek(), "duplicate DIALOG resource");
    return true;
}

// A short form reads [text,] id, x, y, cx, cy [, style [, extended style [, help id]]]; CONTROL
// reads text, id, class, style, x, y, cx, cy [, extended style [, help id]]. The branches on
// `form` below follow that difference, and the control joins the dialog only after its whole
// statement has parsed.
bool ScriptParser::parse_control(DialogTemplate& dialog, const Token& keyword) {
    if (keyword.kind != TokenKind::name) return fail(keyword, "expected a control statement");
    const std::string word = to_upper(keyword.text);
    const ShortForm* form = nullptr;
    for (const auto& f : kShortForms)
        if (f.keyword == word) form = &f;
    if (!form && word != "CONTROL") return fail(keyword, "unknown control statement " + keyword.text);

    DialogControl c;
    // Passed to expression() as the starting value, so a script's NOT can remove a built-in bit:
    // CONTROL starts with 0x50000000, and NOT WS_VISIBLE leaves 0x40000000.
    uint32_t base_style = kChildVisible;
    if (form) {
        c.class_name = form->class_atom;
        base_style |= constants(form->styles);
        c.text = std::string();
        if (form->keyword == "ICON") {
            auto icon = resource_name();
            if (!icon) return false;
            c.text = text_from_name(*icon);
            if (!expect_comma()) return false;
        } else if (form->has_text) {
            auto text = string("the control's text");
            if (!text || !expect_comma()) return false;
            c.text = std::move(*text);
        }
    } else {
        if (peek().kind == TokenKind::string) {
            c.text = *string("the control's text");
        } else {
            auto number = word_expression("control text");
            if (!number) return false;
            c.text = *number;
        }
        if (!expect_comma()) return false;
    }

    auto id = expression();
    if (!id || !expect_comma()) return false;
    // -1 parses as 0xFFFFFFFF; a DIALOG stores it as 65535, while a DIALOGEX keeps the 32 bits.
    c.id = dialog.extended ? *id : (*id & 0xFFFF);

    std::optional<uint32_t> style;
    if (!form) {
        const Token& at = peek();
        // A bare word that is a platform constant falls through to the number branch; other bare
        // words must name a predefined class, while a registered class has to be quoted.
        if (at.kind == TokenKind::string) {
            c.class_name = class_from_text(take().text);
        } else if (at.kind == TokenKind::name && !platform_constant(to_upper(at.text))) {
            bool known = false;
            for (auto [name, atom] : kClassAtoms) {
                if (iequals(name, at.text)) {
                    c.class_name = atom;
                    known = true;
                }
            }
            if (!known) return fail(at, "unknown control class " + at.text);
            take();
        } else if (auto atom = word_expression("class atom")) {
            c.class_name = *atom;
        }
        if (!expect_comma()) return false;
        style = expression(base_style);
        if (!style || !expect_comma()) return false;
    }

    auto x = int_expression();
    auto y = expect_comma() ? int_expression() : std::nullopt;
    if (!y) return false;
    c.x = *x, c.y = *y;
    const bool icon = form && form->keyword == "ICON";
    // An icon's size is optional: the picture gives it.
    if (!icon || take_punct(',')) {
        // Only for an icon did the condition above consume the comma; for other controls the short
        // circuit left it in place, and it is required.
        if (!icon && !expect_comma()) return false;
        auto cx = int_expression();
        auto cy = expect_comma() ? int_expression() : std::nullopt;
        if (!cy) return false;
        c.cx = *cx, c.cy = *cy;
    }
    if (form && take_punct(',')) style = expression(base_style);
    if ((!form || style) && take_punct(',')) c.ex_style = expression().value_or(0);
    if (take_punct(',')) {
        const Token& at = peek();
        auto help = expression();
        if (!help) return false;
        if (!dialog.extended) return fail(at, "a help id needs DIALOGEX");
        c.help_id = *help;
    }
    if (failed()) return false;
    c.style = style.value_or(base_style);
    dialog.controls.push_back(std::move(c));
    return true;
}

}  // namespace orvix
