/*
 * Keeps lists of equally sized pictures in memory and paints them pixel by pixel. Bitmaps and
 * icons are read through GDI once, when they are added or replaced, and turned into a colour and
 * an opaque flag per pixel, so a list holds no GDI objects afterwards. Strips from add, add_masked
 * and replace all pass through read_strip, while icons get their transparency from two trial
 * drawings. Each public call looks its handle up first, and an unknown handle gives a failure
 * value.
 */
#include "platform/commctl/image_list.h"

#include "platform/core/system.h"
#include "platform/gdi/gdi.h"

namespace orvix {
namespace {

// Pixels of a bitmap as top-down COLORREFs (0 rows when it is no bitmap).
std::vector<COLORREF> bitmap_pixels(Hbitmap bitmap, int* width, int* height) {
    Gdi& gdi = sys().gdi();
    BITMAPINFO info{};
    const Hdc dc = gdi.create_compatible_dc(0);
    // The call without a buffer only fills in the header with the bitmap's size. A width still at
    // 0 together with a result of 0 means there is no bitmap to read.
    if (gdi.get_di_bits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) == 0 &&
        info.bmiHeader.biWidth == 0) {
        gdi.delete_dc(dc);
        return {};
    }
    *width = info.bmiHeader.biWidth;
    *height = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
    // A negative height asks for rows from the top down, so pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -*height;
    // At 32 bits a pixel, rows need no padding and the buffer is exactly width times height
    // entries.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> raw(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    const int rows =
        gdi.get_di_bits(dc, bitmap, 0, static_cast<uint32_t>(*height), raw.data(), &info, DIB_RGB_COLORS);
    gdi.delete_dc(dc);
    if (rows <= 0) return {};
    std::vector<COLORREF> out(raw.size());
    // 32-bit DIB pixels are 0x00rrggbb; a COLORREF is 0x00bbggrr.
    for (size_t i = 0; i < raw.size(); ++i)
        out[i] = rgb(static_cast<uint8_t>(raw[i] >> 16), static_cast<uint8_t>(raw[i] >> 8),
                     static_cast<uint8_t>(raw[i]));
    return out;
}

// An icon drawn over a plain background of `background`, read back.
std::vector<COLORREF> icon_over(Hicon icon, int cx, int cy, COLORREF background) {
    Gdi& gdi = sys().gdi();
    const Hdc dc = gdi.create_compatible_dc(0);
    const Hbitmap bitmap = gdi.create_bitmap(cx, cy, 1, 32, nullptr);
    const Hgdiobj old = gdi.select_object(dc, bitmap);
    const Hbrush brush = gdi.create_solid_brush(background);
    gdi.fill_rect(dc, Rect{0, 0, cx, cy}, brush);
    gdi.delete_object(brush);
    gdi.draw_icon_ex(dc, 0, 0, icon, cx, cy, 0, 0, DI_NORMAL);
    std::vector<COLORREF> out(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) out[static_cast<size_t>(y * cx + x)] = gdi.get_pixel(dc, x, y);
    // The bitmap has to leave the DC before it can be deleted.
    gdi.select_object(dc, old);
    gdi.delete_object(bitmap);
    gdi.delete_dc(dc);
    return out;
}

// Averages each channel on its own. The sums are made as int, so they can't overflow a byte, and
// halves round down: 255 and 0 give 127.
COLORREF blend(COLORREF a, COLORREF b) {
    return rgb(static_cast<uint8_t>((get_r_value(a) + get_r_value(b)) / 2),
               static_cast<uint8_t>((get_g_value(a) + get_g_value(b)) / 2),
               static_cast<uint8_t>((get_b_value(a) + get_b_value(b)) / 2));
}

}  // namespace

ImageLists& image_lists() {
    return sys().process_local<ImageLists>();
}

Himagelist ImageLists::create(int cx, int cy, uint32_t flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0) return 0;
    // Handles count up from 0x1000, so 0 is free to mean failure and a destroyed list's handle
    // isn't handed out again.
    const Himagelist h = next_++;
    List list{cx, cy, flags, {}};
    // Only room is reserved here; the new list still counts 0 images.
    list.images.reserve(static_cast<size_t>(initial));
    lists_.emplace(h, std::move(list));
    return h;
}

bool ImageLists::destroy(Himagelist list) {
    return lists_.erase(list) > 0;
}

ImageLists::List* ImageLists::find(Himagelist list) {
    auto it = lists_.find(list);
    return it == lists_.end() ? nullptr : &it->second;
}

const ImageLists::List* ImageLists::find(Himagelist list) const {
    auto it = lists_.find(list);
    return it == lists_.end() ? nullptr : &it->second;
}

