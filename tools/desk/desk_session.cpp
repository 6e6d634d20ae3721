/*
 * Runs the emulated PC from scenario lines and records each line that succeeds, with waits for the
 * virtual time between them. start() feeds the script, boots and launches the Run key's programs;
 * after that act() and hold() add lines while advance() moves the clock. The mark saved_until_
 * ties them together: it is the virtual time the record has reached, and the gap from it to now()
 * is the next wait. finish() closes the record before it shuts the PC down, and later actions are
 * refused.
 */
#include "tools/desk/desk_session.h"

#include <algorithm>
#include <cassert>

#include "platform/core/machine.h"
#include "platform/storage/installation.h"
#include "platform/storage/registry.h"
#include "tools/orvix/pc.h"

namespace orvix::desk {

// A leading # is quoted too, since it could otherwise start a comment. Backslashes are doubled
// only inside quotes: C:\a.exe stays as it is, while C:\my app.exe becomes "C:\\my app.exe".
std::string scenario_word(std::string_view text) {
    const bool plain =
        !text.empty() && text.find_first_of(" \t\"") == std::string_view::npos && text.front() != '#';
    if (plain) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The scenario is given both streams by reference; they are declared before it in the class, so
// they are made earlier and destroyed later.
DeskSession::DeskSession(ScenarioOptions options)
    : scenario_(std::make_unique<Scenario>(out_, err_, std::move(options))) {}

DeskSession::~DeskSession() {
    if (!finished_) finish();
}

// A line is recorded only once it has succeeded, so a refused action never enters the saved
// scenario.
std::optional<std::string> DeskSession::carry_out(const std::string& line) {
    if (finished_) return "the PC is off";
    if (auto failed = scenario_->execute_line(line)) return failed;
    saved_.push_back(line);
    return std::nullopt;
}

// Blank lines and comments are skipped but still counted, so the number in an error matches the
// file. The last line needs no line end.
std::optional<std::string> DeskSession::start(const std::string& script_name, std::string_view script_text) {
    size_t pos = 0;
    int number = 0;
    while (pos < script_text.size()) {
        size_t end = script_text.find('\n', pos);
        if (end == std::string_view::npos) end = script_text.size();
        std::string line(script_text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        ++number;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (auto failed = carry_out(line)) return script_name + ":" + std::to_string(number) + ": " + *failed;
    }
    if (auto failed = scenario_->boot()) return "cannot boot: " + *failed;
    // The record starts from the time the boot ended, so the boot itself does not become a wait.
    saved_until_ = now();
    return start_run_key();
}

std::optional<std::string> DeskSession::start_run_key() {
    // The Run key's programs, in the order their values were written, each as a `run` line.
    Registry& registry = pc()->storage().registry();
    HKEY key = 0;
    // A key that cannot be opened means no programs to start, not a failure.
    if (registry.open_key(HKEY_LOCAL_MACHINE, kRunKey, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    std::vector<std::string> commands;
    for (uint32_t i = 0;; ++i) {
        std::string name;
        uint32_t type = 0;
        std::vector<uint8_t> data;
        if (registry.enum_value(key, i, &name, &type, &data) != ERROR_SUCCESS) break;
        // Values of other types are passed over. The commands are collected and the key closed
        // before the first one runs, so a program that changes the key cannot disturb the
        // enumeration.
        if (type == REG_SZ) commands.push_back(reg_sz_text(data));
    }
    registry.close_key(key);
    for (const auto& command : commands)
        if (auto failed = act("run " + scenario_word(command))) return failed;
    return std::nullopt;
}

std::optional<std::string> DeskSession::act(const std::string& line) {
    if (finished_) return "the PC is off";
    const uint64_t t = now();
    // With the record at 1000 and the clock at 1250, "wait 250" goes in ahead of the action. The
    // mark moves even if the action then fails, because the wait has already been recorded.
    if (t > saved_until_) saved_.push_back("wait " + std::to_string(t - saved_until_));
    saved_until_ = t;
    return carry_out(line);
}

std::optional<std::string> DeskSession::hold(const std::string& command) {
    // A button already down is not pressed twice. One whose press fails is not entered as held, so
    // advance() will not repeat it.
    if (holds_.count(command)) return std::nullopt;
    if (auto failed = act(command + " " + std::to_string(kHoldPressMs))) return failed;
    holds_[command] = Hold{now()};
    return std::nullopt;
}

void DeskSession::release(const std::string& command) {
    // Pressing no more is all: the last press runs its short time out, and a receiver that has not been read
    // yet keeps it latched, as a real one does (cutting it off here would lose a press the PC never saw).
    holds_.erase(command);
}

void DeskSession::advance(uint64_t ms) {
    Machine* m = machine();
    if (!m || finished_) return;
    // A button pressed at 1000 and an advance of 100 from there give steps to 1040, 1080 and 1100,
    // with a new press after each of the first two.
    const uint64_t target = now() + ms;
    while (now() < target) {
        uint64_t step_end = target;
        for (const auto& [command, h] : holds_) step_end = std::min(step_end, h.last + kHoldRefreshMs);
        // Skipped when a refresh is already due; the press below then comes without time passing.
        if (step_end > now()) m->run_for(step_end - now());
        for (auto& [command, h] : holds_) {
            if (now() >= h.last + kHoldRefreshMs) {
                act(command + " " + std::to_string(kHoldPressMs));
                h.last = now();
            }
        }
        if (!machine()) break;
    }
}

// Without a machine the answer is the mark itself, so the gap is zero and no wait is added.
uint64_t DeskSession::now() const {
    Machine* m = scenario_->machine();
    return m ? m->clock().now() : saved_until_;
}

std::vector<std::string> DeskSession::take_transcript() {
    const std::string text = out_.str();
    std::vector<std::string> lines;
    size_t end = text.rfind('\n');
    // Only whole lines are handed out. From "a\nbc" the caller gets "a", taken_ becomes 2, and
    // "bc" waits for its line end.
    if (end == std::string::npos || end + 1 <= taken_) return lines;
    size_t pos = taken_;
    while (pos <= end) {
        const size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    taken_ = end + 1;
    // Keep the stream from growing without bound over a long session.
    if (taken_ > (1u << 20)) {
        out_.str(text.substr(taken_));
        // Replacing the text puts the write position at the start; without this, new output would
        // overwrite the unfinished line that was kept.
        out_.seekp(0, std::ios::end);
        taken_ = 0;
    }
    return lines;
}

std::string DeskSession::take_errors() {
    std::string text = err_.str();
    err_.str({});
    return text;
}

// Changes nothing: the closing wait is worked out afresh at each call, so it can be asked for in
// mid-session.
std::string DeskSession::saved_scenario() const {
    std::string text = "# Saved by orvix desk: what a person did, with the virtual time between.\n";
    for (const auto& line : saved_) text += line + "\n";
    if (now() > saved_until_) text += "wait " + std::to_string(now() - saved_until_) + "\n";
    return text;
}

int DeskSession::finish() {
    // A second call, such as the destructor's after main has finished, answers the first status
    // again.
    if (finished_) return status_;
    // The saved scenario ends where the session ends; the shut-down follows in both.
    const std::string last_wait = now() > saved_until_ ? "wait " + std::to_string(now() - saved_until_) : "";
    // Recorded before the scenario's own finish, so time spent in the shut-down is not part of
    // this wait.
    if (!last_wait.empty()) {
        saved_.push_back(last_wait);
        saved_until_ = now();
    }
    holds_.clear();
    status_ = scenario_->finish();
    finished_ = true;
    return status_;
}

}  // namespace orvix::desk
