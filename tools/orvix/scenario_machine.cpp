// Scenario commands that set up the machine and drive it: drives and discs, the remote, the registry and
// files, programs, time, message-box answers, dumps of the registry and the service's state.
#include <cstring>
#include <fstream>

#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "platform/storage/file_system.h"
#include "platform/storage/reg_lines.h"
#include "service/shared_block.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

// Changes only the stored configuration, not a running machine, so it has to come before boot to
// have an effect.
auto Scenario::State::cmd_uptime(const ScenarioLine& l) -> Outcome {
    uint64_t ms = 0;
    if (!parse_number(l.args[0], ms)) return "uptime needs a number of milliseconds";
    config.machine.uptime_ms = ms;
    return std::nullopt;
}

auto Scenario::State::cmd_screen(const ScenarioLine& l) -> Outcome {
    uint64_t w = 0, h = 0;
    // The numbers are checked while still 64 bits wide, so the casts to int below lose nothing.
    // Zero is refused in either direction.
    if (!parse_number(l.args[0], w) || !parse_number(l.args[1], h) || w == 0 || h == 0 || w > 16384 ||
        h > 16384)
        return "screen needs a width and a height in pixels";
    config.machine.screen_width = static_cast<int>(w);
    config.machine.screen_height = static_cast<int>(h);
    return std::nullopt;
}

// Accepts exactly a letter and a colon, in either case, and answers the capital letter; "D" and
// "D:\" are both refused.
auto Scenario::State::drive_letter(const std::string& word) -> std::optional<char> {
    if (word.size() != 2 || word[1] != ':') return std::nullopt;
    // Clearing bit 0x20 turns a small ASCII letter into its capital: 'e' (0x65) becomes 'E'
    // (0x45). Characters that are not letters end up outside D to Z and fail the next test.
    const char c = static_cast<char>(word[0] & ~0x20);
    if (c < 'D' || c > 'Z') return std::nullopt;  // A: and B: are floppies, C: is the hard disk
    return c;
}

auto Scenario::State::cmd_drive(const ScenarioLine& l) -> Outcome {
    auto letter = drive_letter(l.args[0]);
    if (!letter) return "drive needs a letter D: to Z: first";
    std::string revision;
    // Left empty unless the option is given, so that the model's own setting survives; false would
    // be a real choice.
    std::optional<bool> autoinsert;
    // Options come in pairs after the letter and the model, hence the start at 2 and the step of
    // 2. In "drive E: MODEL rev 1.0 autoinsert 0" the names are words 2 and 4. A repeated option
    // overrides the earlier one.
    for (size_t i = 2; i < l.args.size(); i += 2) {
        if (i + 1 >= l.args.size()) return "drive: " + l.args[i] + " needs a value";
        if (l.args[i] == "rev")
            revision = l.args[i + 1];
        else if (l.args[i] == "autoinsert" && (l.args[i + 1] == "0" || l.args[i + 1] == "1"))
            autoinsert = l.args[i + 1] == "1";
        else
            return "drive: unknown option " + l.args[i] + " (rev REV, autoinsert 0|1)";
    }
    // This local config hides the member of the same name until the function ends; the member is
    // changed only in add_drive_config.
    auto config = drive::drive_config_for(*letter, l.args[1], revision);
    if (!config) return "drive: unknown model " + l.args[1];
    if (autoinsert) config->auto_insert_notification = *autoinsert;
    return add_drive_config(*config);
}

auto Scenario::State::cmd_plaindrive(const ScenarioLine& l) -> Outcome {
    auto letter = drive_letter(l.args[0]);
    if (!letter) return "plaindrive needs a letter D: to Z:";
    // The product name is taken from the plain model itself rather than from the scenario, so
    // there is no unknown-model answer as in cmd_drive.
    return add_drive_config(*drive::drive_config_for(*letter, drive::plain_drive_model().product));
}

auto Scenario::State::add_drive_config(drive::DriveConfig config) -> Outcome {
    // The parameter hides the member, so this-> is needed to reach the list. Letters stay unique
    // in it: a second drive with the same letter is refused and the first one kept.
    for (const auto& d : this->config.drives)
        if (d.letter == config.letter) return std::string("drive ") + config.letter + ": is already there";
    this->config.drives.push_back(std::move(config));
    return std::nullopt;
}

// Turns a Result into an Outcome, where an empty value means success and a text is the error.
// Callers put their command's name in front of that text.
auto Scenario::State::outcome(const Result<void, std::string>& r) -> Outcome {
    if (r) return std::nullopt;
    return r.error();
}

