// The file-open dialog: a modal dialog made in code over the caller's OPENFILENAME, in which a person picks a
// file of the emulated PC's drives.
//
// It shows the folder ("Look in"), the folder's sub-folders and the files matching the chosen filter, a file
// name field and the filter's descriptions. Open takes the typed name: relative to the folder shown, a
// folder enters it, a name with a wildcard becomes the filter, a file (or, without OFN_FILEMUSTEXIST, a name
// that is not there) ends the dialog. A name the flags refuse gets a warning box and the dialog stays.
//
// Rules it keeps:
// - scripted answers (FileAnswer, queued by the host) are carried out as a person would: the person looks
//   at the open dialog kLookMs of virtual time, types the path into the name field and presses Open (or
//   presses Cancel); while the dialog stays open (a refused name, a folder entered, a new filter) the next
//   answer follows; with none queued the dialog is cancelled at once, so no run waits on a dialog nobody
//   answers;
// - the caller's buffers are written only on OK (or, when lpstrFile is too small, its first two bytes with
//   the size needed);
// - without OFN_NOCHANGEDIR an OK makes the file's folder the process's current directory.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs/file_dialog_codes.h"
#include "platform/dialogs/file_dialog_list.h"

namespace orvix {

class Machine;
struct DialogTemplate;

// What a person does with the next file-open dialog.
struct FileAnswer {
    bool cancel = false;
    std::string path;  // a path of the emulated PC, typed as it is
};

inline constexpr size_t kMaxFileAnswers = 64;

class FileOpenDialog {
  public:
    static constexpr uint32_t kLookMs = 300;

    FileOpenDialog(Machine& machine, std::deque<FileAnswer>& answers, OPENFILENAME& ofn)
        : machine_(machine), answers_(answers), ofn_(ofn) {}

    // Runs the dialog; TRUE on OK. `error` gets the extended error (0 after OK or cancel).
    bool run(uint32_t* error);

  private:
    intptr_t proc(Hwnd dlg, uint32_t msg, Wparam wp, Lparam lp);
    intptr_t command(int id, uint32_t code);
    void init();
    void show_folder(const std::string& folder);
    void fill_list();
    void take_answer();
    void look_done();
    void press(int id);
    // Carries out Open for the text typed; refusals show their box and leave the dialog open.
    void open_name(std::string text);
    void refuse(const std::string& text);
    void finish(const std::string& path, bool typed_dot);
    bool is_folder(const std::string& path);
    std::string start_folder();

    Machine& machine_;
    std::deque<FileAnswer>& answers_;
    OPENFILENAME& ofn_;
    Hwnd dlg_ = 0;
    std::string folder_;
    std::vector<FileFilter> filters_;
    size_t filter_index_ = 0;
    std::vector<std::string> masks_;
    std::vector<std::string> look_in_;
    std::vector<std::string> items_;
    bool ended_ = false;  // OK or Cancel has ended the dialog
    uint32_t error_ = 0;
};

// The dialog's template: caption, controls and their places in dialog units.
DialogTemplate file_dialog_template(const std::string& caption, bool help);

}  // namespace orvix
