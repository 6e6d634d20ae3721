// Page 3, launcher: the programs of the remote's menu (Detector\Launch\App0 ... App8) in a report list, with
// a dialog to add or edit one. The list is the page's own copy until OK rewrites the App keys in its order.
#include <algorithm>
#include <string>
#include <vector>

#include "detector/entry_pages.h"
#include "detector/launcher_lines.h"
#include "detector/settings_pages.h"
#include "platform/commctl/image_list.h"
#include "platform/commctl/property_sheet.h"
#include "platform/controls/control_codes.h"
#include "platform/dialogs/dialog_codes.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "platform/storage/registry.h"

namespace orvix::detector {

namespace {

constexpr int kList = 1060, kAdd = 1061, kDelete = 1062;
constexpr int kEntryDialog = 110, kDescription = 1206, kCommandLine = 1208, kBrowse = 1209,
              kParameters = 1211;
constexpr int kEntryImage = 229, kBrowseIcon = 309;
constexpr int kEditTitle = 3100, kDeleteQuestion = 3202, kBrowseTitle = 3302, kProgramFilter = 3101;
constexpr uint32_t kQuestionIcon = 0x20;
constexpr int kHelpButton = 9;
constexpr uint32_t kAddHelp = 22, kEditHelp = 23;
// kMaxText equals the length at which launch_value cuts a value, so a text accepted here is read
// back whole.
constexpr size_t kMaxDescription = 24, kMaxText = 255;
// Pairs of control id and help topic, ended by 0, 0. The list shares topic 23 with the edit
// dialog, and Add shares 22 with the add dialog.
constexpr uint32_t kHelpTopics[] = {1060, 23, 1061, 22, 1062, 24, 0, 0};

struct Column {
    int title;
    int width;
};
// Same order as the texts in set_line_texts: description, command line, parameters.
constexpr Column kColumns[] = {{3103, 120}, {3104, 136}, {3105, 75}};

struct LaunchRecord {
    std::string description, command_line, parameters;
};

// `records` and the list control run in parallel: line i shows records[i]. Whatever adds, edits or
// deletes one must do the same to the other, since the edit and delete code uses line numbers as
// indexes into `records`.
struct LauncherPage {
    std::vector<LaunchRecord> records;  // one per list line, in order
    uintptr_t image_list = 0;
};

LauncherPage& page_state() {
    return sys().process_local<LauncherPage>();
}

Lresult list_message(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    return sys().dialogs().send_dlg_item_message(page, kList, message, wparam, lparam);
}

void enable(Hwnd window, int id, bool on) {
    sys().windows().enable_window(sys().dialogs().get_dlg_item(window, id), on);
}

int line_count(Hwnd page) {
    return static_cast<int>(list_message(page, LVM_GETITEMCOUNT, 0, 0));
}

std::vector<int> selected_lines(Hwnd page) {
    std::vector<int> lines;
    for (Lresult i = list_message(page, LVM_GETNEXTITEM, static_cast<Wparam>(-1), LVNI_SELECTED);
         i >= 0 && lines.size() < kMaxLaunchEntries;
         i = list_message(page, LVM_GETNEXTITEM, static_cast<Wparam>(i), LVNI_SELECTED))
        lines.push_back(static_cast<int>(i));
    return lines;
}

void set_line_texts(Hwnd page, int line, const LaunchRecord& r) {
    const std::string* texts[] = {&r.description, &r.command_line, &r.parameters};
    for (int column = 0; column < 3; ++column) {
        // The control's structure wants a writable character pointer, hence a copy of the constant
        // record's text.
        std::string text = *texts[column];
        LVITEM item;
        item.iSubItem = column;
        item.pszText = text.data();
        list_message(page, LVM_SETITEMTEXT, static_cast<Wparam>(line), reinterpret_cast<Lparam>(&item));
    }
}

// Inserting fills only the first column, because a list view takes subitem texts once the line
// exists; set_line_texts then writes all three. The line count as position puts the new line at
// the end, which keeps it level with the record pushed last.
void append_line(Hwnd page, const LaunchRecord& r) {
    std::string text = r.description;
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = line_count(page);
    item.pszText = text.data();
    item.iImage = 0;
    const auto line =
        static_cast<int>(list_message(page, LVM_INSERTITEM, 0, reinterpret_cast<Lparam>(&item)));
    if (line >= 0) set_line_texts(page, line, r);
}

// Line -1 addresses all lines at once, so the first message clears every selection and focus
// before the second sets one. Without it the new line would merely join the old selection.
void select_only(Hwnd page, int line) {
    LVITEM item;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    list_message(page, LVM_SETITEMSTATE, static_cast<Wparam>(-1), reinterpret_cast<Lparam>(&item));
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    list_message(page, LVM_SETITEMSTATE, static_cast<Wparam>(line), reinterpret_cast<Lparam>(&item));
    list_message(page, LVM_ENSUREVISIBLE, static_cast<Wparam>(line), 0);
}

// Add while there is room; Delete only for lines the page may delete.
void update_buttons(Hwnd page) {
    const int count = line_count(page);
    enable(page, kAdd, count >= 1 && count < kMaxLaunchEntries);
    enable(page, kDelete, launcher_delete_allowed(selected_lines(page), count));
}

void init(Hwnd page) {
    LauncherPage& p = page_state();
    // Starts from a blank state, so nothing of an earlier showing of the page is carried over.
    p = LauncherPage{};
    for (int n = 0; n < kMaxLaunchEntries; ++n) {
        auto description = launch_value(n, "Description");
        auto command_line = launch_value(n, "Command line");
        auto parameters = launch_value(n, "Parameters");
        // An entry needs all three values to be listed, whereas the menu draws a line on
        // "Description" alone. If App0 and App1 are complete and App2 has no "Parameters", two
        // records are loaded.
        if (!description || !command_line || !parameters) break;
        p.records.push_back({*description, *command_line, *parameters});
    }
    p.image_list = image_lists().create(16, 16, ILC_COLOR8, 1, 0);
    // The image list copies the bitmap's picture, so the bitmap is deleted right after adding it.
    // If it cannot be loaded, the lines are still listed.
    if (const uintptr_t strip = sys().resources().load_bitmap(state().resources, kEntryImage)) {
        image_lists().add(p.image_list, strip, 0);
        sys().gdi().delete_object(strip);
    }
    list_message(page, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<Lparam>(p.image_list));
    for (int i = 0; i < 3; ++i) {
        std::string title = load_text(kColumns[i].title);
        LVCOLUMN column;
        column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = kColumns[i].width;
        column.pszText = title.data();
        column.iSubItem = i;
        list_message(page, LVM_INSERTCOLUMN, static_cast<Wparam>(i), reinterpret_cast<Lparam>(&column));
    }
    for (const LaunchRecord& r : p.records) append_line(page, r);
    update_buttons(page);
}

// --- Dialog 110: one entry, for adding (empty) or editing (filled).

struct EntryRequest {
    LaunchRecord record;
    bool editing = false;
};

void browse_program(Hwnd dialog) {
    Dialogs& d = sys().dialogs();
    const auto chosen = browse_for_file(dialog, kBrowseTitle, kProgramFilter);
    if (!chosen) return;
    d.set_dlg_item_text(dialog, kCommandLine, chosen->path);
    // A description the user has already typed is kept; only an empty one is filled from the
    // chosen file's title.
    if (d.get_dlg_item_text(dialog, kDescription).empty())
        d.set_dlg_item_text(dialog, kDescription, chosen->title.substr(0, kMaxDescription));
}

void open_entry_help(Hwnd dialog, const EntryRequest& request) {
    const std::string file = help_file();
    if (!file.empty())
        sys().shell().win_help(dialog, file, HELP_CONTEXT, request.editing ? kEditHelp : kAddHelp);
}

intptr_t entry_dialog(Hwnd dialog, uint32_t message, Wparam wparam, Lparam lparam) {
    Dialogs& d = sys().dialogs();
    // Null until WM_INITDIALOG stores the pointer. Windows sends a dialog some messages before
    // that one, so the later branches test `request` before using it.
    auto* request = reinterpret_cast<EntryRequest*>(sys().windows().get_window_long(dialog, DWLP_USER));
    if (answer_browse_help(dialog, message)) return 1;
    switch (message) {
        case WM_INITDIALOG: {
            request = reinterpret_cast<EntryRequest*>(lparam);
            sys().windows().set_window_long(dialog, DWLP_USER, lparam);
            if (request->editing) sys().windows().set_window_text(dialog, load_text(kEditTitle));
            // These limits hold for typing only, not for text set by the program, such as a long
            // path from the browse dialog. OK therefore cuts the texts again.
            d.send_dlg_item_message(dialog, kDescription, EM_LIMITTEXT, kMaxDescription, 0);
            d.send_dlg_item_message(dialog, kCommandLine, EM_LIMITTEXT, kMaxText, 0);
            d.send_dlg_item_message(dialog, kParameters, EM_LIMITTEXT, kMaxText, 0);
            d.set_dlg_item_text(dialog, kDescription, request->record.description);
            d.set_dlg_item_text(dialog, kCommandLine, request->record.command_line);
            d.set_dlg_item_text(dialog, kParameters, request->record.parameters);
            d.send_dlg_item_message(
                dialog, kBrowse, BM_SETIMAGE, IMAGE_ICON,
                static_cast<Lparam>(sys().resources().load_icon(state().resources, kBrowseIcon, 16)));
            // Adding starts with OK grey, since the command line is empty; from then on EN_CHANGE
            // keeps the button in step with the text.
            enable(dialog, IDOK, !request->record.command_line.empty());
            return 1;
        }
        case WM_HELP:
            if (request) open_entry_help(dialog, *request);
            return 1;
        case WM_COMMAND: {
            const int id = static_cast<int>(wparam & 0xFFFF);
            const uint32_t code = static_cast<uint32_t>(wparam >> 16);
            if (id == kCommandLine && code == EN_CHANGE) {
                enable(dialog, IDOK, !d.get_dlg_item_text(dialog, kCommandLine).empty());
            } else if (id == kBrowse && code == BN_CLICKED) {
                browse_program(dialog);
            } else if (id == kHelpButton && request) {
                open_entry_help(dialog, *request);
            } else if (id == IDOK && request) {
                // The Enter key reaches here even while OK is greyed.
                const std::string command_line = d.get_dlg_item_text(dialog, kCommandLine);
                // Answered as handled with the dialog left open, so no record without a command
                // line comes out of it.
                if (command_line.empty()) return 1;
                request->record = {d.get_dlg_item_text(dialog, kDescription).substr(0, kMaxDescription),
                                   command_line.substr(0, kMaxText),
                                   d.get_dlg_item_text(dialog, kParameters).substr(0, kMaxText)};
                d.end_dialog(dialog, IDOK);
            } else if (id == IDCANCEL) {
                d.end_dialog(dialog, IDCANCEL);
            }
            return 1;
        }
        case WM_DESTROY: {
            // Setting a null image hands back the icon set at WM_INITDIALOG, which is then
            // destroyed here.
            const auto icon =
                static_cast<uintptr_t>(d.send_dlg_item_message(dialog, kBrowse, BM_SETIMAGE, IMAGE_ICON, 0));
            if (icon) sys().gdi().destroy_icon(icon);
            return 0;
        }
        default:
            return 0;
    }
}

// True only for OK. Cancel and a dialog that could not be created both give false, and the callers
// then change nothing.
bool run_entry_dialog(Hwnd page, EntryRequest& request) {
    return sys().dialogs().dialog_box_param(state().resources, static_cast<uint16_t>(kEntryDialog), page,
                                            entry_dialog, reinterpret_cast<Lparam>(&request)) == IDOK;
}

// Changes the page's copy and the list only; the registry is written when the sheet is applied.
// The checks repeat the Add button's rule on the records themselves.
void add_entry(Hwnd page) {
    LauncherPage& p = page_state();
    if (p.records.empty() || p.records.size() >= kMaxLaunchEntries) return;
    EntryRequest request;
    if (!run_entry_dialog(page, request)) return;
    p.records.push_back(request.record);
    append_line(page, request.record);
    update_buttons(page);
}

void edit_entry(Hwnd page) {
    LauncherPage& p = page_state();
    const std::vector<int> lines = selected_lines(page);
    if (lines.size() != 1 || lines[0] < 1 || lines[0] >= static_cast<int>(p.records.size())) return;
    EntryRequest request{p.records[static_cast<size_t>(lines[0])], true};
    if (!run_entry_dialog(page, request)) return;
    p.records[static_cast<size_t>(lines[0])] = request.record;
    set_line_texts(page, lines[0], request.record);
}

void delete_entries(Hwnd page) {
    LauncherPage& p = page_state();
    const std::vector<int> lines = selected_lines(page);
    if (!launcher_delete_allowed(lines, line_count(page))) return;
    if (show_message(sys().windows().get_parent(page), load_text(kDeleteQuestion),
                     MB_YESNO | kQuestionIcon) != IDYES)
        return;
    // From the last so the earlier lines keep their places.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        p.records.erase(p.records.begin() + *it);
        list_message(page, LVM_DELETEITEM, static_cast<Wparam>(*it), 0);
    }
    select_only(page, line_count(page) - 1);
    update_buttons(page);
}

// App0 ... in the list's order, then the keys past the end go; a key or value that cannot be written stops.
void apply() {
    Registry& reg = sys().registry();
    HKEY launch = 0;
    if (reg.open_key(HKEY_CURRENT_USER, kLaunchKey, KEY_ALL_ACCESS, &launch) != ERROR_SUCCESS) return;
    const RegKey closer(reg, launch);
    const auto& records = page_state().records;
    for (size_t n = 0; n < records.size(); ++n) {
        HKEY app = 0;
        if (reg.create_key(launch, "App" + std::to_string(n), KEY_ALL_ACCESS, &app, nullptr) != ERROR_SUCCESS)
            return;
        const RegKey app_closer(reg, app);
        const LaunchRecord& r = records[n];
        for (const auto& [name, text] :
             {std::pair{"Description", &r.description}, std::pair{"Command line", &r.command_line},
              std::pair{"Parameters", &r.parameters}}) {
            const std::vector<uint8_t> data = reg_sz_data(*text);
            if (reg.set_value(app, name, REG_SZ, data.data(), static_cast<uint32_t>(data.size())) !=
                ERROR_SUCCESS)
                return;
        }
    }
    // With five keys stored and three records left, App0 to App2 have been rewritten, App3 and
    // App4 are deleted, and the failure to delete App5 ends the loop. The upper bound stops it in
    // any case.
    for (size_t n = records.size(); n < kMaxLaunchEntries * 2; ++n)
        if (reg.delete_key(launch, "App" + std::to_string(n)) != ERROR_SUCCESS) break;
}

void free_page() {
    LauncherPage& p = page_state();
    p.records.clear();
    if (p.image_list) image_lists().destroy(p.image_list);
    p.image_list = 0;
}

// The selection is not tracked by the page: each item change, including those select_only causes,
// has the buttons worked out afresh from the control. By the time of a double click its first
// click has selected the line, so edit_entry can go by the selection.
intptr_t on_notify(Hwnd page, const NMHDR& n) {
    if (n.idFrom == kList) {
        if (n.code == LVN_ITEMCHANGED) update_buttons(page);
        if (n.code == NM_DBLCLK) edit_entry(page);
        return 0;
    }
    if (n.code == PSN_APPLY) {
        apply();
        return answer_notify(page, PSNRET_NOERROR);
    }
    return 0;
}

}  // namespace

bool launcher_delete_allowed(const std::vector<int>& selected, int count) {
    if (selected.empty() || count <= 1) return false;
    return std::none_of(selected.begin(), selected.end(),
                        [&](int line) { return line < 1 || line >= count; });
}

intptr_t launcher_page(Hwnd page, uint32_t message, Wparam wparam, Lparam lparam) {
    if (answer_help(page, message, lparam, 8, kHelpTopics)) return 1;
    switch (message) {
        case WM_INITDIALOG:
            init(page);
            return 1;
        case WM_NOTIFY:
            return on_notify(page, *reinterpret_cast<const NMHDR*>(lparam));
        case WM_COMMAND:
            // The high half of wparam is the notification code and the low half the control's id;
            // other notifications from the buttons are ignored.
            if ((wparam >> 16) == BN_CLICKED) {
                if ((wparam & 0xFFFF) == kAdd) add_entry(page);
                if ((wparam & 0xFFFF) == kDelete) delete_entries(page);
            }
            return 0;
        case WM_DESTROY:
            free_page();
            return 0;
        default:
            return 0;
    }
}

}  // namespace orvix::detector
