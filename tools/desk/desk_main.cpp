// orvix-desk: the emulated PC live in a host window, with a remote control a person can press. `orvix desk`
// starts it; docs/desk.md describes it.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/desk/desk_host.h"
#include "tools/desk/desk_session.h"
#include "tools/desk/desk_voices.h"

namespace {

// Goes to standard output with status 0 when help was asked for, and to standard error with status
// 2 after a word that cannot be placed.
const char kUsage[] =
    "usage: orvix desk [--machine DIR] [--voices DIR] [--tones] [--transcript] [--save SCENARIO] [SCENARIO]\n"
    "  boots the emulated PC with the suite started as the PC starts it, carries out SCENARIO as a start-up\n"
    "  script, and shows the PC live in a window beside a remote control and the drive's front panel.\n"
    "  --machine DIR    keep the PC (registry, drive C:) in DIR between runs\n"
    "  --voices DIR     install the voice files of DIR on a new PC, as `orvix run --voices` does\n"
    "  --tones          let the person hear the PC's own prompt files (by default the host speaks them,\n"
    "                   with files made once by espeak-ng; the PC and its transcript keep their own)\n"
    "  --transcript     print the transcript on standard output as it happens\n"
    "  --save SCENARIO  write what was done as a scenario `orvix run` replays to the same transcript\n"
    "  --host-script F  (tests) host input from F instead of a person; time passes only by its waits\n"
    "Exit status: 0 when the window was closed, 2 without a display or when the PC cannot start.\n";

}  // namespace

// The steps run from cheap to costly: arguments, display, scenario file, voices, boot, window. A
// failure in any of these but the voices ends the program with status 2 before the next step
// begins.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    orvix::ScenarioOptions options;
    orvix::desk::HostOptions host;
    std::string save_path, script_path;
    bool tones = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value matches only when another word follows it. A trailing
        // --save therefore falls through the whole chain and is reported as unexpected. The
        // following word is taken as it stands, even if it begins with dashes.
        const bool has_value = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--tones") {
            tones = true;
        } else if (a == "--transcript") {
            host.transcript_stdout = true;
        } else if (has_value && a == "--machine") {
            options.machine_folder = args[++i];
        } else if (has_value && a == "--voices") {
            options.voices_folder = args[++i];
        } else if (has_value && a == "--save") {
            save_path = args[++i];
        } else if (has_value && a == "--host-script") {
            host.host_script = args[++i];
        } else if (!a.starts_with("--") && script_path.empty()) {
            // Only the first bare word becomes the scenario; a second one finds script_path filled
            // and ends in the error branch.
            script_path = a;
        } else {
            std::cerr << "orvix desk: unexpected argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }

    // The display first: without one there is nothing to show, and the PC is not booted for nothing.
    // SDL would fall back to drawing off screen; a person could not see that, so it counts as no display
    // unless asked for by name.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not set, here and for the two display variables
    // below.
    const bool asked = forced && *forced;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display = asked || (x11 && *x11) || (wayland && *wayland);
    // SDL_Init runs only when some display was found, so the message asks SDL for its error only
    // after SDL has been tried.
    if (!display || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "orvix desk: no display to show the PC on ("
                  << (display ? SDL_GetError() : "neither DISPLAY nor WAYLAND_DISPLAY is set")
                  << "); `orvix run` runs scenarios without one\n";
        return 2;
    }

    // Stays empty without a scenario, and start() then has no lines to carry out and goes straight
    // to the boot.
    std::string script_text;
    if (!script_path.empty()) {
        std::ifstream in(script_path, std::ios::binary);
        if (!in) {
            std::cerr << "orvix desk: cannot read the scenario " << script_path << "\n";
            return 2;
        }
        // The file is read whole and in binary, so line ends arrive unchanged; start() takes off a
        // carriage return itself.
        std::stringstream buffer;
        buffer << in.rdbuf();
        script_text = buffer.str();
    }
    // Missing speech does not stop the desk: the reason is printed and spoken_folder keeps its
    // default.
    if (!tones) {
        std::string note;
        if (auto spoken = orvix::desk::spoken_voices(&note))
            host.spoken_folder = *spoken;
        else
            std::cerr << "orvix desk: " << note << "\n";
    }

    // Lives outside the block below because the saved scenario is read from it after the window
    // has gone.
    orvix::desk::DeskSession session(options);
    if (!script_path.empty()) session.scenario().set_source(script_path);
    // The name is put before the line number in a failure, so an error in the third line of a.txt
    // begins with "a.txt:3:".
    if (auto failed = session.start(script_path.empty() ? "start-up" : script_path, script_text)) {
        std::cerr << "orvix desk: " << *failed << "\n" << session.take_errors();
        return 2;
    }
    int status = 0;
    {
        // The inner block destroys the host while the session it was given still exists, and
        // before the scenario is written.
        orvix::desk::DeskHost desk(session, host);
        // Returning here writes no scenario; the session's destructor still calls finish().
        if (auto failed = desk.open()) {
            std::cerr << "orvix desk: " << *failed << "\n";
            return 2;
        }
        // A failed run only sets the status, so the shut-down, the transcript and the saved
        // scenario still follow.
        if (auto failed = desk.run()) {
            std::cerr << "orvix desk: " << *failed << "\n";
            status = 2;
        }
        // Must come before the transcript is taken, or lines written while the programs close
        // would be missed.
        session.finish();
        for (const auto& line : session.take_transcript())
            if (host.transcript_stdout) std::cout << line << '\n';
        std::cerr << session.take_errors();
    }
    // Written after finish(), which has added the last wait to the saved lines.
    if (!save_path.empty()) {
        std::ofstream out(save_path, std::ios::binary);
        out << session.saved_scenario();
        // A file that could not be opened shows up here too, since writing to it leaves the stream
        // failed.
        if (!out) {
            std::cerr << "orvix desk: cannot write " << save_path << "\n";
            return 2;
        }
    }
    return status;
}
