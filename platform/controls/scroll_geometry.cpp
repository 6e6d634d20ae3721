/*
 * Turns a scroll bar's range, page and position into pixel rectangles, turns mouse points back
 * into scroll codes and positions, and paints the bar. Painting, hit testing and dragging share
 * the rectangles of scroll_parts, so the part a person sees is the part that answers. Both
 * directions use the same sums along one axis, and the results become rectangles at the end.
 * Nothing is remembered between calls: the caller owns the state, which is only read here.
 */
#include "platform/controls/scroll_geometry.h"

#include <algorithm>

#include "platform/controls/control_base.h"
#include "platform/core/system.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

constexpr int kMinThumb = 8;

// The bar as one axis: its length and the arrows' size along it.
struct Axis {
    int start;
    int length;
    int arrow;
};

Axis axis_of(const Rect& bar, bool vertical) {
    const int length = vertical ? bar.height() : bar.width();
    const int across = vertical ? bar.width() : bar.height();
    // Arrows are square, shrinking when the bar is too short for both.
    return {vertical ? bar.top : bar.left, length, std::min(across, length / 2)};
}

Rect span(const Rect& bar, bool vertical, int from, int to) {
    return vertical ? Rect{bar.left, from, bar.right, to} : Rect{from, bar.top, to, bar.bottom};
}

}  // namespace

// The last position is the one whose page ends at `max`: 0 to 99 with page 10 stops at 90. The
// outer max keeps the limit from falling below `min`, which std::clamp in clamp_scroll relies on.
int scroll_limit(const ScrollState& s) {
    return std::max(s.min, s.max - std::max(s.page - 1, 0));
}

int clamp_scroll(const ScrollState& s, int pos) {
    return std::clamp(pos, s.min, scroll_limit(s));
}

ScrollParts scroll_parts(const Rect& bar, bool vertical, const ScrollState& s) {
    const Axis a = axis_of(bar, vertical);
    const int track_start = a.start + a.arrow;
    const int track = std::max(0, a.length - 2 * a.arrow);
    const int range = s.max - s.min + 1;
    // For a vertical bar 16 wide and 132 long, the arrows take 16 each and the track 100. Range 0
    // to 99 with page 20 gives a thumb of 20 and a travel of 80; position 40 of 80 then puts it 40
    // pixels into the track.
    int thumb = s.page > 0 && range > 0 ? track * s.page / range : a.arrow;
    // The lower bound shrinks with the track, so that it never exceeds the upper one on a very
    // short bar.
    thumb = std::clamp(thumb, std::min(kMinThumb, track), track);
    const int travel = track - thumb;
    const int positions = scroll_limit(s) - s.min;
    const int offset = positions > 0 ? travel * (clamp_scroll(s, s.pos) - s.min) / positions : 0;
    const int thumb_start = track_start + offset;
    ScrollParts p;
    p.back_arrow = span(bar, vertical, a.start, track_start);
    p.back_page = span(bar, vertical, track_start, thumb_start);
    p.thumb = span(bar, vertical, thumb_start, thumb_start + thumb);
    p.forward_page = span(bar, vertical, thumb_start + thumb, track_start + track);
    p.forward_arrow = span(bar, vertical, track_start + track, a.start + a.length);
    return p;
}

// Empty parts are skipped, such as the back page area when the position is at `min`.
int scroll_hit(const ScrollParts& p, int x, int y) {
    const std::pair<const Rect*, int> table[] = {
        {&p.back_arrow, SB_LINEUP}, {&p.forward_arrow, SB_LINEDOWN}, {&p.thumb, SB_THUMBTRACK},
        {&p.back_page, SB_PAGEUP},  {&p.forward_page, SB_PAGEDOWN},
    };
    for (const auto& [r, code] : table)
        if (r->width() > 0 && r->height() > 0 && contains(*r, x, y)) return code;
    return -1;
}

// The reverse of the offset in scroll_parts. Adding half the travel rounds to the nearest
// position: offset 13 of travel 80 with 10 positions gives (130 + 40) / 80 = 2.
int scroll_pos_at(const Rect& bar, bool vertical, const ScrollState& s, int edge) {
    const ScrollParts p = scroll_parts(bar, vertical, s);
    const Axis a = axis_of(bar, vertical);
    const int thumb = vertical ? p.thumb.height() : p.thumb.width();
    const int travel = std::max(0, a.length - 2 * a.arrow - thumb);
    if (travel == 0) return s.min;
    const int offset = std::clamp(edge - (a.start + a.arrow), 0, travel);
    const int positions = scroll_limit(s) - s.min;
    return s.min + (offset * positions + travel / 2) / travel;
}

void draw_scroll_bar(Hdc hdc, const Rect& bar, bool vertical, const ScrollState& s, int pressed,
                     bool enabled) {
    Gdi& gdi = sys().gdi();
    const ScrollParts p = scroll_parts(bar, vertical, s);
    // The track is lighter than the face, halfway to white; the part held down turns dark.
    const COLORREF face = get_sys_color(COLOR_BTNFACE), light = get_sys_color(COLOR_BTNHIGHLIGHT);
    // Halves each colour channel and adds the halves. The mask drops the bit that the shift moves
    // in from the neighbouring channel: 0xC0C0C0 and 0xFFFFFF give 0x606060 + 0x7F7F7F = 0xDFDFDF.
    const Hbrush track = gdi.create_solid_brush(((face >> 1) & 0x7F7F7F) + ((light >> 1) & 0x7F7F7F));
    const Hbrush held = gdi.get_sys_color_brush(COLOR_3DDKSHADOW);
    gdi.fill_rect(hdc, p.back_page, pressed == static_cast<int>(SB_PAGEUP) ? held : track);
    gdi.fill_rect(hdc, p.forward_page, pressed == static_cast<int>(SB_PAGEDOWN) ? held : track);
    gdi.delete_object(track);
    draw_arrow_button(hdc, p.back_arrow, vertical ? Arrow::up : Arrow::left, pressed == SB_LINEUP, enabled);
    draw_arrow_button(hdc, p.forward_arrow, vertical ? Arrow::down : Arrow::right, pressed == SB_LINEDOWN,
                      enabled);
    if (enabled && p.thumb.width() > 0 && p.thumb.height() > 0) draw_button_face(hdc, p.thumb, false, false);
}

}  // namespace orvix
