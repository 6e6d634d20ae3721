/*
 * Shows a dialog with a command and a name and reports both after OK. browse_demo_main opens the
 * dialog, and browse_proc handles its messages, calling browse to fill the fields from the
 * file-open dialog. On OK the fields go into a summary string shared with browse_demo_main, which
 * shows it once the dialog has closed.
 */
#include "tests/platform/desktop/browse_demo.h"

#include <memory>
#include <string>

#include "platform/core/machine.h"
#include "platform/dialogs/file_dialog_codes.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "tests/platform/desktop/browse_demo_ids.h"

namespace orvix {

const ResourceSet& browse_demo_resources();  // written by orvix-rc

namespace {

constexpr uintptr_t kBrowseHelpContext = 3;

std::string load(int id) {
    char text[256] = {};
    sys().modules().load_string(0, id, text, sizeof text);
    return text;
}

// The filter string's last character separates its parts; they become the zero-separated block.
std::string filter_block(std::string filter) {
    // back() needs at least one character, so an empty filter is returned as it is.
    if (filter.empty()) return filter;
    const char separator = filter.back();
    for (char& c : filter)
        if (c == separator) c = '\0';
    // "Programs|*.exe|" becomes "Programs", zero, "*.exe", zero; the string's own terminator adds
    // the second zero that ends the list.
    return filter;
}

void browse(Hwnd dialog) {
    Dialogs& d = sys().dialogs();
    // The structure below holds bare pointers into title and filter, so both stay in locals until
    // the dialog returns.
    const std::string title = load(IDS_BROWSE_TITLE);
    const std::string filter = filter_block(load(IDS_FILTER));
    char file[260] = {};
    char name[64] = {};
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof(OPENFILENAME);
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = filter.c_str();
    // Filters count from 1, so this picks the first pair.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = name;
    ofn.nMaxFileTitle = sizeof name;
    ofn.lpstrTitle = title.c_str();
    // OFN_SHOWHELP adds the Help button, whose press reaches the owner window as the HELPMSGSTRING
    // message that browse_proc answers.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP;
    if (!d.get_open_file_name(&ofn)) return;
    d.set_dlg_item_text(dialog, IDC_COMMAND, file);
    // A name already typed is kept; an empty field gets the file's name without its path.
    if (d.get_dlg_item_text(dialog, IDC_CMDNAME).empty()) d.set_dlg_item_text(dialog, IDC_CMDNAME, name);
}

intptr_t browse_proc(std::string& summary, Hwnd dialog, uint32_t msg, Wparam wp, Lparam) {
    Dialogs& d = sys().dialogs();
    // The number of a registered message is assigned at run time, so it cannot be a case label.
    if (msg == sys().windows().register_window_message(HELPMSGSTRING)) {
        sys().shell().win_help(dialog, "BROWSE.HLP", HELP_CONTEXT, kBrowseHelpContext);
        return TRUE;
    }
    if (msg != WM_COMMAND) return msg == WM_INITDIALOG ? TRUE : FALSE;
    switch (wp & 0xFFFF) {
        case IDC_BROWSE:
            browse(dialog);
            return TRUE;
        case IDOK:
            summary = d.get_dlg_item_text(dialog, IDC_COMMAND) + " named " +
                      d.get_dlg_item_text(dialog, IDC_CMDNAME);
            d.end_dialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            d.end_dialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

int browse_demo_main(const StartInfo&) {
    // Shared between this function and the dialog's callback, so the text is still there after the
    // dialog has gone.
    auto summary = std::make_shared<std::string>();
    const ModuleHandle module = sys().modules().get_module_handle("");
    const intptr_t answer = sys().dialogs().dialog_box_param(
        module, IDD_BROWSE, 0,
        [summary](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return browse_proc(*summary, h, m, wp, lp); },
        0);
    if (answer == IDOK) sys().dialogs().message_box(0, *summary, "Browse demo", MB_OK);
    return static_cast<int>(answer);
}

}  // namespace

void add_browse_demo(Machine& machine) {
    Program program{"BROWSE.EXE", "browse", "C:\\TEST", {}, browse_demo_main};
    // The empty deleter keeps the shared_ptr from deleting a resource set that it does not own.
    program.resources =
        std::shared_ptr<const ResourceSet>(&browse_demo_resources(), [](const ResourceSet*) {});
    machine.add_program(std::move(program));
}

}  // namespace orvix
