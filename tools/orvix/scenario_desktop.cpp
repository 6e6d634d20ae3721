// Scenario commands of a person at the desktop: pointer and keys, the tray, menus, snapshots, dumps of
// windows.
#include <cstring>
#include <fstream>

#include "platform/core/machine.h"
#include "platform/core/transcript.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/emulated_dialogs.h"
#include "platform/media/media.h"
#include "platform/shell/emulated_shell.h"
#include "platform/storage/file_system.h"
#include "platform/storage/reg_lines.h"
#include "service/shared_block.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

// Resolves a path on the host, not on the emulated PC. A relative path is joined to base_folder;
// an absolute one, or any path while base_folder is empty, comes back as written. With base_folder
// "/tests", "shot.png" becomes "/tests/shot.png".
auto Scenario::State::host_path(const std::string& path) const -> std::string {
    const std::filesystem::path p(path);
    return p.is_relative() && !base_folder.empty() ? (base_folder / p).string() : path;
}

// A window of a scenario line: its title, or @PROGRAM.
std::string no_window_text(const std::string& window) {
    // The "@" is cut off for the message, so "@PLAYER" reads "no visible window of PLAYER".
    return window.starts_with("@") ? "no visible window of " + window.substr(1)
                                   : "no visible window titled \"" + window + "\"";
}

namespace {

// Coordinates in range for the pointer (client coordinates may be negative: the frame and caption).
bool parse_coordinates(const std::vector<std::string>& args, size_t first, size_t count,
                       std::vector<int>& out) {
    // Sizes the result first, so callers may index all count entries once this returns true. The
    // words themselves are indexed without a check: args must hold at least first + count of them.
    out.assign(count, 0);
    // The limits are those of a signed 16-bit number, the width in which Windows mouse messages
    // carry each coordinate. 32767 passes and 32768 is refused.
    for (size_t i = 0; i < count; ++i)
        if (!parse_int(args[first + i], out[i]) || out[i] < -32768 || out[i] > 32767) return false;
    return true;
}

}  // namespace

auto Scenario::State::cmd_click(const ScenarioLine& l) -> Outcome {
    std::vector<int> at;
    if (!parse_coordinates(l.args, 1, 2, at)) return "click needs a window and client coordinates X Y";
    // The fourth word is optional; without it how stays empty, which means a single left click.
    const std::string how = l.args.size() == 4 ? l.args[3] : "";
    if (!how.empty() && how != "double" && how != "right")
        return "click: the last word may be double or right";
    if (!machine->click_window(l.args[0], at[0], at[1], how == "double", how == "right"))
        return "click: " + no_window_text(l.args[0]);
    return std::nullopt;
}

auto Scenario::State::cmd_hover(const ScenarioLine& l) -> Outcome {
    std::vector<int> at;
    if (!parse_coordinates(l.args, 1, 2, at)) return "hover needs a window and client coordinates X Y";
    if (!machine->hover_window(l.args[0], at[0], at[1])) return "hover: " + no_window_text(l.args[0]);
    return std::nullopt;
}

auto Scenario::State::cmd_drag(const ScenarioLine& l) -> Outcome {
    std::vector<int> at;
    // Four numbers from word 1 on: at[0] and at[1] are where the button goes down, at[2] and at[3]
    // where it comes up.
    if (!parse_coordinates(l.args, 1, 4, at)) return "drag needs a window and client coordinates X1 Y1 X2 Y2";
    if (!machine->drag_window(l.args[0], at[0], at[1], at[2], at[3]))
        return "drag: " + no_window_text(l.args[0]);
    return std::nullopt;
}

