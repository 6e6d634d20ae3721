// The file-open dialog's procedure: browsing folders, taking a typed name, the scripted person's answers.
#include "platform/dialogs/file_dialog.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/core/machine.h"
#include "platform/resources/resource_types.h"
#include "platform/storage/file_system.h"

namespace orvix {

namespace {

// Posted to the dialog once it shows: the scripted person takes the next answer.
constexpr uint32_t kTakeAnswer = WM_USER + 0x100;
constexpr uintptr_t kLookTimer = 1;

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty, which open_name takes
// as no name at all.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The folder of a full path: "C:\A\B.EXE" is in "C:\A", "C:\B.EXE" in "C:\".
std::string folder_of(const std::string& path) {
    const size_t at = name_offset(path);
    // A root keeps its backslash: with the name at 5 the first 4 characters remain, with the name
    // at 3 all 3 do.
    return path.substr(0, at > 3 ? at - 1 : 3);
}

// Copies text and its zero into a caller's buffer of `size` bytes, cut to fit.
void copy_out(char* buffer, uint32_t size, const std::string& text) {
    if (!buffer || size == 0) return;
    // The zero size was turned away above because size - 1 would wrap. A size of 4 turns "ABCDEF"
    // into "ABC" and its zero.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

// Sets up filters, masks and folder before the dialog exists, since init reads them while it
// handles WM_INITDIALOG. The call is modal: the procedure captures this object and writes into the
// caller's structure until the dialog ends.
bool FileOpenDialog::run(uint32_t* error) {
    filters_ = parse_filter(ofn_.lpstrFilter);
    // nFilterIndex counts from 1 and filter_index_ from 0. Both 0 and an index past the last
    // filter fall back to the first one.
    filter_index_ = ofn_.nFilterIndex ? ofn_.nFilterIndex - 1 : 0;
    if (filter_index_ >= filters_.size()) filter_index_ = 0;
    masks_ = filters_.empty() ? std::vector<std::string>{"*.*"} : filters_[filter_index_].masks;
    folder_ = start_folder();
    const std::string caption = ofn_.lpstrTitle ? ofn_.lpstrTitle : "Open";
    const intptr_t result = machine_.dialogs().dialog_box_indirect_param(
        file_dialog_template(caption, ofn_.Flags & OFN_SHOWHELP), ofn_.hwndOwner,
        [this](Hwnd h, uint32_t m, Wparam wp, Lparam lp) { return proc(h, m, wp, lp); }, 0);
    // A result of -1 means the dialog could not be run; an error already noted by finish is kept.
    if (result == -1 && error_ == 0) error_ = CDERR_INITIALIZATION;
    if (error) *error = error_;
    return result == IDOK && error_ == 0;
}

// Tries the caller's initial folder, then the current directory, then the root of C:. A folder
// that does not exist is passed over silently, without a message.
std::string FileOpenDialog::start_folder() {
    FileSystem& fs = machine_.files();
    const std::string cwd = machine_.processes().get_current_directory();
    if (ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir) {
        auto full = fs.full_path(ofn_.lpstrInitialDir, cwd);
        if (full && is_folder(*full)) return *full;
    }
    if (auto full = fs.full_path(cwd, "C:\\"); full && is_folder(*full)) return *full;
    return "C:\\";
}

bool FileOpenDialog::is_folder(const std::string& path) {
    auto attributes = machine_.files().get_attributes(path, folder_.empty() ? "C:\\" : folder_);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The hook sees WM_INITDIALOG only after init has filled the controls, with the caller's structure
// as its lParam, and its answer is ignored. It gets other messages first, the private kTakeAnswer
// and the look timer included, and a nonzero answer keeps them from the code below.
intptr_t FileOpenDialog::proc(Hwnd dlg, uint32_t msg, Wparam wp, Lparam lp) {
    const bool hooked = (ofn_.Flags & OFN_ENABLEHOOK) && ofn_.lpfnHook;
    if (msg == WM_INITDIALOG) {
        dlg_ = dlg;
        init();
        if (hooked) ofn_.lpfnHook(dlg, msg, wp, reinterpret_cast<Lparam>(&ofn_));
        // Posted rather than sent, so the answer is taken from the message loop, after this
        // message has returned.
        machine_.windows().post_message(dlg, kTakeAnswer, 0, 0);
        return FALSE;  // the focus is in the name field already
    }
    if (hooked && ofn_.lpfnHook(dlg, msg, wp, lp)) return TRUE;
    switch (msg) {
        case kTakeAnswer:
            take_answer();
            return TRUE;
        case WM_TIMER:
            if (wp != kLookTimer) return FALSE;
            // A timer repeats until it is killed. It is stopped before look_done, which can stay
            // in a refusal's message box, where another tick would use up the next answer.
            machine_.windows().kill_timer(dlg, kLookTimer);
            look_done();
            return TRUE;
        case WM_COMMAND:
            return command(static_cast<int>(wp & 0xFFFF), static_cast<uint32_t>((wp >> 16) & 0xFFFF));
        default:
            return FALSE;
    }
}

void FileOpenDialog::init() {
    Dialogs& d = machine_.dialogs();
    for (const FileFilter& f : filters_)
        d.send_dlg_item_message(dlg_, cmb1, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(f.description.c_str()));
    // The box is filled in the order of filters_, so its selection index is also the index into
    // filters_; command relies on this when the selection changes.
    d.send_dlg_item_message(dlg_, cmb1, CB_SETCURSEL, filter_index_, 0);
    if (ofn_.lpstrFile && ofn_.nMaxFile > 0) {
        // The caller's buffer may hold no zero, so the search for one stops at nMaxFile.
        const size_t n = strnlen(ofn_.lpstrFile, ofn_.nMaxFile);
        d.set_dlg_item_text(dlg_, edt1, std::string(ofn_.lpstrFile, n));
    }
    show_folder(folder_);
    machine_.windows().set_focus(d.get_dlg_item(dlg_, edt1));
}

// Moves the dialog to a folder and rebuilds what depends on it: look_in_ with its box, then items_
// with its list. It does not check that the folder exists, so callers do that first, and it leaves
// the name field alone.
void FileOpenDialog::show_folder(const std::string& folder) {
    Dialogs& d = machine_.dialogs();
    folder_ = folder;
    look_in_ = look_in_folders(machine_.files(), folder_);
    d.send_dlg_item_message(dlg_, cmb2, CB_RESETCONTENT, 0, 0);
    for (const std::string& f : look_in_)
        d.send_dlg_item_message(dlg_, cmb2, CB_ADDSTRING, 0, reinterpret_cast<Lparam>(f.c_str()));
    // The folder itself is the last of its chain, before the other drives.
    for (size_t i = 0; i < look_in_.size(); ++i)
        if (look_in_[i] == folder_) d.send_dlg_item_message(dlg_, cmb2, CB_SETCURSEL, i, 0);
    fill_list();
}

// items_ and the list box are refilled together and in the same order, because command uses the
// list's selection index directly as an index into items_. Changing one without the other would
// open the wrong item.
void FileOpenDialog::fill_list() {
    Dialogs& d = machine_.dialogs();
    items_ = folder_items(machine_.files(), folder_, masks_);
    d.send_dlg_item_message(dlg_, lst1, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items_)
        d.send_dlg_item_message(dlg_, lst1, LB_ADDSTRING, 0, reinterpret_cast<Lparam>(item.c_str()));
}

intptr_t FileOpenDialog::command(int id, uint32_t code) {
    Dialogs& d = machine_.dialogs();
    switch (id) {
        case IDOK: {
            // With no name typed, Open takes the list's selected item (Enter on a folder enters it).
            std::string text = trim(d.get_dlg_item_text(dlg_, edt1));
            // With nothing selected the list answers LB_ERR, which is negative; the test for index
            // >= 0 must come before the cast to size_t.
            const Lresult index = d.send_dlg_item_message(dlg_, lst1, LB_GETCURSEL, 0, 0);
            if (text.empty() && index >= 0 && static_cast<size_t>(index) < items_.size())
                text = item_name(items_[static_cast<size_t>(index)], nullptr);
            // If the text is still empty here, open_name returns at once and the dialog stays
            // open.
            open_name(text);
            return TRUE;
        }
        case IDCANCEL:
            ended_ = true;
            d.end_dialog(dlg_, IDCANCEL);
            return TRUE;
        case pshHelp:
            // Help is passed to the owner as a registered message, with the dialog in wParam and
            // the structure in lParam; without an owner the button does nothing.
            if (ofn_.hwndOwner)
                machine_.windows().send_message(ofn_.hwndOwner,
                                                machine_.windows().register_window_message(HELPMSGSTRING),
                                                dlg_, reinterpret_cast<Lparam>(&ofn_));
            return TRUE;
        case lst1: {
            const Lresult index = d.send_dlg_item_message(dlg_, lst1, LB_GETCURSEL, 0, 0);
            if (index < 0 || static_cast<size_t>(index) >= items_.size()) return TRUE;
            bool folder = false;
            const std::string name = item_name(items_[index], &folder);
            // Selecting a folder leaves the name field as it is, so a typed name survives
            // browsing. A double click enters a folder, or opens a file as if its name had been
            // typed.
            if (code == LBN_SELCHANGE && !folder) d.set_dlg_item_text(dlg_, edt1, name);
            if (code == LBN_DBLCLK && folder) show_folder(join_path(folder_, name));
            if (code == LBN_DBLCLK && !folder) open_name(name);
            return TRUE;
        }
        case cmb1:
            if (code == CBN_SELCHANGE) {
                const Lresult index = d.send_dlg_item_message(dlg_, cmb1, CB_GETCURSEL, 0, 0);
                if (index >= 0 && static_cast<size_t>(index) < filters_.size()) {
                    filter_index_ = static_cast<size_t>(index);
                    masks_ = filters_[filter_index_].masks;
                    // Only the list depends on the masks, so the folder and its box stay as they
                    // are.
                    fill_list();
                }
            }
            return TRUE;
        case cmb2:
            if (code == CBN_SELCHANGE) {
                const Lresult index = d.send_dlg_item_message(dlg_, cmb2, CB_GETCURSEL, 0, 0);
                if (index >= 0 && static_cast<size_t>(index) < look_in_.size()) {
                    // A copy, not a reference: show_folder replaces look_in_ and would pull the
                    // string away while it is still in use.
                    const std::string chosen = look_in_[static_cast<size_t>(index)];
                    if (is_folder(chosen)) {
                        show_folder(chosen);
                    } else {
                        refuse(chosen + "\nThe drive is not ready.");
                        show_folder(folder_);  // the box shows the folder still shown
                    }
                }
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// Decides what a typed name means, in this order: the parent folder, a wildcard filter, a folder
// to enter, a file. Only a file reaches finish and ends the dialog; the other outcomes leave it
// open, and a refusal also keeps the folder and masks as they were. Relative names are resolved
// against the folder shown, not the process's current directory.
void FileOpenDialog::open_name(std::string text) {
    Dialogs& d = machine_.dialogs();
    FileSystem& fs = machine_.files();
    text = trim(text);
    if (text.empty()) return;
    if (text == "..") {
        show_folder(parent_folder(folder_));
        d.set_dlg_item_text(dlg_, edt1, "");
        return;
    }
    // Requiring the file implies requiring its folder, so either flag turns on the folder check.
    const bool must_path = ofn_.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    if (has_wildcard(text)) {
        // A name with a wildcard is a filter of its own, in its folder when it names one.
        const size_t at = name_offset(text);
        // For "DOCS\*.TXT" the part before the name, "DOCS\", is resolved against the folder
        // shown, and "*.TXT" becomes the mask and the new text of the name field.
        if (at > 0) {
            auto folder = fs.full_path(text.substr(0, at), folder_);
            if (!folder || !is_folder(*folder)) {
                refuse(text + "\nThe folder does not exist.\nCheck the path and try again.");
                return;
            }
            folder_ = *folder;
        }
        // These masks replace the chosen filter's until another filter is picked. filter_index_
        // does not change, so finish still reports the filter selected in the box.
        masks_ = split_masks(text.substr(at));
        show_folder(folder_);
        d.set_dlg_item_text(dlg_, edt1, text.substr(at));
        return;
    }
    auto full = fs.full_path(text, folder_);
    if (!full) {
        refuse(text + "\nThe file name is not valid.\nCheck the name and try again.");
        return;
    }
    auto attributes = fs.get_attributes(*full, folder_);
    if (attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        show_folder(*full);
        d.set_dlg_item_text(dlg_, edt1, "");
        return;
    }
    // Nothing exists at this path. Without either flag it is still a valid answer, so a caller can
    // be given the name of a file yet to be created. The folder is checked first so that the
    // message names the real obstacle.
    if (!attributes) {
        if (must_path && !is_folder(folder_of(*full))) {
            refuse(*full + "\nThe folder does not exist.\nCheck the path and try again.");
            return;
        }
        if (ofn_.Flags & OFN_FILEMUSTEXIST) {
            refuse(*full + "\nThe file cannot be found.\nCheck the name and try again.");
            return;
        }
    }
    finish(*full, text.ends_with('.'));
}

void FileOpenDialog::refuse(const std::string& text) {
    const std::string caption = ofn_.lpstrTitle ? ofn_.lpstrTitle : "Open";
    machine_.dialogs().message_box(dlg_, text, caption, MB_OK | MB_ICONWARNING);
}

// Writes the answer into the caller's structure and ends the dialog. The full path is never cut:
// if it does not fit with its zero, the dialog ends as cancelled and run reports the error.
void FileOpenDialog::finish(const std::string& path, bool typed_dot) {
    const size_t needed = path.size() + 1;
    if (!ofn_.lpstrFile || ofn_.nMaxFile < needed) {
        // The platform's answer: the size needed in the buffer's first two bytes.
        if (ofn_.lpstrFile && ofn_.nMaxFile >= 2) {
            // Low byte first, capped at 0xFFFF: a need of 300 bytes is stored as 0x2C, 0x01.
            const auto size = static_cast<uint16_t>(std::min<size_t>(needed, 0xFFFF));
            ofn_.lpstrFile[0] = static_cast<char>(size & 0xFF);
            ofn_.lpstrFile[1] = static_cast<char>(size >> 8);
        }
        error_ = FNERR_BUFFERTOOSMALL;
        ended_ = true;
        machine_.dialogs().end_dialog(dlg_, IDCANCEL);
        return;
    }
    copy_out(ofn_.lpstrFile, ofn_.nMaxFile, path);
    const size_t name_at = name_offset(path);
    // Unlike the full path, the title is cut to fit, and skipped when the caller gave no buffer.
    copy_out(ofn_.lpstrFileTitle, ofn_.nMaxFileTitle, path.substr(name_at));
    ofn_.nFileOffset = static_cast<uint16_t>(name_at);
    // A name typed with a final dot (which the path drops) has an empty extension, told as 0.
    ofn_.nFileExtension = typed_dot ? 0 : static_cast<uint16_t>(extension_offset(path));
    // Back to counting from 1; without filters the caller's value stays untouched.
    if (!filters_.empty()) ofn_.nFilterIndex = static_cast<uint32_t>(filter_index_ + 1);
    // The process's current directory follows the chosen file unless the caller asked for it to
    // stay.
    if (!(ofn_.Flags & OFN_NOCHANGEDIR)) machine_.processes().set_current_directory(folder_of(path));
    machine_.dialogs().end_dialog(dlg_, IDOK);
}

// The scripted person: with an answer queued, looks at the dialog for a moment first; with none, cancels.
void FileOpenDialog::take_answer() {
    // Only looks at the queue; the answer stays in it until look_done takes it when the timer
    // fires.
    if (answers_.empty()) {
        press(IDCANCEL);
        return;
    }
    machine_.windows().set_timer(dlg_, kLookTimer, kLookMs);
}

void FileOpenDialog::look_done() {
    if (answers_.empty()) {
        press(IDCANCEL);
        return;
    }
    const FileAnswer answer = std::move(answers_.front());
    // Taken off the queue before any button is pressed, so a refused answer is not tried again.
    answers_.pop_front();
    if (answer.cancel) {
        press(IDCANCEL);
        return;
    }
    // The path goes through the name field and the Open button, so a scripted answer meets the
    // same checks and messages as a typed one.
    machine_.dialogs().set_dlg_item_text(dlg_, edt1, answer.path);
    press(IDOK);
    // Refused, or a folder or filter taken: the dialog is still open for the next answer.
    if (!ended_) machine_.windows().post_message(dlg_, kTakeAnswer, 0, 0);
}

// Clicks the real button, so the press comes back as WM_COMMAND through proc and its hook. The
// click is sent, not posted: its effects have happened when this returns.
void FileOpenDialog::press(int id) {
    const Hwnd button = machine_.dialogs().get_dlg_item(dlg_, id);
    assert(button && "the dialog has an Open and a Cancel button");
    machine_.windows().send_message(button, BM_CLICK, 0, 0);
}

}  // namespace orvix
