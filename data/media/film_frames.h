// The pictures of the sample films: each frame shows the film's name and its own time, over a colour field
// with a bar that moves, so a snapshot of a playing film tells at a glance what plays and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvix::media {

// 24-bit RGB, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
    void fill(int x, int y, int w, int h, uint32_t colour);
};

// Text in the films' own 5 × 7 letters (digits, capitals, ". : - /" and space), each dot `scale` pixels.
void draw_text(RgbImage& image, int x, int y, const std::string& text, int scale, uint32_t colour);
int text_width(const std::string& text, int scale);

// The frame of film `name` at `ms`; `hue` (0..359) tells the films apart.
void draw_film_frame(RgbImage& image, const std::string& name, uint64_t ms, int hue);

}  // namespace orvix::media
