// Reading a control from outside every program, as the scenario does: its items, its selection, its position.
//
// One row per control class that has items or a position, each reading them with the messages the control
// itself answers (LB_GETTEXT, TVM_GETNEXTITEM, TBM_GETPOS, ...), so the scenario sees what a program would
// see and never reaches into a control's state. Buffers a message fills are owned by shared pointers handed
// to the sender: a send that outlives its time limit still writes into live memory.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace orvix {

// Sends a message to a control on behalf of the scenario; `keep` holds what the message's pointers point
// into.
using ControlAsk = std::function<Lresult(Hwnd, uint32_t, Wparam, Lparam, std::shared_ptr<void> keep)>;

struct ControlItem {
    std::string text;
    bool selected = false;
};

struct ControlReader {
    std::string_view class_name;
    // Every item in the order a person reads them (a tree: depth first, children after their parent).
    std::vector<ControlItem> (*items)(const ControlAsk&, Hwnd);
    // The item scrolled (or, in a tree, expanded) into view; its rectangle in the control's client area.
    std::optional<Rect> (*reveal)(const ControlAsk&, Hwnd, int index);
    // The control's current position (a trackbar, scroll bar or up-down control).
    std::optional<int> (*position)(const ControlAsk&, Hwnd);
};

// The row for a window class (case-insensitive), or null when the class has neither items nor a position.
const ControlReader* control_reader(std::string_view class_name);

// The index of ITEM (`#N` or the item's text, without '&' markers and in any case) among `items`.
std::optional<int> find_item(const std::vector<ControlItem>& items, const std::string& item);

// A control's text as a person reads it: without the '&' markers ("&&" is one '&').
std::string readable(const std::string& text);

}  // namespace orvix
