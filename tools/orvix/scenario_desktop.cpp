// Scenario commands of a person at the desktop: pointer and keys, the tray, menus, snapshots, dumps of
// windows.
#include <cstring>
#include <fstream>

#include "platform/core/machine.h"
#include "platform/media/media.h"
#include "platform/storage/file_system.h"
#include "platform/storage/reg_lines.h"
#include "service/shared_block.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

auto Scenario::State::host_path(const std::string& path) const -> std::string {
    const std::filesystem::path p(path);
    return p.is_relative() && !base_folder.empty() ? (base_folder / p).string() : path;
}

auto Scenario::State::cmd_click(const ScenarioLine& l) -> Outcome {
    uint64_t x = 0, y = 0;
    if (!parse_number(l.args[1], x) || !parse_number(l.args[2], y) || x > 32767 || y > 32767)
        return "click needs a window title and client coordinates X Y";
    if (l.args.size() == 4 && l.args[3] != "double") return "click: the last word may only be double";
    if (!machine->click_window(l.args[0], static_cast<int>(x), static_cast<int>(y), l.args.size() == 4))
        return "click: no visible window titled \"" + l.args[0] + "\"";
    return std::nullopt;
}

auto Scenario::State::cmd_snapshot(const ScenarioLine& l) -> Outcome {
    const std::string& path = l.args[0];
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0)
        return "snapshot needs a file name ending in .png";
    const auto png = pc->desktop().snapshot_png();
    std::ofstream file(host_path(path), std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) return "snapshot: cannot write " + path;
    return std::nullopt;
}

auto Scenario::State::cmd_key(const ScenarioLine& l) -> Outcome {
    uint64_t vk = 0;
    const std::string hex = "0x" + l.args[1];
    if (!parse_number(hex, vk) || vk == 0 || vk > 0xFF)
        return "key needs a window title and a hex virtual-key code";
    if (!machine->key_to_window(l.args[0], static_cast<uint8_t>(vk)))
        return "key: no visible window titled \"" + l.args[0] + "\"";
    return std::nullopt;
}

}  // namespace orvix
