// The tree view's picture: lines, buttons, images and labels, the caret highlighted.
#include "platform/commctl/control_support.h"
#include "platform/commctl/image_list.h"
#include "platform/commctl/tree_view.h"
#include "platform/gdi/gdi.h"

namespace orvix {

// Repaints the whole client area from rows(), starting at t.top. Within a row the order matters:
// lines, then the button over them, then image and label.
void TreeView::paint(Hwnd hwnd, Tree& t) {
    Painter p(hwnd, t.font);
    if (!p.ok() || !can_paint()) return;
    const Rect client = sys().windows().get_client_rect(hwnd);
    p.fill(client, COLOR_WINDOW);
    const uint32_t style = window_style(hwnd);
    const bool enabled = sys().windows().is_window_enabled(hwnd);
    const auto all = rows(t);
    const int rh = row_height(t);
    // One more than fits, for a row cut off by the bottom edge.
    const int shown = page(hwnd, t) + 1;
    for (int i = t.top; i < static_cast<int>(all.size()) && i < t.top + shown; ++i) {
        const Htreeitem h = all[static_cast<size_t>(i)].item;
        const Item& item = t.items.at(h);
        Layout l;
        layout(hwnd, t, h, &l);
        const int mid_y = (l.line.top + l.line.bottom) / 2;
        const int mid_x = (l.button.left + l.button.right) / 2;
        // Without TVS_LINESATROOT a root's button column lies left of the window, so neither its
        // lines nor its button are drawn.
        const bool at_root_without_lines = item.parent == 0 && !(style & TVS_LINESATROOT);
        if ((style & TVS_HASLINES) && !at_root_without_lines) {
            p.line(mid_x, mid_y, l.button.right, mid_y, COLOR_BTNSHADOW);
            const auto& list = item.parent ? t.items.at(item.parent).kids : t.roots;
            // The last sibling's line stops at the middle of its row, making a corner.
            const bool last = list.back() == h;
            p.line(mid_x, l.line.top, mid_x, last ? mid_y : l.line.bottom, COLOR_BTNSHADOW);
            // The ancestors' lines that carry on below this row.
            int x = mid_x - kIndent;
            // Goes one column left per ancestor and draws where that ancestor has a later sibling.
            // Without root lines a level 1 item has mid_x 9, so its root falls at -10 and the x >
            // 0 test skips it.
            for (Htreeitem a = item.parent; a; a = t.items.at(a).parent, x -= kIndent) {
                const Item& ai = t.items.at(a);
                const auto& alist = ai.parent ? t.items.at(ai.parent).kids : t.roots;
                if (alist.back() != a && x > 0) p.line(x, l.line.top, x, l.line.bottom, COLOR_BTNSHADOW);
            }
        }
        if ((style & TVS_HASBUTTONS) && has_children(item) && !at_root_without_lines) {
            // Nine pixels square about the middle; filling it hides the lines that cross there.
            const Rect box{mid_x - 4, mid_y - 4, mid_x + 5, mid_y + 5};
            p.fill(box, COLOR_WINDOW);
            if (can_paint())
                sys().gdi().frame_rect(p.hdc(), box, sys().gdi().get_sys_color_brush(COLOR_BTNSHADOW));
            p.line(mid_x - 2, mid_y, mid_x + 3, mid_y, COLOR_WINDOWTEXT);
            // The upright stroke turns the minus into a plus for a closed item.
            if (!(item.state & TVIS_EXPANDED)) p.line(mid_x, mid_y - 2, mid_x, mid_y + 3, COLOR_WINDOWTEXT);
        }
        const bool selected = h == t.caret;
        if (t.images) {
            int cy = 0;
            image_lists().image_size(t.images, nullptr, &cy);
            image_lists().draw(t.images, selected ? item.selected_image : item.image, p.hdc(), l.icon.left,
                               l.icon.top + (rh - cy) / 2, ILD_TRANSPARENT);
        }
        int text_colour = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
        // Without focus the caret's label gets a button-coloured band if TVS_SHOWSELALWAYS is set,
        // and no band otherwise.
        if (selected && t.focused) {
            p.fill(l.label, COLOR_HIGHLIGHT);
            text_colour = COLOR_HIGHLIGHTTEXT;
        } else if (selected && (style & TVS_SHOWSELALWAYS)) {
            p.fill(l.label, COLOR_BTNFACE);
        }
        Rect text = l.label;
        text.left += 2;
        p.text(item.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text_colour);
        if (selected && t.focused) sys().gdi().draw_focus_rect(p.hdc(), l.label);
    }
    // Drawn last, because labels are not cut to the bar's left edge and would run over it.
    if (overflows(hwnd, t))
        draw_vscroll(p, Rect{client.right - kScrollBarWidth, 0, client.right, client.bottom}, t.top,
                     static_cast<int>(all.size()), page(hwnd, t));
}

}  // namespace orvix
