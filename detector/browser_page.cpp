// Page 5, browsers: the web navigator's browsers in order of preference (moved with the scroll bar beside
// the list), each one's program and key-map language, and whether pages get numbered links. The navigator
// owns the key and its format; the page rewrites only what was changed and tells a running navigator.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "detector/entry_pages.h"
#include "detector/settings_pages.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr int kList = 1101, kMover = 1102, kLanguage = 1104, kPath = 1106, kBrowse = 1107, kNumeric = 1108;
constexpr int kFirstLanguage = 2900, kLanguages = 10;
constexpr int kBrowseTitle = 3302, kProgramFilter = 3101;
// Sizes in bytes; a value longer than its limit is treated as if it were absent, not cut short.
constexpr uint32_t kMaxRead = 260, kMaxNumericRead = 10;
constexpr size_t kMaxBrowsers = 100;  // a bound on what a damaged "TypeUsed" can make the page list
// Pairs of control number and help topic, closed by 0, 0; controls that belong together share a
// topic, as the list and its scroll bar do.
constexpr uint32_t kHelpTopics[] = {1101, 28,   1102, 28,   1103, 29,   1104, 29, 1105,
                                    29,   1106, 29,   1107, 29,   1108, 30,   0,  0};

struct BrowserRecord {
    std::string token;  // the subkey it was read from, and is written back to
    std::string name, path;
    // Both the line in the language box and the number stored as "Lang", so it must stay within 0
    // to kLanguages - 1.
    int language = 0;
};

// What was changed since the page was made: each mark makes OK rewrite its block.
struct Marks {
    // The marks overlap on OK: `order` or `path` alone is enough to rewrite the languages too,
    // which is why a language change has no mark of its own.
    bool order = false, path = false, numeric = false;
};

// Line n of the list box shows records[n]. Whatever adds, moves or clears one must do the same to
// the other, because the selection is used directly as an index.
struct BrowserPage {
    std::vector<BrowserRecord> records;  // one per list line, in order
    Marks marks;
};

// One record per process, so it serves a single browsers page at a time; it is reset when the page
// is made and again when it is destroyed.
BrowserPage& page_state() {
    return sys().process_local<BrowserPage>();
}

Lresult item_message(Hwnd page, int id, uint32_t message, Wparam wparam, Lparam lparam) {
    return sys().dialogs().send_dlg_item_message(page, id, message, wparam, lparam);
}