std::vector<ImageLists::Image> ImageLists::read_strip(const List& list, Hbitmap image, Hbitmap mask,
                                                      const COLORREF* mask_colour) {
    int width = 0, height = 0;
    const std::vector<COLORREF> colours = bitmap_pixels(image, &width, &height);
    // The strip must hold at least one whole picture. Rows below the list's height are ignored.
    if (colours.empty() || width < list.cx || height < list.cy) return {};
    int mask_width = 0, mask_height = 0;
    std::vector<COLORREF> mask_pixels;
    // A mask bitmap counts only in a list created with ILC_MASK; otherwise its pixels stay opaque.
    const bool use_mask = mask && (list.flags & ILC_MASK);
    if (use_mask) {
        mask_pixels = bitmap_pixels(mask, &mask_width, &mask_height);
        // The mask is read at the strip's own coordinates, so it must be at least as wide as the
        // strip and as high as one picture.
        if (mask_width < width || mask_height < list.cy) return {};
    }
    std::vector<Image> out;
    // Only whole pictures are cut: a strip 50 wide in a list of width 16 gives 3, and the last 2
    // columns are dropped.
    for (int n = 0; n < width / list.cx; ++n) {
        Image img;
        for (int y = 0; y < list.cy; ++y) {
            for (int x = 0; x < list.cx; ++x) {
                const int sx = n * list.cx + x;
                const COLORREF c = colours[static_cast<size_t>(y * width + sx)];
                bool opaque = true;
                if (use_mask)
                    opaque = (mask_pixels[static_cast<size_t>(y * mask_width + sx)] & 0xFFFFFF) == 0;
                // A colour key has to match exactly; a near shade stays opaque.
                if (mask_colour && (list.flags & ILC_MASK)) opaque = c != *mask_colour;
                // Pixels removed by the colour key are stored as 0, while those removed by a mask
                // bitmap keep their colour.
                img.pixels.push_back(opaque || !mask_colour ? c : 0);
                img.opaque.push_back(opaque);
            }
        }
        out.push_back(std::move(img));
    }
    return out;
}

int ImageLists::add(Himagelist handle, Hbitmap image, Hbitmap mask) {
    List* list = find(handle);
    if (!list) return -1;
    auto images = read_strip(*list, image, mask, nullptr);
    // The strip is read in full before the list is touched, so a failure leaves the list as it
    // was.
    if (images.empty()) return -1;
    // The old count is the first new index: adding 3 pictures to a list of 2 returns 2, and they
    // take 2 to 4.
    const int first = static_cast<int>(list->images.size());
    for (auto& i : images) list->images.push_back(std::move(i));
    return first;
}

int ImageLists::add_masked(Himagelist handle, Hbitmap image, COLORREF mask_colour) {
    List* list = find(handle);
    if (!list) return -1;
    auto images = read_strip(*list, image, 0, &mask_colour);
    if (images.empty()) return -1;
    const int first = static_cast<int>(list->images.size());
    for (auto& i : images) list->images.push_back(std::move(i));
    return first;
}

int ImageLists::replace_icon(Himagelist handle, int index, Hicon icon) {
    List* list = find(handle);
    if (!list || index < -1 || index >= static_cast<int>(list->images.size())) return -1;
    SIZE size{};
    // Asking for the size serves as the test that the handle is an icon; the size itself isn't
    // used, as the icon is drawn at the list's own.
    if (!sys().gdi().get_icon_size(icon, &size)) return -1;
    // Drawn over black and over white: where the two differ the icon lets the background through.
    const auto on_black = icon_over(icon, list->cx, list->cy, rgb(0, 0, 0));
    const auto on_white = icon_over(icon, list->cx, list->cy, rgb(255, 255, 255));
    Image img;
    for (size_t i = 0; i < on_black.size(); ++i) {
        // A solid red pixel comes out red both times, while an empty one comes out black and then
        // white. A half-transparent pixel differs too, so it counts as fully transparent. Without
        // ILC_MASK each pixel is opaque and the black drawing's colour shows.
        const bool opaque = on_black[i] == on_white[i] || !(list->flags & ILC_MASK);
        img.pixels.push_back(on_black[i]);
        img.opaque.push_back(opaque);
    }
    if (index == -1) {
        list->images.push_back(std::move(img));
        return static_cast<int>(list->images.size()) - 1;
    }
    list->images[static_cast<size_t>(index)] = std::move(img);
    return index;
}

bool ImageLists::replace(Himagelist handle, int index, Hbitmap image, Hbitmap mask) {
    List* list = find(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return false;
    auto images = read_strip(*list, image, mask, nullptr);
    if (images.empty()) return false;
    // Only the first picture of the strip is used, however many it holds.
    list->images[static_cast<size_t>(index)] = std::move(images.front());
    return true;
}

bool ImageLists::remove(Himagelist handle, int index) {
    List* list = find(handle);
    if (!list) return false;
    if (index == -1) {
        list->images.clear();
        return true;
    }
    if (index < 0 || index >= static_cast<int>(list->images.size())) return false;
    // Later images move down by one: after removing 1, the former image 2 answers to index 1.
    // Indexes held elsewhere, such as a list view item's, aren't adjusted.
    list->images.erase(list->images.begin() + index);
    return true;
}

int ImageLists::count(Himagelist handle) const {
    const List* list = find(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

// Either pointer may be null. On an unknown handle nothing is written, and ListView::row_height
// counts on that to keep its preset 0.
bool ImageLists::image_size(Himagelist handle, int* cx, int* cy) const {
    const List* list = find(handle);
    if (!list) return false;
    if (cx) *cx = list->cx;
    if (cy) *cy = list->cy;
    return true;
}

bool ImageLists::draw(Himagelist handle, int index, Hdc hdc, int x, int y, uint32_t style) {
    const List* list = find(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return false;
    const Image& img = list->images[static_cast<size_t>(index)];
    const COLORREF highlight = get_sys_color(COLOR_HIGHLIGHT);
    Gdi& gdi = sys().gdi();
    for (int row = 0; row < list->cy; ++row) {
        for (int col = 0; col < list->cx; ++col) {
            const size_t i = static_cast<size_t>(row * list->cx + col);
            // Skipping the pixel leaves whatever the DC already shows there.
            if (!img.opaque[i]) continue;
            const COLORREF c = (style & ILD_SELECTED) ? blend(img.pixels[i], highlight) : img.pixels[i];
            gdi.set_pixel(hdc, x + col, y + row, c);
        }
    }
    return true;
}

}  // namespace orvix
