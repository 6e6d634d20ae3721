// Start-up in its fixed order, the message loop, and the program's entry in the installed suite.
#include <cassert>

#include "detector/detector.h"
#include "detector/detector_state.h"
#include "detector/launcher.h"
#include "detector/status_window.h"
#include "detector/tray.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix {
const ResourceSet& detres_resources();  // written by orvix-rc from detres.rc
}

namespace orvix::detector {

DetectorState& state() {
    return sys().process_local<DetectorState>();
}

namespace {

// Texts loaded once; a missing library or string leaves the text empty and start-up goes on.
struct CachedText {
    int id;
    std::string CachedTexts::*field;
};
// Each entry ties a string id to the CachedTexts member it fills; load_texts walks the table.
const CachedText kCachedTexts[] = {
    {2000, &CachedTexts::caption},         {2003, &CachedTexts::tray_tip},
    {2100, &CachedTexts::program_line},    {3203, &CachedTexts::restart_question},
    {3204, &CachedTexts::cannot_start},    {3208, &CachedTexts::no_hook},
    {3210, &CachedTexts::already_running}, {3212, &CachedTexts::no_player},
};

void load_texts(DetectorState& s) {
    for (const auto& t : kCachedTexts) {
        char buffer[512] = {};
        sys().modules().load_string(s.resources, t.id, buffer, sizeof buffer);
        s.texts.*t.field = buffer;
    }
}

// The program line: the format's first "%s" replaced by the text. Done by hand, so that a stray '%' in
// the resource text cannot reach a formatting routine.
std::string fill_in(const std::string& format, const std::string& text) {
    // Only the first "%s" counts and the inserted text is not searched again: "Run %s" with "a%s"
    // gives "Run a%s".
    const size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + text + format.substr(at + 2);
}

// The menu window and the status window are both made from this class, so window_procedure serves
// both.
bool register_class(DetectorState& s) {
    WindowClass wc{kClassName, window_procedure};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.icon = sys().resources().load_icon(s.resources, kTrayIcon, 32);
    wc.icon_small = sys().resources().load_icon(s.resources, kTrayIcon, 16);
    wc.cursor = sys().windows().system_cursor(IDC_ARROW);
    wc.background = sys().gdi().get_stock_object(LTGRAY_BRUSH);
    return sys().windows().register_class(wc);
}

bool create_menu_window(DetectorState& s) {
    Windows& win = sys().windows();
    const Rect desktop = win.get_desktop_rect();
    CreateWindowArgs args;
    args.class_name = kClassName;
    args.title = kMenuTitle;
    args.style = WS_POPUP;
    // Centres a 380 by 450 window: a 640 by 480 desktop gives x = 130 and y = 15.
    args.x = (desktop.right - desktop.left - 380) / 2;
    args.y = (desktop.bottom - desktop.top - 450) / 2;
    s.menu = win.create_window(args);
    if (!s.menu) return false;
    win.show_window(s.menu, SW_HIDE);
    clear_launcher_lines();
    return true;
}

}  // namespace

int detector_main(const StartInfo& start) {
    DetectorState& s = state();
    Windows& win = sys().windows();
    s.resources = sys().modules().load_library(kResourceLibrary);
    // The texts come before the instance test because its refusal already shows two of them.
    load_texts(s);

    // The section is shared under the program's name, so a later copy finds the count raised by
    // the first and leaves with a message.
    auto* instances = static_cast<uint32_t*>(sys().modules().shared_section(kExeName, sizeof(uint32_t)));
    assert(instances);
    if (*instances != 0) {
        sys().dialogs().message_box(0, s.texts.already_running, s.texts.caption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (!register_class(s)) return 0;
    ++*instances;
    if (!create_menu_window(s)) return 0;
    // Start-up goes on without a status window: state().status is then 0, and set_lamp and
    // apply_statusbar test for that.
    create_status_window();

    s.menu_width = 640;
    s.menu_height = 480;
    s.ready = true;
    add_tray_icon();

    // The order of the tests matters: set_hook is looked at only after bind has succeeded. On
    // success the service supplies its message number and the hook handle that get_cap, set_cap
    // and release_hook pass back.
    if (!s.service.bind() || !s.service.set_hook ||
        s.service.set_hook(s.menu, &s.service_message, &s.hook) != rclk::RCLK_OK) {
        show_message(s.menu, s.texts.no_hook, MB_OK | MB_ICONWARNING);
        // The icon was added before the hook was tried, so this way out has to take it away again.
        delete_tray_icon();
        return 0;
    }
    // The loaded text is a format until here; the filled line replaces it in the same member.
    s.texts.program_line = fill_in(s.texts.program_line, remove_quotes(start.command_line));
    s.web_change_message = win.register_window_message(kWebChangeMessage);

    Msg msg;
    // Ends with the quit message, whose wparam becomes the exit code.
    while (win.get_message(&msg)) {
        win.translate_message(msg);
        win.dispatch_message(msg);
    }
    return static_cast<int>(msg.wparam);
}

int show_message(Hwnd owner, const std::string& text, uint32_t type) {
    return sys().dialogs().message_box(owner, text, state().texts.caption, type);
}

bool start_program(const std::string& command_line) {
    if (sys().processes().create_process(command_line, SW_SHOWNORMAL)) return true;
    show_message(state().menu, state().texts.cannot_start, MB_OK | MB_ICONWARNING);
    return false;
}

Program detector_program() {
    Program program{kExeName, kProgramName, "C:\\ORVIX", {rclk::kLibraryName}, detector_main};
    return program;
}

Library detres_library() {
    Library lib;
    lib.name = kResourceLibrary;
    lib.install_dir = "C:\\ORVIX";
    // The empty owner makes a pointer that does not own the resource set, so dropping the last
    // copy deletes nothing.
    lib.resources = std::shared_ptr<const ResourceSet>(std::shared_ptr<void>(), &detres_resources());
    return lib;
}

}  // namespace orvix::detector
