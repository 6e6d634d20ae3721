// Objects: the handle table, stock objects, selecting and deleting, bitmaps, palettes, pens, brushes, fonts,
// regions, icons and the system colours.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/emulated_gdi.h"

namespace orvix {

namespace {

// The classic grey 3-D look, by COLOR_ index.
constexpr std::array<COLORREF, kSysColorCount> kSysColors = {
    rgb(192, 192, 192),  // 0 COLOR_SCROLLBAR
    rgb(0, 128, 128),    // COLOR_BACKGROUND
    rgb(0, 0, 128),      // COLOR_ACTIVECAPTION
    rgb(128, 128, 128),  // COLOR_INACTIVECAPTION
    rgb(192, 192, 192),  // COLOR_MENU
    rgb(255, 255, 255),  // COLOR_WINDOW
    rgb(0, 0, 0),        // COLOR_WINDOWFRAME
    rgb(0, 0, 0),        // COLOR_MENUTEXT
    rgb(0, 0, 0),        // COLOR_WINDOWTEXT
    rgb(255, 255, 255),  // COLOR_CAPTIONTEXT
    rgb(192, 192, 192),  // COLOR_ACTIVEBORDER
    rgb(192, 192, 192),  // COLOR_INACTIVEBORDER
    rgb(128, 128, 128),  // COLOR_APPWORKSPACE
    rgb(0, 0, 128),      // COLOR_HIGHLIGHT
    rgb(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    rgb(192, 192, 192),  // COLOR_BTNFACE
    rgb(128, 128, 128),  // COLOR_BTNSHADOW
    rgb(128, 128, 128),  // COLOR_GRAYTEXT
    rgb(0, 0, 0),        // COLOR_BTNTEXT
    rgb(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    rgb(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    rgb(0, 0, 0),        // COLOR_3DDKSHADOW
    rgb(192, 192, 192),  // COLOR_3DLIGHT
    rgb(0, 0, 0),        // COLOR_INFOTEXT
    rgb(255, 255, 225),  // COLOR_INFOBK
};

// The twenty colours of the default palette.
constexpr std::array<std::array<uint8_t, 3>, 20> kDefaultPalette = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

struct StockBrush {
    int index;
    int grey;  // -1: the null brush
};
constexpr StockBrush kStockBrushes[] = {{WHITE_BRUSH, 255}, {LTGRAY_BRUSH, 192}, {GRAY_BRUSH, 128},
                                        {DKGRAY_BRUSH, 64}, {BLACK_BRUSH, 0},    {NULL_BRUSH, -1}};
// The face name is not stored here: the constructor picks it by weight.
struct StockFont {
    int index;
    int height;
    int weight;
};
// The fixed-pitch stock fonts are the same family: there is only one.
constexpr StockFont kStockFonts[] = {{10, kDefaultGuiFontHeight, FW_NORMAL},
                                     {11, kDefaultGuiFontHeight, FW_NORMAL},
                                     {ANSI_VAR_FONT, kDefaultGuiFontHeight, FW_NORMAL},
                                     {SYSTEM_FONT, kSystemFontHeight, FW_BOLD},
                                     {14, kSystemFontHeight, FW_BOLD},
                                     {16, kSystemFontHeight, FW_BOLD},
                                     {DEFAULT_GUI_FONT, kDefaultGuiFontHeight, FW_NORMAL}};

// A COLORREF has red in its low byte and a Pixel has blue there, so the channels swap ends:
// rgb(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a Pixel. The top byte is ignored.
Pixel ref_to_pixel(COLORREF c) {
    return make_pixel(get_r_value(c), get_g_value(c), get_b_value(c));
}
COLORREF pixel_to_ref(Pixel p) {
    return rgb(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
}

// The product is formed in 64 bits so that it cannot overflow an int before it is compared with
// the limit.
bool valid_size(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           static_cast<int64_t>(width) * height <= kMaxBitmapPixels;
}

}  // namespace

// An index outside the table gives 0, which is black and cannot be told apart from a real black
// entry.
COLORREF get_sys_color(int index) {
    return index >= 0 && index < kSysColorCount ? kSysColors[static_cast<size_t>(index)] : 0;
}

// A section keeps its picture twice: the raw bits the program writes to, and the decoded pixels
// the drawing code uses. This refreshes the pixels from the bits and has to run before they are
// read. Other bitmaps are left alone.
void load_section(BitmapObj& bm) {
    if (bm.section) bm.pixels = decode_dib(bm.format, bm.bits.data(), bm.table);
}

// The opposite direction: it encodes the pixels back into the bits after drawing. In an indexed
// format a colour missing from the table becomes its nearest entry, so the round trip can lose
// colour.
void store_section(BitmapObj& bm) {
    if (!bm.section) return;
    NearestIndex nearest(bm.table);
    for (int y = 0; y < bm.format.height; ++y)
        encode_dib_row(bm.format, bm.pixels.row(y), y, nearest, bm.bits.data());
}

// Creates the shared objects once, through the same add() as everything else. Their handles go
// into stock_, sys_brushes_ and default_bitmap_, which is how is_stock() later recognises them.
EmulatedGdi::EmulatedGdi(DcResolver resolver, int screen_width, int screen_height)
    : resolver_(std::move(resolver)), screen_width_(screen_width), screen_height_(screen_height) {
    for (const StockBrush& b : kStockBrushes) {
        BrushObj brush;
        // A negative grey marks the null brush and must not reach rgb(), hence the test on both
        // lines.
        brush.style = b.grey < 0 ? BrushObj::Style::Null : BrushObj::Style::Solid;
        brush.colour = b.grey < 0 ? 0 : rgb(b.grey, b.grey, b.grey);
        stock_[static_cast<size_t>(b.index)] = add(brush);
    }
    stock_[WHITE_PEN] = add(PenObj{PS_SOLID, 1, rgb(255, 255, 255)});
    stock_[BLACK_PEN] = add(PenObj{PS_SOLID, 1, 0});
    stock_[NULL_PEN] = add(PenObj{PS_NULL, 1, 0});
    for (const StockFont& f : kStockFonts) {
        FontObj font;
        font.log.lfHeight = f.height;
        font.log.lfWeight = f.weight;
        std::strncpy(font.log.lfFaceName, f.weight == FW_BOLD ? "System" : "Sans Serif", LF_FACESIZE - 1);
        font.metrics = font_metrics(font.log);
        stock_[static_cast<size_t>(f.index)] = add(std::move(font));
    }
    PaletteObj pal;
    for (const auto& c : kDefaultPalette) pal.entries.push_back({c[0], c[1], c[2], 0});
    stock_[DEFAULT_PALETTE] = add(std::move(pal));
    // A 1 x 1 monochrome bitmap that select_object() lets any number of memory DCs hold at once.
    BitmapObj one;
    one.bpp = 1;
    one.pixels = Canvas(1, 1, 0);
    default_bitmap_ = add(std::move(one));
    for (int i = 0; i < kSysColorCount; ++i) {
        BrushObj brush;
        brush.colour = get_sys_color(i);
        sys_brushes_[static_cast<size_t>(i)] = add(brush);
    }
}

// Stores the object and returns its new handle. The counter moves on with each call and is not
// wound back on deletion, so a stale handle does not come to name the next object created.
Hgdiobj EmulatedGdi::add(GdiObject obj) {
    const Hgdiobj h = next_handle_;
    next_handle_ += 4;
    objects_.emplace(h, std::move(obj));
    return h;
}

// Covers the default bitmap and the system colour brushes as well as the stock table. Deletion and
// palette changes rely on it to leave shared objects alone.
bool EmulatedGdi::is_stock(Hgdiobj h) const {
    return h == default_bitmap_ || std::find(stock_.begin(), stock_.end(), h) != stock_.end() ||
           std::find(sys_brushes_.begin(), sys_brushes_.end(), h) != sys_brushes_.end();
}

// Saved DC states count too: restoring one would otherwise bring back the handle of a deleted
// object.
bool EmulatedGdi::is_selected(Hgdiobj h) const {
    auto names = [h](const DcState& s) {
        return s.bitmap == h || s.pen == h || s.brush == h || s.font == h || s.palette == h;
    };
    for (const auto& [handle, d] : dcs_) {
        if (names(d.state)) return true;
        for (const DcState& s : d.saved)
            if (names(s)) return true;
    }
    return false;
}

Hgdiobj EmulatedGdi::get_stock_object(int index) {
    if (index < 0 || index >= static_cast<int>(stock_.size())) return 0;
    return stock_[static_cast<size_t>(index)];
}

// Puts the object in the slot for its type and returns the handle that was there, so the caller
// can put it back. A region is the exception: it returns what select_clip_rgn() returns, not a
// handle. A result of 0 means failure.
Hgdiobj EmulatedGdi::select_object(Hdc hdc, Hgdiobj obj) {
    Dc* d = dc(hdc);
    auto it = objects_.find(obj);
    if (!d || it == objects_.end()) return 0;
    DcState& st = d->state;
    if (auto* bm = std::get_if<BitmapObj>(&it->second)) {
        // A bitmap lives in one memory DC at a time.
        if (d->kind != Dc::Kind::Memory) return 0;
        // The default bitmap is exempt because DCs share it. Selecting a bitmap again into the DC
        // that already holds it is allowed.
        if (obj != default_bitmap_ && bm->selected_in != 0 && bm->selected_in != hdc) return 0;
        // The old bitmap is released before the new one is claimed. When both are the same bitmap,
        // the reverse order would leave it marked as free while still selected.
        if (auto* old = object<BitmapObj>(st.bitmap); old && old->selected_in == hdc) old->selected_in = 0;
        if (obj != default_bitmap_) bm->selected_in = hdc;
        return std::exchange(st.bitmap, obj);
    }
    if (std::holds_alternative<PenObj>(it->second)) return std::exchange(st.pen, obj);
    if (std::holds_alternative<BrushObj>(it->second)) return std::exchange(st.brush, obj);
    if (std::holds_alternative<FontObj>(it->second)) return std::exchange(st.font, obj);
    if (std::holds_alternative<RegionObj>(it->second)) return static_cast<Hgdiobj>(select_clip_rgn(hdc, obj));
    return 0;  // palettes go through select_palette; icons are not selected
}

// Frees the object unless something still uses it. Stock objects report success but stay, and a
// selected object reports failure, so the caller must select something else first. Icons are
// refused here and go through destroy_icon().
bool EmulatedGdi::delete_object(Hgdiobj obj) {
    auto it = objects_.find(obj);
    if (it == objects_.end() || std::holds_alternative<IconObj>(it->second)) return false;
    if (is_stock(obj)) return true;  // stock objects stay
    if (is_selected(obj)) return false;
    if (auto* bm = std::get_if<BitmapObj>(&it->second); bm && bm->selected_in != 0) return false;
    objects_.erase(it);
    return true;
}

// Copies a description of the object to the caller and returns its size in bytes. With no buffer
// it returns the size needed, and a buffer that is too small gets nothing rather than a part.
// Types not handled below give 0.
int EmulatedGdi::get_object(Hgdiobj obj, int size, void* out) {
    auto it = objects_.find(obj);
    if (it == objects_.end()) return 0;
    auto give = [&](const auto& value) {
        const int n = static_cast<int>(sizeof value);
        if (!out) return n;
        if (size < n) return 0;
        std::memcpy(out, &value, sizeof value);
        return n;
    };
    if (auto* bm = std::get_if<BitmapObj>(&it->second)) {
        BITMAP b;
        b.bmWidth = bm->pixels.width();
        b.bmHeight = bm->pixels.height();
        b.bmBitsPixel = static_cast<uint16_t>(bm->section ? bm->format.bpp : bm->bpp);
        // Plain bitmaps report rows padded to 16 bits: 17 monochrome pixels take (17 + 15) / 16 *
        // 2 = 4 bytes. A section reports the stride of its own format.
        b.bmWidthBytes =
            bm->section ? static_cast<int32_t>(bm->format.stride) : (b.bmWidth * b.bmBitsPixel + 15) / 16 * 2;
        // This pointer leads into the bitmap's own storage and ends with the bitmap.
        b.bmBits = bm->section ? bm->bits.data() : nullptr;
        return give(b);
    }
    if (auto* f = std::get_if<FontObj>(&it->second)) return give(f->log);
    // A palette reports just its number of entries, as 16 bits; get_palette_entries() gives the
    // colours.
    if (auto* p = std::get_if<PaletteObj>(&it->second)) return give(static_cast<uint16_t>(p->entries.size()));
    return 0;
}

// A handle of 0 is accepted and gives a colour bitmap; a nonzero handle must resolve to a DC.
Hbitmap EmulatedGdi::create_compatible_bitmap(Hdc hdc, int width, int height) {
    Dc* d = hdc ? dc(hdc) : nullptr;
    if (hdc != 0 && !d) return 0;
    BitmapObj bm;
    // Tested before valid_size(), which would refuse a zero side. The caller gets a 1 x 1
    // monochrome bitmap instead of a failure.
    if (width == 0 || height == 0) {
        bm.bpp = 1;
        bm.pixels = Canvas(1, 1, 0);
        return add(std::move(bm));
    }
    if (!valid_size(width, height)) return 0;
    // Compatible with a memory DC means like the bitmap selected in it, monochrome included.
    const auto* selected = d && d->kind == Dc::Kind::Memory ? object<BitmapObj>(d->state.bitmap) : nullptr;
    // A memory DC that still holds the default bitmap therefore yields a monochrome one. To get
    // colour, pass the DC of a window or screen.
    bm.bpp = selected && selected->mono() ? 1 : 24;
    bm.pixels = Canvas(width, height, 0);
    return add(std::move(bm));
}

// Accepts 1, 24 or 32 bits per pixel. The 32-bit form is stored as 24, and its fourth byte is not
// read. No length is passed, so bits must hold height full rows.
Hbitmap EmulatedGdi::create_bitmap(int width, int height, uint32_t planes, uint32_t bits_per_pixel,
                                   const void* bits) {
    if (planes != 1 || !valid_size(width, height)) return 0;
    if (bits_per_pixel != 1 && bits_per_pixel != 24 && bits_per_pixel != 32) return 0;
    BitmapObj bm;
    bm.bpp = bits_per_pixel == 1 ? 1 : 24;
    bm.pixels = Canvas(width, height, 0);
    if (bits) {
        const auto* src = static_cast<const uint8_t*>(bits);
        // Rows are padded to 16 bits, unlike DIB rows, which use 32. Three pixels at 24 bits need
        // 9 bytes and take (72 + 15) / 16 * 2 = 10.
        const size_t stride = (static_cast<size_t>(width) * bits_per_pixel + 15) / 16 * 2;
        const int step = static_cast<int>(bits_per_pixel / 8);
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + stride * static_cast<size_t>(y);
            Pixel* out = bm.pixels.row(y);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit of its byte, so x = 0 shifts by 7. Colour
                // pixels are stored blue, green, red.
                if (bits_per_pixel == 1)
                    out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0;
                else
                    out[x] = make_pixel(row[step * x + 2], row[step * x + 1], row[step * x]);
            }
        }
    }
    return add(std::move(bm));
}

Hbitmap EmulatedGdi::create_di_bitmap(Hdc hdc, const BITMAPINFOHEADER* header, uint32_t init,
                                      const void* bits, const BITMAPINFO* info, uint32_t usage) {
    if (!header || (hdc != 0 && !dc(hdc))) return 0;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (header->biHeight == INT32_MIN || !valid_size(header->biWidth, height)) return 0;
    BitmapObj bm;
    // The bitmap is 24-bit whatever depth the header gives; the header supplies the size alone.
    bm.bpp = 24;
    bm.pixels = Canvas(header->biWidth, height, 0);
    // The bits are described by info, not by header, so the two may differ in size; the decoded
    // picture goes in at the top left. Without CBM_INIT the bitmap stays filled with 0.
    if ((init & CBM_INIT) && bits && info) {
        const auto f = dib_format(info->bmiHeader);
        if (!f) return 0;
        const Canvas decoded =
            hdc ? decode_dib(*f, static_cast<const uint8_t*>(bits),
                             dib_table(*dc(hdc), *info, usage, f->table_entries))
                : decode_dib(*f, static_cast<const uint8_t*>(bits), rgb_table(*info, f->table_entries));
        bm.pixels.copy_from(decoded, decoded.bounds(), {0, 0});
    }
    return add(std::move(bm));
}

// Creates a bitmap whose raw bits the program can reach through a pointer. Drawing code must
// therefore call load_section() before reading the pixels and store_section() after changing them.
Hbitmap EmulatedGdi::create_dib_section(Hdc hdc, const BITMAPINFO* info, uint32_t usage, void** bits) {
    // Cleared first, so each failure below leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    // Palette indices mean nothing without a DC to supply the palette.
    if (!info || (hdc != 0 && !dc(hdc)) || (usage == DIB_PAL_COLORS && hdc == 0)) return 0;
    const auto f = dib_format(info->bmiHeader);
    if (!f) return 0;
    BitmapObj bm;
    bm.section = true;
    bm.format = *f;
    bm.bpp = f->bpp;
    bm.table = hdc ? dib_table(*dc(hdc), *info, usage, f->table_entries) : rgb_table(*info, f->table_entries);
    bm.bits.assign(f->image_size(), 0);
    // Zero bits are not black in every format: in an indexed one they select entry 0 of the table,
    // so the pixels are decoded rather than cleared.
    bm.pixels = decode_dib(*f, bm.bits.data(), bm.table);
    const Hbitmap h = add(std::move(bm));
    // Taken from the object in its final place in the table. The program keeps this pointer, so
    // the vector must not be resized while the bitmap lives.
    if (bits) *bits = object<BitmapObj>(h)->bits.data();
    return h;
}

Hpalette EmulatedGdi::create_palette(const LOGPALETTE* log) {
    // Refusing an empty palette matters later: colour() falls back on the first entry. No method
    // here changes the number of entries afterwards.
    if (!log || log->palNumEntries == 0 || log->palNumEntries > 256) return 0;
    PaletteObj pal;
    // The entries run on past the end of the declared structure, so the caller's block must hold
    // palNumEntries of them.
    pal.entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
    return add(std::move(pal));
}

// Returns the palette selected before, or 0 if the DC or the palette is not valid. No colour is
// converted here; colour() looks the palette up when something is drawn.
Hpalette EmulatedGdi::select_palette(Hdc hdc, Hpalette palette, bool /*background*/) {
    Dc* d = dc(hdc);
    if (!d || !object<PaletteObj>(palette)) return 0;
    return std::exchange(d->state.palette, palette);
}

uint32_t EmulatedGdi::realize_palette(Hdc hdc) {
    Dc* d = dc(hdc);
    if (!d) return 0xFFFFFFFF;  // GDI_ERROR
    // A true-colour display: every entry maps straight to its colour.
    const auto mapped = static_cast<uint32_t>(palette_of(*d).entries.size());
    // Tells the listener just when the DC belongs to a top-level window and the palette has
    // entries. The count is taken beforehand, so nothing the callback does changes the result.
    if (d->top_level && mapped && palette_realized_) palette_realized_(d->top_level);
    return mapped;
}

uint32_t EmulatedGdi::get_nearest_palette_index(Hpalette palette, COLORREF colour) {
    const auto* pal = object<PaletteObj>(palette);
    if (!pal) return CLR_INVALID;
    const Pixel want = ref_to_pixel(colour);
    std::vector<Pixel> table;
    for (const PALETTEENTRY& e : pal->entries) table.push_back(make_pixel(e.peRed, e.peGreen, e.peBlue));
    return NearestIndex(table)(want);
}

// Without a buffer it returns the total number of entries, ignoring start and count. Otherwise it
// returns how many were copied.
uint32_t EmulatedGdi::get_palette_entries(Hpalette palette, uint32_t start, uint32_t count,
                                          PALETTEENTRY* out) {
    const auto* pal = object<PaletteObj>(palette);
    if (!pal) return 0;
    if (!out) return static_cast<uint32_t>(pal->entries.size());
    if (start >= pal->entries.size()) return 0;
    // The test above keeps the subtraction from wrapping. With 20 entries, start 18 and count 5,
    // two are copied.
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(pal->entries.size()) - start);
    std::copy_n(pal->entries.begin() + start, n, out);
    return n;
}

uint32_t EmulatedGdi::set_palette_entries(Hpalette palette, uint32_t start, uint32_t count,
                                          const PALETTEENTRY* in) {
    auto* pal = object<PaletteObj>(palette);
    // Stock palettes are refused because every DC without a palette of its own falls back on the
    // default one.
    if (!pal || !in || is_stock(palette) || start >= pal->entries.size()) return 0;
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(pal->entries.size()) - start);
    std::copy_n(in, n, pal->entries.begin() + start);
    return n;
}

// The fallback can be dereferenced without a test because delete_object() leaves stock objects in
// the table.
const PaletteObj& EmulatedGdi::palette_of(const Dc& d) {
    if (const auto* p = object<PaletteObj>(d.state.palette)) return *p;
    return *object<PaletteObj>(stock_[DEFAULT_PALETTE]);
}

// Turns a COLORREF into a pixel for this DC. A top byte of 1 marks a palette index in the low 16
// bits, so 0x01000005 is entry 5, and an index past the end takes entry 0. Any other top byte is
// dropped and the rest read as plain red, green and blue.
Pixel EmulatedGdi::colour(const Dc& d, COLORREF c) {
    if ((c >> 24) == 1) {
        const auto& entries = palette_of(d).entries;
        const size_t i = c & 0xFFFF;
        const PALETTEENTRY e = i < entries.size() ? entries[i] : entries.front();
        return make_pixel(e.peRed, e.peGreen, e.peBlue);
    }
    return ref_to_pixel(c & 0x00FFFFFF);
}

// With palette usage the table behind the header holds indices into the DC's palette. They are
// turned into colours here, so a later palette change does not affect the result.
std::vector<Pixel> EmulatedGdi::dib_table(const Dc& d, const BITMAPINFO& info, uint32_t usage, int entries) {
    if (usage != DIB_PAL_COLORS) return rgb_table(info, entries);
    std::vector<Pixel> table;
    for (uint16_t i : index_table(info, entries)) table.push_back(colour(d, palette_index(i)));
    return table;
}

Hpen EmulatedGdi::create_pen(int style, int width, COLORREF colour) {
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return 0;
    // The width is kept within 1 to 1000, so a width of 0 gives a one-pixel pen.
    return add(PenObj{style, std::clamp(width, 1, 1000), colour});
}

Hbrush EmulatedGdi::create_solid_brush(COLORREF colour) {
    BrushObj b;
    b.colour = colour;
    return add(std::move(b));
}

Hbrush EmulatedGdi::create_pattern_brush(Hbitmap bitmap) {
    auto* bm = object<BitmapObj>(bitmap);
    if (!bm) return 0;
    // The copy below takes the pixels, so a section's latest direct writes have to be decoded
    // first.
    if (bm->section) load_section(*bm);
    BrushObj b;
    b.style = BrushObj::Style::Pattern;
    b.pattern = bm->pixels;  // the brush keeps its own copy, as the platform's does
    b.mono_pattern = bm->mono();
    return add(std::move(b));
}

Hbrush EmulatedGdi::create_hatch_brush(int hatch, COLORREF colour) {
    // The hatch styles are consecutive numbers, so a range test is enough. It leaves the diagonal
    // cross as the one style that BrushPaint::at() handles in its default case.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    BrushObj b;
    b.style = BrushObj::Style::Hatch;
    b.hatch = hatch;
    b.colour = colour;
    return add(std::move(b));
}

// Hands out the shared brush, not a new one, so repeated calls return the same handle and deleting
// it has no effect.
Hbrush EmulatedGdi::get_sys_color_brush(int index) {
    return index >= 0 && index < kSysColorCount ? sys_brushes_[static_cast<size_t>(index)] : 0;
}

Hfont EmulatedGdi::create_font(int height, int width, int escapement, int orientation, int weight,
                               uint32_t italic, uint32_t underline, uint32_t strike_out, uint32_t char_set,
                               uint32_t out_precision, uint32_t clip_precision, uint32_t quality,
                               uint32_t pitch_and_family, std::string_view face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<uint8_t>(italic != 0);
    lf.lfUnderline = static_cast<uint8_t>(underline != 0);
    lf.lfStrikeOut = static_cast<uint8_t>(strike_out != 0);
    lf.lfCharSet = static_cast<uint8_t>(char_set);
    lf.lfOutPrecision = static_cast<uint8_t>(out_precision);
    lf.lfClipPrecision = static_cast<uint8_t>(clip_precision);
    lf.lfQuality = static_cast<uint8_t>(quality);
    lf.lfPitchAndFamily = static_cast<uint8_t>(pitch_and_family);
    // Copying from a string_view adds no terminator. Longer names are cut so that the last byte
    // stays free for the one create_font_indirect() writes.
    face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
    return create_font_indirect(&lf);
}

Hfont EmulatedGdi::create_font_indirect(const LOGFONT* font) {
    if (!font) return 0;
    FontObj f;
    f.log = *font;
    // The caller's name may fill the whole array, so it is terminated before font_metrics() reads
    // it.
    f.log.lfFaceName[LF_FACESIZE - 1] = '\0';
    // Worked out once and kept with the font, so font_of() can hand it out by reference.
    f.metrics = font_metrics(f.log);
    return add(std::move(f));
}

const FontMetrics& EmulatedGdi::font_of(const Dc& d) {
    if (const auto* f = object<FontObj>(d.state.font)) return f->metrics;
    return object<FontObj>(stock_[SYSTEM_FONT])->metrics;
}

Hrgn EmulatedGdi::create_rect_rgn(int left, int top, int right, int bottom) {
    // The corners may come in any order: (10, 20, 0, 5) is stored as (0, 5, 10, 20).
    Rect r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    return add(RegionObj{r});
}

Hicon EmulatedGdi::create_icon_from_ico(std::span<const uint8_t> bytes, int width, int height) {
    // A size of zero or less asks for 32 pixels on that side.
    auto img = decode_ico(bytes, width > 0 ? width : 32, height > 0 ? height : 32);
    if (!img) return 0;
    return add(IconObj{std::move(*img)});
}

// Needs no check for use, because select_object() does not put icons into a DC.
bool EmulatedGdi::destroy_icon(Hicon icon) {
    if (!object<IconObj>(icon)) return false;
    objects_.erase(icon);
    return true;
}

bool EmulatedGdi::get_icon_size(Hicon icon, SIZE* size) {
    const auto* i = object<IconObj>(icon);
    if (!i || !size) return false;
    *size = {i->image.width(), i->image.height()};
    return true;
}

// Coordinates are the DC's and are moved to the canvas by the surface's origin. A point that is
// clipped away, or a DC with nothing to draw on, gives CLR_INVALID.
COLORREF EmulatedGdi::get_pixel(Hdc hdc, int x, int y) {
    Dc* d = dc(hdc);
    if (!d) return CLR_INVALID;
    Surface s;
    open_surface(*d, s);
    const int cx = x + s.org.x, cy = y + s.org.y;
    if (!s.canvas || !s.visible(cx, cy)) return CLR_INVALID;
    return pixel_to_ref(s.canvas->pixel(cx, cy));
}

COLORREF EmulatedGdi::set_pixel(Hdc hdc, int x, int y, COLORREF c) {
    Dc* d = dc(hdc);
    if (!d) return CLR_INVALID;
    Surface s;
    open_surface(*d, s);
    const int cx = x + s.org.x, cy = y + s.org.y;
    if (!s.canvas || !s.visible(cx, cy)) return CLR_INVALID;
    s.put(cx, cy, colour(*d, c));
    // Read back from the canvas, so the caller learns the colour actually stored, which can differ
    // from the one asked for.
    return pixel_to_ref(s.canvas->pixel(cx, cy));
}

}  // namespace orvix
