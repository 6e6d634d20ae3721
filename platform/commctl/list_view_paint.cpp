// The list view's picture: the header row, the rows with their sub-items, the selection.
#include <algorithm>

#include "platform/commctl/control_support.h"
#include "platform/commctl/image_list.h"
#include "platform/commctl/list_view.h"
#include "platform/gdi/gdi.h"

namespace orvix {

// Draws the control back to front: background, header cells, the rows in view, then the scroll
// bar. It only reads the list: l.top picks the first row, header_height(), item_rect() and page()
// give the geometry, and focus, style and enabled state pick the colours.
void ListView::paint(Hwnd hwnd, List& l) {
    Painter p(hwnd, l.font);
    if (!p.ok() || !can_paint()) return;
    const Rect c = sys().windows().get_client_rect(hwnd);
    p.fill(c, COLOR_WINDOW);
    const int hh = header_height(hwnd);
    if (hh > 0) {
        int x = 0;
        for (const auto& col : l.columns) {
            const Rect cell{x, 0, x + col.width, hh};
            p.fill(cell, COLOR_BTNFACE);
            p.edge(cell, EDGE_RAISED, BF_RECT);
            Rect text{cell.left + 6, 0, cell.right - 4, hh};
            p.text(col.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, COLOR_BTNTEXT);
            x += col.width;
        }
        if (x < c.right) {
            const Rect rest{x, 0, c.right, hh};
            p.fill(rest, COLOR_BTNFACE);
            p.edge(rest, EDGE_RAISED, BF_RECT);
        }
    }
    const bool enabled = sys().windows().is_window_enabled(hwnd);
    // Without the focus a selection stays hidden unless LVS_SHOWSELALWAYS is set; it then gets the
    // button face colour and normal text.
    const bool show_sel = l.focused || (window_style(hwnd) & LVS_SHOWSELALWAYS);
    // One row beyond page() is painted too, capped by the item count: with 10 items, top 3 and a
    // page of 4, last is 8 and rows 3 to 7 are drawn.
    const int last = std::min(static_cast<int>(l.items.size()), l.top + page(hwnd, l) + 1);
    for (int i = l.top; i < last; ++i) {
        const Item& item = l.items[static_cast<size_t>(i)];
        const bool selected = (item.state & LVIS_SELECTED) && show_sel;
        const Rect label = item_rect(hwnd, l, i, LVIR_LABEL);
        Rect sel = (l.ex_style & LVS_EX_FULLROWSELECT) ? item_rect(hwnd, l, i, LVIR_BOUNDS) : label;
        if (selected) p.fill(sel, l.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        if (l.small) {
            const Rect icon = item_rect(hwnd, l, i, LVIR_ICON);
            image_lists().draw(l.small, item.image, p.hdc(), icon.left, icon.top,
                               selected && l.focused ? ILD_SELECTED : ILD_TRANSPARENT);
        }
        const int normal_colour = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        const int text_colour = selected && l.focused ? COLOR_HIGHLIGHTTEXT : normal_colour;
        Rect text{label.left + 2, label.top, label.right - 2, label.bottom};
        p.text(item.texts[0], text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, text_colour);
        if (report(hwnd)) {
            // Sub-items begin after the label's column: with columns 100 and 60 wide, the first
            // sub-item's text runs from x 106 to 156.
            int x = l.columns.empty() ? 0 : l.columns.front().width;
            for (size_t s = 1; s < l.columns.size(); ++s) {
                const Rect cell{x + 6, label.top, x + l.columns[s].width - 4, label.bottom};
                const uint32_t align = l.columns[s].fmt == LVCFMT_RIGHT    ? DT_RIGHT
                                       : l.columns[s].fmt == LVCFMT_CENTER ? DT_CENTER
                                                                           : DT_LEFT;
                // Sub-items take the highlight's text colour only when the highlight runs under
                // them too.
                const bool full = l.ex_style & LVS_EX_FULLROWSELECT;
                // An item may hold fewer texts than there are columns; its remaining cells stay
                // empty.
                if (s < item.texts.size())
                    p.text(item.texts[s], cell, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                           full ? text_colour : normal_colour);
                x += l.columns[s].width;
            }
        }
        // The focus mark is independent of selection, so a focused but unselected row still shows
        // it.
        if ((item.state & LVIS_FOCUSED) && l.focused) sys().gdi().draw_focus_rect(p.hdc(), sel);
    }
    if (overflows(hwnd, l))
        draw_vscroll(p, Rect{c.right - kScrollBarWidth, hh, c.right, c.bottom}, l.top,
                     static_cast<int>(l.items.size()), page(hwnd, l));
}

}  // namespace orvix
