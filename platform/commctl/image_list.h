// Image lists: numbered pictures of one size, kept as handles without a window.
//
// Each process has its own image lists (reached by image_lists()), as handles are only meaningful in the
// process that made them. An image is stored as colour pixels with a transparency mask: from a bitmap strip
// and a monochrome mask (white is transparent), from a strip and a colour that stands for transparent, or
// from an icon. A list grows as needed; `grow` only says how much room to reserve at a time.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/commctl/commctl_codes.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

class ImageLists {
  public:
    // 0 when the size is not positive.
    Himagelist create(int cx, int cy, uint32_t flags, int initial, int grow);
    bool destroy(Himagelist list);
    // The index of the first image added, -1 on failure. The strip's width gives how many images it holds.
    int add(Himagelist list, Hbitmap image, Hbitmap mask);
    int add_masked(Himagelist list, Hbitmap image, COLORREF mask_colour);
    // index -1 appends; the image's index, -1 on failure.
    int replace_icon(Himagelist list, int index, Hicon icon);
    int add_icon(Himagelist list, Hicon icon) { return replace_icon(list, -1, icon); }
    bool replace(Himagelist list, int index, Hbitmap image, Hbitmap mask);
    // index -1 removes every image.
    bool remove(Himagelist list, int index);
    int count(Himagelist list) const;
    bool image_size(Himagelist list, int* cx, int* cy) const;
    // ILD_NORMAL and ILD_TRANSPARENT leave masked pixels alone (the list has no background colour);
    // ILD_SELECTED blends the picture half with the highlight colour.
    bool draw(Himagelist list, int index, Hdc hdc, int x, int y, uint32_t style);

  private:
    struct Image {
        std::vector<COLORREF> pixels;
        std::vector<bool> opaque;
    };
    struct List {
        int cx = 0;
        int cy = 0;
        uint32_t flags = 0;
        std::vector<Image> images;
    };
    std::vector<Image> read_strip(const List& list, Hbitmap image, Hbitmap mask, const COLORREF* mask_colour);
    List* find(Himagelist list);
    const List* find(Himagelist list) const;

    std::map<Himagelist, List> lists_;
    Himagelist next_ = 0x1000;
};

// The calling process's image lists.
ImageLists& image_lists();

}  // namespace orvix