auto Scenario::State::cmd_sysmenu(const ScenarioLine& l) -> Outcome {
    static const std::map<std::string, uint32_t> kCommands = {{"close", SC_CLOSE},
                                                              {"minimize", SC_MINIMIZE},
                                                              {"restore", SC_RESTORE},
                                                              {"maximize", SC_MAXIMIZE},
                                                              {"move", SC_MOVE}};
    // The word is looked up before the window, so a misspelt command is reported even when the
    // window is missing too. The match is exact, in lower case.
    auto command = kCommands.find(l.args[1]);
    if (command == kCommands.end()) return "sysmenu needs close, minimize, restore, maximize or move";
    const Hwnd hwnd = machine->find_top_level(l.args[0]);
    if (!hwnd) return "sysmenu: " + no_window_text(l.args[0]);
    pc->shell().choose_system_command(hwnd, command->second);
    return std::nullopt;
}

auto Scenario::State::cmd_trayicon(const ScenarioLine& l) -> Outcome {
    static const std::map<std::string, IconClick> kClicks = {{"click", IconClick::click},
                                                             {"dblclick", IconClick::double_click},
                                                             {"rclick", IconClick::right_click}};
    auto click = kClicks.find(l.args[1]);
    if (click == kClicks.end()) return "trayicon needs click, dblclick or rclick";
    if (!pc->shell().click_icon(l.args[0], click->second))
        return "trayicon: " + l.args[0] + " has no icon in the notification area";
    return std::nullopt;
}

auto Scenario::State::cmd_choose(const ScenarioLine& l) -> Outcome {
    std::string item, error;
    // Nothing is skipped, so the whole rest of the line is the item: a text with blanks needs no
    // quotes.
    if (!rest_argument(l.rest, 0, item, error)) return "choose: " + error;
    auto choice = ItemChoice::parse(item);
    if (!choice) return "choose needs an item's text, #ID or none";
    // The choice only joins a queue here; the line succeeds without any menu being open, and fails
    // when the queue takes no more.
    if (!pc->shell().queue_choice(*choice)) return "choose: too many choices are waiting";
    return std::nullopt;
}

// The answer of the next file-open dialog: a path of the PC to type and open, or cancel.
auto Scenario::State::cmd_filedialog(const ScenarioLine& l) -> Outcome {
    std::string path, error;
    if (!rest_argument(l.rest, 0, path, error)) return "filedialog: " + error;
    if (path.empty()) return "filedialog needs a path or cancel";
    FileAnswer answer;
    // Only the exact word cancel cancels, and quoting it makes no difference, since rest_argument
    // has already removed the quotes. Anything else is taken as a path.
    answer.cancel = path == "cancel";
    if (!answer.cancel) answer.path = path;
    if (!pc->dialogs().queue_file_answer(std::move(answer)))
        return "filedialog: too many answers are waiting";
    return std::nullopt;
}

auto Scenario::State::cmd_snapshot(const ScenarioLine& l) -> Outcome {
    const std::string& path = l.args[0];
    // At least five characters means a name before the extension, and it also keeps size() - 4
    // from wrapping around on a short word. The comparison is case-sensitive: "a.png" passes,
    // "a.PNG" does not.
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
        return "snapshot needs a file name ending in .png";
    const auto png = pc->desktop().snapshot_png();
    // Binary mode keeps the host from translating line-break bytes inside the image.
    std::ofstream file(host_path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A stream that failed to open ignores the write and stays failed, so this one test also
    // covers a missing folder. The message gives the path as the scenario wrote it, not the joined
    // one.
    if (!file) return "snapshot: cannot write " + path;
    return std::nullopt;
}

auto Scenario::State::cmd_key(const ScenarioLine& l) -> Outcome {
    uint64_t vk = 0;
    // The prefix makes the word read as hexadecimal: "0D" becomes "0x0D", which is 13, the Enter
    // key.
    const std::string hex = "0x" + l.args[1];
    // Codes outside 1 to 0xFF are refused here, so the cast to uint8_t below cannot cut a value
    // short.
    if (!parse_number(hex, vk) || vk == 0 || vk > 0xFF)
        return "key needs a window and a hex virtual-key code";
    if (!machine->key_to_window(l.args[0], static_cast<uint8_t>(vk)))
        return "key: " + no_window_text(l.args[0]);
    return std::nullopt;
}

}  // namespace orvix
