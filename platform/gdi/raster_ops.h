// Ternary raster operations: the result of pattern P, source S and destination D for a ROP code.
//
// Bits 16..23 of a raster operation are its truth table: bit i is the result where P, S and D have the bits
// of i (P is bit 2, S bit 1, D bit 0). The common operations take a direct path; any other code is
// evaluated from the table.
#pragma once

#include <cstdint>

#include "platform/gdi/canvas.h"

namespace orvix {

constexpr uint8_t rop_code(uint32_t rop) {
    return static_cast<uint8_t>(rop >> 16);
}
constexpr bool rop_uses_pattern(uint8_t code) {
    return ((code >> 4) ^ code) & 0x0F;
}
constexpr bool rop_uses_source(uint8_t code) {
    return ((code >> 2) ^ code) & 0x33;
}
constexpr bool rop_uses_dest(uint8_t code) {
    return ((code >> 1) ^ code) & 0x55;
}

inline Pixel apply_rop(uint8_t code, Pixel p, Pixel s, Pixel d) {
    switch (code) {
        case 0xCC:
            return s;
        case 0xF0:
            return p;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        case 0x66:
            return s ^ d;
        case 0x00:
            return 0;
        case 0xFF:
            return 0xFFFFFF;
        default:
            break;
    }
    Pixel r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code >> i & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0xFFFFFF;
}

}  // namespace orvix
