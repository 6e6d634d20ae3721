/*
 * Registers the suite's libraries and programs on a machine. Some program records are built here
 * from a file name, folder, library list and entry function; the others come ready-made from their
 * own modules, so changes to those belong there. regedit_main is the one entry function written
 * here; it joins the registry code's parser and runner to the message box.
 */
#include "tools/orvix/suite_install.h"

#include "deck/mdeck.h"
#include "detector/detector.h"
#include "platform/core/machine.h"
#include "platform/storage/regedit.h"
#include "pumphost/orvixhlp.h"
#include "regbak/regbak.h"
#include "service/rclkapi.h"
#include "service/rclkapi_library.h"
#include "tools/rclkmon/rclkmon.h"
#include "webnav/webnav.h"

namespace orvix {

namespace {

// The system's registry editor, in its command-line forms; errors are shown as the editor shows them.
int regedit_main(const StartInfo& start) {
    System& s = sys();
    const std::string cwd = s.processes().get_current_directory();
    auto command =
        start.argv ? parse_regedit_arguments(*start.argv) : parse_regedit_command_line(start.arguments);
    std::string error;
    // These starting values serve a command line that fails to parse: it returns 1 and its reason
    // is shown even if the line asked for silence, because the silent flag is known only after a
    // successful parse.
    int code = 1;
    bool silent = false;
    if (!command) {
        error = command.error();
    } else {
        silent = command->silent;
        code = run_regedit(*command, s.registry(), s.files(), cwd, &error);
    }
    // Text left in error by a run that returned 0 is not shown.
    if (code != 0 && !silent && !error.empty()) s.dialogs().message_box(0, error, "Registry Editor", MB_OK);
    return code;
}

}  // namespace

void install_suite_programs(Machine& machine) {
    // The system's own programs the suite starts.
    machine.add_program(Program{"REGEDIT.EXE", "regedit", "C:\\WINDOWS", {}, regedit_main});
    // The suite: the service's libraries, then its programs.
    machine.add_library(rclk::rclkapi_library());
    machine.add_library(rclk::apires_library());
    machine.add_program(
        Program{"ORVIXHLP.EXE", "orvixhlp", "C:\\ORVIX", {rclk::kLibraryName}, pumphost::orvixhlp_main});
    machine.add_program(
        Program{"RCLKMON.EXE", "rclkmon", "C:\\ORVIX", {rclk::kLibraryName}, rclkmon::rclkmon_main});
    machine.add_library(detector::detres_library());
    machine.add_program(detector::detector_program());
    machine.add_library(deck::mdeckres_library());
    machine.add_program(deck::mdeck_program());
    machine.add_library(webnav::webnavres_library());
    machine.add_program(webnav::webnav_program());
    machine.add_program(Program{"REGBAK.EXE", "Regbak", "C:\\ORVIX", {}, regbak_main});
}

}  // namespace orvix
