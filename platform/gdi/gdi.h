// The drawing interface (GDI) programs of the emulated PC paint through.
//
// Device contexts (DCs) draw into a top-level window's canvas (get_dc, get_window_dc) or into the bitmap
// selected into a memory DC. Objects (bitmaps, pens, brushes, fonts, palettes, regions, icons) are reached by
// handles; every call checks its handles, and a wrong or deleted one fails as a value (0, false,
// CLR_INVALID), never a crash. An object selected into a DC cannot be deleted. Stock objects are never
// deleted. The display is true-colour (24 bits a pixel), so palettes only map colours. Coordinates are
// logical: the window origin is subtracted and the viewport origin added (offsets only, no scaling).
// Clipping is by rectangles. Text metrics come from the fixed table of text_metrics.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/types.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

// Where a window's DC draws: into the canvas of its top-level window (the whole window rectangle, frame
// included), at `origin`, clipped to `clip` (both in the top-level window's own coordinates).
struct WindowDcTarget {
    Hwnd top_level = 0;
    int top_width = 0;
    int top_height = 0;
    Point origin;
    Rect clip;
};
// Answers for a window (client=true: its client area; false: the whole window); nothing for a bad window.
using DcResolver = std::function<std::optional<WindowDcTarget>(Hwnd hwnd, bool client)>;

class Gdi {
  public:
    virtual ~Gdi() = default;

    // Device contexts. get_dc(0) gives a DC of the screen for queries; it draws nowhere.
    virtual Hdc create_compatible_dc(Hdc hdc) = 0;
    virtual bool delete_dc(Hdc hdc) = 0;
    virtual Hdc get_dc(Hwnd hwnd) = 0;
    virtual Hdc get_window_dc(Hwnd hwnd) = 0;
    virtual int release_dc(Hwnd hwnd, Hdc hdc) = 0;
    virtual int save_dc(Hdc hdc) = 0;                 // the saved state's level, 0 on failure
    virtual bool restore_dc(Hdc hdc, int saved) = 0;  // negative: relative to the current level
    virtual int get_device_caps(Hdc hdc, int index) = 0;

    // Objects.
    virtual Hgdiobj select_object(Hdc hdc, Hgdiobj obj) = 0;  // the previous object of that kind
    virtual bool delete_object(Hgdiobj obj) = 0;
    virtual Hgdiobj get_stock_object(int index) = 0;
    // Fills BITMAP (bitmaps), LOGFONT (fonts) or the entry count (palettes, a uint16_t); returns bytes
    // written.
    virtual int get_object(Hgdiobj obj, int size, void* out) = 0;

    // Bitmaps and DIBs.
    virtual Hbitmap create_compatible_bitmap(Hdc hdc, int width, int height) = 0;
    // 1 bit a pixel makes a monochrome bitmap (rows padded to 16 bits, as the platform's are); 24 and 32
    // colour.
    virtual Hbitmap create_bitmap(int width, int height, uint32_t planes, uint32_t bits_per_pixel,
                                  const void* bits) = 0;
    virtual Hbitmap create_di_bitmap(Hdc hdc, const BITMAPINFOHEADER* header, uint32_t init, const void* bits,
                                     const BITMAPINFO* info, uint32_t usage) = 0;
    // A bitmap whose bits (in the DIB's own format) the program reads and writes through *bits.
    virtual Hbitmap create_dib_section(Hdc hdc, const BITMAPINFO* info, uint32_t usage, void** bits) = 0;
    // With bits null and biBitCount 0, fills in the header only. Returns the rows copied.
    virtual int get_di_bits(Hdc hdc, Hbitmap bitmap, uint32_t start, uint32_t lines, void* bits,
                            BITMAPINFO* info, uint32_t usage) = 0;
    virtual int set_di_bits(Hdc hdc, Hbitmap bitmap, uint32_t start, uint32_t lines, const void* bits,
                            const BITMAPINFO* info, uint32_t usage) = 0;
    // The source origin of a bottom-up DIB is its lower-left corner, as on the platform.
    virtual int set_di_bits_to_device(Hdc hdc, int x, int y, int width, int height, int x_src, int y_src,
                                      uint32_t start, uint32_t lines, const void* bits,
                                      const BITMAPINFO* info, uint32_t usage) = 0;
    virtual int stretch_di_bits(Hdc hdc, int x, int y, int width, int height, int x_src, int y_src,
                                int src_width, int src_height, const void* bits, const BITMAPINFO* info,
                                uint32_t usage, uint32_t rop) = 0;
    virtual bool bit_blt(Hdc dst, int x, int y, int width, int height, Hdc src, int x_src, int y_src,
                         uint32_t rop) = 0;
    virtual bool stretch_blt(Hdc dst, int x, int y, int width, int height, Hdc src, int x_src, int y_src,
                             int src_width, int src_height, uint32_t rop) = 0;
    virtual int set_stretch_blt_mode(Hdc hdc, int mode) = 0;  // the previous mode
    virtual bool pat_blt(Hdc hdc, int x, int y, int width, int height, uint32_t rop) = 0;

