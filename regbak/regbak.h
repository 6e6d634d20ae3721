// Regbak: saves the suite's shell associations to backup files and puts them back later.
//
// A windowless program run from a command line. Save exports each of the twenty associations of the table
// below into its own backup file through the registry editor, then marks the files hidden and read-only.
// Restore imports each backup again, but only where the association still points at the deck (or is gone),
// and deletes the backups as it goes. The tool never reads a backup itself; it only tests that one exists,
// changes its attributes and deletes it.
//
// Rules it keeps:
// - the registry editor runs hidden, once per row, and is waited for before the next row; the folder from the
//   command line reaches the editor as part of one argument of its own, never re-split from a joined line;
// - each wait for the editor is bounded (kChildWaitMs of virtual time); an editor still running then is
//   ended, and a restore whose editor did not succeed keeps its backup;
// - nothing is reported but the final message box, and only with the verbose switch; the exit code is 0 when
//   every editor succeeded, kFailedExitCode otherwise (the box then lists the associations that did not come
//   through), so a failed save never looks like a good one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/machine.h"
#include "platform/storage/registry.h"

namespace orvix {

namespace regbak {

// One association: the backup file that holds it and the key of its shell command.
struct Association {
    const char* backup_file;  // "is_acd.rbk"
    const char* key;          // below the root: "AudioCD\shell\play\command"
    const char* root_name;    // "HKEY_CLASSES_ROOT", for the export command
    HKEY root;                // HKEY_CLASSES_ROOT, for reading the current value
    const char* deck_marker;  // "mdeck.exe": an association holding it (in lower case) points at the deck
};

inline constexpr size_t kAssociationCount = 20;
// The rows in processing order: the play verbs, then the open verbs.
extern const std::array<Association, kAssociationCount> kAssociations;

enum class Mode { Save, Restore };

// What the command line asked for.
struct CommandLineState {
    Mode mode = Mode::Save;
    bool mode_given = false;
    std::string folder;  // with a backslash appended once a quoted folder was read; empty otherwise
    bool verbose = false;
};

CommandLineState scan_command_line(std::string_view command_line);

// The registry editor and its arguments, one argument each. Joined, they read
//   regedit.exe -e "FOLDERFILE" HKEY_CLASSES_ROOT\KEY
//   regedit.exe -i "FOLDERFILE"
inline constexpr const char* kRegistryEditor = "regedit.exe";
std::vector<std::string> save_command(const CommandLineState& state, const Association& row);
std::vector<std::string> restore_command(const CommandLineState& state, const Association& row);

// How long one registry editor may run before it is ended (virtual time).
inline constexpr uint32_t kChildWaitMs = 30000;
// The exit code given to an editor ended at that bound.
inline constexpr int kCutOffExitCode = 1;

inline constexpr const char* kUsageCaption = "Regbak usage guide";
inline constexpr const char* kUsageText =
    "To use Regbak :-\n\tRegbak -e \"Path\" to extract OrvixSuite registry entries.\n\tRegbak -i \"Path\" to "
    "restore OrvixSuite registry entries.\n\ne.g.\n\tRegbak -e \"C:\\Program Files\\Orvix\"";
inline constexpr const char* kStatusCaption = "Regbak status";
inline constexpr const char* kSaveComplete = "Save complete";
inline constexpr const char* kRestoreComplete = "Restore complete";
inline constexpr const char* kSaveIncomplete = "Save failed. These associations were not saved:";
inline constexpr const char* kRestoreIncomplete = "Restore failed. These associations were not restored:";
inline constexpr int kFailedExitCode = 1;

}  // namespace regbak

// The program's entry (REGBAK.EXE).
int regbak_main(const StartInfo& start);

}  // namespace orvix
