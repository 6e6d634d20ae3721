// The file-open dialog on a booted PC with real controls, over a small file tree:
//
//   C:\HOME            (folder) where the test program starts: its current directory
//   C:\FD\A.WAV  b.wav  C.MID  notes.txt
//   C:\FD\Sub\D.WAV
//   C:\FD\zeta         (an empty folder)
//
// Each case queues a person's answers, runs get_open_file_name in the program and looks at what came back,
// what the dialog listed and which warning boxes it showed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/emulated_dialogs.h"
#include "platform/dialogs/file_dialog_codes.h"
#include "platform/storage/file_system.h"
#include "tests/platform/core/test_programs.h"
#include "tools/orvix/pc.h"

namespace orvix {
namespace {

using Items = std::vector<std::string>;

// What one call gave and what the dialog showed.
struct Outcome {
    // Filled inside the test program by the hook and after the call, then completed by open() with
    // the transcript's records.
    bool ok = false;
    uint32_t error = 0;
    std::string file, title;
    // Both are positions counted from the start of the path in `file`.
    uint16_t offset = 0, extension = 0;
    uint32_t filter_index = 0;
    // The program's current directory after the call, which a successful choice may have moved.
    std::string cwd;
    Items listed;                       // the folder list when the dialog opened
    Items types, look_in;               // the filter's descriptions, the "Look in" folders
    // Taken as the press arrives, before the dialog acts on it, so each entry is the list the
    // person was looking at when answering.
    std::vector<Items> listed_at_open;  // the folder list each time Open was pressed
    bool has_help = false;
    std::vector<std::string> msgboxes, dialogs;  // transcript records, without their times
    // The start of the path buffer as raw bytes, for the case where it holds a size instead of
    // text.
    uint8_t first_bytes[2] = {};
};

// Works for list boxes and combo boxes alike, since the caller names the messages for count and
// text. Those text messages carry no buffer size, so an item has to fit into 300 bytes with its
// zero. A count of zero or an error code below it gives an empty list.
Items items_of(Hwnd dlg, int id, uint32_t count_msg, uint32_t text_msg) {
    Dialogs& d = sys().dialogs();
    Items out;
    const Lresult n = d.send_dlg_item_message(dlg, id, count_msg, 0, 0);
    for (Lresult i = 0; i < n; ++i) {
        char text[300] = {};
        d.send_dlg_item_message(dlg, id, text_msg, static_cast<Wparam>(i), reinterpret_cast<Lparam>(text));
        out.push_back(text);
    }
    return out;
}

class FileDialogTest : public ::testing::Test {
  protected:
    // Also called by the tests themselves to get a fresh PC between two dialogs: the old one is
    // dropped, and with it its transcript, queued answers and current directory.
    void SetUp() override {
        auto booted = Pc::boot(PcConfig{});
        ASSERT_TRUE(booted) << booted.error();
        pc = std::move(*booted);
        pc->machine().run_task(
            "tree",
            [] {
                FileSystem& fs = sys().files();
                // Parents come before their children, so C:\FD exists when its two folders are
                // made.
                for (const char* dir : {"C:\\HOME", "C:\\FD", "C:\\FD\\Sub", "C:\\FD\\zeta"})
                    fs.create_directory(dir, "C:\\");
                for (const char* file : {"C:\\HOME\\FDTEST.EXE", "C:\\FD\\A.WAV", "C:\\FD\\b.wav",
                                         "C:\\FD\\C.MID", "C:\\FD\\notes.txt", "C:\\FD\\Sub\\D.WAV"})
                    write_file(fs, file, "C:\\", "x");
            },
            100);
    }

    // Runs the dialog in FDTEST.EXE (started in C:\HOME) with the person's answers queued first. The block
    // starts in C:\FD with two filters, a 260-byte file buffer and a 64-byte title buffer; `adjust` changes
    // it.
    Outcome open(const std::vector<FileAnswer>& answers, uint32_t flags,
                 const std::function<void(OPENFILENAME&)>& adjust = {}) {
        for (const FileAnswer& a : answers) EXPECT_TRUE(pc->dialogs().queue_file_answer(a));
        // The outcome is shared because the machine keeps the program's function, which writes to
        // it, beyond this call; flags and `adjust` are copied into that function for the same
        // reason.
        auto out = std::make_shared<Outcome>();
        pc->machine().add_program(
            Program{"FDTEST.EXE", "fdtest", "C:\\HOME", {}, [out, flags, adjust](const StartInfo&) {
                        return run_program(*out, flags, adjust);
                    }});
        // The transcript may already hold lines from before the program's start; only those added
        // after this point are looked at.
        const size_t before = pc->machine().transcript().lines().size();
        pc->machine().shell_execute("C:\\HOME\\FDTEST.EXE");
        // Long enough for the program to start, work through the queued answers and fill the
        // outcome, which is read only after this.
        pc->machine().run_for(5000);
        const auto& lines = pc->machine().transcript().lines();
        for (size_t i = before; i < lines.size(); ++i) {
            // Cuts off the time in front of the first blank. A line without a blank is kept whole,
            // because npos + 1 wraps round to 0.
            const std::string rest = lines[i].substr(lines[i].find(' ') + 1);
            // Both prefixes are seven characters long with their blank, which is what is cut off
            // here and below.
            if (rest.starts_with("msgbox ")) out->msgboxes.push_back(rest.substr(7));
            if (rest.starts_with("dialog ")) out->dialogs.push_back(rest.substr(7));
        }
        return *out;
    }

