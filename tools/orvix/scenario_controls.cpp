// Scenario commands of a person using a window's controls: pressing buttons, ticking check boxes, typing into
// edit controls, picking list items. Each finds where a person would click (the control's centre, an item's
// rectangle as the control itself gives it) and clicks or types there; nothing is set behind the program's
// back, so a disabled control does nothing, as for a person.
#include <algorithm>
#include <array>
#include <memory>

#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/core/text.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

namespace {

// Messages the scenario asks controls, with the platform's numbers.
constexpr uint32_t BM_GETCHECK = 0x00F0;
constexpr uint32_t EM_SETSEL = 0x00B1;
constexpr uint32_t LB_SETTOPINDEX = 0x0197;
constexpr uint32_t LB_GETITEMRECT = 0x0198;
constexpr uint32_t LB_GETCOUNT = 0x018B;
constexpr uint32_t LB_FINDSTRINGEXACT = 0x01A2;
constexpr uint32_t CB_GETCOUNT = 0x0146;
constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
constexpr uint32_t CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr Lresult LB_ERR = -1;
constexpr uint32_t TCM_GETITEMCOUNT = 0x1304;
constexpr uint32_t TCM_GETITEM = 0x1305;
constexpr uint32_t TCM_GETITEMRECT = 0x130A;
constexpr uint32_t TCIF_TEXT = 0x0001;
constexpr uint32_t TBM_GETPOS = WM_USER;
constexpr uint32_t TBM_GETRANGEMIN = WM_USER + 1;
constexpr uint32_t TBM_GETRANGEMAX = WM_USER + 2;
constexpr uint32_t TBM_GETTHUMBRECT = WM_USER + 25;
constexpr uint32_t TBM_GETCHANNELRECT = WM_USER + 26;
constexpr uint32_t TBS_VERT = 0x0002;
// A tab's record, as the tab control fills it in.
struct TabItem {
    uint32_t mask = TCIF_TEXT;
    uint32_t dwState = 0;
    uint32_t dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    Lparam lParam = 0;
};

// A control's text as a person reads it: without the '&' markers ("&&" is one '&').
std::string readable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

Point centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// An item given as #N (its index) or as its text.
std::optional<int> item_index(const std::string& item) {
    int n = 0;
    if (item.size() > 1 && item[0] == '#' && parse_int(item.substr(1), n) && n >= 0) return n;
    return std::nullopt;
}

}  // namespace

auto Scenario::State::find_control(Hwnd top, const std::string& name) -> Hwnd {
    Windows& w = machine->windows();
    int id = 0;
    const bool by_id = name.size() > 1 && name[0] == '#' && parse_int(name.substr(1), id);
    for (Hwnd c : w.enum_child_windows(top))
        if (by_id ? w.get_window_long(c, GWL_ID) == id : iequals(readable(w.get_window_text(c)), name))
            return c;
    return 0;
}

auto Scenario::State::control_of(const ScenarioLine& l, Hwnd* top, Hwnd* control) -> Outcome {
    *top = machine->find_top_level(l.args[0]);
    if (!*top) return l.command + ": " + no_window_text(l.args[0]);
    *control = find_control(*top, l.args[1]);
    if (!*control) return l.command + ": no control " + l.args[1] + " in " + l.args[0];
    return std::nullopt;
}

auto Scenario::State::ask(Hwnd control, uint32_t msg, Wparam wp, Lparam lp) -> Lresult {
    auto answer = std::make_shared<Lresult>(0);
    machine->run_task(
        "ask",
        [answer, control, msg, wp, lp] { *answer = sys().windows().send_message(control, msg, wp, lp); },
        1000);
    return *answer;
}

auto Scenario::State::click_in(Hwnd control, Point at, bool double_click) -> void {
    Windows& w = machine->windows();
    Hwnd top = control;
    while (w.get_window_long(top, GWL_STYLE) & WS_CHILD) top = w.get_parent(top);
    at = in_top(control, at);
    machine->click_window(top, at.x, at.y, double_click);
}

