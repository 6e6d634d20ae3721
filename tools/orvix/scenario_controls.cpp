// Scenario commands of a person using a window's controls: pressing buttons, ticking check boxes, typing into
// edit controls, picking list items. Each finds where a person would click (the control's centre, an item's
// rectangle as the control itself gives it) and clicks or types there; nothing is set behind the program's
// back, so a disabled control does nothing, as for a person.
#include <algorithm>
#include <array>
#include <memory>

#include "platform/commctl/commctl_codes.h"
#include "platform/controls/control_codes.h"
#include "platform/controls/scroll_geometry.h"
#include "platform/core/keyboard.h"
#include "platform/core/machine.h"
#include "platform/core/text.h"
#include "tools/orvix/control_items.h"
#include "tools/orvix/scenario_state.h"

namespace orvix {

namespace {

Point centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A bound on the clicks and keys that nudge a control to a position; a control that does not move stops it.
constexpr int kNudgesMax = 1000;

}  // namespace

// A window's own controls first, then those of the child dialogs a person sees (a property sheet's current
// page); the pages not shown are left out, so their controls cannot be found or listed.
auto Scenario::State::controls_of(Hwnd top) -> std::vector<Hwnd> {
    Windows& w = machine->windows();
    std::vector<Hwnd> out, pages;
    for (Hwnd c : w.enum_child_windows(top)) {
        if (w.get_parent(c) != top) continue;
        if (!iequals(w.get_class_name(c), "#32770"))
            out.push_back(c);
        else if (w.is_window_visible(c))
            pages.push_back(c);
    }
    for (Hwnd page : pages) {
        const auto inner = controls_of(page);
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

auto Scenario::State::find_control(Hwnd top, const std::string& name) -> Hwnd {
    Windows& w = machine->windows();
    int id = 0;
    const bool by_id = name.size() > 1 && name[0] == '#' && parse_int(name.substr(1), id);
    for (Hwnd c : controls_of(top))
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

auto Scenario::State::ask(Hwnd control, uint32_t msg, Wparam wp, Lparam lp, std::shared_ptr<void> keep)
    -> Lresult {
    auto answer = std::make_shared<Lresult>(0);
    machine->run_task(
        "ask",
        [answer, control, msg, wp, lp, keep = std::move(keep)] {
            *answer = sys().windows().send_message(control, msg, wp, lp);
        },
        1000);
    return *answer;
}

auto Scenario::State::asker() -> ControlAsk {
    return [this](Hwnd c, uint32_t msg, Wparam wp, Lparam lp, std::shared_ptr<void> keep) {
        return ask(c, msg, wp, lp, std::move(keep));
    };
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
    const std::string cls = w.get_class_name(c);
    const ControlReader* reader = control_reader(cls);
    if (!reader || !reader->items)
        return "select: " + l.args[1] + " (class " + cls + ") has no items to pick";
    if (!w.is_window_visible(c) || !w.is_window_enabled(c)) return std::nullopt;  // as for a person
    const auto index = find_item(reader->items(asker(), c), l.args[2]);
    if (!index) return "select: no item " + l.args[2] + " in " + l.args[1];
    if (reader->reveal) {
        const auto r = reader->reveal(asker(), c, *index);
        if (!r) return "select: item " + l.args[2] + " of " + l.args[1] + " cannot be shown";
        click_in(c, centre(*r), twice);
        return std::nullopt;
    }
    // A combo box: opened with a click, then the item of the dropped list clicked.
    click_in(c, centre(w.get_client_rect(c)), false);
    auto dropped = std::make_shared<Rect>();
    ask(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<Lparam>(dropped.get()), dropped);
    const Hwnd list = w.window_from_point(centre(*dropped));
    if (!list || list == c) return "select: the list of " + l.args[1] + " did not open";
    const auto r = control_reader("ListBox")->reveal(asker(), list, *index);
    if (!r) return "select: the list of " + l.args[1] + " has no item " + l.args[2];
    click_in(list, centre(*r), false);
    return std::nullopt;
}

auto Scenario::State::cmd_slide(const ScenarioLine& l) -> Outcome {
    Hwnd top = 0, c = 0;
    if (Outcome failed = control_of(l, &top, &c)) return failed;
    Windows& w = machine->windows();
    const std::string cls = w.get_class_name(c);
    using Slide = Outcome (State::*)(Hwnd, Hwnd, const std::string&);
    static const std::array<std::pair<std::string_view, Slide>, 3> kinds{{
        {"msctls_trackbar32", &State::slide_trackbar},
        {"ScrollBar", &State::slide_scroll_bar},
        {"msctls_updown32", &State::slide_up_down},
    }};
    for (const auto& [name, slide] : kinds) {
        if (!iequals(name, cls)) continue;
        if (!w.is_window_visible(c) || !w.is_window_enabled(c)) return std::nullopt;  // as for a person
        if (Outcome failed = (this->*slide)(top, c, l.args[2])) return "slide: " + *failed;
        return std::nullopt;
    }
    return "slide: " + l.args[1] + " (class " + cls + ") is not a trackbar, scroll bar or up-down control";
}

// The thumb dragged to where the position lies along the channel, then nudged with the arrow keys.
auto Scenario::State::slide_trackbar(Hwnd top, Hwnd c, const std::string& to_pos) -> Outcome {
    Windows& w = machine->windows();
    int want = 0;
    if (!parse_int(to_pos, want)) return "a trackbar takes a position";
    const auto low = static_cast<int>(ask(c, TBM_GETRANGEMIN, 0, 0));
    const auto high = static_cast<int>(ask(c, TBM_GETRANGEMAX, 0, 0));
    if (want < low || want > high) return to_pos + " is outside the trackbar's range";
    auto channel = std::make_shared<Rect>(), thumb = std::make_shared<Rect>();
    ask(c, TBM_GETCHANNELRECT, 0, reinterpret_cast<Lparam>(channel.get()), channel);
    ask(c, TBM_GETTHUMBRECT, 0, reinterpret_cast<Lparam>(thumb.get()), thumb);
    const bool vertical = w.get_window_long(c, GWL_STYLE) & TBS_VERT;
    const double part = high > low ? static_cast<double>(want - low) / (high - low) : 0.0;
    Point from = centre(*thumb), to = from;
    if (vertical)
        to.y = channel->top + static_cast<int>(part * channel->height() + 0.5);
    else
        to.x = channel->left + static_cast<int>(part * channel->width() + 0.5);
    from = in_top(c, from);
    to = in_top(c, to);
    machine->drag_window(top, from.x, from.y, to.x, to.y);
    for (int nudge = 0; nudge < kNudgesMax; ++nudge) {
        const auto pos = static_cast<int>(ask(c, TBM_GETPOS, 0, 0));
        if (pos == want) break;
        const bool up = vertical ? pos > want : pos < want;
        machine->key_to_window(top, vertical ? (up ? VK_UP : VK_DOWN) : (up ? VK_RIGHT : VK_LEFT));
    }
    return std::nullopt;
}

// The thumb dragged to where it stands for the position, then the arrows clicked until it is there; `up` and
// `down` click the back (up or left) and forward (down or right) arrow once.
auto Scenario::State::slide_scroll_bar(Hwnd top, Hwnd c, const std::string& to_pos) -> Outcome {
    Windows& w = machine->windows();
    const bool vertical = w.get_window_long(c, GWL_STYLE) & SBS_VERT;
    const Rect bar = w.get_client_rect(c);
    auto state = [&] {
        auto info = std::make_shared<SCROLLINFO>();
        info->cbSize = sizeof(SCROLLINFO);
        info->fMask = SIF_ALL;
        ask(c, SBM_GETSCROLLINFO, 0, reinterpret_cast<Lparam>(info.get()), info);
        ScrollState s;
        s.min = info->nMin;
        s.max = info->nMax;
        s.page = static_cast<int>(info->nPage);
        s.pos = info->nPos;
        return s;
    };
    auto click_arrow = [&](bool forward) {
        const ScrollParts parts = scroll_parts(bar, vertical, state());
        click_in(c, centre(forward ? parts.forward_arrow : parts.back_arrow), false);
    };
    if (to_pos == "up" || to_pos == "down") {
        click_arrow(to_pos == "down");
        return std::nullopt;
    }
    int want = 0;
    if (!parse_int(to_pos, want)) return "a scroll bar takes a position, up or down";
    ScrollState now = state();
    if (want < now.min || want > scroll_limit(now)) return to_pos + " is outside the scroll bar's range";
    ScrollState there = now;
    there.pos = want;
    const Point from = in_top(c, centre(scroll_parts(bar, vertical, now).thumb));
    const Point to = in_top(c, centre(scroll_parts(bar, vertical, there).thumb));
    machine->drag_window(top, from.x, from.y, to.x, to.y);
    // The parent moves the thumb when it answers the scroll; one that does not leaves it where it was.
    for (int nudge = 0; nudge < kNudgesMax; ++nudge) {
        now = state();
        if (now.pos == want) break;
        click_arrow(now.pos < want);
        if (state().pos == now.pos) break;
    }
    return std::nullopt;
}

// An up-down control has no thumb: a person clicks its arrows until the position is there.
auto Scenario::State::slide_up_down(Hwnd, Hwnd c, const std::string& to_pos) -> Outcome {
    Windows& w = machine->windows();
    const bool horizontal = w.get_window_long(c, GWL_STYLE) & UDS_HORZ;
    const Rect r = w.get_client_rect(c);
    auto click_arrow = [&](bool up) {
        // Up is the upper half, or the right half of a horizontal control.
        const Point at = horizontal ? Point{up ? r.right * 3 / 4 : r.right / 4, r.bottom / 2}
                                    : Point{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4};
        click_in(c, at, false);
    };
    if (to_pos == "up" || to_pos == "down") {
        click_arrow(to_pos == "up");
        return std::nullopt;
    }
    int want = 0;
    if (!parse_int(to_pos, want)) return "an up-down control takes a position, up or down";
    auto low = std::make_shared<int>(0), high = std::make_shared<int>(0);
    ask(c, UDM_GETRANGE32, reinterpret_cast<Wparam>(low.get()), reinterpret_cast<Lparam>(high.get()),
        std::make_shared<std::pair<std::shared_ptr<int>, std::shared_ptr<int>>>(low, high));
    if (want < std::min(*low, *high) || want > std::max(*low, *high))
        return to_pos + " is outside the up-down control's range";
    // Up moves toward the range's upper end, which may be its smaller number.
    for (int nudge = 0; nudge < kNudgesMax; ++nudge) {
        const auto pos = static_cast<int>(ask(c, UDM_GETPOS32, 0, 0));
        if (pos == want) break;
        click_arrow((want > pos) == (*high >= *low));
        if (static_cast<int>(ask(c, UDM_GETPOS32, 0, 0)) == pos) break;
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
