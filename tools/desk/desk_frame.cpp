/*
 * Paints the whole desk window into one canvas, with the desktop at top left, the panel to its
 * right and the transcript pane along the bottom, and tells which row of a pop-up list a point
 * falls on. What to show arrives with each call in a FrameState. The functions that compute row
 * rectangles serve both compose and the hit tests, so a row is clicked exactly where it is drawn;
 * a change to the layout belongs there. The hit test for the disc menu does not look at whether
 * the menu is open, so the caller has to know that.
 */
#include "tools/desk/desk_frame.h"

#include "tools/desk/desk_session.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace orvix::desk {

namespace {

constexpr int kPaneEm = 10;
constexpr int kMenuEntryHeight = 18;

// Fills the whole box with the edge colour and then all but its outermost pixels with the fill,
// which leaves a border one pixel wide.
void frame_box(Canvas& c, const Rect& r, Pixel fill, Pixel edge) {
    c.fill(r, edge);
    c.fill({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, fill);
}

}  // namespace

// The position of a name here is also its row in the disc menu. The list is built on the first
// call and lives until the program ends, so the reference stays valid.
const std::vector<std::string>& sample_disc_names() {
    static const std::vector<std::string> names = {"audio",   "mixed",   "cdextra", "pregap", "cdi",
                                                   "videocd", "photocd", "vmcd",    "data"};
    return names;
}

// Folds a line into the last one when they differ only in the time stamp. With "10 play" at the
// end, adding "12 play" gives "12 play (x2)", and "15 play" then gives "15 play (x3)": the newest
// stamp is kept. Only the last line is compared, so repeats with another line between them stay
// apart.
void add_pane_line(std::deque<std::string>& pane, std::string line) {
    // The record without its time stamp, and a pane line without its count.
    auto body = [](std::string_view l) {
        // A line without a blank yields an empty body, and empty bodies are never folded.
        const size_t blank = l.find(' ');
        return blank == std::string_view::npos ? std::string_view() : l.substr(blank + 1);
    };
    if (!pane.empty()) {
        // This view points into pane.back(), so it must not be read once that string is assigned
        // below.
        std::string_view last = pane.back();
        int count = 1;
        if (last.ends_with(")")) {
            const size_t open = last.rfind(" (x");
            if (open != std::string_view::npos) {
                // atoi stops at the closing bracket, so "3)" gives 3. Text such as "(xy)" gives 0,
                // which fails the count test below and makes the new line stand by itself.
                count = std::atoi(std::string(last.substr(open + 3)).c_str());
                last = last.substr(0, open);
            }
        }
        if (count >= 1 && body(last) == body(line) && !body(line).empty()) {
            pane.back() = line + " (x" + std::to_string(count + 1) + ")";
            return;
        }
    }
    pane.push_back(std::move(line));
    // Each call adds at most one line, so dropping one from the front is enough to hold the limit.
    if (pane.size() > kPaneLines) pane.pop_front();
}

// The pane starts where the desktop ends and runs under the panel too, so the canvas is larger
// than the screen by the panel's width and the pane's height.
DeskFrame::DeskFrame(int screen_width, int screen_height, char drive_letter)
    : desktop_{0, 0, screen_width, screen_height},
      pane_{0, screen_height, screen_width + kPanelWidth, screen_height + kPaneHeight},
      panel_(screen_width, screen_height, drive_letter),
      canvas_(screen_width + kPanelWidth, screen_height + kPaneHeight) {}

// Rows hang below the panel's disc_menu item, which has to exist. With its bottom at 100, row 2
// covers 136 up to but not including 154. An index one past the names is also used, for the hint
// row.
Rect DeskFrame::menu_entry(size_t i) const {
    const PanelItem* disc = panel_.find(ItemKind::disc_menu);
    const int top = disc->rect.bottom + static_cast<int>(i) * kMenuEntryHeight;
    return {disc->rect.left, top, disc->rect.left + 130, top + kMenuEntryHeight};
}

std::optional<std::string> DeskFrame::disc_menu_hit(Point p) const {
    const auto& names = sample_disc_names();
    for (size_t i = 0; i < names.size(); ++i) {
        const Rect r = menu_entry(i);
        // Right and bottom edges are excluded, so a point on the line between two rows belongs to
        // the lower one.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return names[i];
    }
    return std::nullopt;
}

// Row 0 of the box is its title, so entry i sits at row i + 1. With three offers the box is 72
// high; on a desktop 480 high and a point at y 450, top becomes 408 and the entries start at 426,
// 444 and 462.
Rect DeskFrame::offer_entry(const FrameState& state, size_t i) const {
    constexpr int kWidth = 240;
    // Kept on the desktop, below and right of the point where it can.
    const int rows = static_cast<int>(state.offer.size()) + 1;
    const int left = std::clamp(state.offer_at.x, desktop_.left, desktop_.right - kWidth);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A list taller than the desktop then starts at its top edge.
    const int top = std::clamp(state.offer_at.y, desktop_.top,
                               std::max(desktop_.top, desktop_.bottom - rows * kMenuEntryHeight));
    const int y = top + static_cast<int>(i + 1) * kMenuEntryHeight;
    return {left, y, left + kWidth, y + kMenuEntryHeight};
}

// The title row is not tested, so a point on it gives no choice, like a point outside the list.
std::optional<size_t> DeskFrame::offer_hit(const FrameState& state, Point p) const {
    for (size_t i = 0; i < state.offer.size(); ++i) {
        const Rect r = offer_entry(state, i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
    }
    return std::nullopt;
}

// Repaints everything from the background up, so a closed list leaves nothing behind, and later
// parts cover earlier ones, with the help on top. The result refers to the frame's own canvas and
// is overwritten by the next call.
const Canvas& DeskFrame::compose(const Canvas& desktop, const FrameState& state) {
    canvas_.fill(canvas_.bounds(), 0x202020);
    canvas_.copy_from(desktop, desktop.bounds(), {desktop_.left, desktop_.top});
    panel_.draw(canvas_, text_, state.pressed, state.status);

    // The transcript pane: its newest lines, bottom up.
    frame_box(canvas_, pane_, 0xFFFFF4, 0x808080);
    const int line = TextPainter::line_height(kPaneEm);
    std::string title = "Transcript";
    if (!state.notice.empty()) title += "   -   " + state.notice;
    text_.draw(canvas_, pane_.left + 6, pane_.top + 3, title, state.notice.empty() ? 0x000080 : 0xC00000,
               kPaneEm, true, &pane_);
    // Room left under the title, in whole lines: a pane 100 high with lines of 12 holds (100 - 12
    // - 6) / 12 = 6. A negative result counts as none in the next step.
    const int rows = (pane_.height() - line - 6) / line;
    const size_t shown = std::min(state.pane.size(), static_cast<size_t>(std::max(rows, 0)));
    int y = pane_.top + 3 + line;
    for (size_t i = state.pane.size() - shown; i < state.pane.size(); ++i, y += line)
        text_.draw(canvas_, pane_.left + 6, y, state.pane[i], 0x000000, kPaneEm, false, &pane_);

    if (state.disc_menu) {
        const auto& names = sample_disc_names();
        for (size_t i = 0; i < names.size(); ++i) {
            const Rect r = menu_entry(i);
            frame_box(canvas_, r, 0xFFFFFF, 0x404040);
            text_.draw(canvas_, r.left + 6, r.top + 2, "Sample disc: " + names[i], 0x000000, kPaneEm, false,
                       &r);
        }
        // The hint takes the row after the last name, which disc_menu_hit does not test, so
        // clicking it picks nothing.
        const Rect tip = menu_entry(names.size());
        frame_box(canvas_, {tip.left, tip.top, tip.right + 60, tip.bottom}, 0xFFFFE0, 0x404040);
        text_.draw(canvas_, tip.left + 6, tip.top + 2, "A disc-image folder: drop it here", 0x404040,
                   kPaneEm);
    }

    if (!state.offer.empty()) {
        // The title's place is found by moving the first entry up one row, into the row
        // offer_entry leaves free for it.
        Rect title = offer_entry(state, 0);
        title = offset(title, 0, -kMenuEntryHeight);
        frame_box(canvas_, title, 0x000080, 0x000000);
        text_.draw(canvas_, title.left + 6, title.top + 2, "Choose (Esc: none)", 0xFFFFFF, kPaneEm, true,
                   &title);
        for (size_t i = 0; i < state.offer.size(); ++i) {
            const Rect r = offer_entry(state, i);
            frame_box(canvas_, r, 0xFFFFFF, 0x404040);
            text_.draw(canvas_, r.left + 6, r.top + 2, state.offer[i], 0x000000, kPaneEm, false, &r);
        }
    }

    if (state.help) {
        // The two extra lines are the heading and the blank line after it.
        const int h = static_cast<int>(state.help_lines.size() + 2) * TextPainter::line_height(11) + 12;
        const Rect box{desktop_.left + 80, desktop_.top + 60, desktop_.right - 80,
                       std::min(desktop_.top + 60 + h, desktop_.bottom - 20)};
        frame_box(canvas_, box, 0xF8F8E8, 0x000000);
        int ty = box.top + 8;
        text_.draw(canvas_, box.left + 12, ty, "Keys of the desk (F1 or ? closes this)", 0x000080, 11, true,
                   &box);
        ty += TextPainter::line_height(11) * 2;
        // Key and meaning pairs in columns: a key column, then its meaning, three pairs a line.
        static constexpr int kColumns[] = {0, 80, 280, 360, 560, 640};
        for (const auto& l : state.help_lines) {
            size_t start = 0;
            // For "F1\tHelp" the first pass draws "F1" and moves start to 3, the second draws
            // "Help" and moves it to 8, past the length of 7, which ends the loop. Fields beyond
            // the sixth are not drawn.
            for (int column = 0; start <= l.size() && column < static_cast<int>(std::size(kColumns));
                 ++column) {
                // When no tab is left, find returns npos and min turns it into the line's length,
                // so the last field runs to the end.
                const size_t tab = std::min(l.find('\t', start), l.size());
                text_.draw(canvas_, box.left + 12 + kColumns[column], ty, l.substr(start, tab - start),
                           column % 2 ? 0x000000 : 0x000080, 11, false, &box);
                start = tab + 1;
            }
            ty += TextPainter::line_height(11);
        }
    }
    return canvas_;
}

}  // namespace orvix::desk