auto Scenario::State::cmd_press(const ScenarioLine& l) -> Outcome {
    Hwnd top = 0, c = 0;
    if (Outcome failed = control_of(l, &top, &c)) return failed;
    Windows& w = machine->windows();
    if (!w.is_window_visible(c) || !w.is_window_enabled(c)) return std::nullopt;  // as for a person
    click_in(c, centre(w.get_client_rect(c)), false);
    return std::nullopt;
}

auto Scenario::State::cmd_check(const ScenarioLine& l) -> Outcome {
    if (l.args[2] != "0" && l.args[2] != "1") return "check needs 0 or 1 last";
    Hwnd top = 0, c = 0;
    if (Outcome failed = control_of(l, &top, &c)) return failed;
    const bool want = l.args[2] == "1";
    if ((ask(c, BM_GETCHECK, 0, 0) == 1) != want) return cmd_press(l);
    return std::nullopt;
}

auto Scenario::State::cmd_type(const ScenarioLine& l) -> Outcome {
    std::string text, error;
    if (!rest_argument(l.rest, 2, text, error)) return "type: " + error;
    Hwnd top = 0, c = 0;
    if (Outcome failed = control_of(l, &top, &c)) return failed;
    Windows& w = machine->windows();
    if (!w.is_window_visible(c) || !w.is_window_enabled(c)) return std::nullopt;
    click_in(c, {2, w.get_client_rect(c).height() / 2}, false);  // the focus, as a person gives it
    if (text.empty() || text == "\"\"") {
        // Emptied: everything selected, then deleted.
        ask(c, EM_SETSEL, 0, static_cast<Lparam>(-1));
        machine->key_to_window(top, VK_DELETE);
        return std::nullopt;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        // "\n" is Enter and "\t" Tab, as the scenario writes them.
        if (ch == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't'))
            ch = text[++i] == 'n' ? '\n' : '\t';
        const auto stroke = key_for_char(ch);
        if (!stroke) return std::string("type: no key types '") + ch + "'";
        machine->key_to_window(top, stroke->vk, stroke->shift);
    }
    return std::nullopt;
}

auto Scenario::State::cmd_select(const ScenarioLine& l) -> Outcome {
    if (l.args.size() == 4 && l.args[3] != "double") return "select: the last word may only be double";
    const bool twice = l.args.size() == 4;
    Hwnd top = 0, c = 0;
    if (Outcome failed = control_of(l, &top, &c)) return failed;
    Windows& w = machine->windows();
    if (!w.is_window_visible(c) || !w.is_window_enabled(c)) return std::nullopt;
    const std::string cls = w.get_class_name(c);
    const std::string& item = l.args[2];
    const auto by_number = item_index(item);
    if (iequals(cls, "ListBox")) {
        const Lresult count = ask(c, LB_GETCOUNT, 0, 0);
        const Lresult index = by_number ? *by_number
                                        : ask(c, LB_FINDSTRINGEXACT, static_cast<Wparam>(-1),
                                              reinterpret_cast<Lparam>(item.c_str()));
        if (index == LB_ERR || index >= count) return "select: no item " + item + " in " + l.args[1];
        ask(c, LB_SETTOPINDEX, static_cast<Wparam>(index), 0);  // scrolled into view, as a person would
        Rect r;
        ask(c, LB_GETITEMRECT, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&r));
        click_in(c, centre(r), twice);
        return std::nullopt;
    }
    if (iequals(cls, "ComboBox")) {
        const Lresult count = ask(c, CB_GETCOUNT, 0, 0);
        const Lresult index = by_number ? *by_number
                                        : ask(c, CB_FINDSTRINGEXACT, static_cast<Wparam>(-1),
                                              reinterpret_cast<Lparam>(item.c_str()));
        if (index == LB_ERR || index >= count) return "select: no item " + item + " in " + l.args[1];
        // Opened with a click, then the item of the dropped list clicked.
        click_in(c, centre(w.get_client_rect(c)), false);
        Rect dropped;
        ask(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<Lparam>(&dropped));
        const Hwnd list = w.window_from_point(centre(dropped));
        if (!list || list == c) return "select: the list of " + l.args[1] + " did not open";
        Rect r;
        ask(list, LB_GETITEMRECT, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&r));
        click_in(list, centre(r), false);
        return std::nullopt;
    }
    if (iequals(cls, "SysTabControl32")) {
        const Lresult count = ask(c, TCM_GETITEMCOUNT, 0, 0);
        Lresult index = by_number ? *by_number : -1;
        for (Lresult i = 0; !by_number && i < count && index < 0; ++i)
            if (iequals(readable(tab_text(c, static_cast<int>(i))), item)) index = i;
        if (index < 0 || index >= count) return "select: no item " + item + " in " + l.args[1];
        Rect r;
        ask(c, TCM_GETITEMRECT, static_cast<Wparam>(index), reinterpret_cast<Lparam>(&r));
        click_in(c, centre(r), twice);
        return std::nullopt;
    }
    return "select: " + l.args[1] + " (class " + cls + ") has no items to pick";
}

