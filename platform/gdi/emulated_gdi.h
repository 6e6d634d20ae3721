// EmulatedGdi: the GDI of the emulated PC, drawing into software canvases.
//
// It keeps one canvas per top-level window (the whole window rectangle), created or resized on demand from
// what the window manager's resolver says, and the handle table of objects and DCs. Handles are never
// reused, so a stale handle stays invalid. Host-side, the desktop reads a window's canvas to compose the
// screen and tells the GDI when a window is gone.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/glyphs.h"

namespace orvix {

// Calls begin by turning a handle into a Dc or object pointer through dc() and object(), which
// give null for a handle that is unknown or of the wrong kind. To reach pixels, open_surface then
// combines the DC's state with its window canvas or selected bitmap into a short-lived Surface
// holding the canvas, the origin and the clip rectangles. Windows, objects and DCs live in maps
// owned here, and the handles refer to them without owning them.
class EmulatedGdi final : public Gdi {
  public:
    // The screen size is what get_device_caps reports as HORZRES and VERTRES; it does not limit
    // the window canvases. With an empty resolver, get_dc and get_window_dc fail for every window
    // except 0.
    explicit EmulatedGdi(DcResolver resolver, int screen_width = 640, int screen_height = 480);
    ~EmulatedGdi() override;

    // Host side.
    const Canvas* window_canvas(Hwnd top_level) const;
    // Null until a DC has been obtained for a window under this top-level one, and again after
    // forget_window. The pointer refers into windows_, so it must not be used once the window is
    // forgotten.
    Canvas* window_canvas(Hwnd top_level);
    // Erases the pixels at once. Open DCs of the window are not closed and still need to be
    // released.
    void forget_window(Hwnd top_level);
    bool has_font_file() const { return glyphs_.has_font(); }
    // Told when a window's DC realises a palette (the window manager lets the other windows know).
    void on_palette_realized(std::function<void(Hwnd top_level)> listener) {
        // There is one listener: setting another replaces it.
        palette_realized_ = std::move(listener);
    }

    Hdc create_compatible_dc(Hdc hdc) override;
    // Accepts a DC of whatever kind and also frees the bitmap selected into it for use elsewhere,
    // which release_dc does not need to do because it refuses memory DCs.
    bool delete_dc(Hdc hdc) override;
    // Each call makes a new DC with default state and resizes the shared canvas to the size the
    // resolver gives at that moment. Drawing state set on an earlier DC of the same window does
    // not carry over.
    Hdc get_dc(Hwnd hwnd) override;
    Hdc get_window_dc(Hwnd hwnd) override;
    // Returns 1 only when the DC was obtained for this same window; a mismatch returns 0 and
    // leaves the DC open.
    int release_dc(Hwnd hwnd, Hdc hdc) override;
    // Copies the whole drawing state, including the clip list and the handles of the selected
    // objects, but not the objects themselves or the pixels.
    int save_dc(Hdc hdc) override;
    bool restore_dc(Hdc hdc, int saved) override;
    int get_device_caps(Hdc hdc, int index) override;

    Hgdiobj select_object(Hdc hdc, Hgdiobj obj) override;
    bool delete_object(Hgdiobj obj) override;
    Hgdiobj get_stock_object(int index) override;
    int get_object(Hgdiobj obj, int size, void* out) override;

    Hbitmap create_compatible_bitmap(Hdc hdc, int width, int height) override;
    Hbitmap create_bitmap(int width, int height, uint32_t planes, uint32_t bits_per_pixel,
                          const void* bits) override;
    Hbitmap create_di_bitmap(Hdc hdc, const BITMAPINFOHEADER* header, uint32_t init, const void* bits,
                             const BITMAPINFO* info, uint32_t usage) override;
    Hbitmap create_dib_section(Hdc hdc, const BITMAPINFO* info, uint32_t usage, void** bits) override;
    int get_di_bits(Hdc hdc, Hbitmap bitmap, uint32_t start, uint32_t lines, void* bits, BITMAPINFO* info,
                    uint32_t usage) override;
    int set_di_bits(Hdc hdc, Hbitmap bitmap, uint32_t start, uint32_t lines, const void* bits,
                    const BITMAPINFO* info, uint32_t usage) override;
    int set_di_bits_to_device(Hdc hdc, int x, int y, int width, int height, int x_src, int y_src,
                              uint32_t start, uint32_t lines, const void* bits, const BITMAPINFO* info,
                              uint32_t usage) override;
    int stretch_di_bits(Hdc hdc, int x, int y, int width, int height, int x_src, int y_src, int src_width,
                        int src_height, const void* bits, const BITMAPINFO* info, uint32_t usage,
                        uint32_t rop) override;
    bool bit_blt(Hdc dst, int x, int y, int width, int height, Hdc src, int x_src, int y_src,
                 uint32_t rop) override;
    bool stretch_blt(Hdc dst, int x, int y, int width, int height, Hdc src, int x_src, int y_src,
                     int src_width, int src_height, uint32_t rop) override;
    int set_stretch_blt_mode(Hdc hdc, int mode) override;
    bool pat_blt(Hdc hdc, int x, int y, int width, int height, uint32_t rop) override;

