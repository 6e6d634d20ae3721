/*
 * Runs the common open dialog for a settings page, with title and filter taken from the text
 * resources, and answers that dialog's Help button, whose click reaches the owner window as a
 * registered message.
 */
#include <array>

#include "detector/settings_pages.h"
#include "platform/core/system.h"
#include "platform/dialogs/file_dialog_codes.h"
#include "platform/shell/shell.h"

namespace orvix::detector {

namespace {

constexpr uint32_t kBrowseHelpContext = 3;

}  // namespace

std::optional<BrowsedFile> browse_for_file(Hwnd owner, int title_id, int filter_id) {
    const std::string title = load_text(title_id);
    std::string filter = load_text(filter_id);
    if (!filter.empty()) {
        // The filter's last character is its separator: "Programs|*.exe|" becomes two zero-ended
        // strings, and the zero that c_str() adds ends the list.
        const char separator = filter.back();
        for (char& c : filter)
            if (c == separator) c = '\0';
    }
    // The zero first byte makes the dialog open with no file name proposed.
    std::array<char, 260> path{};
    std::array<char, 260> name{};
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof(OPENFILENAME);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<uint32_t>(path.size());
    ofn.lpstrFileTitle = name.data();
    ofn.nMaxFileTitle = static_cast<uint32_t>(name.size());
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP;
    if (!sys().dialogs().get_open_file_name(&ofn)) return std::nullopt;
    return BrowsedFile{path.data(), name.data()};
}

bool answer_browse_help(Hwnd owner, uint32_t message) {
    if (message != sys().windows().register_window_message(HELPMSGSTRING)) return false;
    const std::string file = help_file();
    if (!file.empty()) sys().shell().win_help(owner, file, HELP_CONTEXT, kBrowseHelpContext);
    // The message counts as answered even when there is no help file to show.
    return true;
}

}  // namespace orvix::detector