auto Scenario::State::tab_text(Hwnd tabs, int index) -> std::string {
    auto text = std::make_shared<std::array<char, 256>>();
    auto record = std::make_shared<TabItem>();
    record->pszText = text->data();
    record->cchTextMax = static_cast<int>(text->size());
    machine->run_task(
        "ask",
        [tabs, index, text, record] {
            sys().windows().send_message(tabs, TCM_GETITEM, static_cast<Wparam>(index),
                                         reinterpret_cast<Lparam>(record.get()));
        },
        1000);
    (*text).back() = '\0';
    return text->data();
}

auto Scenario::State::cmd_slide(const ScenarioLine& l) -> Outcome {
    Hwnd top = 0, c = 0;
    if (Outcome failed = control_of(l, &top, &c)) return failed;
    Windows& w = machine->windows();
    int want = 0;
    if (!iequals(w.get_class_name(c), "msctls_trackbar32"))
        return "slide: " + l.args[1] + " is not a trackbar";
    if (!parse_int(l.args[2], want)) return "slide needs a position";
    if (!w.is_window_visible(c) || !w.is_window_enabled(c)) return std::nullopt;
    const auto low = static_cast<int>(ask(c, TBM_GETRANGEMIN, 0, 0));
    const auto high = static_cast<int>(ask(c, TBM_GETRANGEMAX, 0, 0));
    if (want < low || want > high) return "slide: " + l.args[2] + " is outside " + l.args[1] + "'s range";
    Rect channel, thumb;
    ask(c, TBM_GETCHANNELRECT, 0, reinterpret_cast<Lparam>(&channel));
    ask(c, TBM_GETTHUMBRECT, 0, reinterpret_cast<Lparam>(&thumb));
    // The thumb is dragged to where the position lies along the channel, then nudged with the arrow keys.
    const bool vertical = w.get_window_long(c, GWL_STYLE) & TBS_VERT;
    const double part = high > low ? static_cast<double>(want - low) / (high - low) : 0.0;
    Point from = centre(thumb), to = from;
    if (vertical)
        to.y = channel.top + static_cast<int>(part * channel.height() + 0.5);
    else
        to.x = channel.left + static_cast<int>(part * channel.width() + 0.5);
    from = in_top(c, from);
    to = in_top(c, to);
    machine->drag_window(top, from.x, from.y, to.x, to.y);
    for (int nudge = 0; nudge < 1000; ++nudge) {
        const auto pos = static_cast<int>(ask(c, TBM_GETPOS, 0, 0));
        if (pos == want) break;
        const bool up = vertical ? pos > want : pos < want;
        machine->key_to_window(top, vertical ? (up ? VK_UP : VK_DOWN) : (up ? VK_RIGHT : VK_LEFT));
    }
    return std::nullopt;
}

auto Scenario::State::in_top(Hwnd control, Point at) -> Point {
    Windows& w = machine->windows();
    Hwnd top = control;
    while (w.get_window_long(top, GWL_STYLE) & WS_CHILD) top = w.get_parent(top);
    w.client_to_screen(control, &at);
    w.screen_to_client(top, &at);
    return at;
}

}  // namespace orvix
