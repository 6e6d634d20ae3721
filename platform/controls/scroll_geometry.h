// The geometry and look of a scroll bar: arrows at both ends, a thumb in the track between them.
//
// Shared by the scroll bar control and the list box's own bars. A bar's state is its range, page and
// position; the thumb's size follows the page (a fixed minimum when there is none), its place the position.
// Positions stay within min .. max - (page - 1), as the platform keeps them.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

struct ScrollState {
    int min = 0;
    int max = 100;
    int page = 0;
    int pos = 0;
    int track_pos = 0;
};

// The highest position the thumb can reach.
int scroll_limit(const ScrollState& s);
int clamp_scroll(const ScrollState& s, int pos);

struct ScrollParts {
    Rect back_arrow;  // up or left
    Rect back_page;
    Rect thumb;
    Rect forward_page;
    Rect forward_arrow;  // down or right
};
ScrollParts scroll_parts(const Rect& bar, bool vertical, const ScrollState& s);

// What a press at (x, y) does: an SB_ line or page code, SB_THUMBTRACK on the thumb, -1 elsewhere.
int scroll_hit(const ScrollParts& parts, int x, int y);
// The position the thumb stands for when its leading edge is at `edge` (pixels along the bar).
int scroll_pos_at(const Rect& bar, bool vertical, const ScrollState& s, int edge);

// `pressed`: the SB_ code of the part held down, -1 for none.
void draw_scroll_bar(Hdc hdc, const Rect& bar, bool vertical, const ScrollState& s, int pressed,
                     bool enabled);

}  // namespace orvix