    Hpalette create_palette(const LOGPALETTE* log) override;
    Hpalette select_palette(Hdc hdc, Hpalette palette, bool background) override;
    uint32_t realize_palette(Hdc hdc) override;
    uint32_t get_nearest_palette_index(Hpalette palette, COLORREF colour) override;
    uint32_t get_palette_entries(Hpalette palette, uint32_t start, uint32_t count,
                                 PALETTEENTRY* out) override;
    uint32_t set_palette_entries(Hpalette palette, uint32_t start, uint32_t count,
                                 const PALETTEENTRY* in) override;

    Hpen create_pen(int style, int width, COLORREF colour) override;
    Hbrush create_solid_brush(COLORREF colour) override;
    Hbrush create_pattern_brush(Hbitmap bitmap) override;
    Hbrush create_hatch_brush(int hatch, COLORREF colour) override;
    Hbrush get_sys_color_brush(int index) override;

    int fill_rect(Hdc hdc, const Rect& r, Hbrush brush) override;
    int frame_rect(Hdc hdc, const Rect& r, Hbrush brush) override;
    bool invert_rect(Hdc hdc, const Rect& r) override;
    bool rectangle(Hdc hdc, int left, int top, int right, int bottom) override;
    bool ellipse(Hdc hdc, int left, int top, int right, int bottom) override;
    bool polygon(Hdc hdc, const Point* points, int count) override;
    bool move_to_ex(Hdc hdc, int x, int y, Point* previous) override;
    bool line_to(Hdc hdc, int x, int y) override;
    bool draw_focus_rect(Hdc hdc, const Rect& r) override;
    COLORREF set_pixel(Hdc hdc, int x, int y, COLORREF colour) override;
    COLORREF get_pixel(Hdc hdc, int x, int y) override;
    bool draw_edge(Hdc hdc, Rect* r, uint32_t edge, uint32_t flags) override;

    Hfont create_font(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                      uint32_t underline, uint32_t strike_out, uint32_t char_set, uint32_t out_precision,
                      uint32_t clip_precision, uint32_t quality, uint32_t pitch_and_family,
                      std::string_view face) override;
    Hfont create_font_indirect(const LOGFONT* font) override;
    bool get_text_metrics(Hdc hdc, TEXTMETRIC* tm) override;
    bool get_text_extent_point32(Hdc hdc, std::string_view text, SIZE* size) override;
    bool text_out(Hdc hdc, int x, int y, std::string_view text) override;
    bool ext_text_out(Hdc hdc, int x, int y, uint32_t options, const Rect* r, std::string_view text,
                      const int* dx) override;
    int draw_text(Hdc hdc, std::string_view text, Rect* r, uint32_t format) override;
    int set_bk_mode(Hdc hdc, int mode) override;
    COLORREF set_bk_color(Hdc hdc, COLORREF colour) override;
    COLORREF set_text_color(Hdc hdc, COLORREF colour) override;
    uint32_t set_text_align(Hdc hdc, uint32_t align) override;

    bool set_viewport_org_ex(Hdc hdc, int x, int y, Point* previous) override;
    bool set_window_org_ex(Hdc hdc, int x, int y, Point* previous) override;
    // The rectangle is converted with the origins in force at the call and can only narrow the
    // clipping; select_clip_rgn with 0 or restore_dc widens it again.
    int intersect_clip_rect(Hdc hdc, int left, int top, int right, int bottom) override;
    int exclude_clip_rect(Hdc hdc, int left, int top, int right, int bottom) override;
    Hrgn create_rect_rgn(int left, int top, int right, int bottom) override;
    int select_clip_rgn(Hdc hdc, Hrgn region) override;
    int get_clip_box(Hdc hdc, Rect* r) override;

    Hicon create_icon_from_ico(std::span<const uint8_t> bytes, int width = 32, int height = 32) override;
    bool draw_icon(Hdc hdc, int x, int y, Hicon icon) override;
    bool draw_icon_ex(Hdc hdc, int x, int y, Hicon icon, int width, int height, uint32_t step,
                      Hbrush flicker_free, uint32_t flags) override;
    bool destroy_icon(Hicon icon) override;
    bool get_icon_size(Hicon icon, SIZE* size) override;

