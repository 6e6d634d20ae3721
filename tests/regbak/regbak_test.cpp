/*
 * Tests Regbak, which saves twenty registry associations to backup files by running the registry
 * editor once for each, and restores them through the same editor. The first tests call the
 * command line scanner and the argument builders directly. The others boot an emulated PC, start
 * REGBAK.EXE, let the machine run on and judge the outcome from the registry, the backup files and
 * the transcript. The transcript grows through a whole test, so where single runs matter, its size
 * is noted before a run and only later lines are searched. Some tests put a program of their own
 * in the editor's place.
 */
#include "regbak/regbak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/storage/file_system.h"
#include "platform/storage/registry.h"
#include "tools/orvix/pc.h"

namespace orvix {
namespace {

using regbak::kAssociations;
using regbak::kChildWaitMs;

// ---- The command line and the editor's arguments ----------------------------------------------------------

TEST(RegbakCommandLine, ScansSwitchesAndQuotedFolders) {
    struct Case {
        const char* line;
        bool mode_given;
        regbak::Mode mode;
        // Expected as the scanner stores it, with a backslash added at the end, so that a file
        // name can follow directly. It stays empty when no quoted folder was taken.
        const char* folder;
        bool verbose;
    };
    using enum regbak::Mode;
    const Case cases[] = {
        {"", false, Save, "", false},
        {"-v", false, Save, "", true},
        {"/V", false, Save, "", true},
        {R"(-e "C:\BACKUP")", true, Save, R"(C:\BACKUP\)", false},
        {R"(/I"C:\My Backups" /v)", true, Restore, R"(C:\My Backups\)", true},
        // The last of e and i wins, with its folder.
        {R"(-i "C:\A" -e "C:\B" -v)", true, Save, R"(C:\B\)", true},
        {R"(-e "C:\A" -i "C:\B")", true, Restore, R"(C:\B\)", false},
        // No quoted folder: names stay relative.
        {"-e", true, Save, "", false},
        {"-e -v", true, Save, "", false},
        // Whatever lies between the letter and the quote is skipped, a switch included.
        {R"(-exyz -v "F")", true, Save, R"(F\)", false},
        // Inside the quotes nothing is a switch.
        {R"(-e "C:\-i -v")", true, Save, R"(C:\-i -v\)", false},
        // Other letters and bare letters do nothing.
        {"-x -v", false, Save, "", true},
        {"v e i", false, Save, "", false},
        {"--v", false, Save, "", false},
        // A folder without its closing quote is never stored; the earlier one stays.
        {R"(-i "C:\A" -e "C:\B)", true, Save, R"(C:\A\)", false},
    };
    for (const auto& c : cases) {
        const auto state = regbak::scan_command_line(c.line);
        EXPECT_EQ(state.mode_given, c.mode_given) << c.line;
        // Without e or i the mode is not checked; the Save in those rows only fills the column.
        if (c.mode_given) {
            EXPECT_EQ(state.mode, c.mode) << c.line;
        }
        EXPECT_EQ(state.folder, c.folder) << c.line;
        EXPECT_EQ(state.verbose, c.verbose) << c.line;
    }
}

TEST(RegbakCommandLine, EditorArgumentsKeepTheFolderInOneArgument) {
    // The folder's name looks like a closed argument followed by an import switch. Both builders
    // must return it inside a single list element, with the backup's file name appended.
    const auto state = regbak::scan_command_line(R"(-e "C:\x -i C:\evil.reg")");
    EXPECT_EQ(regbak::save_command(state, kAssociations[0]),
              (std::vector<std::string>{"-e", R"(C:\x -i C:\evil.reg\is_acd.rbk)",
                                        R"(HKEY_CLASSES_ROOT\AudioCD\shell\play\command)"}));
    // Row 19 is the last of the twenty. A restore passes no key, because the script itself names
    // the key it writes.
    EXPECT_EQ(regbak::restore_command(state, kAssociations[19]),
              (std::vector<std::string>{"-i", R"(C:\x -i C:\evil.reg\is_vcd1.rbk)"}));
}

// ---- On the emulated PC
// ------------------------------------------------------------------------------------

constexpr const char* kDeck = R"(C:\ORVIX\MDECK.EXE)";
// Has no closing backslash; backup_of and files_in add their own.
constexpr const char* kBackup = R"(C:\BACKUP)";
// Long enough for twenty editors cut off at the bound.
constexpr uint64_t kRunMs = 25ull * kChildWaitMs;

class RegbakOnPc : public ::testing::Test {
  protected:
    // Boots a PC with the default configuration for each test, so registry, files and transcript
    // start afresh. The backup folder is created here because the tests pass it to Regbak as an
    // existing place.
    void SetUp() override {
        auto booted = Pc::boot(PcConfig{});
        ASSERT_TRUE(booted) << booted.error();
        pc_ = std::move(*booted);
        ASSERT_EQ(files().create_directory(kBackup, "C:\\"), ERROR_SUCCESS);
    }

