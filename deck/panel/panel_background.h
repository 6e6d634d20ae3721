// The panel's face: bitmap 183 of the resource library, drawn over the whole client area with its own
// palette realised first, so an 8-bit display shows the face's own colours.
//
// Rules it keeps: the bitmap is read and checked on every paint (a missing or malformed bitmap draws
// nothing); the palette made for a paint is deselected and deleted before the paint ends.
#pragma once

#include "platform/core/system.h"
#include "platform/gdi/gdi_types.h"

namespace orvix::deck {

// Draws the face onto `hdc` at (0, 0), 480 × 66; false when the bitmap is missing or malformed.
bool draw_panel_background(Hdc hdc, ModuleHandle resources);

}  // namespace orvix::deck
