// The file-open dialog's calls of the dialog manager: checking the block, running the dialog, the extended
// error of each process, the scripted answers.
#include "platform/core/machine.h"
#include "platform/dialogs/emulated_dialogs.h"

namespace orvix {

namespace {

// The extended error belongs to the process that made the last call.
struct LastFileDialogError {
    uint32_t code = 0;
};

}  // namespace

bool EmulatedDialogs::get_open_file_name(OPENFILENAME* ofn) {
    uint32_t& error = sys().process_local<LastFileDialogError>().code;
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        error = CDERR_STRUCTSIZE;
        return false;
    }
    FileOpenDialog dialog(machine_, file_answers_, *ofn);
    return dialog.run(&error);
}

uint32_t EmulatedDialogs::comm_dlg_extended_error() {
    return sys().process_local<LastFileDialogError>().code;
}

bool EmulatedDialogs::queue_file_answer(FileAnswer answer) {
    if (file_answers_.size() >= kMaxFileAnswers) return false;
    file_answers_.push_back(std::move(answer));
    return true;
}

}  // namespace orvix
