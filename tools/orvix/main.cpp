// orvix: boots the emulated PC with the Orvix Suite installed and runs scenarios on it.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/orvix/scenario.h"
#include "webnav/parser/links_command.h"

namespace {

// Goes to standard output when asked for, and to standard error with status 2 when the command
// line cannot be used.
const char kUsage[] =
    "usage: orvix run [--machine DIR] [--record WAVE] [--voices DIR] FILE\n"
    "                           boot a fresh emulated PC, carry out the scenario in FILE and print the\n"
    "                           transcript (exit 0: every expect held, 1: an expect failed, 2: bad line);\n"
    "                           --machine keeps the PC (registry, drive C:) in DIR between runs;\n"
    "                           --record mixes every sound the run plays into the wave file WAVE;\n"
    "                           --voices installs the voice files of DIR (docs/voices.md) on a new PC\n"
    "       orvix desk [--machine DIR] [--voices DIR] [--transcript] [--save SCENARIO] [SCENARIO]\n"
    "                           the PC live in a window with a remote control (docs/desk.md)\n"
    "       orvix links [--base URL] FILE...\n"
    "                           extract the numbered links of HTML pages (docs/links.md)\n"
    "       orvix --help        this text\n"
    "\n"
    "The scenario language and the transcript are described in docs/scenarios.md.\n";

// The desk is its own program next to this one, so that only it needs a display library.
int start_desk(char** argv) {
    std::error_code error;
    // The link names the running program itself, so the desk is found even when orvix was started
    // through PATH; if the link cannot be read, argv[0] has to serve.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // For a program at /b/orvix/orvix this gives /b/desk/orvix-desk, while the next statement
    // gives /b/orvix/orvix-desk, which is tried first.
    const auto desk =
        (error ? std::filesystem::path(argv[0]) : self).parent_path().parent_path() / "desk" / "orvix-desk";
    const auto beside = (error ? std::filesystem::path(argv[0]) : self).parent_path() / "orvix-desk";
    for (const auto& path : {beside, desk}) {
        if (access(path.c_str(), X_OK) != 0) continue;
        // The word "desk" gives way to the new program's argv[0], so `orvix desk --machine D` is
        // passed on as `orvix-desk --machine D`, with the closing null pointer of argv still in
        // place.
        argv[1] = const_cast<char*>("orvix-desk");
        // execv returns only when it fails; the loop then goes on to the next place.
        execv(path.c_str(), argv + 1);
    }
    std::cerr << "orvix desk: this build has no desk (orvix-desk needs SDL2; see docs/desk.md)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "links")
        return orvix::webnav::links_main({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (args[0] == "desk") return start_desk(argv);
    if (args[0] == "run") {
        orvix::ScenarioOptions options;
        size_t i = 1;
        // Options are taken in pairs: for `run --record a.wav f.txt`, i goes from 1 to 3 and
        // args[3] is the scenario file. A repeated option keeps its last value.
        while (i + 1 < args.size() &&
               (args[i] == "--record" || args[i] == "--machine" || args[i] == "--voices")) {
            (args[i] == "--record"    ? options.record_path
             : args[i] == "--machine" ? options.machine_folder
                                      : options.voices_folder) = args[i + 1];
            i += 2;
        }
        // Exactly one word must be left over; none, or more than one, ends here.
        if (args.size() != i + 1) {
            std::cerr << "orvix run: exactly one scenario file expected\n" << kUsage;
            return 2;
        }
        // Has to come before the first output on the standard streams. std::cout then buffers by
        // itself, hence the flush after the run.
        std::ios::sync_with_stdio(false);
        orvix::Scenario scenario(std::cout, std::cerr, options);
        const int status = scenario.run_file(args[i]);
        std::cout.flush();
        return status;
    }
    std::cerr << "orvix: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}
