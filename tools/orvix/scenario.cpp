#include "tools/orvix/scenario.h"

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

bool split_scenario_line(std::string_view text, ScenarioLine& line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    bool ok = true;
    while (ok) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        const size_t word_start = i;
        std::string word;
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
                line.unparsed = std::string(text.substr(word_start));
                ok = false;
                break;
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        words.push_back(std::move(word));
    }
    line.command = words.empty() ? std::string() : words.front();
    line.args.assign(words.begin() + (words.empty() ? 0 : 1), words.end());
    const size_t start = text.find_first_not_of(" \t");
    const size_t after_command =
        start == std::string_view::npos ? text.size() : text.find_first_of(" \t", start);
    std::string_view rest =
        after_command == std::string_view::npos ? std::string_view() : text.substr(after_command);
    const size_t b = rest.find_first_not_of(" \t");
    const size_t e = rest.find_last_not_of(" \t");
    line.rest = b == std::string_view::npos ? std::string() : std::string(rest.substr(b, e - b + 1));
    return ok;
}

bool rest_argument(std::string_view rest, size_t skip, std::string& out, std::string& error) {
    // Step over `skip` words, honouring quotes.
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (size_t w = 0; w < skip; ++w) {
        while (i < rest.size() && blank(rest[i])) ++i;
        if (i < rest.size() && rest[i] == '"') {
            ++i;
            while (i < rest.size() && rest[i] != '"') i += (rest[i] == '\\' && i + 1 < rest.size()) ? 2 : 1;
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
        if (split_scenario_line(tail, probe, ignored) && probe.args.empty() && tail.back() == '"') {
            out = probe.command;
            return true;
        }
    }
    out = std::string(tail);
    return true;
}

namespace {

bool parse_number(std::string_view text, uint64_t& value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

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

    std::string host_path(const std::string& path) const {
        const std::filesystem::path p(path);
        return p.is_relative() && !base_folder.empty() ? (base_folder / p).string() : path;
    }

    const std::vector<std::string>& lines() const {
        return machine ? machine->transcript().lines() : empty_transcript;
    }

    Outcome boot() {
        if (machine) return std::nullopt;
        auto booted = Pc::boot(config);
        if (!booted) return "cannot boot: " + booted.error();
        pc = std::move(*booted);
        machine = &pc->machine();
        machine->transcript().set_sink([this](const std::string& line) { out << line << '\n'; });
        if (options.install) options.install(*machine);
        return std::nullopt;
    }

    using Handler = Outcome (State::*)(const ScenarioLine&);
    enum class Phase { setup, running, any };
    struct Command {
        Handler handler;
        Phase phase;
        size_t min_args;
        size_t max_args;
    };

    static const std::map<std::string, Command>& commands() {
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
            {"snapshot", {&State::cmd_snapshot, Phase::running, 1, 1}},
            {"key", {&State::cmd_key, Phase::running, 2, 2}},
            {"screen", {&State::cmd_screen, Phase::setup, 2, 2}},
            {"boot", {&State::cmd_boot, Phase::any, 0, 0}},
            {"reg", {&State::cmd_reg, Phase::running, 4, 4}},
            {"regdel", {&State::cmd_regdel, Phase::running, 1, 2}},
            {"file", {&State::cmd_file, Phase::running, 2, SIZE_MAX}},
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

    Outcome execute(const ScenarioLine& line) {
        const auto& table = commands();
        auto it = table.find(line.command);
        if (it == table.end()) return "unknown command \"" + line.command + "\"";
        const Command& c = it->second;
        if (line.args.size() < c.min_args) return "too few arguments for " + line.command;
        if (line.args.size() > c.max_args) return "too many arguments for " + line.command;
        if (c.phase == Phase::setup && machine)
            return line.command + " configures the machine: it must come before boot";
        if (c.phase == Phase::running) {
            if (stopped) return line.command + " after quit: the PC is off";
            if (Outcome failed = boot()) return failed;
        }
        Outcome result = (this->*c.handler)(line);
        if (!result && machine && !stopped) machine->run_ready();
        return result;
    }

    Outcome cmd_uptime(const ScenarioLine& l) {
        uint64_t ms = 0;
        if (!parse_number(l.args[0], ms)) return "uptime needs a number of milliseconds";
        config.machine.uptime_ms = ms;
        return std::nullopt;
    }

    Outcome cmd_screen(const ScenarioLine& l) {
        uint64_t w = 0, h = 0;
        if (!parse_number(l.args[0], w) || !parse_number(l.args[1], h) || w == 0 || h == 0 || w > 16384 ||
            h > 16384)
            return "screen needs a width and a height in pixels";
        config.machine.screen_width = static_cast<int>(w);
        config.machine.screen_height = static_cast<int>(h);
        return std::nullopt;
    }

    static std::optional<char> drive_letter(const std::string& word) {
        if (word.size() != 2 || word[1] != ':') return std::nullopt;
        const char c = static_cast<char>(word[0] & ~0x20);
        if (c < 'D' || c > 'Z') return std::nullopt;  // A: and B: are floppies, C: is the hard disk
        return c;
    }

    Outcome cmd_drive(const ScenarioLine& l) {
        auto letter = drive_letter(l.args[0]);
        if (!letter) return "drive needs a letter D: to Z: first";
        std::string revision;
        std::optional<bool> autoinsert;
        for (size_t i = 2; i < l.args.size(); i += 2) {
            if (i + 1 >= l.args.size()) return "drive: " + l.args[i] + " needs a value";
            if (l.args[i] == "rev")
                revision = l.args[i + 1];
            else if (l.args[i] == "autoinsert" && (l.args[i + 1] == "0" || l.args[i + 1] == "1"))
                autoinsert = l.args[i + 1] == "1";
            else
                return "drive: unknown option " + l.args[i] + " (rev REV, autoinsert 0|1)";
        }
        auto config = drive::drive_config_for(*letter, l.args[1], revision);
        if (!config) return "drive: unknown model " + l.args[1];
        if (autoinsert) config->auto_insert_notification = *autoinsert;
        return add_drive_config(*config);
    }

    Outcome cmd_plaindrive(const ScenarioLine& l) {
        auto letter = drive_letter(l.args[0]);
        if (!letter) return "plaindrive needs a letter D: to Z:";
        return add_drive_config(*drive::drive_config_for(*letter, drive::plain_drive_model().product));
    }

    Outcome add_drive_config(drive::DriveConfig config) {
        for (const auto& d : this->config.drives)
            if (d.letter == config.letter)
                return std::string("drive ") + config.letter + ": is already there";
        this->config.drives.push_back(std::move(config));
        return std::nullopt;
    }

    static Outcome outcome(const Result<void, std::string>& r) {
        if (r) return std::nullopt;
        return r.error();
    }

    std::optional<uint32_t> hold_time(const ScenarioLine& l, size_t index) {
        if (l.args.size() <= index) return drive::kDefaultHoldMs;
        uint64_t ms = 0;
        if (!parse_number(l.args[index], ms) || ms > 3600000) return std::nullopt;
        return static_cast<uint32_t>(ms);
    }

    Outcome cmd_disc(const ScenarioLine& l) {
        auto letter = drive_letter(l.args[0]);
        if (!letter) return "disc needs a drive letter";
        if (Outcome failed = outcome(pc->bay().insert(*letter, l.args[1], base_folder)))
            return "disc: " + *failed;
        return std::nullopt;
    }

    Outcome cmd_tray(const ScenarioLine& l) {
        auto letter = drive_letter(l.args[0]);
        if (!letter || (l.args[1] != "open" && l.args[1] != "close"))
            return "tray needs a drive letter and open or close";
        if (Outcome failed = outcome(pc->bay().tray(*letter, l.args[1] == "open"))) return "tray: " + *failed;
        return std::nullopt;
    }

    Outcome cmd_remove(const ScenarioLine& l) {
        auto letter = drive_letter(l.args[0]);
        if (!letter) return "remove needs a drive letter";
        if (Outcome failed = outcome(pc->bay().remove(*letter))) return "remove: " + *failed;
        return std::nullopt;
    }

    Outcome cmd_remote(const ScenarioLine& l) {
        if (l.args[0] == "code") {
            if (l.args.size() < 2) return "remote code needs twelve hexadecimal digits";
            auto ms = hold_time(l, 2);
            if (!ms) return "remote: bad hold time";
            if (Outcome failed = outcome(pc->bay().remote_code(l.args[1], *ms))) return "remote: " + *failed;
            return std::nullopt;
        }
        if (l.args.size() > 2) return "too many arguments for remote";
        auto ms = hold_time(l, 1);
        if (!ms) return "remote: bad hold time";
        if (Outcome failed = outcome(pc->bay().remote_button(l.args[0], *ms))) return "remote: " + *failed;
        return std::nullopt;
    }

    Outcome cmd_panel(const ScenarioLine& l) {
        auto letter = drive_letter(l.args[0]);
        if (!letter) return "panel needs a drive letter";
        auto ms = hold_time(l, 2);
        if (!ms) return "panel: bad hold time";
        if (Outcome failed = outcome(pc->bay().panel(*letter, l.args[1], *ms))) return "panel: " + *failed;
        return std::nullopt;
    }

    Outcome cmd_click(const ScenarioLine& l) {
        uint64_t x = 0, y = 0;
        if (!parse_number(l.args[1], x) || !parse_number(l.args[2], y) || x > 32767 || y > 32767)
            return "click needs a window title and client coordinates X Y";
        if (l.args.size() == 4 && l.args[3] != "double") return "click: the last word may only be double";
        if (!machine->click_window(l.args[0], static_cast<int>(x), static_cast<int>(y), l.args.size() == 4))
            return "click: no visible window titled \"" + l.args[0] + "\"";
        return std::nullopt;
    }

    Outcome cmd_snapshot(const ScenarioLine& l) {
        const std::string& path = l.args[0];
        if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
            return "snapshot needs a file name ending in .png";
        const auto png = pc->desktop().snapshot_png();
        std::ofstream file(host_path(path), std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!file) return "snapshot: cannot write " + path;
        return std::nullopt;
    }

    Outcome cmd_key(const ScenarioLine& l) {
        uint64_t vk = 0;
        const std::string hex = "0x" + l.args[1];
        if (!parse_number(hex, vk) || vk == 0 || vk > 0xFF)
            return "key needs a window title and a hex virtual-key code";
        if (!machine->key_to_window(l.args[0], static_cast<uint8_t>(vk)))
            return "key: no visible window titled \"" + l.args[0] + "\"";
        return std::nullopt;
    }

    Outcome cmd_mixer(const ScenarioLine& l) {
        if (l.args[0] != "on" && l.args[0] != "off") return "mixer needs on or off";
        config.mixer = l.args[0] == "on";
        return std::nullopt;
    }

    Outcome cmd_mixerset(const ScenarioLine& l) {
        uint64_t value = 0;
        if (!parse_number(l.args[1], value)) return "mixerset needs a number";
        uint32_t control = 0;
        if (l.args[0] == "volume") {
            if (value > 0xFFFF) return "mixerset volume takes 0 to 65535";
            control = MIXERCONTROL_CONTROLTYPE_VOLUME;
        } else if (l.args[0] == "mute") {
            if (value > 1) return "mixerset mute takes 0 or 1";
            control = MIXERCONTROL_CONTROLTYPE_MUTE;
        } else {
            return "mixerset needs volume or mute";
        }
        if (!pc->media().mixer->host_set(control, static_cast<uint32_t>(value)))
            return "this PC has no mixer";
        return std::nullopt;
    }

    Outcome cmd_boot(const ScenarioLine&) {
        if (stopped) return "boot after quit: the PC is off";
        if (machine) return "the PC is already running";
        return boot();
    }

    Outcome cmd_reg(const ScenarioLine& l) {
        auto assignment = parse_reg_arguments(l.args[0], l.args[1], l.args[2], l.args[3]);
        if (!assignment) return "reg: " + assignment.error();
        auto applied = apply_reg(pc->storage().registry(), *assignment);
        if (!applied) return "reg: " + applied.error();
        return std::nullopt;
    }

    Outcome cmd_regdel(const ScenarioLine& l) {
        auto done =
            apply_regdel(pc->storage().registry(), l.args[0],
                         l.args.size() > 1 ? std::optional<std::string_view>(l.args[1]) : std::nullopt);
        if (!done) return "regdel: " + done.error();
        return std::nullopt;
    }

    Outcome cmd_file(const ScenarioLine& l) {
        std::string text, error;
        if (!rest_argument(l.rest, 1, text, error)) return "file: " + error;
        // "\n" in the text stands for a line break.
        std::string contents;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                contents += "\r\n";
                ++i;
            } else {
                contents += text[i];
            }
        }
        // Folders on the way are made as needed.
        FileSystem& files = pc->storage().files();
        for (size_t slash = l.args[0].find('\\', 3); slash != std::string::npos;
             slash = l.args[0].find('\\', slash + 1))
            files.create_directory(l.args[0].substr(0, slash), "C:\\");
        const WinError e = write_file(files, l.args[0], "C:\\", contents);
        if (e != ERROR_SUCCESS)
            return "file: cannot write " + l.args[0] + " (error " + std::to_string(e) + ")";
        return std::nullopt;
    }

    // The service's state record, as the clients see it.
    Outcome dump_state() {
        const auto* block =
            static_cast<const rclk::SharedBlock*>(machine->find_shared_section(rclk::kLibraryName));
        if (!block) return "dump state: the remote-control service is not running";
        const rclk::StateRecord& r = block->state;
        char ir[13];
        std::snprintf(ir, sizeof ir, "%02X%02X%02X%02X%02X%02X", r.irCode[0], r.irCode[1], r.irCode[2],
                      r.irCode[3], r.irCode[4], r.irCode[5]);
        const std::string name(r.name, strnlen(r.name, sizeof r.name));
        machine->record(
            "state", "extra=" + std::to_string(r.extra) + " discType=" + std::to_string(r.discType) +
                         " playState=" + std::to_string(r.playState) + " drive=" + std::to_string(r.drive) +
                         " irCode=" + ir + " mute=" + std::to_string(r.mute) + " shiftLock=" +
                         std::to_string(r.shiftLock) + " mouseMode=" + std::to_string(r.mouseMode) +
                         " specialMode=" + std::to_string(r.specialMode) +
                         " voice=" + std::to_string(r.voice) + " name=" + Transcript::quote(name));
        return std::nullopt;
    }

    Outcome cmd_dump(const ScenarioLine& l) {
        if (l.args[0] == "state" && l.args.size() == 1) return dump_state();
        if (l.args[0] != "registry" || l.args.size() != 2) return "dump knows registry PATH and state";
        auto lines = dump_registry(pc->storage().registry(), l.args[1]);
        if (!lines) return "dump registry: " + lines.error();
        for (const auto& line : *lines) machine->record("reg", line);
        return std::nullopt;
    }

    Outcome cmd_run(const ScenarioLine& l) {
        std::string command_line, error;
        if (!rest_argument(l.rest, 0, command_line, error)) return "run: " + error;
        machine->shell_execute(command_line);  // a failure is itself a transcript record
        return std::nullopt;
    }

    Outcome cmd_wait(const ScenarioLine& l) {
        uint64_t ms = 0;
        if (!parse_number(l.args[0], ms)) return "wait needs a number of milliseconds";
        machine->run_for(ms);
        return std::nullopt;
    }

    Outcome cmd_answer(const ScenarioLine& l) {
        const int answer = Machine::answer_from_name(l.args[0]);
        if (answer == 0)
            return "unknown answer \"" + l.args[0] + "\" (OK, Cancel, Yes, No, Retry, Abort, Ignore)";
        machine->queue_answer(answer, l.args.size() > 1 ? l.args[1] : std::string());
        return std::nullopt;
    }

    void report_expect(const ScenarioLine& l, const std::string& what) {
        expect_failed = true;
        err << file << ":" << l.number << ": " << what << "\n";
        err << "  transcript lines searched (after the cursor):\n";
        const auto& all = lines();
        if (cursor >= all.size()) err << "    (none)\n";
        for (size_t i = cursor; i < all.size(); ++i) err << "    " << all[i] << "\n";
    }

    Outcome cmd_expect(const ScenarioLine& l) {
        std::string text, error;
        if (!rest_argument(l.rest, 0, text, error)) return "expect: " + error;
        const auto& all = lines();
        for (size_t i = cursor; i < all.size(); ++i) {
            if (all[i].find(text) != std::string::npos) {
                cursor = i + 1;
                return std::nullopt;
            }
        }
        report_expect(l, "expect failed: no transcript line contains \"" + text + "\"");
        return std::nullopt;
    }

    Outcome cmd_expect_not(const ScenarioLine& l) {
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

    Outcome cmd_expect_count(const ScenarioLine& l) {
        uint64_t n = 0;
        if (!parse_number(l.args[0], n)) return "expect-count needs a count first";
        std::string text, error;
        if (!rest_argument(l.rest, 1, text, error)) return "expect-count: " + error;
        const auto& all = lines();
        uint64_t found = 0;
        for (size_t i = cursor; i < all.size(); ++i) found += all[i].find(text) != std::string::npos ? 1 : 0;
        if (found != n) {
            report_expect(l, "expect-count failed: " + std::to_string(found) + " lines contain \"" + text +
                                 "\", expected " + std::to_string(n));
        }
        return std::nullopt;
    }

    Outcome cmd_mark(const ScenarioLine&) {
        cursor = lines().size();
        return std::nullopt;
    }

    Outcome cmd_quit(const ScenarioLine&) {
        machine->shutdown();
        stopped = true;
        return std::nullopt;
    }

    int run(std::string_view text) {
        int number = 0;
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view raw = text.substr(pos, end - pos);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            ++number;
            pos = end + 1;
            const size_t first = raw.find_first_not_of(" \t");
            if (first == std::string_view::npos || raw[first] == '#') {
                if (end == text.size()) break;
                continue;
            }
            ScenarioLine line;
            line.number = number;
            std::string error;
            if (!split_scenario_line(raw, line, error)) {
                // The last argument of these commands may be any text up to the end of the line.
                static const char* const kRawLast[] = {"run", "file", "expect", "expect-not", "expect-count"};
                bool raw_last = false;
                for (const char* c : kRawLast) raw_last = raw_last || line.command == c;
                if (!raw_last) return fail(number, error);
                line.args.push_back(line.unparsed);
            }
            if (Outcome failure = execute(line)) return fail(number, *failure);
            if (end == text.size()) break;
        }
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

    int fail(int number, const std::string& reason) {
        // Nothing after the bad line may show: the PC is switched off without a word.
        if (machine) machine->transcript().set_sink({});
        out.flush();
        err << file << ":" << number << ": " << reason << "\n";
        return 2;
    }
};

Scenario::Scenario(std::ostream& out, std::ostream& err, ScenarioOptions options)
    : s_(std::make_unique<State>(out, err, std::move(options))) {}

Scenario::~Scenario() = default;

int Scenario::run_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    s_->file = path;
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
    s_->file = name;
    return s_->run(text);
}

const std::vector<std::string>& Scenario::transcript() const {
    return s_->lines();
}

}  // namespace orvix
