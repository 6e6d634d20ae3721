// The single-line edit: text, a selection, a caret, typing and the keys that move through the text.
//
// The text is the window's text, so whoever reads the window reads the field. Every change, a person's or a
// program's WM_SETTEXT, is told to the parent as EN_UPDATE then EN_CHANGE. Typing past the limit keeps what
// fits and tells EN_MAXTEXT, without a beep. A read-only edit takes no typing; an ES_NUMBER edit only digits.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

constexpr int kMargin = 2;  // between the client edge and the text
constexpr char kPasswordChar = '*';

// Masking writes one character per byte of text, so an index into the shown text is the same index
// into the real one. The caret, the anchor and the first visible character serve for both.
std::string shown_text(Hwnd hwnd, const std::string& text) {
    return (style_of(hwnd) & ES_PASSWORD) ? std::string(text.size(), kPasswordChar) : text;
}

int text_width(Hdc hdc, std::string_view text) {
    SIZE size{};
    sys().gdi().get_text_extent_point32(hdc, text, &size);
    return size.cx;
}

// Where the shown text starts: at the margin, or right-aligned or centred in the field when it fits.
int text_origin(Hwnd hwnd, Hdc hdc, std::string_view shown) {
    const uint32_t align = style_of(hwnd) & (ES_CENTER | ES_RIGHT);
    // One pixel beyond the two margins is kept back for the caret bar that paint draws after the
    // last character. A client 100 wide leaves 95; text 35 wide then spares 60, so it starts at 62
    // when right-aligned and at 32 when centred.
    const int room = sys().windows().get_client_rect(hwnd).width() - 2 * kMargin - 1;
    const int spare = room - text_width(hdc, shown);
    // Text that fills or overflows the room starts at the margin whatever the alignment, as a
    // negative spare would push its beginning out of the field.
    if (align == ES_LEFT || spare <= 0) return kMargin;
    return kMargin + (align == ES_RIGHT ? spare : spare / 2);
}

}  // namespace

// Finds the caret position for a client x by measuring the prefix before each boundary, so the
// result runs from 0 to the text's length. Points left of the text or past its end give the
// nearest boundary.
int EditClass::char_at(Hwnd hwnd, const EditState& s, int x) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    const std::string text = shown_text(hwnd, w.get_window_text(hwnd));
    const Hdc hdc = gdi.get_dc(hwnd);
    const Hgdiobj old = gdi.select_object(hdc, all_.fonts.font(hwnd));
    // The start is capped at the length because substr throws when it begins past the end.
    const std::string_view shown =
        std::string_view(text).substr(std::min<size_t>(static_cast<size_t>(s.first), text.size()));
    // This is where character 0 would lie, even when it is scrolled off to the left. With a hidden
    // prefix 30 wide and the shown part starting at 2, the origin is -28, which puts character
    // s.first back at 2.
    const int origin = text_origin(hwnd, hdc, shown) -
                       text_width(hdc, std::string_view(text).substr(0, static_cast<size_t>(s.first)));
    // The boundary between characters nearest the point.
    int best = 0, best_distance = 1 << 30;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        const int at = origin + text_width(hdc, std::string_view(text).substr(0, static_cast<size_t>(i)));
        // The strict comparison gives a tie to the lower index: with boundaries at 10 and 20, a
        // click at 15 keeps the one at 10.
        if (std::abs(at - x) < best_distance) {
            best = i;
            best_distance = std::abs(at - x);
        }
    }
    gdi.select_object(hdc, old);
    gdi.release_dc(hwnd, hdc);
    return best;
}

// Moves s.first no further than needed to bring the caret into the field. The caret must already
// lie within the text, since s.first may be set to it and then used as the start of a substr.
void EditClass::keep_caret_visible(Hwnd hwnd, EditState& s) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    const std::string text = shown_text(hwnd, w.get_window_text(hwnd));
    s.first = std::clamp(s.first, 0, static_cast<int>(text.size()));
    if (s.caret < s.first) s.first = s.caret;
    // Without ES_AUTOHSCROLL the text does not scroll, so this overrides whatever the two lines
    // above settled on.
    if (!(style_of(hwnd) & ES_AUTOHSCROLL)) {
        s.first = 0;
        return;
    }
    const Hdc hdc = gdi.get_dc(hwnd);
    const Hgdiobj old = gdi.select_object(hdc, all_.fonts.font(hwnd));
    const int room = w.get_client_rect(hwnd).width() - 2 * kMargin - 1;
    // Drops characters on the left until the run up to the caret fits. With a room of 95,
    // characters 10 wide and the caret at 12, s.first goes from 0 to 3, where the run is 90. In a
    // very narrow field it stops at the caret itself.
    while (s.first < s.caret &&
           text_width(hdc, std::string_view(text).substr(static_cast<size_t>(s.first),
                                                         static_cast<size_t>(s.caret - s.first))) > room)
        ++s.first;
    gdi.select_object(hdc, old);
    gdi.release_dc(hwnd, hdc);
}