// Reads an optional hold time at the given word. A missing word gives the default; an empty answer
// means the word was there but unusable, so callers must report it and not fall back to the
// default. The upper limit is 3600000 ms, one hour.
auto Scenario::State::hold_time(const ScenarioLine& l, size_t index) -> std::optional<uint32_t> {
    if (l.args.size() <= index) return drive::kDefaultHoldMs;
    uint64_t ms = 0;
    if (!parse_number(l.args[index], ms) || ms > 3600000) return std::nullopt;
    return static_cast<uint32_t>(ms);
}

auto Scenario::State::cmd_disc(const ScenarioLine& l) -> Outcome {
    auto letter = drive_letter(l.args[0]);
    if (!letter) return "disc needs a drive letter";
    // base_folder goes along with the disc's name; it is the folder that host_path joins relative
    // paths to.
    if (Outcome failed = outcome(pc->bay().insert(*letter, l.args[1], base_folder)))
        return "disc: " + *failed;
    return std::nullopt;
}

auto Scenario::State::cmd_tray(const ScenarioLine& l) -> Outcome {
    auto letter = drive_letter(l.args[0]);
    if (!letter || (l.args[1] != "open" && l.args[1] != "close"))
        return "tray needs a drive letter and open or close";
    // The word is known to be open or close by now, so anything but open means close.
    if (Outcome failed = outcome(pc->bay().tray(*letter, l.args[1] == "open"))) return "tray: " + *failed;
    return std::nullopt;
}

auto Scenario::State::cmd_remove(const ScenarioLine& l) -> Outcome {
    auto letter = drive_letter(l.args[0]);
    if (!letter) return "remove needs a drive letter";
    if (Outcome failed = outcome(pc->bay().remove(*letter))) return "remove: " + *failed;
    return std::nullopt;
}

auto Scenario::State::cmd_remote(const ScenarioLine& l) -> Outcome {
    // The code form has one word more before the hold time, which is therefore word 2 here and
    // word 1 for a button: "remote code DIGITS 500" against "remote BUTTON 500".
    if (l.args[0] == "code") {
        if (l.args.size() < 2) return "remote code needs twelve hexadecimal digits";
        auto ms = hold_time(l, 2);
        if (!ms) return "remote: bad hold time";
        if (Outcome failed = outcome(pc->bay().remote_code(l.args[1], *ms))) return "remote: " + *failed;
        return std::nullopt;
    }
    // A third word makes sense only in the code form, so the button form has to refuse it itself.
    if (l.args.size() > 2) return "too many arguments for remote";
    auto ms = hold_time(l, 1);
    if (!ms) return "remote: bad hold time";
    if (Outcome failed = outcome(pc->bay().remote_button(l.args[0], *ms))) return "remote: " + *failed;
    return std::nullopt;
}

auto Scenario::State::cmd_panel(const ScenarioLine& l) -> Outcome {
    auto letter = drive_letter(l.args[0]);
    if (!letter) return "panel needs a drive letter";
    auto ms = hold_time(l, 2);
    if (!ms) return "panel: bad hold time";
    if (Outcome failed = outcome(pc->bay().panel(*letter, l.args[1], *ms))) return "panel: " + *failed;
    return std::nullopt;
}

auto Scenario::State::cmd_mixer(const ScenarioLine& l) -> Outcome {
    if (l.args[0] != "on" && l.args[0] != "off") return "mixer needs on or off";
    config.mixer = l.args[0] == "on";
    return std::nullopt;
}

auto Scenario::State::cmd_mixerset(const ScenarioLine& l) -> Outcome {
    uint64_t value = 0;
    // Parsed at full width and then limited for each control, so the cast to uint32_t in
    // host_set's argument is exact.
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
    if (!pc->media().mixer->host_set(control, static_cast<uint32_t>(value))) return "this PC has no mixer";
    return std::nullopt;
}

auto Scenario::State::cmd_reg(const ScenarioLine& l) -> Outcome {
    // The words are parsed completely before the registry is touched, so a malformed value changes
    // nothing.
    auto assignment = parse_reg_arguments(l.args[0], l.args[1], l.args[2], l.args[3]);
    if (!assignment) return "reg: " + assignment.error();
    auto applied = apply_reg(pc->storage().registry(), *assignment);
    if (!applied) return "reg: " + applied.error();
    return std::nullopt;
}

auto Scenario::State::cmd_regdel(const ScenarioLine& l) -> Outcome {
    // A missing second word is passed as nullopt rather than as an empty string, which keeps "no
    // name given" distinct from an empty name.
    auto done = apply_regdel(pc->storage().registry(), l.args[0],
                             l.args.size() > 1 ? std::optional<std::string_view>(l.args[1]) : std::nullopt);
    if (!done) return "regdel: " + done.error();
    return std::nullopt;
}

