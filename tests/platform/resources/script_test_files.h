// In-memory files for the resource compiler's tests: a script, its header and tiny but well-formed picture
// files, read through ScriptInput's reader.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/resources/script_tokens.h"

namespace orvix::test {

// A 2x1 24-bit BMP (file header, info header, one padded row).
inline std::string tiny_bmp() {
    std::string b = "BM";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        b += static_cast<char>(v);
        b += static_cast<char>(v >> 8);
    };
    u32(14 + 40 + 8), u16(0), u16(0), u32(14 + 40);
    u32(40), u32(2), u32(1), u16(1), u16(24), u32(0), u32(8), u32(0), u32(0), u32(0), u32(0);
    b += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);  // red, blue, padding
    return b;
}

// An icon directory with one entry whose image is a few bytes (the compiler keeps the file whole).
inline std::string tiny_ico(uint16_t type = 1) {
    std::string b("\0\0", 2);
    b += static_cast<char>(type);
    b += '\0';
    b += std::string("\x01\x00", 2);
    b += std::string("\x10\x10\x00\x00\x01\x00\x04\x00\x04\x00\x00\x00\x16\x00\x00\x00", 16);
    b += "ABCD";
    return b;
}

struct MemoryFiles {
    std::map<std::string, std::string> files;
    ScriptInput input() const {
        ScriptInput in;
        in.read = [this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        return in;
    }
};

}  // namespace orvix::test
