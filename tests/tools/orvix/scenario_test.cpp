/*
 * Checks the scenario language first as text, one line split into a command and its arguments, and
 * then as whole scenarios run on a small PC. The run tests go through run_scenario, which installs
 * a program that sleeps and then asks a question, runs the text under the name t.scn and returns
 * status, transcript and error text. Status 0 means the expectations held, 1 that one failed, and
 * 2 that a line or the file could not be used. Times in the expected transcripts follow from the
 * program's 250 ms sleep and the wait lines.
 */
#include "tools/orvix/scenario.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/machine.h"
#include "platform/storage/file_system.h"

namespace orvix {
namespace {

struct SplitCase {
    const char* text;
    const char* command;
    std::vector<std::string> args;
};

TEST(ScenarioLanguage, SplitsWordsAndQuotedTexts) {
    // Inside quotes a backslash escapes only a quote or another backslash. Before other characters
    // it stays, so C:\ORVIX needs no doubling and \n remains two characters. An empty pair of
    // quotes is still an argument.
    const SplitCase cases[] = {
        {"wait 100", "wait", {"100"}},
        {"  answer   Yes  \"Save complete\" ", "answer", {"Yes", "Save complete"}},
        {R"(run "C:\ORVIX\REGBAK.EXE -e \"C:\BACKUP\" -v")",
         "run",
         {R"(C:\ORVIX\REGBAK.EXE -e "C:\BACKUP" -v)"}},
        {R"(file x "a\\b\n")", "file", {"x", R"(a\b\n)"}},
        {R"(expect "")", "expect", {""}},
    };
    for (const auto& c : cases) {
        ScenarioLine line;
        std::string error;
        ASSERT_TRUE(split_scenario_line(c.text, line, error)) << c.text;
        EXPECT_EQ(line.command, c.command) << c.text;
        EXPECT_EQ(line.args, c.args) << c.text;
    }
    ScenarioLine line;
    std::string error;
    EXPECT_FALSE(split_scenario_line(R"(run "C:\ORVIX)", line, error));
    EXPECT_EQ(error, "unterminated quoted text");
}

TEST(ScenarioLanguage, LastArgumentIsOneQuotedTextOrTheRestOfTheLine) {
    struct Case {
        const char* rest;
        size_t skip;
        const char* want;
    };
    // skip is the number of leading words to pass over. If the remainder is exactly one quoted
    // text, its quotes are removed; otherwise it is taken as written, inner quotes included, so a
    // transcript line such as msgbox "" "Save complete" can be given unchanged.
    const Case cases[] = {
        {R"("C:\ORVIX\MDECK.EXE /play E:")", 0, R"(C:\ORVIX\MDECK.EXE /play E:)"},
        {R"(C:\ORVIX\MDECK.EXE /play E:)", 0, R"(C:\ORVIX\MDECK.EXE /play E:)"},
        {R"(msgbox "" "Save complete")", 0, R"(msgbox "" "Save complete")"},
        {R"(3 voice "C:\ORVIX\WAVE\X.WAV")", 1, R"(voice "C:\ORVIX\WAVE\X.WAV")"},
        {R"(2 "a b")", 1, "a b"},
    };
    for (const auto& c : cases) {
        std::string out, error;
        ASSERT_TRUE(rest_argument(c.rest, c.skip, out, error)) << c.rest;
        EXPECT_EQ(out, c.want) << c.rest;
    }
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run_scenario(const std::string& text) {
    std::ostringstream out, err;
    ScenarioOptions options;
    options.install = [](Machine& m) {
        m.files().create_directory("C:\\TEST", "C:\\");
        write_file(m.files(), "C:\\TEST\\ASKER.EXE", "C:\\", "");
        write_file(m.files(), "C:\\WINDOWS\\NOTEPAD.EXE", "C:\\", "");
        // A program that asks a question after a while, so that answers and time can be seen.
        m.add_program(Program{"ASKER.EXE", "asker", "C:\\TEST", {}, [](const StartInfo& s) {
                                  // The sleep leaves room for an answer line that follows the run
                                  // line to be in place before the question appears.
                                  sys().time().sleep(250);
                                  // The caption is the program's arguments, so the transcript
                                  // shows which start asked: "Question" in one case, "" when it
                                  // was run without any.
                                  const int a =
                                      sys().dialogs().message_box(0, "Go on?", s.arguments, MB_YESNO);
                                  return a == IDYES ? 0 : 1;
                              }});
    };
    Scenario scenario(out, err, options);
    const int status = scenario.run_text("t.scn", text);
    return {status, out.str(), err.str()};
}

TEST(ScenarioRun, TranscriptAndExpectations) {
    // The first program starts at 0 and asks at 250. The wait ends at 1000, where the second
    // starts, to ask at 1250. The prepared No serves one question, so the second gets Yes.
    // expect-not holds although a msgbox line was just matched, because the search goes on after
    // the match; mark likewise leaves the earlier exit behind.
    const Outcome r = run_scenario(
        "uptime 5000\n"
        "run \"C:\\TEST\\ASKER.EXE Question\"\n"
        "answer No \"Go on\"\n"
        "expect start 1 asker\n"
        "wait 1000\n"
        "expect msgbox \"Question\" \"Go on?\" No\n"
        "expect-not msgbox\n"
        "expect-count 1 exit\n"
        "mark\n"
        "expect-count 0 exit\n"
        "run ASKER.EXE\n"
        "quit\n"
        "expect exit 2 asker 0\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The transcript doubles backslashes inside quoted texts, though the scenario wrote them
    // singly. The times count from 0 whatever the uptime, and quit still lets the second program
    // reach its end at 1250.
    EXPECT_EQ(r.out,
              "0 start 1 asker \"C:\\\\TEST\\\\ASKER.EXE Question\"\n"
              "250 msgbox \"Question\" \"Go on?\" No\n"
              "250 exit 1 asker 1\n"
              "1000 start 2 asker \"ASKER.EXE\"\n"
              "1250 msgbox \"\" \"Go on?\" Yes\n"
              "1250 exit 2 asker 0\n");
}

TEST(ScenarioRun, SameScenarioGivesTheSameTranscript) {
    // Programs a and b both start at 0 and both ask at 250, with one No prepared, so their order
    // must be settled the same way in each run.
    const std::string text =
        "run ASKER.EXE a\nrun ASKER.EXE b\nrun NOTEPAD.EXE\nanswer No\nwait 300\nrun ASKER.EXE c\nwait 300\n";
    const Outcome first = run_scenario(text);
    const Outcome second = run_scenario(text);
    EXPECT_EQ(first.status, 0);
    // Two empty transcripts would also be equal, so this rules them out.
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST(ScenarioRun, FailedExpectationExitsOneAndShowsWhatWasSearched) {
    const Outcome r =
        run_scenario("run ASKER.EXE\nwait 500\nexpect msgbox \"\" \"Go on?\" No\nexpect exit 1 asker\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("t.scn:3: expect failed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("    250 msgbox \"\" \"Go on?\" Yes"), std::string::npos) << r.err;
}

TEST(ScenarioRun, BadLinesStopTheRunWithFileLineAndReason) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"wait 10\nfrobnicate 3\nrun ASKER.EXE\n", "t.scn:2: unknown command \"frobnicate\""},
        {"answer \"Yes\n", "t.scn:1: unterminated quoted text"},
        {"wait soon\n", "t.scn:1: wait needs a number of milliseconds"},
        {"boot\nuptime 5\n", "t.scn:2: uptime configures the machine: it must come before boot"},
        {"answer Maybe\n", "t.scn:1: unknown answer \"Maybe\""},
        {"\n# comment\nwait\n", "t.scn:3: too few arguments for wait"},
        {"quit\nrun ASKER.EXE\n", "t.scn:2: run after quit: the PC is off"},
        {"drive C: KX3710B\n", "t.scn:1: drive needs a letter D: to Z: first"},
    };
    for (const auto& c : cases) {
        const Outcome r = run_scenario(c.text);
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("start"), std::string::npos) << "nothing after a bad line runs: " << c.text;
    }
}

TEST(ScenarioRun, NothingShowsAfterABadLine) {
    // The bad line is reached at 10 ms, while the program sleeps until 250, so it is still running
    // when the PC goes off.
    const Outcome r = run_scenario("run ASKER.EXE\nwait 10\nfrobnicate\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("start 1 asker"), std::string::npos);
    EXPECT_EQ(r.out.find("exit"), std::string::npos) << r.out;  // the PC is switched off without a word
}

TEST(ScenarioRun, MissingFileIsAnError) {
    std::ostringstream out, err;
    Scenario scenario(out, err);
    EXPECT_EQ(scenario.run_file("/nonexistent/x.scn"), 2);
    // The line number is 0 because no line was read.
    EXPECT_NE(err.str().find("/nonexistent/x.scn:0: cannot read the scenario file"), std::string::npos);
}

}  // namespace
}  // namespace orvix