    // The body of FDTEST.EXE: it makes an owner window, fills the block, calls the dialog and
    // copies everything out before its local buffers go away.
    static int run_program(Outcome& out, uint32_t flags, const std::function<void(OPENFILENAME&)>& adjust) {
        const Hwnd owner = test::make_window(
            "FdMain", "Main", test::proc_with([](Hwnd, uint32_t, Wparam, Lparam) { return -2; }));
        char file[260] = {};
        char title[64] = {};
        OPENFILENAME ofn;
        ofn.lStructSize = sizeof(OPENFILENAME);
        ofn.hwndOwner = owner;
        // Description and masks alternate, each ended by a zero; the literal's own final zero
        // makes the empty string that ends the block. The blank and the mixed case in the masks
        // are on purpose, since matching has to ignore both.
        ofn.lpstrFilter = "Sounds (*.wav;*.mid)\0*.wav; *.MID\0All files\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = "C:\\FD";
        ofn.lpstrTitle = "Pick a sound";
        // The hook is called only when OFN_ENABLEHOOK is set, so it is added to whatever flags the
        // case asks for.
        ofn.Flags = flags | OFN_ENABLEHOOK;
        // Only watches: it answers FALSE to every message, so the dialog goes on to handle it as
        // usual.
        ofn.lpfnHook = [&out](Hwnd dlg, uint32_t msg, Wparam wp, Lparam) -> intptr_t {
            // The lists are read here, which relies on the dialog having filled its controls
            // before the hook gets WM_INITDIALOG.
            if (msg == WM_INITDIALOG) {
                out.listed = items_of(dlg, lst1, LB_GETCOUNT, LB_GETTEXT);
                out.types = items_of(dlg, cmb1, CB_GETCOUNT, CB_GETLBTEXT);
                out.look_in = items_of(dlg, cmb2, CB_GETCOUNT, CB_GETLBTEXT);
                out.has_help = sys().dialogs().get_dlg_item(dlg, pshHelp) != 0;
            }
            // The low word of wparam is the control's number, the high word the notification, so
            // the number has to be masked out.
            if (msg == WM_COMMAND && (wp & 0xFFFF) == IDOK)
                out.listed_at_open.push_back(items_of(dlg, lst1, LB_GETCOUNT, LB_GETTEXT));
            return FALSE;
        };
        // Runs after the defaults, so a case can replace any field, the structure size and the
        // pointers included.
        if (adjust) adjust(ofn);
        out.ok = sys().dialogs().get_open_file_name(&ofn);
        // Asked for directly after the call, since the next common dialog call would replace the
        // code.
        out.error = sys().dialogs().comm_dlg_extended_error();
        // `adjust` may have set the pointer to null, so it is tested before the buffer is read.
        if (ofn.lpstrFile) {
            out.file = ofn.lpstrFile;
            std::memcpy(out.first_bytes, ofn.lpstrFile, 2);
        }
        out.title = title;
        out.offset = ofn.nFileOffset;
        out.extension = ofn.nFileExtension;
        out.filter_index = ofn.nFilterIndex;
        out.cwd = sys().processes().get_current_directory();
        return 0;
    }

    static FileAnswer path(std::string p) { return FileAnswer{false, std::move(p)}; }
    static FileAnswer cancel() { return FileAnswer{true, {}}; }

