// The launcher page's pictures: the 16-pixel image beside each program of the remote's menu, and the browse
// button's icon (an open folder) that the settings' file choosers share.
#pragma once

#include "data/art/image.h"

namespace orvix::art {

// 16x16: a small program window (title bar over a white body) on the list's window colour.
Image launch_entry_image();
// An open yellow folder at `size` pixels, see-through around the shape.
Image browse_icon(int size);

}  // namespace orvix::art
