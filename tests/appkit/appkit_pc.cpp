/*
 * Builds the machine the appkit tests run on and gives them a way to look into it. The constructor
 * boots a PC, adds the demo program and its resource library, and puts the program's file on disk;
 * start then launches it and keeps its process id, which exit_code needs. Calls into the system go
 * through tasks on the machine, and time passes for the programs only while the machine runs. What
 * they did is read back from the transcript, the exit code or single pixels.
 */
#include "tests/appkit/appkit_pc.h"

#include <gtest/gtest.h>

#include "data/art/image_files.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/storage/file_system.h"
#include "tests/appkit/appkit_demo_ids.h"

namespace orvix {
const ResourceSet& appkit_demo_resources();  // written by orvix-rc
}

namespace orvix::test {

namespace {

// A packed DIB (a bitmap file without its file header) of a button face: a plain colour in a raised or
// sunken edge.
std::vector<uint8_t> face(art::Rgb colour, bool raised) {
    art::Image image(kFaceWidth, kFaceHeight, colour);
    art::bevel(image, 0, 0, kFaceWidth, kFaceHeight, 1, raised);
    std::vector<uint8_t> file = art::bmp_8bit(image);
    // The file header of a BMP is 14 bytes long; what follows it is the form in which bitmap
    // resources are kept.
    return std::vector<uint8_t>(file.begin() + 14, file.end());
}

std::shared_ptr<const ResourceSet> demo_resources() {
    // A copy, so that adding the pictures leaves the compiled set alone. Each call builds a new
    // one.
    auto set = std::make_shared<ResourceSet>(appkit_demo_resources());
    set->bitmaps[std::string("PLAYU")] = face(kPlayUp, true);
    set->bitmaps[std::string("PLAYD")] = face(kPlayDown, false);
    set->bitmaps[std::string("PLAYF")] = face(kPlayFocused, true);
    set->bitmaps[std::string("PLAYX")] = face(kPlayDisabled, true);
    set->bitmaps[std::string("STOPU")] = face(kStopUp, true);
    set->bitmaps[std::string("STOPD")] = face(kStopDown, false);
    return set;
}

}  // namespace

AppPc::AppPc(ProgramMain main) {
    PcConfig config;
    config.machine.screen_width = 640;
    config.machine.screen_height = 480;
    auto booted = Pc::boot(config);
    EXPECT_TRUE(booted) << booted.error();
    pc_ = std::move(*booted);
    Program program{"AKDEMO.EXE", "akdemo", "C:\\TEST", {}, std::move(main)};
    program.resources = demo_resources();
    pc_->machine().add_program(std::move(program));
    // Its resource library: the same resources, but string 1 is its own and IDS_STOP_TIP is missing.
    auto library_set = std::make_shared<ResourceSet>(*demo_resources());
    // library_set is a separate copy, so these changes do not reach the program's own resources.
    library_set->strings[1] = "Library string";
    library_set->strings.erase(IDS_STOP_TIP);
    // The caption tells a test which of the two sets a panel came from. at() throws if the script
    // has no such dialog.
    library_set->dialogs.at(ResourceName(static_cast<uint16_t>(IDD_PANEL))).caption = "Library panel";
    Library library;
    library.name = "AKDEMORS.DLL";
    library.attach = [] { return true; };
    library.detach = [] {};
    library.install_dir = "C:\\TEST";
    library.resources = library_set;
    pc_->machine().add_library(std::move(library));
    pc_->machine().run_task(
        "install",
        [] {
            sys().files().create_directory("C:\\TEST", "C:\\");
            write_file(sys().files(), "C:\\TEST\\AKDEMO.EXE", "C:\\", "x");
        },
        10);
}

void AppPc::start(const std::string& arguments, int show) {
    std::string line = "C:\\TEST\\AKDEMO.EXE";
    if (!arguments.empty()) line += " " + arguments;
    auto started = machine().shell_execute(line, show);
    // On failure this leaves start at once, with pid_ unchanged.
    ASSERT_TRUE(started);
    pid_ = started->pid;
    machine().run_for(100);
}

// Callers capture locals by reference and read them right afterwards, so fn has to be finished
// when this returns.
void AppPc::run(const std::function<void()>& fn) {
    EXPECT_TRUE(machine().run_task("test", fn, 1000));
    machine().run_for(1);
}

// Lines are searched one by one, so a text that spans two of them is not found.
bool AppPc::saw(std::string_view text) const {
    for (const std::string& line : pc_->machine().transcript().lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string AppPc::transcript() const {
    std::string out;
    for (const std::string& line : pc_->machine().transcript().lines()) out += line + "\n";
    return out;
}

std::optional<int> AppPc::exit_code() {
    std::optional<int> code;
    machine().run_task(
        "exit code", [&] { code = sys().processes().get_exit_code(pid_); }, 10);
    return code;
}

art::Rgb pixel_of(AppPc& pc, Hwnd hwnd, int x, int y) {
    COLORREF colour = 0;
    pc.run([&] {
        const Hdc hdc = sys().gdi().get_dc(hwnd);
        colour = sys().gdi().get_pixel(hdc, x, y);
        sys().gdi().release_dc(hwnd, hdc);
    });
    // A COLORREF keeps red in its lowest byte: kPlayDown, {0, 160, 0}, arrives as 0x00A000, and
    // the shift by 8 gives 160 for green.
    return art::Rgb{static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                    static_cast<uint8_t>((colour >> 16) & 0xFF)};
}

}  // namespace orvix::test
