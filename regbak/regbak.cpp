#include "regbak/regbak.h"

#include <algorithm>

#include "platform/core/system.h"
#include "platform/storage/file_system.h"

namespace orvix {

namespace regbak {

namespace {

constexpr const char* kRootName = "HKEY_CLASSES_ROOT";
constexpr const char* kDeckMarker = "mdeck.exe";

constexpr Association row(const char* backup_file, const char* key) {
    return Association{backup_file, key, kRootName, HKEY_CLASSES_ROOT, kDeckMarker};
}

// The default value of an association is read into a buffer of this size; a longer one counts as unread.
constexpr uint32_t kValueBufferBytes = 260;

}  // namespace

const std::array<Association, kAssociationCount> kAssociations = {
    row("is_acd.rbk", "AudioCD\\shell\\play\\command"),
    row("is_avi.rbk", "AVIFile\\shell\\play\\command"),
    row("is_cda.rbk", "cdafile\\shell\\play\\command"),
    row("is_cdi.rbk", "CDI\\shell\\play\\command"),
    row("is_dat.rbk", "datfile\\shell\\play\\command"),
    row("is_mid.rbk", "midfile\\shell\\play\\command"),
    row("is_mixm.rbk", "MixedModeCD\\shell\\play\\command"),
    row("is_vmcd.rbk", "VMCD\\shell\\play\\command"),
    row("is_sndr.rbk", "SoundRec\\shell\\play\\command"),
    row("is_vcd.rbk", "VideoCD\\shell\\play\\command"),
    row("is_acd1.rbk", "AudioCD\\shell\\open\\command"),
    row("is_avi1.rbk", "AVIFile\\shell\\open\\command"),
    row("is_cda1.rbk", "cdafile\\shell\\open\\command"),
    row("is_cdi1.rbk", "CDI\\shell\\open\\command"),
    row("is_dat1.rbk", "datfile\\shell\\open\\command"),
    row("is_mid1.rbk", "midfile\\shell\\open\\command"),
    row("is_mixm1.rbk", "MixedModeCD\\shell\\open\\command"),
    row("is_vmcd1.rbk", "VMCD\\shell\\open\\command"),
    row("is_sndr1.rbk", "SoundRec\\shell\\open\\command"),
    row("is_vcd1.rbk", "VideoCD\\shell\\open\\command"),
};

// ---- Command-line scan ------------------------------------------------------------------------------------

CommandLineState scan_command_line(std::string_view command_line) {
    enum class Scan { Idle, Switch, AwaitFolder, Folder };
    CommandLineState state;
    Scan scan = Scan::Idle;
    std::string folder;
    for (char c : command_line) {
        switch (scan) {
            case Scan::Idle:
                if (c == '-' || c == '/') scan = Scan::Switch;
                break;
            case Scan::Switch:
                if (c == 'e' || c == 'E') {
                    state.mode = Mode::Save;
                    state.mode_given = true;
                    scan = Scan::AwaitFolder;
                } else if (c == 'i' || c == 'I') {
                    state.mode = Mode::Restore;
                    state.mode_given = true;
                    scan = Scan::AwaitFolder;
                } else if (c == 'v' || c == 'V') {
                    state.verbose = true;
                    scan = Scan::Idle;
                } else {
                    scan = Scan::Idle;
                }
                break;
            case Scan::AwaitFolder:
                if (c == '"') {
                    folder.clear();
                    scan = Scan::Folder;
                }
                break;
            case Scan::Folder:
                if (c == '"') {
                    // Kept whole: a folder too long for the platform is refused by the file calls, never cut
                    // down to some other folder.
                    state.folder = folder + '\\';
                    scan = Scan::Idle;
                } else {
                    folder += c;
                }
                break;
        }
    }
    return state;
}

// ---- Child commands ---------------------------------------------------------------------------------------

std::vector<std::string> save_command(const CommandLineState& state, const Association& row) {
    return {"-e", state.folder + row.backup_file, std::string(row.root_name) + '\\' + row.key};
}

std::vector<std::string> restore_command(const CommandLineState& state, const Association& row) {
    return {"-i", state.folder + row.backup_file};
}

namespace {

// ---- Running a command ------------------------------------------------------------------------------------

enum class ChildOutcome {
    Succeeded,   // the editor ran to its end and reported success
    Failed,      // the editor ran to its end and reported a failure
    NotStarted,  // the editor could not be started
    CutOff,      // the editor was still running at the bound and was ended
};

ChildOutcome run_command(const std::vector<std::string>& arguments) {
    Processes& processes = sys().processes();
    auto child = processes.create_process_with_arguments(kRegistryEditor, arguments, SW_HIDE);
    if (!child) return ChildOutcome::NotStarted;
    if (processes.wait_for_process(child->pid, kChildWaitMs) == WAIT_OBJECT_0)
        return processes.get_exit_code(child->pid) == 0 ? ChildOutcome::Succeeded : ChildOutcome::Failed;
    // An editor left running could still write the registry or a backup after the tool has moved on.
    processes.terminate_process(child->pid, kCutOffExitCode);
    processes.wait_for_process(child->pid, kChildWaitMs);
    return ChildOutcome::CutOff;
}

// The final status: the plain completion text, or that text's failure form listing what did not come through.
struct Outcome {
    std::string text;
    bool failed = false;
};

Outcome summarise(const char* complete, const char* incomplete,
                  const std::vector<const Association*>& missed) {
    if (missed.empty()) return {complete, false};
    std::string text = incomplete;
    for (const Association* row : missed) text += std::string("\n\t") + row->root_name + '\\' + row->key;
    return {std::move(text), true};
}

// ---- Save -------------------------------------------------------------------------------------------------

Outcome save(const CommandLineState& state) {
    FileSystem& files = sys().files();
    const std::string cwd = sys().processes().get_current_directory();
    std::array<ChildOutcome, kAssociationCount> outcomes{};
    for (size_t i = 0; i < kAssociations.size(); ++i)
        outcomes[i] = run_command(save_command(state, kAssociations[i]));
    std::vector<const Association*> missed;
    for (size_t i = 0; i < kAssociations.size(); ++i) {
        const std::string backup = state.folder + kAssociations[i].backup_file;
        if (outcomes[i] != ChildOutcome::Succeeded) missed.push_back(&kAssociations[i]);
        if (outcomes[i] == ChildOutcome::CutOff) {
            // What a cut-off editor left may be half a key; a later restore must not import it.
            files.delete_file(backup, cwd);
            continue;
        }
        files.set_attributes(backup, cwd, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    }
    return summarise(kSaveComplete, kSaveIncomplete, missed);
}

// ---- Restore ----------------------------------------------------------------------------------------------

std::string to_lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Restore where the association still points at the deck, or where it is gone altogether.
bool decide_to_restore(const Association& row) {
    Registry& registry = sys().registry();
    HKEY key = 0;
    if (registry.open_key(row.root, row.key, KEY_READ, &key) != ERROR_SUCCESS) return true;
    char value[kValueBufferBytes] = {};
    uint32_t size = sizeof(value);
    uint32_t type = REG_NONE;
    const bool read = registry.query_value(key, "", &type, value, &size) == ERROR_SUCCESS;
    registry.close_key(key);
    if (!read) return false;
    const char* begin = value;
    const char* end = begin + std::min<size_t>(size, sizeof(value));
    const std::string text(begin, std::find(begin, end, '\0'));
    return to_lower_ascii(text).find(row.deck_marker) != std::string::npos;
}

Outcome restore(const CommandLineState& state) {
    FileSystem& files = sys().files();
    const std::string cwd = sys().processes().get_current_directory();
    std::vector<const Association*> missed;
    for (const auto& row : kAssociations) {
        const std::string backup = state.folder + row.backup_file;
        if (!file_exists(files, backup, cwd)) continue;
        files.set_attributes(backup, cwd, FILE_ATTRIBUTE_NORMAL);
        const bool restoring = decide_to_restore(row);
        ChildOutcome outcome = ChildOutcome::Succeeded;
        if (restoring) outcome = run_command(restore_command(state, row));
        if (outcome != ChildOutcome::Succeeded) {
            // The association was meant to come back and did not: the backup is its only copy.
            files.set_attributes(backup, cwd, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
            missed.push_back(&row);
            continue;
        }
        files.delete_file(backup, cwd);
    }
    return summarise(kRestoreComplete, kRestoreIncomplete, missed);
}

}  // namespace

}  // namespace regbak

int regbak_main(const StartInfo& start) {
    using namespace regbak;
    const CommandLineState state = scan_command_line(start.arguments);
    if (!state.mode_given) {
        if (state.verbose) sys().dialogs().message_box(0, kUsageText, kUsageCaption, MB_OK);
        return 0;
    }
    const Outcome result = state.mode == Mode::Save ? save(state) : restore(state);
    if (state.verbose) sys().dialogs().message_box(0, result.text, kStatusCaption, MB_OK);
    return result.failed ? kFailedExitCode : 0;
}

}  // namespace orvix
