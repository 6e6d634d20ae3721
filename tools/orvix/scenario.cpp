/*
 * Carries out scenarios: text is cut into lines, each line into a command and its arguments, and a
 * table supplies the handler, the argument limits and the phase in which the command may come. One
 * State object holds the configuration, the machine and a cursor into the transcript. Set-up
 * commands come first; the first running command, or an explicit boot, builds the PC, and after
 * quit it stays off. The expect commands search from the cursor on, and a miss is noted while the
 * run continues, whereas a line that cannot be carried out ends it. Whole scenarios and single
 * live lines meet in execute_text(), and finish() gives the exit status.
 */
#include "tools/orvix/scenario.h"

#include "tools/orvix/scenario_state.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "platform/storage/file_system.h"
#include "platform/storage/reg_lines.h"
#include "service/shared_block.h"
#include "tools/orvix/pc.h"

namespace orvix {

// Fills `line` even when it fails, with the words read so far, since execute_text() needs the
// command to decide whether the failure matters. `error` must be empty on entry, because the loop
// tests it to see whether a quoted word went wrong.
bool split_scenario_line(std::string_view text, ScenarioLine& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    bool ok = true;
    while (ok) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        const size_t word_start = i;
        std::string word;
        // A quote opens a quoted text only at the start of a word; in ab"c it is an ordinary
        // character. An empty pair of quotes gives an empty argument.
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash escapes only a quote or another backslash, so "C:\MEDIA" keeps its
                // single backslash. In "C:\" the last quote is escaped and the text counts as
                // unterminated.
                if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    word += text[i + 1];
                    i += 2;
                    continue;
                }
                word += c;
                ++i;
            }
            if (!closed)
                error = "unterminated quoted text";
            else if (i < text.size() && text[i] != ' ' && text[i] != '\t')
                error = "a quoted text must be followed by a blank";
            if (!error.empty()) {
                // Kept from the opening quote on, unchanged, so that it can still serve as a last
                // argument.
                line.unparsed = std::string(text.substr(word_start));
                ok = false;
                break;
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        words.push_back(std::move(word));
    }
    // The command word is not part of `args`, so the limits in the command table count only what
    // follows it.
    line.command = words.empty() ? std::string() : words.front();
    line.args.assign(words.begin() + (words.empty() ? 0 : 1), words.end());
    const size_t start = text.find_first_not_of(" \t");
    const size_t after_command =
        start == std::string_view::npos ? text.size() : text.find_first_of(" \t", start);
    std::string_view rest =
        after_command == std::string_view::npos ? std::string_view() : text.substr(after_command);
    const size_t b = rest.find_first_not_of(" \t");
    const size_t e = rest.find_last_not_of(" \t");
    // `rest` is the raw text after the command, trimmed at both ends but with quotes and
    // backslashes untouched: `run "a b"  c` gives `"a b"  c`.
    line.rest = b == std::string_view::npos ? std::string() : std::string(rest.substr(b, e - b + 1));
    return ok;
}

// Takes everything after `skip` words as one text. For the rest `2 "a b"` and skip 1 the result is
// `a b`; for `2 a  b` it is `a  b`, with the inner blanks kept.
bool rest_argument(std::string_view rest, size_t skip, std::string& out, std::string& error) {
    // Step over `skip` words, honouring quotes.
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (size_t w = 0; w < skip; ++w) {
        while (i < rest.size() && blank(rest[i])) ++i;
        if (i < rest.size() && rest[i] == '"') {
            ++i;
            while (i < rest.size() && rest[i] != '"') i += (rest[i] == '\\' && i + 1 < rest.size()) ? 2 : 1;
            // Steps over the closing quote. If there is none, i ends one past the size, which is
            // why the tail is cut only after a range check: substr would throw.
            ++i;
        } else {
            while (i < rest.size() && !blank(rest[i])) ++i;
        }
    }
    while (i < rest.size() && blank(rest[i])) ++i;
    std::string_view tail = i < rest.size() ? rest.substr(i) : std::string_view();
    if (tail.empty()) {
        error = "missing text";
        return false;
    }
    if (tail.front() == '"') {
        ScenarioLine probe;
        std::string ignored;
        // The quotes are removed only when the tail is one quoted text as a whole. `"a" and "b"`
        // has further words and is taken literally, quotes included.
        if (split_scenario_line(tail, probe, ignored) && probe.args.empty() && tail.back() == '"') {
            out = probe.command;
            return true;
        }
    }
    out = std::string(tail);
    return true;
}