    // Palettes.
    virtual Hpalette create_palette(const LOGPALETTE* log) = 0;
    virtual Hpalette select_palette(Hdc hdc, Hpalette palette, bool background) = 0;
    virtual uint32_t realize_palette(Hdc hdc) = 0;  // entries mapped
    virtual uint32_t get_nearest_palette_index(Hpalette palette, COLORREF colour) = 0;
    virtual uint32_t get_palette_entries(Hpalette palette, uint32_t start, uint32_t count,
                                         PALETTEENTRY* out) = 0;
    virtual uint32_t set_palette_entries(Hpalette palette, uint32_t start, uint32_t count,
                                         const PALETTEENTRY* in) = 0;

    // Pens and brushes.
    virtual Hpen create_pen(int style, int width, COLORREF colour) = 0;
    virtual Hbrush create_solid_brush(COLORREF colour) = 0;
    virtual Hbrush create_pattern_brush(Hbitmap bitmap) = 0;
    virtual Hbrush create_hatch_brush(int hatch, COLORREF colour) = 0;
    virtual Hbrush get_sys_color_brush(int index) = 0;

    // Shapes. Rectangles are right- and bottom-exclusive.
    virtual int fill_rect(Hdc hdc, const Rect& r, Hbrush brush) = 0;
    virtual int frame_rect(Hdc hdc, const Rect& r, Hbrush brush) = 0;
    virtual bool invert_rect(Hdc hdc, const Rect& r) = 0;
    virtual bool rectangle(Hdc hdc, int left, int top, int right, int bottom) = 0;
    virtual bool ellipse(Hdc hdc, int left, int top, int right, int bottom) = 0;
    virtual bool polygon(Hdc hdc, const Point* points, int count) = 0;
    virtual bool move_to_ex(Hdc hdc, int x, int y, Point* previous) = 0;
    virtual bool line_to(Hdc hdc, int x, int y) = 0;  // the end point is not drawn
    virtual bool draw_focus_rect(Hdc hdc, const Rect& r) = 0;
    virtual COLORREF set_pixel(Hdc hdc, int x, int y, COLORREF colour) = 0;
    virtual COLORREF get_pixel(Hdc hdc, int x, int y) = 0;
    virtual bool draw_edge(Hdc hdc, Rect* r, uint32_t edge, uint32_t flags) = 0;

    // Text.
    virtual Hfont create_font(int height, int width, int escapement, int orientation, int weight,
                              uint32_t italic, uint32_t underline, uint32_t strike_out, uint32_t char_set,
                              uint32_t out_precision, uint32_t clip_precision, uint32_t quality,
                              uint32_t pitch_and_family, std::string_view face) = 0;
    virtual Hfont create_font_indirect(const LOGFONT* font) = 0;
    virtual bool get_text_metrics(Hdc hdc, TEXTMETRIC* tm) = 0;
    virtual bool get_text_extent_point32(Hdc hdc, std::string_view text, SIZE* size) = 0;
    virtual bool text_out(Hdc hdc, int x, int y, std::string_view text) = 0;
    virtual bool ext_text_out(Hdc hdc, int x, int y, uint32_t options, const Rect* r, std::string_view text,
                              const int* dx) = 0;
    // The height of the text drawn (or measured, with DT_CALCRECT, which also sets r's right and bottom).
    virtual int draw_text(Hdc hdc, std::string_view text, Rect* r, uint32_t format) = 0;
    virtual int set_bk_mode(Hdc hdc, int mode) = 0;
    virtual COLORREF set_bk_color(Hdc hdc, COLORREF colour) = 0;
    virtual COLORREF set_text_color(Hdc hdc, COLORREF colour) = 0;
    virtual uint32_t set_text_align(Hdc hdc, uint32_t align) = 0;

    // Coordinates and clipping.
    virtual bool set_viewport_org_ex(Hdc hdc, int x, int y, Point* previous) = 0;
    virtual bool set_window_org_ex(Hdc hdc, int x, int y, Point* previous) = 0;
    virtual int intersect_clip_rect(Hdc hdc, int left, int top, int right, int bottom) = 0;
    virtual int exclude_clip_rect(Hdc hdc, int left, int top, int right, int bottom) = 0;
    virtual Hrgn create_rect_rgn(int left, int top, int right, int bottom) = 0;
    virtual int select_clip_rgn(Hdc hdc, Hrgn region) = 0;  // 0 removes the clipping
    virtual int get_clip_box(Hdc hdc, Rect* r) = 0;

    // Icons, from the bytes of an .ico file.
    virtual Hicon create_icon_from_ico(std::span<const uint8_t> bytes, int width = 32, int height = 32) = 0;
    virtual bool draw_icon(Hdc hdc, int x, int y, Hicon icon) = 0;
    // width/height 0: the icon's own size.
    virtual bool draw_icon_ex(Hdc hdc, int x, int y, Hicon icon, int width, int height, uint32_t step,
                              Hbrush flicker_free, uint32_t flags) = 0;
    virtual bool destroy_icon(Hicon icon) = 0;
    virtual bool get_icon_size(Hicon icon, SIZE* size) = 0;
};

}  // namespace orvix