    Machine& machine() { return pc_->machine(); }
    Registry& registry() { return pc_->storage().registry(); }
    FileSystem& files() { return pc_->storage().files(); }

    // Starts Regbak as the shell would (in C:\ORVIX) and lets it run to its end.
    void run_regbak(const std::string& arguments) {
        ASSERT_TRUE(machine().shell_execute(std::string(R"(C:\ORVIX\REGBAK.EXE )") + arguments));
        machine().run_for(kRunMs);
        // A Regbak that is still alive after the time limit would make the checks that follow look
        // at a half-finished run.
        ASSERT_FALSE(machine().find_process_by_name("Regbak")) << "Regbak still runs";
    }

    // Transcript lines after `from` holding every one of the texts.
    std::vector<std::string> lines_with(std::initializer_list<std::string_view> texts, size_t from = 0) {
        // Pass the value of transcript_size() taken before a run as from to see only that run's
        // lines. The texts may stand anywhere in a line and in any order.
        std::vector<std::string> out;
        const auto& lines = machine().transcript().lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (std::all_of(texts.begin(), texts.end(),
                            [&](std::string_view t) { return lines[i].find(t) != std::string::npos; }))
                out.push_back(lines[i]);
        }
        return out;
    }
    size_t transcript_size() { return machine().transcript().lines().size(); }
    // A text as a quoted transcript field holds it: backslashes doubled.
    static std::string as_transcribed(const std::string& text) {
        std::string out;
        // C:\BACKUP becomes C:\\BACKUP. Use it for paths and keys that are searched for inside
        // message box texts.
        for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out;
    }

    // The association's command, or "(none)" when the key or its default value is missing.
    std::string command_of(const regbak::Association& row) {
        // The empty name reads the key's default value, which is where a shell command is kept.
        auto value = read_registry_value(registry(), HKEY_CLASSES_ROOT, row.key, "");
        return value ? reg_sz_text(value->data) : "(none)";
    }
    void set_command(const regbak::Association& row, const std::string& text) {
        ASSERT_EQ(write_registry_value(registry(), HKEY_CLASSES_ROOT, row.key, "", REG_SZ, reg_sz_data(text)),
                  ERROR_SUCCESS);
    }

    // INVALID_FILE_ATTRIBUTES has all bits set, so a test for single bits cannot tell a missing
    // file from a hidden one. The tests that look at bits count the files in the folder as well.
    uint32_t attributes(const std::string& path) {
        auto a = files().get_attributes(path, "C:\\");
        return a ? *a : INVALID_FILE_ATTRIBUTES;
    }
    std::string backup_of(const regbak::Association& row, std::string folder = kBackup) {
        return folder + "\\" + row.backup_file;
    }
    // An unreadable folder counts as empty.
    size_t files_in(const std::string& folder) {
        auto found = files().find_files(folder + "\\*", "C:\\");
        return found ? found->size() : 0;
    }

    // Replaces the registry editor with a program of the test's own.
    void replace_editor(ProgramMain main) {
        // Uses the real editor's file name and folder, so the command Regbak starts reaches this
        // program instead. Whatever main captures by reference must outlive the runs that follow.
        machine().add_program(Program{"REGEDIT.EXE", "regedit", "C:\\WINDOWS", {}, std::move(main)});
    }

