/*
 * Checks what the shell records when a program asks for help or beeps, and which help requests
 * answer true. The fixture puts a help file on an emulated drive before any program runs. Its
 * tests make their calls inside the deck's start callback, where sys() acts for that program, and
 * compare the records afterwards. The last test needs no machine: it searches the generated help
 * text directly.
 */
#include "platform/shell/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/emulated_file_system.h"
#include "shell_fixture.h"
#include "tests/platform/storage/test_folder.h"

namespace orvix {
namespace {

// DECK (installed in C:\TEST) with a file system whose C:\TEST holds MMDECK.HLP.
class HelpTest : public test::ShellTest {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "c" / "TEST");
        auto files = EmulatedFileSystem::open(folder_.path() / "c", nullptr);
        ASSERT_TRUE(files);
        files_ = std::move(*files);
        ASSERT_EQ(write_file(*files_, "C:\\TEST\\MMDECK.HLP", "C:\\", suite_help_file()), ERROR_SUCCESS);
        // The machine only gets a plain pointer; files_ keeps ownership, so this has to follow the
        // move into files_.
        machine.devices().files = files_.get();
    }

    // Declared before files_, so the file system is destroyed before the folder it works on.
    testing::TestFolder folder_;
    std::unique_ptr<EmulatedFileSystem> files_;
};

TEST_F(HelpTest, RequestsAreRecordedAndAMissingFileAnswersFalse) {
    struct Case {
        const char* file;
        uint32_t command;
        uintptr_t data;
        bool answer;
        const char* record;
    };
    const Case cases[] = {
        {"mmdeck.hlp", HELP_FINDER, 0, true, "help DECK \"mmdeck.hlp\" finder"},
        {"C:\\TEST\\mmdeck.hlp", HELP_CONTEXT, 16, true, "help DECK \"C:\\\\TEST\\\\mmdeck.hlp\" context 16"},
        {"mmdeck.hlp", HELP_CONTENTS, 0, true, "help DECK \"mmdeck.hlp\" contents"},
        {"mmdeck.hlp", HELP_CONTEXTPOPUP, 22, true, "help DECK \"mmdeck.hlp\" popup 22"},
        {"missing.hlp", HELP_CONTEXT, 3, false, "help DECK \"missing.hlp\" context 3"},
        {"C:\\ORVIX\\mmdeck.hlp", HELP_FINDER, 0, false, "help DECK \"C:\\\\ORVIX\\\\mmdeck.hlp\" finder"},
        {"missing.hlp", HELP_QUIT, 0, true, "help DECK \"missing.hlp\" quit"},  // closing needs no file
    };
    std::vector<bool> answers;
    start_deck([&](Hwnd h) {
        for (const auto& c : cases) answers.push_back(sys().shell().win_help(h, c.file, c.command, c.data));
    });
    const auto recorded = records("help");
    // Failed requests are recorded too, one record per call in table order, so index i pairs a
    // record with its case. The assertion stops a short list from being indexed past its end.
    ASSERT_EQ(recorded.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[i], cases[i].answer) << cases[i].record;
        EXPECT_EQ(recorded[i], cases[i].record);
    }
}

TEST_F(HelpTest, AControlsContextHelpShowsTheTopicItsDialogGivesIt) {
    // Pairs of control id and topic, ended by a zero pair. Control 1029 matches the second pair
    // and shows topic 17; 1030 is not listed and gives popup 0.
    static const uint32_t pairs[] = {1021, 16, 1029, 17, 0, 0};
    start_deck([&](Hwnd h) {
        CreateWindowArgs a;
        a.class_name = "DeckClass";
        a.style = WS_CHILD;
        a.parent = h;
        for (uintptr_t id : {1029u, 1030u}) {
            a.id = id;
            const Hwnd control = sys().windows().create_window(a);
            sys().shell().win_help(control, "mmdeck.hlp", HELP_WM_HELP, reinterpret_cast<uintptr_t>(pairs));
        }
        // Leaves no record, which is why two entries are expected after three calls.
        sys().shell().win_help(h, "mmdeck.hlp", 0x4242, 0);  // a command the viewer does not take
    });
    EXPECT_EQ(records("help"), (std::vector<std::string>{"help DECK \"mmdeck.hlp\" popup 17",
                                                         "help DECK \"mmdeck.hlp\" popup 0"}));
}

TEST_F(HelpTest, ABeepIsRecordedForItsProgram) {
    start_deck([](Hwnd) { sys().shell().message_beep(MB_ICONWARNING); });
    EXPECT_EQ(records("beep"), (std::vector<std::string>{"beep DECK"}));
}

TEST(HelpFile, ListsTheContextNumbersTheSuiteOpens) {
    const std::string file = suite_help_file();
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix.
    EXPECT_EQ(file.rfind("ORVIX-HELP 1\r\n", 0), 0u);
    for (int context : {3, 5, 16, 33, 66}) {
        // The line break before and the space after make the whole number match: 3 is not
        // satisfied by a line for 33.
        EXPECT_NE(file.find("\r\ncontext " + std::to_string(context) + " "), std::string::npos) << context;
    }
}

}  // namespace
}  // namespace orvix
