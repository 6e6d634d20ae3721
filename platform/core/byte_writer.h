// ByteWriter: numbers laid out little-endian, as the platform's file formats (bitmaps, icons, resource blobs)
// store them.
#pragma once

#include <cstdint>
#include <vector>

namespace orvix {

class ByteWriter {
  public:
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    std::vector<uint8_t> out;
};

}  // namespace orvix