// Stores the text through the default procedure, since a WM_SETTEXT to the control would come back
// into proc, which resets the caret and notifies the parent. Telling the parent is left to the
// callers.
void EditClass::set_text(Hwnd hwnd, EditState& s, const std::string& text) {
    Windows& w = sys().windows();
    w.def_window_proc(hwnd, WM_SETTEXT, 0, reinterpret_cast<Lparam>(text.c_str()));
    // A shorter text may leave both ends of the selection past its end, so they are pulled in
    // before keep_caret_visible measures with them.
    s.caret = std::min(s.caret, static_cast<int>(text.size()));
    s.anchor = std::min(s.anchor, static_cast<int>(text.size()));
    keep_caret_visible(hwnd, s);
    w.invalidate_rect(hwnd, nullptr, true);
}

// Typing, Backspace, Delete and EM_REPLACESEL all change the text here. The characters between
// anchor and caret give way to as much of the new text as the limit allows; with no selection it
// is a plain insertion, and with an empty text a deletion.
void EditClass::replace_selection(Hwnd hwnd, EditState& s, std::string_view with, bool by_person) {
    const std::string text = sys().windows().get_window_text(hwnd);
    const int from = std::min(s.anchor, s.caret), to = std::max(s.anchor, s.caret);
    // The selected characters count as free room, since they are about to go. With a limit of 10,
    // a text of 9 and 3 of them selected, the room is 10 - (9 - 3) = 4.
    const int room = s.limit - (static_cast<int>(text.size()) - (to - from));
    // The room is negative when EM_LIMITTEXT set a limit below the present length, hence the floor
    // of 0.
    std::string insert(
        with.substr(0, static_cast<size_t>(std::max(0, std::min<int>(room, static_cast<int>(with.size()))))));
    const bool cut = insert.size() < with.size();
    // A full field with nothing selected has nothing to change, so the parent gets EN_MAXTEXT
    // alone. With a selection the removal goes ahead even if none of the new text fits.
    if (!(cut && insert.empty() && from == to)) {
        const std::string changed =
            text.substr(0, static_cast<size_t>(from)) + insert + text.substr(static_cast<size_t>(to));
        // Set before set_text, which scrolls to the caret: the view must follow the new position
        // behind the inserted text, not the old one.
        s.caret = s.anchor = from + static_cast<int>(insert.size());
        // Replacing a selection by the same characters moves the caret but is no change, so the
        // modified flag stays and no notice goes out.
        if (changed != text) {
            set_text(hwnd, s, changed);
            // Set ahead of the notices, so a parent that sends EM_GETMODIFY while handling them
            // gets the new answer.
            if (by_person) s.modified = true;
            notify_parent(hwnd, EN_UPDATE);
            notify_parent(hwnd, EN_CHANGE);
        } else {
            keep_caret_visible(hwnd, s);
            sys().windows().invalidate_rect(hwnd, nullptr, true);
        }
    }
    if (cut) notify_parent(hwnd, EN_MAXTEXT);
}

void EditClass::key(Hwnd hwnd, EditState& s, Wparam vk) {
    Windows& w = sys().windows();
    const int length = static_cast<int>(w.get_window_text(hwnd).size());
    const bool shift = w.get_key_state(VK_SHIFT) < 0;
    int caret = s.caret;
    switch (vk) {
        case VK_LEFT:
            // Without Shift, an arrow first collapses a selection to the edge on its own side.
            // With the anchor at 2 and the caret at 6, Left goes to 2 and Right stays at 6; with
            // Shift, Left takes the caret to 5 and the anchor holds.
            caret = (s.anchor != s.caret && !shift) ? std::min(s.anchor, s.caret) : std::max(0, caret - 1);
            break;
        case VK_RIGHT:
            caret =
                (s.anchor != s.caret && !shift) ? std::max(s.anchor, s.caret) : std::min(length, caret + 1);
            break;
        case VK_HOME:
            caret = 0;
            break;
        case VK_END:
            caret = length;
            break;
        case VK_DELETE:
            if (style_of(hwnd) & ES_READONLY) return;
            if (s.anchor == s.caret) {
                if (s.caret >= length) return;
                // With nothing selected, Delete selects the character after the caret and lets
                // replace_selection remove it. The test above keeps the anchor from passing the
                // end of the text.
                s.anchor = s.caret + 1;
            }
            replace_selection(hwnd, s, "", true);
            return;
        default:
            return;
    }
    s.caret = caret;
    if (!shift) s.anchor = caret;
    keep_caret_visible(hwnd, s);
    w.invalidate_rect(hwnd, nullptr, true);
}

