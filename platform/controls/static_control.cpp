// Statics: text, icons, bitmaps, filled rectangles, frames and etched lines.
//
// An icon or bitmap static created with a text "#n" shows resource n of the program that created it, as a
// dialog template passes it. With SS_NOTIFY a click is told to the parent as STN_CLICKED.
#include <charconv>

#include "platform/controls/control_classes.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

namespace orvix {
namespace {

// The masked bits hold one number, not a set of flags, so a kind must be compared as a whole and
// not tested bit by bit.
uint32_t kind_of(Hwnd hwnd) {
    return style_of(hwnd) & SS_TYPEMASK;
}

// Text layout of the text kinds; other kinds draw no text.
struct TextKind {
    uint32_t kind;
    uint32_t format;
};
constexpr TextKind kTextKinds[] = {
    {SS_LEFT, DT_LEFT | DT_WORDBREAK},   {SS_CENTER, DT_CENTER | DT_WORDBREAK},
    {SS_RIGHT, DT_RIGHT | DT_WORDBREAK}, {SS_SIMPLE, DT_LEFT | DT_SINGLELINE},
    {SS_LEFTNOWORDWRAP, DT_LEFT},
};

// The filled rectangles and frames: their system colour and whether only the outline is drawn.
struct ShapeKind {
    uint32_t kind;
    int colour;
    bool frame;
};
constexpr ShapeKind kShapeKinds[] = {
    {SS_BLACKRECT, COLOR_WINDOWFRAME, false}, {SS_GRAYRECT, COLOR_BTNSHADOW, false},
    {SS_WHITERECT, COLOR_WINDOW, false},      {SS_BLACKFRAME, COLOR_WINDOWFRAME, true},
    {SS_GRAYFRAME, COLOR_BTNSHADOW, true},    {SS_WHITEFRAME, COLOR_WINDOW, true},
};

// "#12" names resource 12.
std::optional<int> resource_number(const std::string& text) {
    // Requires at least one character after the "#".
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    int n = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
    // The parse must use up the whole text, so "#12a" is no number, nor is a value too large for
    // int. The caller then takes the text as a resource name.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

Lresult StaticClass::proc(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp) {
    Windows& w = sys().windows();
    StaticState& s = states_[hwnd];
    const uint32_t kind = kind_of(hwnd);
    switch (msg) {
        case WM_CREATE: {
            if (kind != SS_ICON && kind != SS_BITMAP) return 0;
            const std::string text = w.get_window_text(hwnd);
            const ModuleHandle module = sys().modules().get_module_handle("");
            // "#12" asks for resource 12, while a text such as "LOGO" asks for the resource of
            // that name.
            const ResourceId name = resource_number(text) ? ResourceId(*resource_number(text))
                                                          : ResourceId(std::string_view(text));
            // Without a text there is nothing to load; an image can still be set later with
            // STM_SETIMAGE or STM_SETICON.
            if (text.empty()) return 0;
            if (kind == SS_ICON) {
                s.image = sys().resources().load_icon(module, name);
                s.image_type = IMAGE_ICON;
            } else {
                s.image = sys().resources().load_bitmap(module, name);
                s.image_type = IMAGE_BITMAP;
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_PAINT:
            paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Refuses the separate erase, as paint fills the background itself where a kind needs
            // one. Frames and etched lines leave their inside as it was.
            return 1;
        case WM_SETTEXT: {
            // The default procedure stores the new text first, so that the repaint draws it.
            const Lresult r = w.def_window_proc(hwnd, msg, wp, lp);
            w.invalidate_rect(hwnd, nullptr, true);
            return r;
        }
        case WM_LBUTTONUP:
            // A click is told when the button comes up and a double click at its second press, so
            // a double click reaches the parent as STN_CLICKED, STN_DBLCLK, STN_CLICKED.
            if (style_of(hwnd) & SS_NOTIFY) notify_parent(hwnd, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (style_of(hwnd) & SS_NOTIFY) notify_parent(hwnd, STN_DBLCLK);
            return 0;
        case STM_SETIMAGE:
        case STM_SETICON: {
            // STM_SETICON carries the handle in wParam and implies the type; STM_SETIMAGE carries
            // the type in wParam and the handle in lParam.
            const Wparam type = msg == STM_SETICON ? IMAGE_ICON : wp;
            const auto image = static_cast<uintptr_t>(msg == STM_SETICON ? static_cast<uintptr_t>(wp)
                                                                         : static_cast<uintptr_t>(lp));
            // The previous handle is returned only if it is of the type being set: putting a
            // bitmap in place of an icon returns 0. The old image is not freed here.
            const uintptr_t old = s.image_type == type ? s.image : 0;
            s.image = image;
            s.image_type = type;
            w.invalidate_rect(hwnd, nullptr, true);
            return static_cast<Lresult>(old);
        }
        case STM_GETIMAGE:
            return s.image_type == wp ? static_cast<Lresult>(s.image) : 0;
        case STM_GETICON:
            return s.image_type == IMAGE_ICON ? static_cast<Lresult>(s.image) : 0;
        default:
            return w.def_window_proc(hwnd, msg, wp, lp);
    }
}

void StaticClass::paint(Hwnd hwnd) {
    Windows& w = sys().windows();
    Gdi& gdi = sys().gdi();
    // A copy, so an image set while this paint is under way shows only with the next one.
    const StaticState s = states_[hwnd];
    const uint32_t style = style_of(hwnd);
    const uint32_t kind = style & SS_TYPEMASK;
    PaintStruct ps;
    const Hdc hdc = w.begin_paint(hwnd, &ps);
    const Rect client = w.get_client_rect(hwnd);

    // Shapes have fixed system colours, so they finish here, before the parent is asked for its
    // colours. Each early return must end the paint that begin_paint started.
    for (const ShapeKind& shape : kShapeKinds) {
        if (shape.kind != kind) continue;
        const Hbrush brush = gdi.get_sys_color_brush(shape.colour);
        if (shape.frame)
            gdi.frame_rect(hdc, client, brush);
        else
            gdi.fill_rect(hdc, client, brush);
        w.end_paint(hwnd, ps);
        return;
    }
    if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME) {
        Rect r = client;
        // The horizontal and vertical kinds draw one side only, so the line lies along the top or
        // left edge of the control, not through its middle.
        const uint32_t sides = kind == SS_ETCHEDHORZ ? BF_TOP : kind == SS_ETCHEDVERT ? BF_LEFT : BF_RECT;
        gdi.draw_edge(hdc, &r, EDGE_ETCHED, sides);
        w.end_paint(hwnd, ps);
        return;
    }

    const Hbrush back = control_colours(hwnd, WM_CTLCOLORSTATIC, hdc, COLOR_BTNFACE);
    // Covers the whole client area first, because nothing was erased and an earlier, larger image
    // or longer text would show through.
    gdi.fill_rect(hdc, client, back);
    if ((kind == SS_ICON || kind == SS_BITMAP) && s.image) {
        const bool centre = style & SS_CENTERIMAGE;
        if (s.image_type == IMAGE_ICON) {
            // The 32 by 32 holds unless get_icon_size replaces it.
            SIZE size{32, 32};
            gdi.get_icon_size(static_cast<Hicon>(s.image), &size);
            // An image larger than the control gets a negative offset and is cut on both sides: a
            // 32 wide icon in a 20 wide control starts at -6. A 100 wide control gives 34.
            const int x = centre ? (client.width() - size.cx) / 2 : 0;
            const int y = centre ? (client.height() - size.cy) / 2 : 0;
            gdi.draw_icon_ex(hdc, x, y, static_cast<Hicon>(s.image), 0, 0, 0, 0, DI_NORMAL);
        } else {
            BITMAP bm{};
            gdi.get_object(s.image, sizeof bm, &bm);
            const int x = centre ? (client.width() - bm.bmWidth) / 2 : 0;
            const int y = centre ? (client.height() - bm.bmHeight) / 2 : 0;
            const Hdc memory = gdi.create_compatible_dc(hdc);
            const Hgdiobj old = gdi.select_object(memory, s.image);
            gdi.bit_blt(hdc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
            // The image is taken out of the memory context before that is deleted, since a bitmap
            // can be selected into only one context at a time and is needed again at the next
            // paint.
            gdi.select_object(memory, old);
            gdi.delete_dc(memory);
        }
    }
    for (const TextKind& t : kTextKinds) {
        if (t.kind != kind) continue;
        const Hgdiobj old_font = gdi.select_object(hdc, all_.fonts.font(hwnd));
        // Keeps the background brush visible behind the letters.
        gdi.set_bk_mode(hdc, TRANSPARENT);
        Rect r = client;
        // An "&" in the text underlines the next character, unless SS_NOPREFIX asks for it to be
        // shown as it is.
        gdi.draw_text(hdc, w.get_window_text(hwnd), &r,
                      t.format | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
        gdi.select_object(hdc, old_font);
    }
    w.end_paint(hwnd, ps);
}

}  // namespace orvix
