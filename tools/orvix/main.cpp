// orvix: boots the emulated PC with the Orvix Suite installed and runs scenarios on it.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/orvix/scenario.h"
#include "tools/orvix/suite_install.h"

namespace {

const char kUsage[] =
    "usage: orvix run FILE      boot a fresh emulated PC, carry out the scenario in FILE and print the\n"
    "                           transcript (exit 0: every expect held, 1: an expect failed, 2: bad line)\n"
    "       orvix --help        this text\n"
    "\n"
    "The scenario language and the transcript are described in docs/scenarios.md.\n";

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
    if (args[0] == "run") {
        if (args.size() != 2) {
            std::cerr << "orvix run: exactly one scenario file expected\n" << kUsage;
            return 2;
        }
        std::ios::sync_with_stdio(false);
        orvix::ScenarioOptions options;
        options.install = orvix::install_suite_programs;
        orvix::Scenario scenario(std::cout, std::cerr, options);
        const int status = scenario.run_file(args[1]);
        std::cout.flush();
        return status;
    }
    std::cerr << "orvix: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}
