// Frame, document and view: captions, the document template's string, the command line, start-up show
// states, the menu's accelerators.
#include <gtest/gtest.h>

#include "appkit/command_line.h"
#include "appkit/doc_template.h"
#include "platform/core/keyboard.h"
#include "platform/gdi/gdi.h"
#include "platform/storage/file_system.h"
#include "tests/appkit/appkit_demo_ids.h"
#include "tests/appkit/appkit_pc.h"

namespace orvix::appkit {
namespace {

using test::AppPc;
using Action = CommandLineInfo::Action;
using TitleMode = FrameWindow::TitleMode;

// The demo's accelerators: F2 exits, F3 stamps.
constexpr uint8_t kKeyF2 = 0x71;
constexpr uint8_t kKeyF3 = 0x72;

// Verbose mode joins document and application with " - " only when both are there, so neither an
// empty document nor an empty application leaves a stray dash. Plain mode shows the application
// alone.
TEST(FrameTitle, PlainAndVerboseCaptions) {
    struct Case {
        TitleMode mode;
        const char* app;
        const char* doc;
        const char* title;
    };
    const Case cases[] = {
        {TitleMode::verbose, "Notes", "Untitled", "Untitled - Notes"},
        {TitleMode::verbose, "Notes", "", "Notes"},
        {TitleMode::verbose, "", "A.TXT", "A.TXT"},
        {TitleMode::plain, "Notes", "A.TXT", "Notes"},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameWindow::make_title(c.mode, c.app, c.doc), c.title) << c.doc;
}

TEST(DocumentStrings, TheTemplateStringsPartsInOrder) {
    const DocumentStrings s = DocumentStrings::parse("Notes\nNote\nNote file\nNote files (*.not)\n.not");
    EXPECT_EQ(s.window_title, "Notes");
    EXPECT_EQ(s.doc_name, "Note");
    EXPECT_EQ(s.file_new_name, "Note file");
    EXPECT_EQ(s.filter_name, "Note files (*.not)");
    EXPECT_EQ(s.filter_ext, ".not");
    // The string has five parts, and a sixth that is not there reads as empty.
    EXPECT_EQ(s.file_type_id, "");
    // Empty parts keep their places.
    const DocumentStrings gaps = DocumentStrings::parse("\nWeb\n\n\n");
    // The leading newline makes the first part empty, so "Web" is still the second part and does
    // not slide into the window title.
    EXPECT_EQ(gaps.window_title, "");
    EXPECT_EQ(gaps.doc_name, "Web");
    EXPECT_EQ(gaps.filter_ext, "");
}

TEST(CommandLine, WordsBecomeAnActionAFileAndSwitches) {
    struct Case {
        const char* line;
        Action action;
        const char* file;
        std::vector<std::string> switches;
    };
    // Switches begin with a slash or a dash and are matched without regard to case. Words such as
    // dde and p choose the action and are not listed as switches; the others are kept in lower
    // case and in their order. A file name turns the default file_new into file_open, wherever it
    // stands among the switches.
    const Case cases[] = {
        {"", Action::file_new, "", {}},
        {"   ", Action::file_new, "", {}},
        {"notes.not", Action::file_open, "notes.not", {}},
        {"\"C:\\My Notes\\a b.not\"", Action::file_open, "C:\\My Notes\\a b.not", {}},
        {"/dde", Action::file_dde, "", {}},
        {"-DDE x.not", Action::file_dde, "x.not", {}},
        {"/p x.not", Action::file_print, "x.not", {}},
        {"/Icon", Action::file_new, "", {"icon"}},
        {"-icon /VERBOSE", Action::file_new, "", {"icon", "verbose"}},
        {"/verbose file.not /icon", Action::file_open, "file.not", {"verbose", "icon"}},
        {"/Embedding", Action::server, "", {}},
        {"/", Action::file_open, "/", {}},  // a lone slash is no switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLineInfo info = parse_command_line(c.line);
        EXPECT_EQ(info.action, c.action);
        EXPECT_EQ(info.file, c.file);
        EXPECT_EQ(info.switches, c.switches);
    }
    // After /pt the words count by position: file, printer, driver, port. The quotes keep "Laser
    // 1" one word, and a fifth word goes to extra.
    const CommandLineInfo pt = parse_command_line("/pt a.not \"Laser 1\" drv LPT1: spare");
    EXPECT_EQ(pt.action, Action::file_print_to);
    EXPECT_EQ(pt.file, "a.not");
    EXPECT_EQ(pt.printer, "Laser 1");
    EXPECT_EQ(pt.driver, "drv");
    EXPECT_EQ(pt.port, "LPT1:");
    EXPECT_EQ(pt.extra, std::vector<std::string>{"spare"});
    // The switch is written in one case and asked for in another.
    EXPECT_TRUE(parse_command_line("/ICON").has_switch("Icon"));
    EXPECT_FALSE(parse_command_line("/nologo").show_splash);
}

// What the notes program saw, read by the tests.
struct NotesLog {
    Hwnd frame = 0;
    Hwnd view = 0;
    int draws = 0;
    int stamps = 0;
    // Set as the last step of init_instance, so false means that the start was given up before the
    // end.
    bool started = false;
};

// Counts what reaches it and draws the document's title; the stamp command changes that title,
// which the frame's caption follows in verbose mode.
class NotesView : public View {
  public:
    void on_draw(Hdc hdc) override {
        ++log->draws;
        sys().gdi().text_out(hdc, 4, 4, document()->title());
    }
    bool on_command(int id, int) override {
        // False means the command was not handled here.
        if (id != ID_NOTE_STAMP) return false;
        ++log->stamps;
        document()->set_title("Stamped");
        return true;
    }
    // The template creates the view from its type alone, so the log reaches it through this
    // static. It must be set before the program starts, and all views share it.
    static inline NotesLog* log = nullptr;
};

class NotesApp : public DocumentApp {
  public:
    bool init_instance() override {
        // Has to come before process_shell_command, which makes the document, frame and view from
        // this template.
        set_document_template(DocumentTemplate::of<Document, FrameWindow, NotesView>(IDR_NOTES));
        const CommandLineInfo info = parse_command_line();
        // The navigator's way: shown as an icon with /icon, hidden otherwise.
        if (info.has_switch("hidden")) set_show_command(SW_HIDE);
        // The show state is set before this call because the frame is first shown by it, and the
        // handles below are read after it because the windows do not exist earlier. It returns
        // false when the named file cannot be opened, and the start ends there.
        if (!process_shell_command(info)) return false;
        if (info.has_switch("plain")) document_template()->frame()->set_title_mode(TitleMode::plain);
        NotesView::log->frame = main_window();
        NotesView::log->view = document_template()->view()->hwnd();
        NotesView::log->started = true;
        return true;
    }
};

class NotesTest : public ::testing::Test {
  protected:
    NotesTest() : pc_(app_entry<NotesApp>()) {
        // Both the log and the diary file have to be in place before a test calls start, which is
        // therefore left to each test.
        NotesView::log = &log_;
        pc_.run([] { write_file(sys().files(), "C:\\TEST\\DIARY.NOT", "C:\\", "dear diary"); });
    }
    std::string caption() {
        std::string out;
        pc_.run([&] { out = sys().windows().get_window_text(log_.frame); });
        return out;
    }

