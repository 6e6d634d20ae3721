// The PC shuts down with the control panel running: it ends through its own shut-down sequence, whose saved
// status position the next start of the same PC finds in the registry. (The hook's release is shown by the
// tray's Exit in tests/scenarios/detector_exit.scn, where a program can still run afterwards.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "tools/orvix/scenario.h"

namespace orvix {
namespace {

struct ScenarioRun {
    int status;
    std::string out, err;
};
ScenarioRun run_on(const std::string& folder, const std::string& name, const std::string& text) {
    std::ostringstream out, err;
    ScenarioOptions options;
    options.machine_folder = folder;
    Scenario scenario(out, err, options);
    const int status = scenario.run_text(name, text);
    return {status, out.str(), err.str()};
}

TEST(DetectorShutdown, QuitSavesTheStatusPositionAndDeletesTheIcon) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvix-detector-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;

    const ScenarioRun first = run_on(folder, "first.scn",
                                     "run C:\\ORVIX\\DETECTOR.EXE\n"
                                     "wait 8000\n"
                                     "drag Status 50 18 10 8\n"
                                     "quit\n"
                                     "expect trayicon Detector delete\n"
                                     "expect exit 1 Detector 0\n");
    EXPECT_EQ(first.status, 0) << first.err << first.out;

    // The same PC again: the dragged place was saved.
    const ScenarioRun second =
        run_on(folder, "second.scn",
               "dump registry \"HKCU\\Software\\Vantorel Tech\\Vantorel Orvix Suite\\1.0\\Detector\"\n"
               "expect StatusX dword 864\n"
               "expect StatusY dword 680\n");
    EXPECT_EQ(second.status, 0) << second.err << second.out;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace orvix