    std::unique_ptr<Pc> pc_;
};

TEST_F(RegbakOnPc, WithoutSaveOrRestoreOnlyTheVerboseSwitchShowsTheUsageGuide) {
    const std::string usage =
        "To use Regbak :-\n"
        "\tRegbak -e \"Path\" to extract OrvixSuite registry entries.\n"
        "\tRegbak -i \"Path\" to restore OrvixSuite registry entries.\n"
        "\n"
        "e.g.\n"
        "\tRegbak -e \"C:\\Program Files\\Orvix\"";
    // The text goes through the transcript's own quoting, so its line breaks, tabs, quotes and
    // backslashes appear here as they do in the logged line.
    const std::string usage_box = "msgbox \"Regbak usage guide\" " + Transcript::quote(usage) + " OK";
    struct Case {
        const char* arguments;
        bool shows_usage;
    };
    // The guide depends on the verbose switch alone: an unknown letter neither triggers nor
    // prevents it, and a folder without e or i does nothing.
    const Case cases[] = {{"-v", true}, {"/V -x", true}, {"", false}, {R"(-x "C:\BACKUP")", false}};
    for (const auto& c : cases) {
        const size_t from = transcript_size();
        run_regbak(c.arguments);
        const auto boxes = lines_with({"msgbox"}, from);
        if (c.shows_usage) {
            ASSERT_EQ(boxes.size(), 1u) << c.arguments;
            EXPECT_NE(boxes[0].find(usage_box), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << c.arguments;
        }
        // Without a mode no editor may start, and the exit code is 0 whether or not the guide was
        // shown.
        EXPECT_TRUE(lines_with({"start", "regedit"}, from).empty()) << c.arguments;
        EXPECT_EQ(lines_with({"exit", "Regbak 0"}, from).size(), 1u) << c.arguments;
    }
}

TEST_F(RegbakOnPc, SaveWithoutVerboseLeavesTwentyHiddenReadOnlyBackupsSilently) {
    run_regbak(R"(-e "C:\BACKUP")");
    EXPECT_TRUE(lines_with({"msgbox"}).empty());
    // One editor run for each association, each ending with code 0.
    EXPECT_EQ(lines_with({"exit", "regedit 0"}).size(), 20u);
    EXPECT_EQ(lines_with({"exit", "Regbak 0"}).size(), 1u);
    EXPECT_EQ(files_in(kBackup), 20u);
    for (const auto& row : kAssociations) {
        const std::string path = backup_of(row);
        // Both bits must be set. Masking first lets the file carry other attributes without
        // failing the test.
        EXPECT_EQ(attributes(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)
            << path;
        // Each file holds its own row's key, pointing at the deck.
        auto text = read_file(files(), path, "C:\\");
        ASSERT_TRUE(text) << path;
        EXPECT_NE(text->find(std::string("[HKEY_CLASSES_ROOT\\") + row.key + "]"), std::string::npos)
            << *text;
        EXPECT_NE(text->find("MDECK.EXE"), std::string::npos) << *text;
    }
}

TEST_F(RegbakOnPc, FolderNamesResolveAgainstTheCurrentDirectory) {
    struct Case {
        const char* current_dir;
        const char* arguments;
        const char* folder;  // where the backups land
    };
    // The order matters: the first case creates C:\WORK, which the second needs as its current
    // directory and as the parent of sub. The first case's backups are counted before sub is
    // added.
    const Case cases[] = {
        {R"(C:\WORK)", "-e", R"(C:\WORK)"},
        {R"(C:\WORK)", R"(-e "sub")", R"(C:\WORK\sub)"},
        // Blanks and switch-like text in a folder stay part of the folder.
        {R"(C:\ORVIX)", R"(-e "C:\Saved -i & more")", R"(C:\Saved -i & more)"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(files().create_directory(c.folder, "C:\\"), ERROR_SUCCESS) << c.folder;
        const std::string command = std::string(R"(C:\ORVIX\REGBAK.EXE )") + c.arguments;
        const std::string dir = c.current_dir;
        // run_regbak always starts in C:\ORVIX, so the process is created here directly with the
        // directory of the case. The call goes through sys() and is therefore made from a task
        // running on the machine.
        machine().run_task(
            "start", [&] { sys().processes().create_process(command, SW_SHOWNORMAL, dir); }, 0);
        machine().run_for(kRunMs);
        EXPECT_EQ(files_in(c.folder), 20u) << c.arguments;
        EXPECT_TRUE(attributes(backup_of(kAssociations[0], c.folder)) & FILE_ATTRIBUTE_HIDDEN) << c.arguments;
    }
    // Counted over the whole transcript: one successful exit for each case.
    EXPECT_EQ(lines_with({"exit", "Regbak 0"}).size(), std::size(cases));
}

TEST_F(RegbakOnPc, SaveAndRestoreRoundTripPutsBackOnlyWhatStillPointsAtTheDeck) {
    const auto& audio_play = kAssociations[0];  // changed away from the deck
    const auto& avi_play = kAssociations[1];    // moved to another copy of the deck
    const auto& vmcd_play = kAssociations[7];   // its whole class deleted
    const auto& vmcd_open = kAssociations[17];
    std::vector<std::string> before;
    // Recorded before anything is changed, as the reference for the comparison after the restore.
    for (const auto& row : kAssociations) before.push_back(command_of(row));

    run_regbak(R"(-e "C:\BACKUP")");
    set_command(audio_play, R"(C:\PLAYER\PLAYER.EXE /play %1)");
    // Another drive, folder and letter case, but still a program file named MDECK.EXE, so the row
    // counts as pointing at the deck and gets its saved command back.
    set_command(avi_play, R"(D:\Apps\MDeck.Exe -play %1)");
    // Removes the keys of rows 7 and 17 together. A missing key is restored, unlike one that
    // points at another program.
    ASSERT_EQ(registry().delete_key(HKEY_CLASSES_ROOT, "VMCD"), ERROR_SUCCESS);
    const size_t from = transcript_size();
    run_regbak(R"(-i "C:\BACKUP" -v)");

    EXPECT_EQ(command_of(audio_play), R"(C:\PLAYER\PLAYER.EXE /play %1)");
    EXPECT_EQ(command_of(avi_play), std::string(kDeck) + " -play %1");
    EXPECT_EQ(command_of(vmcd_play), std::string(kDeck) + " /play /vmcd %1");
    EXPECT_EQ(command_of(vmcd_open), std::string(kDeck) + " /play /vmcd %1");
    // Starts at 1 because row 0 now belongs to another player and must keep that command.
    for (size_t i = 1; i < kAssociations.size(); ++i) EXPECT_EQ(command_of(kAssociations[i]), before[i]) << i;
    // Every backup is gone, the skipped one's too.
    EXPECT_EQ(files_in(kBackup), 0u);
    // Twenty rows less the one that was changed away from the deck; for that row no editor starts
    // at all.
    EXPECT_EQ(lines_with({"start", "regedit", "-i"}, from).size(), 19u);
    EXPECT_TRUE(lines_with({"start", "regedit", "is_acd.rbk"}, from).empty());
    EXPECT_EQ(lines_with({"msgbox \"Regbak status\" \"Restore complete\" OK"}, from).size(), 1u);
    EXPECT_EQ(lines_with({"exit", "Regbak 0"}, from).size(), 1u);
}

TEST_F(RegbakOnPc, RestoreDecidesFromTheCurrentDefaultValue) {
    enum class Change { Set, DeleteValue, DeleteKey };
    struct Case {
        size_t row;
        Change change;
        std::string value;
        bool restored;
    };
    // The program's file name decides, in any letter case and with or without quotes around the
    // path; MDECK.BAK does not match. Row 5 keeps its key but has no default value and is left
    // alone, while row 6 has lost the key itself and is restored.
    const Case cases[] = {
        {0, Change::Set, R"(c:\orvix\mdeck.exe /other %1)", true},
        {1, Change::Set, R"("C:\Program Files\MDECK.EXE" %1)", true},
        {2, Change::Set, R"(C:\PLAYER\CDPLAY.EXE %1)", false},
        {3, Change::Set, R"(C:\ORVIX\MDECK.BAK %1)", false},
        // Longer than the value buffer: unread, so left alone.
        {4, Change::Set, std::string(300, 'x') + R"(\mdeck.exe)", false},
        {5, Change::DeleteValue, "", false},
        {6, Change::DeleteKey, "", true},
    };
    // Saved before the changes, so the backups hold the commands as they were installed.
    run_regbak(R"(-e "C:\BACKUP")");
    for (const auto& c : cases) {
        const auto& row = kAssociations[c.row];
        if (c.change == Change::Set) set_command(row, c.value);
        HKEY key = 0;
        if (c.change == Change::DeleteValue) {
            ASSERT_EQ(registry().open_key(HKEY_CLASSES_ROOT, row.key, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
            ASSERT_EQ(registry().delete_value(key, ""), ERROR_SUCCESS);
            registry().close_key(key);
        }
        if (c.change == Change::DeleteKey) {
            ASSERT_EQ(registry().delete_key(HKEY_CLASSES_ROOT, row.key), ERROR_SUCCESS);
        }
    }
    // Taken after all changes and before the restore, so each row is compared with its own changed
    // state. For deleted values and keys that state is "(none)".
    std::vector<std::string> changed;
    for (const auto& c : cases) changed.push_back(command_of(kAssociations[c.row]));
    run_regbak(R"(-i "C:\BACKUP")");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& row = kAssociations[cases[i].row];
        const std::string now = command_of(row);
        if (cases[i].restored) {
            EXPECT_NE(now, changed[i]) << row.key;
            // Searching backwards from position 0 can match only at the start, so the command must
            // begin with the deck's full path. For row 1 this tells the restored command from the
            // changed one in C:\Program Files.
            EXPECT_EQ(now.rfind(kDeck, 0), 0u) << row.key << ": " << now;
        } else {
            EXPECT_EQ(now, changed[i]) << row.key;
        }
        // The backup is removed whether the row was restored or skipped.
        EXPECT_EQ(attributes(backup_of(row)), INVALID_FILE_ATTRIBUTES) << row.key;
    }
    EXPECT_TRUE(lines_with({"msgbox"}).empty());
}

TEST_F(RegbakOnPc, EditorRunsHiddenWithItsArgumentsSeparate) {
    struct Started {
        int show;
        // Kept optional as the program receives it, so a start without a separate argument list
        // would show up as a difference.
        std::optional<std::vector<std::string>> argv;
    };
    std::vector<Started> started;
    // Only records how it was started and reports success. It writes no file, so the save leaves
    // no new backups behind.
    replace_editor([&](const StartInfo& s) {
        started.push_back({s.show, s.argv});
        return 0;
    });
    ASSERT_EQ(files().create_directory(R"(C:\x -i evil.reg)", "C:\\"), ERROR_SUCCESS);
    // The single backup the restore will find, placed by hand because the replaced editor writes
    // none.
    ASSERT_EQ(write_file(files(), R"(C:\x -i evil.reg\is_cdi.rbk)", "C:\\", "REGEDIT4\r\n"), ERROR_SUCCESS);
    run_regbak(R"(-e "C:\x -i evil.reg")");
    run_regbak(R"(-i "C:\x -i evil.reg")");
    // Twenty starts for the save and one for the restore: rows without a backup file do not start
    // the editor.
    ASSERT_EQ(started.size(), 21u);
    for (const auto& s : started) EXPECT_EQ(s.show, SW_HIDE);
    EXPECT_EQ(started[0].argv, (std::vector<std::string>{"-e", R"(C:\x -i evil.reg\is_acd.rbk)",
                                                         R"(HKEY_CLASSES_ROOT\AudioCD\shell\play\command)"}));
    EXPECT_EQ(started[20].argv, (std::vector<std::string>{"-i", R"(C:\x -i evil.reg\is_cdi.rbk)"}));
}

TEST_F(RegbakOnPc, EditorStillRunningAtTheBoundIsEndedAndLeavesNoHalfBackup) {
    replace_editor([](const StartInfo& s) {
        // Writes the start of a script, then hangs.
        if (s.argv && s.argv->size() == 3)
            write_file(sys().files(), (*s.argv)[1], "C:\\", "REGEDIT4\r\n\r\n");
        // Ten times the wait that Regbak allows, so the editor is still asleep when its time is
        // up.
        sys().time().sleep(10 * kChildWaitMs);
        return 0;
    });
    run_regbak(R"(-e "C:\BACKUP" -v)");
    // An editor that is ended at the bound shows exit code 1, although its own code would have
    // returned 0.
    const auto cut_off = lines_with({"exit", "regedit 1"});
    ASSERT_EQ(cut_off.size(), 20u);
    // Each editor gets its full bound, one after the other.
    EXPECT_EQ(cut_off[0].rfind(std::to_string(kChildWaitMs) + " ", 0), 0u) << cut_off[0];
    EXPECT_EQ(cut_off[19].rfind(std::to_string(20 * kChildWaitMs) + " ", 0), 0u) << cut_off[19];
    // Nothing was saved, and the tool says so: every association is listed, and the exit code is 1.
    const auto status =
        lines_with({"msgbox \"Regbak status\" \"Save failed. These associations were not saved:"});
    ASSERT_EQ(status.size(), 1u);
    for (const auto& row : kAssociations) {
        // The box lists each association as root and key, and the transcript doubles the
        // backslashes in it.
        const std::string key = as_transcribed(std::string(row.root_name) + "\\" + row.key);
        EXPECT_NE(status[0].find(key), std::string::npos) << key;
    }
    EXPECT_EQ(lines_with({"exit", "Regbak 1"}).size(), 1u);
    // The partial files written before the cut-off must have been removed.
    EXPECT_EQ(files_in(kBackup), 0u);
}

TEST_F(RegbakOnPc, EditorReportingAFailureMakesTheSaveFailOnlyForItsRow) {
    // The editor fails for the third association only.
    replace_editor([](const StartInfo& s) {
        // The size is checked first, because a shorter argument list would have no file at index
        // 1. The row is recognised by its backup file name within the full path.
        if (s.argv && s.argv->size() == 3 &&
            (*s.argv)[1].find(kAssociations[2].backup_file) != std::string::npos)
            return 1;
        if (s.argv && s.argv->size() == 3) write_file(sys().files(), (*s.argv)[1], "C:\\", "REGEDIT4\r\n");
        return 0;
    });
    run_regbak(R"(-e "C:\BACKUP" -v)");
    const auto status = lines_with({"msgbox \"Regbak status\" \"Save failed."});
    ASSERT_EQ(status.size(), 1u);
    // The failed row must be named and its neighbour must not, so a message that simply lists all
    // rows would fail.
    EXPECT_NE(status[0].find(as_transcribed(kAssociations[2].key)), std::string::npos);
    EXPECT_EQ(status[0].find(as_transcribed(kAssociations[3].key)), std::string::npos)
        << "only the failed row";
    EXPECT_EQ(lines_with({"exit", "Regbak 1"}).size(), 1u);
    // The failure does not stop the save: the rows after it still get their backups, twenty less
    // one.
    EXPECT_EQ(files_in(kBackup), 19u);
}

TEST_F(RegbakOnPc, RestoreKeepsTheBackupsItCouldNotApply) {
    // The save runs with the real editor; only afterwards is it broken, so that the restore has
    // good backups to keep.
    run_regbak(R"(-e "C:\BACKUP")");
    // This row no longer points at the deck, so the restore skips it without needing the editor.
    set_command(kAssociations[0], R"(C:\PLAYER\PLAYER.EXE %1)");
    struct Case {
        const char* what;
        std::function<void()> break_editor;
    };
    // The cases run on the same PC and build on each other. The second deletes the program file,
    // so the replacement from the first can no longer be launched.
    const Case cases[] = {
        {"hanging editor",
         [&] {
             replace_editor([](const StartInfo&) {
                 sys().time().sleep(10 * kChildWaitMs);
                 return 0;
             });
         }},
        {"missing editor",
         [&] { ASSERT_EQ(files().delete_file(R"(C:\WINDOWS\REGEDIT.EXE)", "C:\\"), ERROR_SUCCESS); }},
    };
    bool first = true;
    for (const auto& c : cases) {
        c.break_editor();
        const size_t from = transcript_size();
        // With the hanging editor the nineteen rows take nineteen waits one after the other, which
        // fits within the twenty-five that run_regbak allows.
        run_regbak(R"(-i "C:\BACKUP")");
        // The row that was not to be restored loses its backup (on the first run); the others keep theirs,
        // hidden and read-only as the save left them.
        EXPECT_EQ(files_in(kBackup), 19u) << c.what;
        // Row 0 is left out because its backup is gone after the first run. That also keeps the
        // count at nineteen in both runs.
        for (size_t i = 1; i < kAssociations.size(); ++i) {
            EXPECT_EQ(attributes(backup_of(kAssociations[i])),
                      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY)
                << c.what << " " << i;
        }
        EXPECT_EQ(command_of(kAssociations[0]), R"(C:\PLAYER\PLAYER.EXE %1)") << c.what;
        // Rows that could not be restored make the exit code 1, whether the editor hung or never
        // started.
        EXPECT_EQ(lines_with({"exit", "Regbak 1"}, from).size(), 1u) << c.what;
        // Only the second case removes the editor, so only there does each of the nineteen
        // attempts log a failed launch.
        if (!first) {
            EXPECT_EQ(lines_with({"launch-failed", "regedit.exe"}, from).size(), 19u) << c.what;
        }
        first = false;
    }
}

}  // namespace
}  // namespace orvix