    // Declared before pc_, so the log outlives the program that writes to it.
    NotesLog log_;
    AppPc pc_;
};

TEST_F(NotesTest, ANewDocumentInAVisibleFrameWithMenuAndView) {
    pc_.start();
    ASSERT_TRUE(log_.started);
    EXPECT_EQ(caption(), "Untitled - Notes");
    bool visible = false;
    uintptr_t menu = 0;
    Rect client, view;
    pc_.run([&] {
        visible = sys().windows().is_window_visible(log_.frame);
        menu = sys().windows().get_menu_handle(log_.frame);
        client = sys().windows().get_client_rect(log_.frame);
        view = sys().windows().get_client_rect(log_.view);
    });
    EXPECT_TRUE(visible);
    EXPECT_NE(menu, 0u);
    // The view is expected to fill the frame's client area completely.
    EXPECT_EQ(view.width(), client.width());
    EXPECT_EQ(view.height(), client.height());
    EXPECT_GT(log_.draws, 0);
}

TEST_F(NotesTest, AFileNamedOnTheCommandLineIsOpenedAndTitlesTheFrame) {
    pc_.start("C:\\TEST\\DIARY.NOT");
    ASSERT_TRUE(log_.started);
    // Only the file's name appears in the caption, without its folder.
    EXPECT_EQ(caption(), "DIARY.NOT - Notes");
}

TEST_F(NotesTest, AMissingFileIsToldAndEndsTheStart) {
    pc_.start("C:\\TEST\\NONE.NOT");
    EXPECT_FALSE(log_.started);
    // The transcript doubles each backslash, and the C++ literal doubles it once more, hence four.
    EXPECT_TRUE(pc_.saw("msgbox \"AKDEMO\" \"Cannot open C:\\\\TEST\\\\NONE.NOT.\"")) << pc_.transcript();
    // A refused start still ends with exit code 0, so started and the message are what tell it
    // apart from a normal run.
    EXPECT_EQ(pc_.exit_code(), 0);
}

TEST_F(NotesTest, PlainModeKeepsTheApplicationsTitleThroughDocumentChanges) {
    pc_.start("/plain");
    EXPECT_EQ(caption(), "Notes");
    pc_.machine().key_to_window("Notes", kKeyF3);  // the Stamp accelerator
    pc_.wait(50);
    // Shows that the stamp did arrive and retitle the document; without this check the unchanged
    // caption below would prove nothing.
    EXPECT_EQ(log_.stamps, 1);
    EXPECT_EQ(caption(), "Notes");
}

TEST_F(NotesTest, AcceleratorsReachTheViewAndExitEndsTheProgram) {
    pc_.start();
    pc_.machine().key_to_window("Untitled - Notes", kKeyF3);
    pc_.wait(50);
    EXPECT_EQ(log_.stamps, 1);
    EXPECT_EQ(caption(), "Stamped - Notes");
    // Windows are found by caption, so after the stamp the key has to be addressed to the new one.
    pc_.machine().key_to_window("Stamped - Notes", kKeyF2);
    pc_.wait(100);
    EXPECT_EQ(pc_.exit_code(), 0);
}

TEST_F(NotesTest, TheStartUpShowStateIsKept) {
    struct Case {
        const char* arguments;
        int show;
        bool visible;
        bool iconic;
    };
    // A minimised window still counts as visible, so the first case expects both flags. In the
    // second the switch overrides the normal show state that the program was started with.
    const Case cases[] = {
        {"", SW_SHOWMINIMIZED, true, true},
        {"/hidden", SW_SHOWNORMAL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Each case has its own PC and log, and the static is pointed at that log first; the
        // fixture's own program is not started in this test.
        NotesLog log;
        NotesView::log = &log;
        AppPc pc(app_entry<NotesApp>());
        pc.start(c.arguments, c.show);
        // Without a completed start the frame's handle would be 0 and the two flags would say
        // nothing.
        ASSERT_TRUE(log.started);
        bool visible = false, iconic = false;
        pc.run([&] {
            visible = sys().windows().is_window_visible(log.frame);
            iconic = sys().windows().is_iconic(log.frame);
        });
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(iconic, c.iconic);
    }
}

}  // namespace
}  // namespace orvix::appkit
