// Scenario commands that print what a person can see, as records: the top-level windows, the controls of one
// window with their items and states, and the lines of a text file of the PC.
#include <map>

#include "platform/controls/control_codes.h"
#include "platform/core/machine.h"
#include "platform/core/text.h"
#include "platform/core/transcript.h"
#include "platform/storage/file_system.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

namespace {

const char* show_state(Windows& w, Hwnd h) {
    if (!w.is_window_visible(h)) return "hidden";
    if (w.is_iconic(h)) return "minimized";
    return w.is_zoomed(h) ? "maximized" : "visible";
}

}  // namespace

// One `window` record per top-level window, back to front.
auto Scenario::State::dump_windows() -> Outcome {
    Windows& w = machine->windows();
    std::map<Pid, std::string> names;
    for (const auto& p : machine->processes().snapshot()) names[p.pid] = p.name;
    std::vector<Hwnd> order = w.enum_windows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Hwnd h = *it;
        Pid pid = 0;
        w.get_window_thread_process_id(h, &pid);
        const Rect r = w.get_window_rect(h);
        std::string fields = (names.count(pid) ? names[pid] : std::string("system")) + " " +
                             Transcript::quote(w.get_window_text(h)) + " " + w.get_class_name(h) + " " +
                             show_state(w, h) + (w.is_window_enabled(h) ? " enabled" : " disabled");
        if (w.is_topmost(h)) fields += " topmost";
        if (w.get_foreground_window() == h) fields += " foreground";
        fields += " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                  std::to_string(r.width()) + "," + std::to_string(r.height());
        machine->record("window", fields);
    }
    return std::nullopt;
}

// What a person sees of a control beyond its text: ticked, focused, the chosen item, the position.
auto Scenario::State::control_state(Hwnd c) -> std::string {
    Windows& w = machine->windows();
    const std::string cls = w.get_class_name(c);
    std::string out;
    if (iequals(cls, "Button") && ask(c, BM_GETCHECK, 0, 0) == BST_CHECKED) out += " checked";
    // An owner-drawn button that shows frames of a strip publishes its frame as user data (frame + 1).
    if (iequals(cls, "Button") && (w.get_window_long(c, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW)
        if (const Lparam frame = w.get_window_long(c, GWL_USERDATA); frame > 0)
            out += " frame=" + std::to_string(frame - 1);
    if (w.get_focus() == c) out += " focus";
    if (const ControlReader* reader = control_reader(cls)) {
        if (reader->items) {
            const auto items = reader->items(asker(), c);
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].selected) {
                    out += " selected=#" + std::to_string(i);
                    break;
                }
        }
        if (reader->position)
            if (const auto pos = reader->position(asker(), c)) out += " pos=" + std::to_string(*pos);
    }
    return out;
}

// One `control` record per control of a top-level window, in creation order (a property sheet's own, then its
// current page's), each followed by an `item`
// record per item of a control that has items.
auto Scenario::State::dump_window(const std::string& window) -> Outcome {
    Windows& w = machine->windows();
    const Hwnd top = machine->find_top_level(window);
    if (!top) return "dump window: " + no_window_text(window);
    for (Hwnd c : controls_of(top)) {
        const Rect r = w.get_window_rect(c);
        const auto id = std::to_string(w.get_window_long(c, GWL_ID));
        const std::string cls = w.get_class_name(c);
        std::string fields = id + " " + cls + " " + Transcript::quote(w.get_window_text(c)) + " " +
                             (w.is_window_visible(c) ? "visible" : "hidden") +
                             (w.is_window_enabled(c) ? " enabled" : " disabled") + control_state(c);
        Point corner{r.left, r.top};  // in the window's client coordinates
        w.screen_to_client(top, &corner);
        fields += " " + std::to_string(corner.x) + "," + std::to_string(corner.y) + "," +
                  std::to_string(r.width()) + "," + std::to_string(r.height());
        machine->record("control", fields);
        const ControlReader* reader = control_reader(cls);
        if (!reader || !reader->items) continue;
        const auto items = reader->items(asker(), c);
        for (size_t i = 0; i < items.size(); ++i)
            machine->record("item", id + " " + std::to_string(i) + " " + Transcript::quote(items[i].text) +
                                        (items[i].selected ? " selected" : ""));
    }
    return std::nullopt;
}

// One `line` record per line of a text file of the emulated PC.
auto Scenario::State::dump_file(const std::string& path) -> Outcome {
    auto text = read_file(pc->storage().files(), path, "C:\\");
    if (!text) return "dump file: cannot read " + path;
    size_t begin = 0;
    while (begin < text->size()) {
        size_t end = text->find('\n', begin);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        machine->record("line", Transcript::quote(path) + " " + Transcript::quote(line));
        begin = end + 1;
    }
    return std::nullopt;
}

}  // namespace orvix