Lresult EditClass::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    // The first message for a window creates its state here. That holds for WM_NCDESTROY too, so
    // the state has to be forgotten after this procedure has run, not before.
    EditState& s = states_[hwnd];
    // The length is taken before the message acts, so it is out of date once a case has changed
    // the text.
    const int length = static_cast<int>(w.def_window_proc(hwnd, WM_GETTEXTLENGTH, 0, 0));
    switch (msg) {
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, because paint fills the whole client area itself
            // and a separate erase would flicker.
            return 1;
        case WM_SETTEXT: {
            set_text(hwnd, s, lp ? reinterpret_cast<const char*>(lp) : "");
            // A program's text is not held to the limit or to ES_NUMBER. set_text keeps the caret
            // where it can, so the fresh start, with nothing selected and the flag cleared, is
            // made here before the parent is told.
            s.caret = s.anchor = 0;
            s.first = 0;
            s.modified = false;
            notify_parent(hwnd, EN_UPDATE);
            notify_parent(hwnd, EN_CHANGE);
            return 1;
        }
        case WM_SETFOCUS:
            s.focused = true;
            w.invalidate_rect(hwnd, nullptr, false);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s.focused = false;
            w.invalidate_rect(hwnd, nullptr, false);
            notify_parent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
            w.set_focus(hwnd);
            s.caret = char_at(hwnd, s, x_of(lp));
            // A click with Shift leaves the anchor, so the selection stretches from there to the
            // click.
            if (!(wp & MK_SHIFT)) s.anchor = s.caret;
            s.selecting = true;
            // The capture keeps the moves coming when the pointer leaves the field, until
            // WM_LBUTTONUP ends the drag.
            w.set_capture(hwnd);
            w.invalidate_rect(hwnd, nullptr, false);
            return 0;
        case WM_LBUTTONDBLCLK:
            w.set_focus(hwnd);
            s.anchor = 0;
            s.caret = length;
            w.invalidate_rect(hwnd, nullptr, false);
            return 0;
        case WM_MOUSEMOVE:
            if (s.selecting) {
                s.caret = char_at(hwnd, s, x_of(lp));
                // A drag past either edge scrolls the text, as the caret goes to a character
                // outside the view.
                keep_caret_visible(hwnd, s);
                w.invalidate_rect(hwnd, nullptr, false);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.selecting) {
                s.selecting = false;
                w.release_capture();
            }
            return 0;
        case WM_KEYDOWN:
            key(hwnd, s, wp);
            return 0;
        case WM_CHAR: {
            const uint32_t style = style_of(hwnd);
            // Unsigned, because isdigit, toupper and tolower are undefined for negative values
            // other than EOF.
            const auto c = static_cast<unsigned char>(wp);
            if (c == 1) {  // Ctrl+A
                s.anchor = 0;
                s.caret = length;
                w.invalidate_rect(hwnd, nullptr, false);
                return 0;
            }
            if (style & ES_READONLY) return 0;
            // Backspace arrives as character 8, the value of VK_BACK, and has to be handled before
            // the filter below drops what lies under 0x20.
            if (c == VK_BACK) {
                if (s.anchor == s.caret) {
                    if (s.caret == 0) return 0;
                    s.anchor = s.caret - 1;
                }
                replace_selection(hwnd, s, "", true);
                return 0;
            }
            if (c < 0x20) return 0;
            if ((style & ES_NUMBER) && !std::isdigit(c)) return 0;
            char typed = static_cast<char>(c);
            if (style & ES_UPPERCASE) typed = static_cast<char>(std::toupper(c));
            if (style & ES_LOWERCASE) typed = static_cast<char>(std::tolower(c));
            replace_selection(hwnd, s, std::string_view(&typed, 1), true);
            return 0;
        }
        case EM_GETSEL: {
            // The two ends are reported in order, so the caller cannot tell which of them holds
            // the caret.
            const int from = std::min(s.anchor, s.caret), to = std::max(s.anchor, s.caret);
            if (wp) *reinterpret_cast<uint32_t*>(wp) = static_cast<uint32_t>(from);
            if (lp) *reinterpret_cast<uint32_t*>(lp) = static_cast<uint32_t>(to);
            return static_cast<Lresult>(make_wparam(static_cast<uint32_t>(from), static_cast<uint32_t>(to)));
        }
        case EM_SETSEL: {
            // (0, -1) selects everything; a start of -1 removes the selection, leaving the caret.
            const auto start = static_cast<int>(static_cast<intptr_t>(wp));
            const auto end = static_cast<int>(lp);
            if (start == -1) {
                s.anchor = s.caret;
            } else {
                s.anchor = std::clamp(start, 0, length);
                // An end before the start is kept as given, with the caret in front of the anchor.
                // For a text of 5, (2, -1) selects from 2 to 5, and (4, 1) puts the anchor at 4
                // and the caret at 1.
                s.caret = end < 0 ? length : std::clamp(end, 0, length);
            }
            keep_caret_visible(hwnd, s);
            w.invalidate_rect(hwnd, nullptr, false);
            return 0;
        }
        case EM_REPLACESEL:
            // The read-only and digit checks belong to typing and do not apply here, while the
            // limit and the parent's notices do. The modified flag keeps its value.
            replace_selection(hwnd, s, lp ? reinterpret_cast<const char*>(lp) : "", false);
            return 0;
        case EM_LIMITTEXT:
            // Zero stands for the largest limit, and larger requests are capped to it so that the
            // value fits an int. Text already longer than a new limit is left alone.
            s.limit = wp == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<Wparam>(wp, 0x7FFFFFFE));
            return 0;
        case EM_GETLIMITTEXT:
            return s.limit;
        case EM_GETMODIFY:
            return s.modified ? 1 : 0;
        case EM_SETMODIFY:
            s.modified = wp != 0;
            return 0;
        case EM_SETREADONLY: {
            const uint32_t style = style_of(hwnd);
            w.set_window_long(hwnd, GWL_STYLE, wp ? (style | ES_READONLY) : (style & ~ES_READONLY));
            w.invalidate_rect(hwnd, nullptr, true);
            return 1;
        }
        case EM_GETLINECOUNT:
            return 1;
        case EM_GETRECT:
            if (lp) {
                const Rect c = w.get_client_rect(hwnd);
                *reinterpret_cast<Rect*>(lp) = {c.left + kMargin, c.top, c.right - kMargin, c.bottom};
            }
            return 0;
        case EM_SCROLLCARET:
            keep_caret_visible(hwnd, s);
            w.invalidate_rect(hwnd, nullptr, false);
            return 1;
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

