// Snapshot: a picture of the emulated desktop as a PNG file.
//
// The emulated PC draws nothing itself, so the picture is a plan of the desktop: the visible top-level
// windows from back to front, each a frame with a title bar (the foreground window's is highlighted), their
// visible child windows as outlined boxes. It shows where windows are and which one is in front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvix {

class Machine;

// The desktop as 8-bit RGB rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

Picture draw_desktop(Machine& machine);
// A PNG file of the picture, written by the GDI's encoder.
std::vector<uint8_t> encode_png(const Picture& picture);

}  // namespace orvix
