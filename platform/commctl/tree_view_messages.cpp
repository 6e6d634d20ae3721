// The tree view's messages: the TVM_ calls, a person's mouse and keys, focus and fonts.
#include <cstring>

#include "platform/commctl/control_support.h"
#include "platform/commctl/tree_view.h"

namespace orvix {
namespace {}  // namespace

// Dispatches on the message. t refers into a std::map, so it stays valid while a nested message
// adds another window's entry, up to the erase under WM_DESTROY.
Lresult TreeView::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& win = sys().windows();
    // State is made by the first message and goes with WM_DESTROY, the last one a window gets.
    auto found = trees_.try_emplace(hwnd).first;
    Tree& t = found->second;
    switch (msg) {
        case WM_DESTROY: {
            // Copied, because remove takes the handle out of t.roots. The items go before the map
            // entry so that TVN_DELETEITEM is still sent for them.
            const std::vector<Htreeitem> roots = t.roots;
            for (Htreeitem r : roots) remove(hwnd, t, r);
            trees_.erase(hwnd);
            return 0;
        }
        case WM_SETFONT:
            t.font = wp;
            return 0;
        case WM_GETFONT:
            return static_cast<Lresult>(t.font);
        case WM_GETDLGCODE:
            // Inside a dialog this keeps arrow keys and characters for the tree instead of letting
            // them move the focus.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_PAINT:
            paint(hwnd, t);
            return 0;
        case WM_ERASEBKGND:
            // Claims the background as erased, since paint fills the whole client area itself;
            // this avoids a flash.
            return 1;
        case WM_SETFOCUS:
            t.focused = true;
            win.invalidate_rect(hwnd, nullptr, false);
            send_wm_notify(hwnd, NM_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            t.focused = false;
            win.invalidate_rect(hwnd, nullptr, false);
            send_wm_notify(hwnd, NM_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
            // Focus comes first, so NM_SETFOCUS reaches the parent ahead of the notifications that
            // click causes.
            win.set_focus(hwnd);
            click(hwnd, t, point_of(lp));
            return 0;
        case WM_LBUTTONUP:
            send_wm_notify(hwnd, NM_CLICK);
            return 0;
        case WM_LBUTTONDBLCLK: {
            Htreeitem h = 0;
            const uint32_t where = hit_test(hwnd, t, point_of(lp), &h);
            // A nonzero answer from the parent keeps the item as it is. expand looks h up again,
            // in case the handler deleted it.
            if (send_wm_notify(hwnd, NM_DBLCLK) == 0 && (where & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)))
                expand(hwnd, t, h, TVE_TOGGLE, TVC_BYMOUSE);
            return 0;
        }
        case WM_RBUTTONDOWN:
            send_wm_notify(hwnd, NM_RCLICK);
            return 0;
        case WM_KEYDOWN:
            key_down(hwnd, t, static_cast<uint8_t>(wp));
            return 0;
        case TVM_INSERTITEM: {
            const auto* ins = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
            const Htreeitem h = ins ? insert(t, *ins) : 0;
            // Insertion does not take rows away, so t.top stays in range and a repaint is enough.
            win.invalidate_rect(hwnd, nullptr, false);
            return static_cast<Lresult>(h);
        }
        case TVM_DELETEITEM: {
            const auto h = static_cast<Htreeitem>(lp);
            // TVI_ROOT or 0 empties the tree, and the answer is 1 even if it held nothing.
            if (h == TVI_ROOT || h == 0) {
                const std::vector<Htreeitem> roots = t.roots;
                for (Htreeitem r : roots) remove(hwnd, t, r);
            } else {
                if (!t.items.count(h)) return 0;
                remove(hwnd, t, h);
            }
            // Clamps the old top to the rows that are left, and repaints.
            scroll_to(hwnd, t, t.top);
            return 1;
        }
        case TVM_EXPAND:
            return expand(hwnd, t, static_cast<Htreeitem>(lp), static_cast<uint32_t>(wp), TVC_UNKNOWN);
        case TVM_GETNEXTITEM:
            return static_cast<Lresult>(next_item(t, static_cast<Htreeitem>(lp), static_cast<uint32_t>(wp)));
        case TVM_SELECTITEM:
            if (wp != TVGN_CARET) return 0;
            return select(hwnd, t, static_cast<Htreeitem>(lp), TVC_UNKNOWN);
        case TVM_GETITEM: {
            auto* item = reinterpret_cast<TVITEM*>(lp);
            if (!item || !t.items.count(item->hItem)) return 0;
            const Item& it = t.items.at(item->hItem);
            if (item->mask & TVIF_TEXT) copy_text(it.text, item->pszText, item->cchTextMax);
            if (item->mask & TVIF_IMAGE) item->iImage = it.image;
            if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = it.selected_image;
            if (item->mask & TVIF_PARAM) item->lParam = it.param;
            if (item->mask & TVIF_STATE) item->state = it.state & item->stateMask;
            // Tells whether kids exist or were promised, so an item given 0 reports 1 once a kid
            // is inserted.
            if (item->mask & TVIF_CHILDREN) item->cChildren = has_children(it) ? 1 : 0;
            return 1;
        }
        case TVM_SETITEM: {
            const auto* item = reinterpret_cast<const TVITEM*>(lp);
            if (!item || !t.items.count(item->hItem)) return 0;
            Item& it = t.items.at(item->hItem);
            if (item->mask & TVIF_TEXT) it.text = text_of(item->pszText);
            if (item->mask & TVIF_IMAGE) it.image = item->iImage;
            if (item->mask & TVIF_SELECTEDIMAGE) it.selected_image = item->iSelectedImage;
            if (item->mask & TVIF_PARAM) it.param = item->lParam;
            if (item->mask & TVIF_CHILDREN) it.children = item->cChildren;
            if (item->mask & TVIF_STATE) {
                // Changes the masked bits and keeps the rest: state 0x22 with mask 0x20 and a new
                // state of 0 gives 0x02. The selected bit is left to select, which keeps it in
                // step with t.caret.
                const uint32_t mask = item->stateMask & ~TVIS_SELECTED;
                it.state = (it.state & ~mask) | (item->state & mask);
            }
            win.invalidate_rect(hwnd, nullptr, false);
            return 1;
        }
        case TVM_GETCOUNT:
            // Counts items under collapsed parents too.
            return static_cast<Lresult>(t.items.size());
        case TVM_GETINDENT:
            return kIndent;
        case TVM_GETVISIBLECOUNT:
            return page(hwnd, t);
        case TVM_GETIMAGELIST:
            return wp == TVSIL_NORMAL ? static_cast<Lresult>(t.images) : 0;
        case TVM_SETIMAGELIST: {
            if (wp != TVSIL_NORMAL) return 0;
            // The old list goes back to the caller; the tree does not destroy it, here or under
            // WM_DESTROY.
            const Himagelist old = t.images;
            t.images = static_cast<Himagelist>(lp);
            win.invalidate_rect(hwnd, nullptr, false);
            return static_cast<Lresult>(old);
        }
        case TVM_GETITEMRECT: {
            auto* r = reinterpret_cast<Rect*>(lp);
            if (!r) return 0;
            Htreeitem h = 0;
            // The caller puts the item's handle in the first bytes of the rectangle that receives
            // the answer, so it is copied out before *r is written. A nonzero wp asks for the
            // label, 0 for the whole line.
            std::memcpy(&h, r, sizeof h);
            Layout l;
            if (!t.items.count(h) || !layout(hwnd, t, h, &l)) return 0;
            *r = wp ? l.label : l.line;
            return 1;
        }
        case TVM_HITTEST: {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
            if (!info) return 0;
            // hit_test fills hItem as well as giving the flags, with 0 when the point is on no
            // row.
            info->flags = hit_test(hwnd, t, info->pt, &info->hItem);
            return static_cast<Lresult>(info->hItem);
        }
        case TVM_ENSUREVISIBLE: {
            const auto h = static_cast<Htreeitem>(lp);
            if (!t.items.count(h)) return 0;
            ensure_visible(hwnd, t, h);
            return 1;
        }
        default:
            return win.def_window_proc(hwnd, msg, wp, lp);
    }
}

}  // namespace orvix
