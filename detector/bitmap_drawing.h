// Drawing a bitmap of the resource library, by its number, stretched into a rectangle of a device context.
//
// The bitmap is a packed device-independent bitmap; when it has a colour table, a palette is made from it,
// replaces the program's previous palette (state().palette) and is realised before the copy. A bitmap whose
// header, colour table or pixel rows do not fit in its bytes is not drawn.
#pragma once

#include "platform/core/types.h"

namespace orvix::detector {

// False when the bitmap is missing or malformed.
bool draw_resource_bitmap(uintptr_t hdc, int number, const Rect& destination);

}  // namespace orvix::detector
