#include "tools/orvix/snapshot.h"

#include <algorithm>
#include <array>

#include "platform/core/machine.h"

namespace orvix {

namespace {

struct Colour {
    uint8_t r, g, b;
};

constexpr Colour kDesktop{0, 128, 128};
constexpr Colour kFace{192, 192, 192};
constexpr Colour kFrame{0, 0, 0};
constexpr Colour kActiveTitle{0, 0, 128};
constexpr Colour kInactiveTitle{128, 128, 128};
constexpr Colour kChild{96, 96, 96};
constexpr int kTitleHeight = 18;

void fill(Picture& p, Rect r, Colour c) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, p.width);
    r.bottom = std::min(r.bottom, p.height);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    }
}

void outline(Picture& p, Rect r, Colour c) {
    fill(p, {r.left, r.top, r.right, r.top + 1}, c);
    fill(p, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill(p, {r.left, r.top, r.left + 1, r.bottom}, c);
    fill(p, {r.right - 1, r.top, r.right, r.bottom}, c);
}

void draw_children(Picture& p, Windows& win, Hwnd parent, int dx, int dy) {
    for (Hwnd c : win.enum_child_windows(parent)) {
        if (win.get_parent(c) != parent || !win.is_window_visible(c)) continue;
        Rect r = win.get_window_rect(c);
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        outline(p, r, kChild);
        draw_children(p, win, c, r.left, r.top);
    }
}

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

Picture draw_desktop(Machine& machine) {
    Windows& win = machine.windows();
    const Rect desk = win.get_desktop_rect();
    Picture p{desk.width(), desk.height(), {}};
    p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
    fill(p, desk, kDesktop);
    const Hwnd front = win.get_foreground_window();
    auto order = win.enum_windows();
    std::reverse(order.begin(), order.end());  // back to front
    for (Hwnd h : order) {
        if (!win.is_window_visible(h) || win.is_iconic(h)) continue;
        const Rect r = win.get_window_rect(h);
        fill(p, r, kFace);
        fill(p, {r.left, r.top, r.right, std::min(r.bottom, r.top + kTitleHeight)},
             h == front ? kActiveTitle : kInactiveTitle);
        outline(p, r, kFrame);
        draw_children(p, win, h, r.left, r.top + kTitleHeight);
    }
    return p;
}

std::vector<uint8_t> encode_png(const Picture& picture) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(picture.width));
    put32(header, static_cast<uint32_t>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(out, "IHDR", header);
    // The image data: each row with filter 0, wrapped in stored (uncompressed) deflate blocks.
    std::vector<uint8_t> raw;
    const size_t row = static_cast<size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), picture.rgb.begin() + y * row, picture.rgb.begin() + (y + 1) * row);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace orvix