// A text value of at most `limit` bytes; nothing when absent, longer, or not text.
std::optional<std::string> read_text(HKEY key, const char* name, uint32_t limit) {
    // The spare byte keeps the buffer zero-ended even when the value fills all of `limit`.
    std::vector<char> buffer(limit + 1, '\0');
    uint32_t size = limit;
    uint32_t type = 0;
    if (sys().registry().query_value(key, name, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // Stops at the first zero or at the stored size, whichever comes first, so values saved
    // without a terminating zero, as write_text saves them, read back whole.
    return std::string(buffer.data(), strnlen(buffer.data(), size));
}

// The navigator reads its numbers like atoi: the leading digits, 0 without any.
int leading_number(const std::string& text) {
    return std::atoi(text.c_str());
}

// Text stored with the length of its characters, no terminating zero.
WinError write_text(HKEY key, const char* name, const std::string& text) {
    return sys().registry().set_value(key, name, REG_SZ, text.data(), static_cast<uint32_t>(text.size()));
}

// The list box answers -1 when no line is selected, so callers check for a negative line before
// indexing the records.
int selected(Hwnd page) {
    return static_cast<int>(item_message(page, kList, LB_GETCURSEL, 0, 0));
}

// Copies the selected record into the path and language controls. Setting the language box by
// message sends no CBN_SELCHANGE, so merely looking at a browser marks nothing as changed.
void show_selected(Hwnd page) {
    const auto& records = page_state().records;
    const int line = selected(page);
    if (line < 0 || line >= static_cast<int>(records.size())) return;
    const BrowserRecord& r = records[static_cast<size_t>(line)];
    sys().dialogs().set_dlg_item_text(page, kPath, r.path);
    item_message(page, kLanguage, CB_SETCURSEL, static_cast<Wparam>(r.language), 0);
}

// Lists the browsers in the order of `type_used`. A token whose subkey does not open or has no
// readable "AppName" gets neither a line nor a record, which keeps the two in step.
void load_browsers(Hwnd page, HKEY browsers, std::string_view type_used) {
    Registry& reg = sys().registry();
    auto& records = page_state().records;
    for (const std::string& token : split_type_used(type_used)) {
        if (records.size() >= kMaxBrowsers) break;
        HKEY entry = 0;
        if (reg.open_key(browsers, token, KEY_READ, &entry) != ERROR_SUCCESS) continue;
        const RegKey closer(reg, entry);
        const auto name = read_text(entry, "AppName", kMaxRead);
        if (!name) continue;
        const Lresult line =
            item_message(page, kList, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(name->c_str()));
        // A negative answer means the list box could not take the line. List and records are
        // emptied together, so no partial order can be edited and saved over the full one.
        if (line < 0) {
            item_message(page, kList, LB_RESETCONTENT, 0, 0);
            records.clear();
            return;
        }
        item_message(page, kList, LB_SETITEMDATA, static_cast<Wparam>(line), leading_number(token));
        // A missing "Lang" reads as 0, and a number outside the box, such as 12 or -1, falls back
        // to 0 as well.
        const int language = leading_number(read_text(entry, "Lang", kMaxRead).value_or(""));
        records.push_back({token, *name, read_text(entry, "ServerPath", kMaxRead).value_or(""),
                           language >= 0 && language < kLanguages ? language : 0});
    }
}

void init(Hwnd page) {
    BrowserPage& p = page_state();
    p = BrowserPage{};
    // Texts are added in number order because a line's position in the box is taken as the
    // language number.
    for (int i = 0; i < kLanguages; ++i) {
        const std::string text = load_text(kFirstLanguage + i);
        item_message(page, kLanguage, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(text.c_str()));
    }
    item_message(page, kMover, SBM_SETRANGE, 0, 1);
    Registry& reg = sys().registry();
    HKEY browsers = 0;
    // Without the navigator's key the page simply stays empty; it is not created here.
    if (reg.open_key(HKEY_CURRENT_USER, kBrowserKey, KEY_READ, &browsers) != ERROR_SUCCESS) return;
    const RegKey closer(reg, browsers);
    load_browsers(page, browsers, read_text(browsers, "TypeUsed", 4096).value_or(""));
    // On an empty list this selects nothing, and show_selected then leaves the controls alone.
    item_message(page, kList, LB_SETCURSEL, 0, 0);
    show_selected(page);
    const auto numeric = read_text(browsers, "NumericNavigation", kMaxNumericRead);
    sys().dialogs().check_dlg_button(page, kNumeric,
                                     numeric && leading_number(*numeric) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// The selected browser trades places with its neighbour `step` lines away, staying selected.
void move_selected(Hwnd page, int step) {
    BrowserPage& p = page_state();
    const int from = selected(page);
    const int to = from + step;
    if (from < 0 || to < 0 || to >= static_cast<int>(p.records.size())) return;
    std::swap(p.records[static_cast<size_t>(from)], p.records[static_cast<size_t>(to)]);
    for (int line : {from, to}) {
        const BrowserRecord& r = p.records[static_cast<size_t>(line)];
        item_message(page, kList, LB_DELETESTRING, static_cast<Wparam>(line), 0);
        item_message(page, kList, LB_INSERTSTRING, static_cast<Wparam>(line),
                     reinterpret_cast<Lparam>(r.name.c_str()));
        item_message(page, kList, LB_SETITEMDATA, static_cast<Wparam>(line), leading_number(r.token));
    }
    // Deleting the selected line dropped the selection, so it is set again at the new place, ready
    // for the next click.
    item_message(page, kList, LB_SETCURSEL, static_cast<Wparam>(to), 0);
    p.marks.order = true;
}

void browse_program(Hwnd page) {
    BrowserPage& p = page_state();
    Dialogs& d = sys().dialogs();
    if (const auto chosen = browse_for_file(page, kBrowseTitle, kProgramFilter))
        d.set_dlg_item_text(page, kPath, chosen->path);
    // The path is read back from the control rather than from the dialog's result, so after a
    // cancelled dialog the record takes what the control shows. An empty text leaves the record as
    // it was.
    const std::string path = d.get_dlg_item_text(page, kPath);
    const int line = selected(page);
    if (path.empty() || line < 0 || line >= static_cast<int>(p.records.size())) return;
    p.records[static_cast<size_t>(line)].path = path;
    p.marks.path = true;
}

void language_chosen(Hwnd page) {
    BrowserPage& p = page_state();
    const int line = selected(page);
    const auto language = static_cast<int>(item_message(page, kLanguage, CB_GETCURSEL, 0, 0));
    if (line < 0 || line >= static_cast<int>(p.records.size()) || language < 0) return;
    p.records[static_cast<size_t>(line)].language = language;
    // With both marks set, OK rewrites paths, languages and order, and posts the codes 0, 1 and 0.
    p.marks.order = p.marks.path = true;
}

void tell_navigator(Wparam code) {
    // The name is registered to get the message number that every program registering the same
    // text shares. Posting to all top-level windows does not wait for a navigator to react.
    Windows& win = sys().windows();
    win.post_message(HWND_BROADCAST, win.register_window_message(kWebChangeMessage), code, 0);
}

// Each block opens the navigator's key itself, so one that cannot be opened writes and tells nothing.
template <typename Write>
void write_block(Wparam code, Write write) {
    Registry& reg = sys().registry();
    HKEY browsers = 0;
    if (reg.open_key(HKEY_CURRENT_USER, kBrowserKey, KEY_ALL_ACCESS, &browsers) != ERROR_SUCCESS) return;
    {
        // The inner scope ends `closer` before the navigator is told, so the message follows the
        // end of this block's work on the key.
        const RegKey closer(reg, browsers);
        write(browsers);
    }
    tell_navigator(code);
}

// Runs `write` on every listed browser's own subkey that can be opened.
template <typename Write>
void for_each_entry(HKEY browsers, Write write) {
    Registry& reg = sys().registry();
    for (const BrowserRecord& r : page_state().records) {
        HKEY entry = 0;
        if (reg.open_key(browsers, r.token, KEY_ALL_ACCESS, &entry) != ERROR_SUCCESS) continue;
        const RegKey closer(reg, entry);
        write(entry, r);
    }
}

// Writes the marked blocks in a fixed order, each followed by its own message. A new path alone
// posts kWebSettingsSaved, then kWebKeymapChanged; a move alone posts kWebKeymapChanged, then
// kWebSettingsSaved.
void apply(Hwnd page) {
    const BrowserPage& p = page_state();
    if (p.marks.numeric) {
        const bool on = sys().dialogs().is_dlg_button_checked(page, kNumeric) == BST_CHECKED;
        write_block(kWebNumericChanged,
                    [&](HKEY key) { write_text(key, "NumericNavigation", on ? "1" : "0"); });
    }
    if (p.marks.path)
        write_block(kWebSettingsSaved, [](HKEY key) {
            for_each_entry(
                key, [](HKEY entry, const BrowserRecord& r) { write_text(entry, "ServerPath", r.path); });
        });
    if (p.marks.order || p.marks.path)
        write_block(kWebKeymapChanged, [](HKEY key) {
            for_each_entry(key, [](HKEY entry, const BrowserRecord& r) {
                write_text(entry, "Lang", std::to_string(r.language));
                // The navigator builds the key map afresh for the new language.
                sys().registry().delete_value(entry, "keymap");
            });
        });
    if (p.marks.order)
        write_block(kWebSettingsSaved, [&](HKEY key) {
            // The order is rebuilt from the records alone, using the tokens exactly as they were
            // read.
            std::vector<std::string> tokens;
            for (const BrowserRecord& r : p.records) tokens.push_back(r.token);
            write_text(key, "TypeUsed", join_type_used(tokens));
        });
}

void on_command(Hwnd page, int id, uint32_t code) {
    if (id == kList && code == LBN_SELCHANGE) show_selected(page);
    if (id == kLanguage && code == CBN_SELCHANGE) language_chosen(page);
    if (id == kBrowse && code == BN_CLICKED) browse_program(page);
    // Only the click is noted here; apply reads the box's final state, so two clicks write the
    // unchanged value again.
    if (id == kNumeric && code == BN_CLICKED) page_state().marks.numeric = true;
}

}  // namespace

// "01,,03,00,07" gives "01" and "03": the empty token is skipped and "00" ends the list. A last
// token with no comma after it is still taken.
std::vector<std::string> split_type_used(std::string_view text) {
    std::vector<std::string> tokens;
    while (!text.empty() && tokens.size() < kMaxBrowsers) {
        const size_t comma = text.find(',');
        const std::string_view token = text.substr(0, comma);
        if (token == "00") break;
        if (!token.empty()) tokens.emplace_back(token);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return tokens;
}

// {"03", "01"} becomes "03,01,00", which split_type_used turns back into the same tokens; no
// tokens give just "00".
std::string join_type_used(const std::vector<std::string>& tokens) {
    std::string text;
    for (const std::string& token : tokens) text += token + ",";
    return text + "00";
}

// Help requests are tried first and end the call when answered. In the switch, edits only change
// the page state; the registry is written solely on PSN_APPLY, so closing the sheet any other way
// drops them at WM_DESTROY.
intptr_t browser_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 10, kHelpTopics) || answer_browse_help(page, message)) return 1;
    switch (message) {
        case WM_INITDIALOG:
            init(page);
            return 1;
        case WM_COMMAND:
            on_command(page, static_cast<int>(wparam & 0xFFFF), static_cast<uint32_t>(wparam >> 16));
            return 0;
        case WM_VSCROLL: {
            const auto code = static_cast<uint32_t>(wparam & 0xFFFF);
            // Only the arrow clicks move a browser; the other scroll codes, such as the one that
            // ends a scroll, are ignored.
            if (code == SB_LINEUP) move_selected(page, -1);
            if (code == SB_LINEDOWN) move_selected(page, +1);
            return 0;
        }
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lparam)->code == PSN_APPLY) {
                apply(page);
                return answer_notify(page, PSNRET_NOERROR);
            }
            return 0;
        case WM_DESTROY:
            page_state() = BrowserPage{};
            return 0;
        default:
            return 0;
    }
}

}  // namespace orvix::detector