void EditClass::paint(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    // A copy taken before the parent is asked for colours, so one pass draws with one caret and
    // one selection.
    const EditState s = states_[hwnd];
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Rect client = w.get_client_rect(hwnd);
    const bool read_only = style_of(hwnd) & ES_READONLY;
    const bool enabled = w.is_window_enabled(hwnd);
    // A read-only or disabled edit is asked for with the static's colours, as the platform does.
    const Hbrush back = !enabled || read_only ? control_colours(hwnd, WM_CTLCOLORSTATIC, hdc, COLOR_BTNFACE)
                                              : control_colours(hwnd, WM_CTLCOLOREDIT, hdc, COLOR_WINDOW);
    gdi.fill_rect(hdc, client, back);
    const Hgdiobj old_font = gdi.select_object(hdc, all_.fonts.font(hwnd));
    TEXTMETRIC tm{};
    gdi.get_text_metrics(hdc, &tm);
    const std::string text = shown_text(hwnd, w.get_window_text(hwnd));
    const std::string_view visible =
        std::string_view(text).substr(std::min<size_t>(static_cast<size_t>(s.first), text.size()));
    // The line is centred vertically: 13 high in a client of 21, it starts at 4. In a field lower
    // than the line it starts at 0, so the bottom is cut and not the top.
    const int y = std::max(0, (client.height() - tm.tmHeight) / 2);
    gdi.set_bk_mode(hdc, TRANSPARENT);
    const int origin = text_origin(hwnd, hdc, visible);
    gdi.text_out(hdc, origin, y, visible);
    // The selection, drawn over in the highlight colours while the field has the focus.
    const int from = std::max(std::min(s.anchor, s.caret), s.first), to = std::max(s.anchor, s.caret);
    // Maps an index in the whole text to a client x; an index before s.first lands on the origin.
    auto x_at = [&](int index) {
        return origin + text_width(hdc, visible.substr(0, static_cast<size_t>(std::max(0, index - s.first))));
    };
    if (s.focused && to > from) {
        const Rect sel{x_at(from), y, x_at(to), y + tm.tmHeight};
        gdi.fill_rect(hdc, sel, gdi.get_sys_color_brush(COLOR_HIGHLIGHT));
        gdi.set_text_color(hdc, get_sys_color(COLOR_HIGHLIGHTTEXT));
        gdi.text_out(hdc, sel.left, y,
                     visible.substr(static_cast<size_t>(from - s.first), static_cast<size_t>(to - from)));
    }
    if (s.focused) {
        // The caret is a bar one pixel wide, drawn last so that the highlight does not cover it.
        const int x = x_at(s.caret);
        gdi.fill_rect(hdc, {x, y, x + 1, y + tm.tmHeight}, gdi.get_sys_color_brush(COLOR_WINDOWTEXT));
    }
    gdi.select_object(hdc, old_font);
    w.end_paint(hwnd, ps);
}

}  // namespace orvix