    std::unique_ptr<Pc> pc;
};

constexpr uint32_t kMust = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
// The transcript writes the box's title, its text and the answer given. Backslashes and line
// breaks in the text appear escaped there, which is why they are escaped twice here.
const std::string kMissingFile =
    "\"Pick a sound\" \"C:\\\\FD\\\\NOPE.WAV\\nThe file cannot be found.\\nCheck the name and try again.\" "
    "OK";
const std::string kMissingFolder =
    "\"Pick a sound\" \"C:\\\\NOWHERE\\\\X.WAV\\nThe folder does not exist.\\nCheck the path and try "
    "again.\" OK";

// A refused answer shows a warning and leaves the dialog open for the next one; when the answers
// run out the dialog is cancelled. So a case ends either with an accepted path or with false and
// an empty buffer.
TEST_F(FileDialogTest, AnswersGiveThePathOrAreRefused) {
    struct Case {
        const char* what;
        std::vector<FileAnswer> answers;
        uint32_t flags;
        bool ok;
        std::string file;  // as the caller's buffer holds it afterwards
        std::vector<std::string> msgboxes;
    };
    // Relative names are joined to the folder shown at that moment: after "Sub" is entered,
    // "d.wav" becomes C:\FD\Sub\d.wav, in the case it was typed and not in that of the file on
    // disk.
    const Case cases[] = {
        {"an existing file", {path("C:\\FD\\A.WAV")}, kMust, true, "C:\\FD\\A.WAV", {}},
        {"a name relative to the folder shown", {path("Sub\\D.WAV")}, kMust, true, "C:\\FD\\Sub\\D.WAV", {}},
        {"a missing file is refused, the next answer taken",
         {path("NOPE.WAV"), path("C.MID")},
         kMust,
         true,
         "C:\\FD\\C.MID",
         {kMissingFile}},
        {"a missing file refused with nothing after it: cancelled",
         {path("C:\\FD\\NOPE.WAV")},
         kMust,
         false,
         "",
         {kMissingFile}},
        {"a missing file is fine without OFN_FILEMUSTEXIST",
         {path("NOPE.WAV")},
         OFN_PATHMUSTEXIST,
         true,
         "C:\\FD\\NOPE.WAV",
         {}},
        {"a missing folder with OFN_PATHMUSTEXIST",
         {path("C:\\NOWHERE\\X.WAV"), cancel()},
         OFN_PATHMUSTEXIST,
         false,
         "",
         {kMissingFolder}},
        {"a missing folder without any check",
         {path("C:\\NOWHERE\\X.WAV")},
         0,
         true,
         "C:\\NOWHERE\\X.WAV",
         {}},
        {"an invalid name is refused",
         {path("zeta"), path("..\\A.WAV")},
         kMust,
         false,
         "",
         {"\"Pick a sound\" \"..\\\\A.WAV\\nThe file name is not valid.\\nCheck the name and try again.\" "
          "OK"}},
        {"a folder is entered and the next name is relative to it",
         {path("Sub"), path("d.wav")},
         kMust,
         true,
         "C:\\FD\\Sub\\d.wav",
         {}},
        {"cancel", {cancel()}, kMust, false, "", {}},
        {"no answer: cancelled at once", {}, kMust, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Outcome out = open(c.answers, c.flags);
        EXPECT_EQ(out.ok, c.ok);
        // Cancelling is not an error, so the code is 0 for the failed cases as well.
        EXPECT_EQ(out.error, 0u);
        EXPECT_EQ(out.file, c.file);
        EXPECT_EQ(out.msgboxes, c.msgboxes);
        // One opening and one closing in each case, however many answers were refused in between.
        EXPECT_EQ(out.dialogs, (Items{"fdtest open \"Pick a sound\"", "fdtest close \"Pick a sound\""}));
    }
}

// In C:\FD\Sub\D.WAV the name starts at 10, after the last backslash, and the extension at 12,
// after the dot. The current directory follows the chosen file's folder unless OFN_NOCHANGEDIR is
// given.
TEST_F(FileDialogTest, OkFillsTitleOffsetsAndFilterAndMovesTheCurrentDirectory) {
    Outcome out = open({path("C:\\FD\\Sub\\D.WAV")}, kMust, [](OPENFILENAME& o) { o.nFilterIndex = 2; });
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.title, "D.WAV");
    EXPECT_EQ(out.offset, 10);
    EXPECT_EQ(out.extension, 12);
    EXPECT_EQ(out.filter_index, 2u);
    EXPECT_EQ(out.cwd, "C:\\FD\\Sub");

    SetUp();
    out = open({path("C:\\FD\\Sub\\D.WAV")}, kMust | OFN_NOCHANGEDIR);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.cwd, "C:\\HOME");

    // A name without an extension: the extension starts at the end.
    SetUp();
    // The file does not exist, so the flags that demand an existing one are left out. Five letters
    // from position 10 put the end of the path at 15.
    out = open({path("C:\\FD\\Sub\\NOEXT")}, 0);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.offset, 10);
    EXPECT_EQ(out.extension, 15);

    // A final dot typed: the path drops it, the extension is told as 0.
    SetUp();
    out = open({path("C:\\FD\\Sub\\DOT.")}, 0);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.file, "C:\\FD\\Sub\\DOT");
    EXPECT_EQ(out.extension, 0);
}