auto Scenario::State::cmd_file(const ScenarioLine& l) -> Outcome {
    std::string text, error;
    if (!rest_argument(l.rest, 1, text, error)) return "file: " + error;
    // "\n" in the text stands for a line break.
    std::string contents;
    // Only a backslash followed by n is replaced, by a carriage return and a line feed; other
    // backslashes are copied as they are. The text one\ntwo is written as two lines, without a
    // line break at the end unless the text ends in \n.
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
    // The search starts at 3 to step over "C:\". For C:\a\b\c.txt it makes C:\a, then C:\a\b, and
    // never the last part, which is the file. Results are ignored because a folder may already
    // exist; if one really could not be made, the write below reports it.
    for (size_t slash = l.args[0].find('\\', 3); slash != std::string::npos;
         slash = l.args[0].find('\\', slash + 1))
        files.create_directory(l.args[0].substr(0, slash), "C:\\");
    const WinError e = write_file(files, l.args[0], "C:\\", contents);
    if (e != ERROR_SUCCESS) return "file: cannot write " + l.args[0] + " (error " + std::to_string(e) + ")";
    return std::nullopt;
}

auto Scenario::State::dump_state() -> Outcome {
    // Reads the state from the shared section the service publishes, looked up by name; without
    // that section there is nothing to dump and the command fails.
    const auto* block =
        static_cast<const rclk::SharedBlock*>(machine->find_shared_section(rclk::kLibraryName));
    if (!block) return "dump state: the remote-control service is not running";
    const rclk::StateRecord& r = block->state;
    // Six bytes at two digits each, plus the terminating zero. The zero padding keeps the code at
    // twelve digits: a byte of 10 prints as 0A.
    char ir[13];
    std::snprintf(ir, sizeof ir, "%02X%02X%02X%02X%02X%02X", r.irCode[0], r.irCode[1], r.irCode[2],
                  r.irCode[3], r.irCode[4], r.irCode[5]);
    // The name may fill its array without a terminating zero, so the length is bounded by the
    // array's size.
    const std::string name(r.name, strnlen(r.name, sizeof r.name));
    // Numbers are printed in decimal, except irCode. The name is quoted because it may contain
    // blanks.
    machine->record("state", "extra=" + std::to_string(r.extra) + " discType=" + std::to_string(r.discType) +
                                 " playState=" + std::to_string(r.playState) +
                                 " drive=" + std::to_string(r.drive) + " irCode=" + ir + " mute=" +
                                 std::to_string(r.mute) + " shiftLock=" + std::to_string(r.shiftLock) +
                                 " mouseMode=" + std::to_string(r.mouseMode) +
                                 " specialMode=" + std::to_string(r.specialMode) +
                                 " voice=" + std::to_string(r.voice) + " name=" + Transcript::quote(name));
    return std::nullopt;
}

auto Scenario::State::cmd_dump(const ScenarioLine& l) -> Outcome {
    // Each form is matched together with its exact word count, so "dump state x" falls through to
    // the usage message below. Registry is tested last and negated, which leaves the rest of the
    // function to it.
    if (l.args[0] == "state" && l.args.size() == 1) return dump_state();
    if (l.args[0] == "windows" && l.args.size() == 1) return dump_windows();
    if (l.args[0] == "window" && l.args.size() == 2) return dump_window(l.args[1]);
    if (l.args[0] == "file" && l.args.size() == 2) return dump_file(l.args[1]);
    if (l.args[0] != "registry" || l.args.size() != 2)
        return "dump knows registry PATH, state, windows, window WINDOW and file PATH";
    auto lines = dump_registry(pc->storage().registry(), l.args[1]);
    if (!lines) return "dump registry: " + lines.error();
    for (const auto& line : *lines) machine->record("reg", line);
    return std::nullopt;
}

auto Scenario::State::cmd_run(const ScenarioLine& l) -> Outcome {
    std::string command_line, error;
    // The whole rest of the line is the command line, so a program's arguments need no extra
    // quoting.
    if (!rest_argument(l.rest, 0, command_line, error)) return "run: " + error;
    machine->shell_execute(command_line);  // a failure is itself a transcript record
    return std::nullopt;
}

auto Scenario::State::cmd_wait(const ScenarioLine& l) -> Outcome {
    uint64_t ms = 0;
    if (!parse_number(l.args[0], ms)) return "wait needs a number of milliseconds";
    machine->run_for(ms);
    return std::nullopt;
}

auto Scenario::State::cmd_answer(const ScenarioLine& l) -> Outcome {
    // Zero can serve as the mark of an unknown name because Windows numbers its message-box
    // answers from 1 (OK).
    const int answer = Machine::answer_from_name(l.args[0]);
    if (answer == 0)
        return "unknown answer \"" + l.args[0] + "\" (OK, Cancel, Yes, No, Retry, Abort, Ignore)";
    // The answer is queued rather than given to an open box, so the line may stand before the one
    // that makes the box appear.
    machine->queue_answer(answer, l.args.size() > 1 ? l.args[1] : std::string());
    return std::nullopt;
}

}  // namespace orvix
