// DeskSession: the live emulated PC behind `orvix desk`, driven by a person one scenario line at a time.
//
// Everything the person does becomes a line of the scenario language and is carried out through the same
// interpreter `orvix run` uses, so the saved scenario (the start-up script, the Run key's programs, then each
// action preceded by `wait` for the virtual time that passed) replays to the same transcript. Time passes
// only through advance(); a button held on the remote or the drive's front panel is pressed again every
// kHoldRefreshMs of virtual time until it is let go, so a hold of any length is a series of saved lines.
// Nothing here touches the host's display or clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/orvix/scenario.h"

namespace orvix::desk {

// A held button is pressed for this long, and pressed again half-way, until it is let go; so a press ends
// at most kHoldPressMs after the person lets go.
inline constexpr uint32_t kHoldPressMs = 80;
inline constexpr uint32_t kHoldRefreshMs = 40;
// At most this many transcript lines are kept for the side pane.
inline constexpr size_t kPaneLines = 400;

class DeskSession {
  public:
    explicit DeskSession(ScenarioOptions options);
    ~DeskSession();

    // Carries out the start-up script (its set-up lines configure the PC), boots the PC and starts the
    // programs of the Run key; the first line that fails, with its number.
    std::optional<std::string> start(const std::string& script_name, std::string_view script_text);

    // A person's action as a scenario line, carried out now and kept for the saved scenario.
    std::optional<std::string> act(const std::string& line);
    // A remote or panel button (`remote Menu`, `panel E: Play`) goes down or comes up.
    std::optional<std::string> hold(const std::string& command);
    void release(const std::string& command);
    bool held(const std::string& command) const { return holds_.count(command) != 0; }

    // Lets `ms` of virtual time pass (in steps that keep held buttons pressed).
    void advance(uint64_t ms);
    uint64_t now() const;  // virtual milliseconds since boot

    // Transcript lines that appeared since the last call, and errors of lines that could not be carried out.
    std::vector<std::string> take_transcript();
    std::string take_errors();

    // What the person did so far, as a scenario file (ending with the time that has passed).
    std::string saved_scenario() const;
    // Closes the programs as the end of a scenario does; the exit status of the run.
    int finish();

    Scenario& scenario() { return *scenario_; }
    Machine* machine() { return scenario_->machine(); }
    Pc* pc() { return scenario_->pc(); }

  private:
    struct Hold {
        uint64_t last = 0;  // the last press
    };
    std::optional<std::string> carry_out(const std::string& line);
    std::optional<std::string> start_run_key();

    std::ostringstream out_;
    std::ostringstream err_;
    std::unique_ptr<Scenario> scenario_;
    std::vector<std::string> saved_;
    uint64_t saved_until_ = 0;  // virtual time the saved lines have reached
    std::map<std::string, Hold> holds_;
    size_t taken_ = 0;  // characters of out_ already handed out
    bool finished_ = false;
    int status_ = 0;
};

// A text as one scenario word: quoted when it has blanks or quotes (or is empty).
std::string scenario_word(std::string_view text);

}  // namespace orvix::desk
