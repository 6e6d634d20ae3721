// The state of a running scenario, shared by the files that carry out its commands (private to orvix).
//
// scenario.cpp holds the language (splitting, the command table, expectations, the run); the commands that
// set up and drive the machine are in scenario_machine.cpp, those a person does on the desktop in
// scenario_desktop.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/drive/drive_models.h"
#include "tools/orvix/control_items.h"
#include "tools/orvix/pc.h"
#include "tools/orvix/scenario.h"

namespace orvix {

// A number in decimal or 0x hex.
bool parse_number(std::string_view text, uint64_t& value);
// A signed number (coordinates).
bool parse_int(std::string_view text, int& value);
// What a command says when its window is not there: "no visible window titled …" or "… of PROGRAM".
std::string no_window_text(const std::string& window);

struct Scenario::State {
    std::ostream& out;
    std::ostream& err;
    ScenarioOptions options;
    PcConfig config;
    std::unique_ptr<Pc> pc;
    Machine* machine = nullptr;
    bool stopped = false;
    size_t cursor = 0;
    bool expect_failed = false;
    std::string file;
    // The scenario file's folder: relative host paths in the scenario are taken from there, as in a script.
    std::filesystem::path base_folder;
    std::vector<std::string> empty_transcript;

    State(std::ostream& o, std::ostream& e, ScenarioOptions opts) : out(o), err(e), options(std::move(opts)) {
        config.record_path = options.record_path;
        config.machine_folder = options.machine_folder;
        config.voices_folder = options.voices_folder;
    }

    // A failed line: the reason, to be reported with file and line number.
    using Outcome = std::optional<std::string>;
    std::string host_path(const std::string& path) const;
    const std::vector<std::string>& lines() const;
    Outcome boot();

    using Handler = Outcome (State::*)(const ScenarioLine&);
    enum class Phase { setup, running, any };
    struct Command {
        Handler handler;
        Phase phase;
        size_t min_args;
        size_t max_args;
    };
    static const std::map<std::string, Command>& commands();
    Outcome execute(const ScenarioLine& line);
    Outcome cmd_uptime(const ScenarioLine& l);
    Outcome cmd_screen(const ScenarioLine& l);
    static std::optional<char> drive_letter(const std::string& word);
    Outcome cmd_drive(const ScenarioLine& l);
    Outcome cmd_plaindrive(const ScenarioLine& l);
    Outcome add_drive_config(drive::DriveConfig config);
    static Outcome outcome(const Result<void, std::string>& r);
    std::optional<uint32_t> hold_time(const ScenarioLine& l, size_t index);
    Outcome cmd_disc(const ScenarioLine& l);
    Outcome cmd_tray(const ScenarioLine& l);
    Outcome cmd_remove(const ScenarioLine& l);
    Outcome cmd_remote(const ScenarioLine& l);
    Outcome cmd_panel(const ScenarioLine& l);
    Outcome cmd_click(const ScenarioLine& l);
    Outcome cmd_hover(const ScenarioLine& l);
    Outcome cmd_drag(const ScenarioLine& l);
    Outcome cmd_sysmenu(const ScenarioLine& l);
    Outcome cmd_trayicon(const ScenarioLine& l);
    Outcome cmd_choose(const ScenarioLine& l);
    Outcome cmd_filedialog(const ScenarioLine& l);
    Outcome cmd_press(const ScenarioLine& l);
    Outcome cmd_check(const ScenarioLine& l);
    Outcome cmd_type(const ScenarioLine& l);
    Outcome cmd_select(const ScenarioLine& l);
    Outcome cmd_slide(const ScenarioLine& l);
    Outcome slide_trackbar(Hwnd top, Hwnd control, const std::string& to_pos);
    Outcome slide_scroll_bar(Hwnd top, Hwnd control, const std::string& to_pos);
    Outcome slide_up_down(Hwnd top, Hwnd control, const std::string& to_pos);
    Point in_top(Hwnd control, Point at);  // a point of a control in its top-level window's client area
    // Controls: found by text or #ID; asked with a message sent from outside every program; clicked where a
    // person would (a point of the control's client area).
    std::vector<Hwnd> controls_of(Hwnd top);
    Hwnd find_control(Hwnd top, const std::string& name);
    Outcome control_of(const ScenarioLine& l, Hwnd* top, Hwnd* control);
    // `keep` holds what lp points into for as long as the send may run.
    Lresult ask(Hwnd control, uint32_t msg, Wparam wp, Lparam lp, std::shared_ptr<void> keep = nullptr);
    ControlAsk asker();
    std::string control_state(Hwnd control);
    void click_in(Hwnd control, Point at, bool double_click);
    Outcome dump_windows();
    Outcome dump_window(const std::string& window);
    Outcome dump_file(const std::string& path);
    Outcome cmd_snapshot(const ScenarioLine& l);
    Outcome cmd_key(const ScenarioLine& l);
    Outcome cmd_mixer(const ScenarioLine& l);
    Outcome cmd_mixerset(const ScenarioLine& l);
    Outcome cmd_boot(const ScenarioLine&);
    Outcome cmd_reg(const ScenarioLine& l);
    Outcome cmd_regdel(const ScenarioLine& l);
    Outcome cmd_file(const ScenarioLine& l);
    // The page store and the browser stand-ins (scenario_web.cpp).
    Outcome cmd_web(const ScenarioLine& l);
    Outcome cmd_browser(const ScenarioLine& l);

    // The service's state record, as the clients see it.
    Outcome dump_state();
    Outcome cmd_dump(const ScenarioLine& l);
    Outcome cmd_run(const ScenarioLine& l);
    Outcome cmd_wait(const ScenarioLine& l);
    Outcome cmd_answer(const ScenarioLine& l);
    void report_expect(const ScenarioLine& l, const std::string& what);
    Outcome cmd_expect(const ScenarioLine& l);
    Outcome cmd_expect_not(const ScenarioLine& l);
    Outcome cmd_expect_count(const ScenarioLine& l);
    Outcome cmd_mark(const ScenarioLine&);
    Outcome cmd_quit(const ScenarioLine&);
    int run(std::string_view text);
    // One line of text (not blank, not a comment): split and carried out.
    Outcome execute_text(std::string_view raw, int number);
    // The end of a run: the programs closed, the recording written; the exit status.
    int finish();
    int live_lines = 0;  // lines given one at a time (a live session)

    int fail(int number, const std::string& reason);
};

}  // namespace orvix