  private:
    // A brush resolved against a DC: what it paints at a canvas point (nothing where it leaves the
    // destination alone).
    struct BrushPaint {
        // A default-made value paints nothing, so a brush that cannot be resolved can be returned
        // as it is.
        bool null = true;
        bool solid = false;
        Pixel colour = 0;
        // Borrowed, not owned: the canvas must outlive this value, so it should be kept no longer
        // than one drawing call.
        const Canvas* pattern = nullptr;
        Pixel fore = 0, back = 0;
        bool mono_pattern = false;
        // Negative means no hatch, because 0 is a real hatch style (HS_HORIZONTAL).
        int hatch = -1;
        bool transparent = false;
        Point origin;
        std::optional<Pixel> at(int x, int y) const;
    };

    // The pointer refers into objects_ and stays good while other objects are added, but not after
    // this one is erased.
    template <typename T>
    T* object(Hgdiobj h);
    Dc* dc(Hdc h);
    Hgdiobj add(GdiObject obj);
    bool is_stock(Hgdiobj h) const;
    bool is_selected(Hgdiobj h) const;
    // Takes the DC by value and fills in the stock objects, so callers set just the kind, window,
    // origin and base clip.
    Hdc add_dc(Dc d);
    // Shared by get_dc and get_window_dc; `client` is passed to the resolver, which decides the
    // origin and clip.
    Hdc window_dc(Hwnd hwnd, bool client);
    Canvas* canvas_of(const Dc& d);

    // Expects a freshly made Surface: it appends to the clip list and leaves the canvas untouched
    // when there is nothing to draw on. The result holds pointers into the maps and should not
    // outlast the call that opened it.
    void open_surface(Dc& d, Surface& s);
    Pixel colour(const Dc& d, COLORREF c);
    const PaletteObj& palette_of(const Dc& d);
    std::vector<Pixel> dib_table(const Dc& d, const BITMAPINFO& info, uint32_t usage, int entries);
    BrushPaint brush_paint(const Dc& d, const Surface& s, Hbrush brush);
    const FontMetrics& font_of(const Dc& d);

    // Raster transfers.
    struct Source {
        // Borrowed from whoever owns the pixels, so a Source is meant to live only for the one
        // transfer.
        const Canvas* canvas = nullptr;
        Rect rect;            // the part to copy
        bool mono = false;    // black/white source, drawn in the destination's text and background colours
        Pixel mono_bk = 0;    // colour source onto a monochrome destination: this colour becomes white
        bool flip_x = false;  // mirrored (negative extents)
        bool flip_y = false;
    };
    bool blit(Dc& d, Surface& s, const Rect& dst, const Source* src, uint32_t rop);
    void draw_line(Surface& s, const Dc& d, Point a, Point b, const PenObj& pen);
    void draw_string(Dc& d, Surface& s, int x, int y, std::string_view text, const int* dx, int underline_at);
    void draw_icon_image(Surface& s, const IconImage& img, const Rect& dst, uint32_t flags);

    DcResolver resolver_;
    std::function<void(Hwnd)> palette_realized_;
    int screen_width_;
    int screen_height_;
    // Keyed by top-level window, so the DCs of its child windows draw into the same canvas. Map
    // nodes do not move, so adding a window leaves pointers to other canvases valid.
    std::map<Hwnd, Canvas> windows_;
    // Each entry is a variant of the object kinds, and the kind is checked on lookup instead of
    // being encoded in the handle.
    std::map<uintptr_t, GdiObject> objects_;
    // A DC's saved states are stored inside it, so erasing the entry discards them too.
    std::map<uintptr_t, Dc> dcs_;
    // Starts above zero because 0 is the failure value, and moves up by 4 for each DC: one given
    // 0x10000 is followed by 0x10004.
    uintptr_t next_handle_ = 0x10000;
    // Indexed by the platform's stock constants, such as BLACK_PEN or SYSTEM_FONT. A slot not
    // filled in reads as handle 0.
    std::array<Hgdiobj, 18> stock_{};
    // What a memory DC holds before a bitmap is selected, and what restore_dc falls back to when
    // the saved bitmap has been deleted or is selected into another DC.
    Hbitmap default_bitmap_ = 0;
    std::array<Hbrush, kSysColorCount> sys_brushes_{};
    GlyphCache glyphs_;
};

template <typename T>
T* EmulatedGdi::object(Hgdiobj h) {
    // get_if yields null when the entry holds another kind, so a pen's handle passed where a
    // bitmap is expected fails in the same way as an unknown handle.
    auto it = objects_.find(h);
    return it == objects_.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace orvix