// No answer is queued at first, so the dialog is cancelled at once and the list taken when it
// opened is what counts. Ignoring case puts b.wav before C.MID, where plain byte order would put
// it last.
TEST_F(FileDialogTest, ListsFoldersThenFilesOfTheFilterSortedWithoutCase) {
    Outcome out = open({}, kMust);
    EXPECT_EQ(out.listed, (Items{"[Sub]", "[zeta]", "A.WAV", "b.wav", "C.MID"}));
    EXPECT_EQ(out.types, (Items{"Sounds (*.wav;*.mid)", "All files"}));
    // More folders may follow; only the drive's root and the folder shown are fixed by position.
    ASSERT_GE(out.look_in.size(), 2u);
    EXPECT_EQ(out.look_in[0], "C:\\");
    EXPECT_EQ(out.look_in[1], "C:\\FD");
    EXPECT_FALSE(out.has_help);

    SetUp();
    // The second filter adds notes.txt, while the folders are listed under either filter.
    out = open({}, kMust | OFN_SHOWHELP, [](OPENFILENAME& o) { o.nFilterIndex = 2; });
    EXPECT_EQ(out.listed, (Items{"[Sub]", "[zeta]", "A.WAV", "b.wav", "C.MID", "notes.txt"}));
    EXPECT_TRUE(out.has_help);

    // A typed wildcard is the new filter; the next answer picks from what it lists.
    SetUp();
    out = open({path("*.txt"), path("notes.txt")}, kMust);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.file, "C:\\FD\\notes.txt");
    // Two presses of Open: the first carried the wildcard and closed nothing, and the second entry
    // shows the list which that wildcard left.
    ASSERT_EQ(out.listed_at_open.size(), 2u);
    EXPECT_EQ(out.listed_at_open[1], (Items{"[Sub]", "[zeta]", "notes.txt"}));
}

TEST_F(FileDialogTest, ErrorsOfTheBlockAndTheBuffer) {
    // Too small a buffer: the size needed (path and zero) in its first two bytes.
    Outcome out = open({path("C:\\FD\\A.WAV")}, kMust, [](OPENFILENAME& o) { o.nMaxFile = 8; });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, FNERR_BUFFERTOOSMALL);
    // The path has 11 characters, 12 with its zero; the size is a 16-bit number with its low byte
    // first. A failed call also leaves the current directory where it was.
    EXPECT_EQ(out.first_bytes[0], 12);
    EXPECT_EQ(out.first_bytes[1], 0);
    EXPECT_EQ(out.cwd, "C:\\HOME");

    SetUp();
    // A wrong structure size is found before a window is made, so there is no dialog record at
    // all, unlike the small buffer, which matters only once a path was chosen.
    out = open({path("C:\\FD\\A.WAV")}, kMust, [](OPENFILENAME& o) { o.lStructSize = 12; });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, CDERR_STRUCTSIZE);
    EXPECT_TRUE(out.dialogs.empty()) << "no dialog for a bad block";

    // A null title and filter: "Open", and every file listed.
    SetUp();
    out = open({}, kMust, [](OPENFILENAME& o) {
        o.lpstrTitle = nullptr;
        o.lpstrFilter = nullptr;
    });
    EXPECT_EQ(out.dialogs.front(), "fdtest open \"Open\"");
    EXPECT_EQ(out.listed.back(), "notes.txt");
}

// Masks are split at semicolons and their blanks trimmed, and a description without masks, like
// "Dangling", is dropped.
TEST(FileDialogList, FilterBlocksAndPathParts) {
    const auto filters = parse_filter("Programs\0*.exe;*.com ; \0All\0*.*\0Dangling\0\0");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Programs");
    EXPECT_EQ(filters[0].masks, (Items{"*.exe", "*.com"}));
    EXPECT_EQ(filters[1].masks, (Items{"*.*"}));
    EXPECT_TRUE(parse_filter(nullptr).empty());
    // A block without its end is read no further than the bound.
    std::string endless(kMaxFilterBytes + 10, 'x');
    EXPECT_TRUE(parse_filter(endless.c_str()).empty());

    struct PathCase {
        const char* path;
        size_t name, extension;
        const char* parent;
    };
    // Only a dot in the last part counts, and the last one of several: A.B\NAME has no extension,
    // so its offset is the end, 11, and B.C.D starts its extension at 9. The root is its own
    // parent and keeps its backslash.
    for (const PathCase& c :
         {PathCase{"C:\\A.B\\NAME", 7, 11, "C:\\A.B"}, PathCase{"C:\\X.TXT", 3, 5, "C:\\"},
          PathCase{"C:\\", 3, 3, "C:\\"}, PathCase{"C:\\A\\B.C.D", 5, 9, "C:\\A"}}) {
        EXPECT_EQ(name_offset(c.path), c.name) << c.path;
        EXPECT_EQ(extension_offset(c.path), c.extension) << c.path;
        EXPECT_EQ(parent_folder(c.path), c.parent) << c.path;
    }
}

}  // namespace
}  // namespace orvix