// Reads an unsigned decimal or 0x number: "0x1F" gives 31. A sign, trailing characters or a value
// beyond 64 bits are refused. For "12a" `value` has already become 12, so use it only when the
// result is true.
bool parse_number(std::string_view text, uint64_t& value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// Decimal only, with an optional minus but no plus; a number that does not fit an int is refused.
bool parse_int(std::string_view text, int& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// Before boot there is no transcript, and the empty one stands in, so the expect commands work in
// that phase too.
auto Scenario::State::lines() const -> const std::vector<std::string>& {
    return machine ? machine->transcript().lines() : empty_transcript;
}

auto Scenario::State::boot() -> Outcome {
    // Makes repeated calls harmless: execute() calls this before each running command, and the
    // first such call builds the PC.
    if (machine) return std::nullopt;
    auto booted = Pc::boot(config);
    if (!booted) return "cannot boot: " + booted.error();
    pc = std::move(*booted);
    machine = &pc->machine();
    machine->transcript().set_sink([this](const std::string& line) { out << line << '\n'; });
    if (options.install) options.install(*machine);
    return std::nullopt;
}

// Each entry gives the handler, the phase, and the least and greatest number of arguments, with
// SIZE_MAX for no upper limit. Setup commands are refused once the machine exists, running
// commands boot it if needed, and the others are left to their handlers.
auto Scenario::State::commands() -> const std::map<std::string, Command>& {
    static const std::map<std::string, Command> table = {
        {"uptime", {&State::cmd_uptime, Phase::setup, 1, 1}},
        {"mixer", {&State::cmd_mixer, Phase::setup, 1, 1}},
        {"drive", {&State::cmd_drive, Phase::setup, 2, 6}},
        {"plaindrive", {&State::cmd_plaindrive, Phase::setup, 1, 1}},
        {"disc", {&State::cmd_disc, Phase::running, 2, 2}},
        {"tray", {&State::cmd_tray, Phase::running, 2, 2}},
        {"remove", {&State::cmd_remove, Phase::running, 1, 1}},
        {"remote", {&State::cmd_remote, Phase::running, 1, 3}},
        {"panel", {&State::cmd_panel, Phase::running, 2, 3}},
        {"mixerset", {&State::cmd_mixerset, Phase::running, 2, 2}},
        {"click", {&State::cmd_click, Phase::running, 3, 4}},
        {"hover", {&State::cmd_hover, Phase::running, 3, 3}},
        {"drag", {&State::cmd_drag, Phase::running, 5, 5}},
        {"sysmenu", {&State::cmd_sysmenu, Phase::running, 2, 2}},
        {"trayicon", {&State::cmd_trayicon, Phase::running, 2, 2}},
        {"choose", {&State::cmd_choose, Phase::running, 1, SIZE_MAX}},
        {"filedialog", {&State::cmd_filedialog, Phase::running, 1, SIZE_MAX}},
        {"press", {&State::cmd_press, Phase::running, 2, 2}},
        {"check", {&State::cmd_check, Phase::running, 3, 3}},
        {"type", {&State::cmd_type, Phase::running, 3, SIZE_MAX}},
        {"select", {&State::cmd_select, Phase::running, 3, 4}},
        {"slide", {&State::cmd_slide, Phase::running, 3, 3}},
        {"snapshot", {&State::cmd_snapshot, Phase::running, 1, 1}},
        {"key", {&State::cmd_key, Phase::running, 2, 2}},
        {"screen", {&State::cmd_screen, Phase::setup, 2, 2}},
        {"boot", {&State::cmd_boot, Phase::any, 0, 0}},
        {"reg", {&State::cmd_reg, Phase::running, 4, 4}},
        {"regdel", {&State::cmd_regdel, Phase::running, 1, 2}},
        {"file", {&State::cmd_file, Phase::running, 2, SIZE_MAX}},
        {"web", {&State::cmd_web, Phase::running, 2, 7}},
        {"browser", {&State::cmd_browser, Phase::any, 3, 3}},
        {"dump", {&State::cmd_dump, Phase::running, 1, 2}},
        {"run", {&State::cmd_run, Phase::running, 1, SIZE_MAX}},
        {"wait", {&State::cmd_wait, Phase::running, 1, 1}},
        {"answer", {&State::cmd_answer, Phase::running, 1, 2}},
        {"expect", {&State::cmd_expect, Phase::any, 1, SIZE_MAX}},
        {"expect-not", {&State::cmd_expect_not, Phase::any, 1, SIZE_MAX}},
        {"expect-count", {&State::cmd_expect_count, Phase::any, 2, SIZE_MAX}},
        {"mark", {&State::cmd_mark, Phase::any, 0, 0}},
        {"quit", {&State::cmd_quit, Phase::running, 0, 0}},
    };
    return table;
}

auto Scenario::State::execute(const ScenarioLine& line) -> Outcome {
    const auto& table = commands();
    auto it = table.find(line.command);
    if (it == table.end()) return "unknown command \"" + line.command + "\"";
    const Command& c = it->second;
    if (line.args.size() < c.min_args) return "too few arguments for " + line.command;
    if (line.args.size() > c.max_args) return "too many arguments for " + line.command;
    if (c.phase == Phase::setup && machine)
        return line.command + " configures the machine: it must come before boot";
    if (c.phase == Phase::running) {
        // Tested before boot(), which would report success here because `machine` stays set after
        // quit.
        if (stopped) return line.command + " after quit: the PC is off";
        if (Outcome failed = boot()) return failed;
    }
    Outcome result = (this->*c.handler)(line);
    // After a command that succeeded, the machine gets its turn before the next line is read.
    // During set-up there is no machine yet, and after quit it is off.
    if (!result && machine && !stopped) machine->run_ready();
    return result;
}

auto Scenario::State::cmd_boot(const ScenarioLine&) -> Outcome {
    if (stopped) return "boot after quit: the PC is off";
    return boot();  // nothing happens when the PC runs already
}

// Only notes the failure: the scenario goes on and finish() turns the flag into status 1. The
// lines listed are those from the cursor to the end.
auto Scenario::State::report_expect(const ScenarioLine& l, const std::string& what) -> void {
    expect_failed = true;
    err << file << ":" << l.number << ": " << what << "\n";
    err << "  transcript lines searched (after the cursor):\n";
    const auto& all = lines();
    if (cursor >= all.size()) err << "    (none)\n";
    for (size_t i = cursor; i < all.size(); ++i) err << "    " << all[i] << "\n";
}

auto Scenario::State::cmd_expect(const ScenarioLine& l) -> Outcome {
    std::string text, error;
    if (!rest_argument(l.rest, 0, text, error)) return "expect: " + error;
    const auto& all = lines();
    for (size_t i = cursor; i < all.size(); ++i) {
        if (all[i].find(text) != std::string::npos) {
            // The cursor moves just past the match, so successive expects must match in order.
            // With lines A, B, A the first `expect A` sets it to 1 and the second finds the last
            // line and sets it to 3. After a miss it stays put.
            cursor = i + 1;
            return std::nullopt;
        }
    }
    report_expect(l, "expect failed: no transcript line contains \"" + text + "\"");
    return std::nullopt;
}

// Looks only at lines already written, from the cursor on, and leaves the cursor where it is.
auto Scenario::State::cmd_expect_not(const ScenarioLine& l) -> Outcome {
    std::string text, error;
    if (!rest_argument(l.rest, 0, text, error)) return "expect-not: " + error;
    const auto& all = lines();
    for (size_t i = cursor; i < all.size(); ++i) {
        if (all[i].find(text) != std::string::npos) {
            report_expect(l, "expect-not failed: a transcript line contains \"" + text + "\": " + all[i]);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

auto Scenario::State::cmd_expect_count(const ScenarioLine& l) -> Outcome {
    uint64_t n = 0;
    if (!parse_number(l.args[0], n)) return "expect-count needs a count first";
    std::string text, error;
    if (!rest_argument(l.rest, 1, text, error)) return "expect-count: " + error;
    const auto& all = lines();
    uint64_t found = 0;
    // Counts lines, not occurrences: a line with the text twice adds one. The cursor does not
    // move.
    for (size_t i = cursor; i < all.size(); ++i) found += all[i].find(text) != std::string::npos ? 1 : 0;
    if (found != n) {
        report_expect(l, "expect-count failed: " + std::to_string(found) + " lines contain \"" + text +
                             "\", expected " + std::to_string(n));
    }
    return std::nullopt;
}

auto Scenario::State::cmd_mark(const ScenarioLine&) -> Outcome {
    // Later expects see only lines added after this point.
    cursor = lines().size();
    return std::nullopt;
}

auto Scenario::State::cmd_quit(const ScenarioLine&) -> Outcome {
    machine->shutdown();
    // The machine object is kept so that the transcript can still be searched; the flag stops
    // later running commands and a second shutdown in finish().
    stopped = true;
    return std::nullopt;
}

auto Scenario::State::run(std::string_view text) -> int {
    int number = 0;
    size_t pos = 0;
    // The test allows pos to equal the size, so empty text and text ending in a newline get one
    // last empty line, which the `end == text.size()` check then leaves.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Blank and comment lines are counted too, so messages give the line number in the file.
        ++number;
        pos = end + 1;
        const size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        // The first line that cannot be carried out ends the run without finish(), so no recording
        // is written.
        if (Outcome failure = execute_text(raw, number)) return fail(number, *failure);
        if (end == text.size()) break;
    }
    return finish();
}

auto Scenario::State::execute_text(std::string_view raw, int number) -> Outcome {
    ScenarioLine line;
    line.number = number;
    std::string error;
    if (!split_scenario_line(raw, line, error)) {
        // The last argument of these commands may be any text up to the end of the line.
        static const char* const kRawLast[] = {"run", "file", "expect", "expect-not", "expect-count"};
        bool raw_last = false;
        for (const char* c : kRawLast) raw_last = raw_last || line.command == c;
        if (!raw_last) return error;
        // For `expect "C:\"` splitting fails, but the broken piece still counts as an argument and
        // passes the minimum. The expect handlers read `rest`, so they search for the text with
        // its quotes.
        line.args.push_back(line.unparsed);
    }
    return execute(line);
}

// Shuts the machine down before the recording is written. A recording that cannot be written gives
// 2, even if an expect failed as well. Calling this after quit does not shut down twice.
auto Scenario::State::finish() -> int {
    if (machine && !stopped) {
        machine->shutdown();
        stopped = true;
    }
    std::string error;
    if (pc && !pc->finish_recording(&error)) {
        err << file << ": " << error << "\n";
        return 2;
    }
    return expect_failed ? 1 : 0;
}

auto Scenario::State::fail(int number, const std::string& reason) -> int {
    // Nothing after the bad line may show: the PC is switched off without a word.
    if (machine) machine->transcript().set_sink({});
    // Puts the transcript printed so far ahead of the message, as the two streams may be buffered
    // differently.
    out.flush();
    err << file << ":" << number << ": " << reason << "\n";
    return 2;
}

Scenario::Scenario(std::ostream& out, std::ostream& err, ScenarioOptions options)
    : s_(std::make_unique<State>(out, err, std::move(options))) {}

// Defined where State is a complete type, which the unique_ptr needs to delete it.
Scenario::~Scenario() = default;

int Scenario::run_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    s_->file = path;
    // Set before the run, so that relative names can be resolved against the scenario's own
    // folder.
    s_->base_folder = std::filesystem::path(path).parent_path();
    if (!in) {
        s_->err << path << ":0: cannot read the scenario file\n";
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return s_->run(buffer.str());
}

int Scenario::run_text(const std::string& name, std::string_view text) {
    // Sets only the name used in messages; the base folder stays as it was.
    s_->file = name;
    return s_->run(text);
}

const std::vector<std::string>& Scenario::transcript() const {
    return s_->lines();
}

std::optional<std::string> Scenario::execute_line(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos || text[first] == '#') return std::nullopt;
    // Blank and comment lines return earlier and do not advance this count, unlike in a file. The
    // reason for a failure goes back to the caller instead of being printed, and the session can
    // go on.
    return s_->execute_text(text, ++s_->live_lines);
}

void Scenario::set_source(const std::string& path) {
    s_->file = path;
    s_->base_folder = std::filesystem::path(path).parent_path();
}

std::optional<std::string> Scenario::boot() {
    // Needed because State::boot() sees the machine object kept after quit and would report
    // success.
    if (s_->stopped) return "the PC is off";
    return s_->boot();
}

// Null before boot and again after quit, although the object itself lives on for transcript().
Machine* Scenario::machine() {
    return s_->stopped ? nullptr : s_->machine;
}

Pc* Scenario::pc() {
    return s_->stopped ? nullptr : s_->pc.get();
}

int Scenario::finish() {
    return s_->finish();
}

}  // namespace orvix
