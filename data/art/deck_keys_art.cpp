// The deck's bitmap keys: each key of the layout table in four faces, a bevelled dark key with its label or
// sign; pressed keys sink and their ink shifts one pixel, focused keys glow cyan, disabled keys fade.
#include <cctype>

#include "data/art/deck_art.h"
#include "data/art/deck_palette.h"
#include "data/art/pixel_font.h"
#include "deck/panel/panel_layout.h"

namespace orvix::art {

namespace {

enum class Face { up, down, focused, disabled };

struct Sign {
    std::string_view name;
    const char* rows[kGlyphHeight];
};

// clang-format off
const Sign kSigns[] = {
    {"@play",    {"#..", "##.", "###", "##.", "#.."}},
    {"@pause",   {"##.##", "##.##", "##.##", "##.##", "##.##"}},
    {"@stop",    {"#####", "#####", "#####", "#####", "#####"}},
    {"@forward", {"#..#..", "##.##.", "######", "##.##.", "#..#.."}},
    {"@back",    {"..#..#", ".##.##", "######", ".##.##", "..#..#"}},
    {"@next",    {"#..#..#", "##.##.#", "#######", "##.##.#", "#..#..#"}},
    {"@prev",    {"#..#..#", "#.##.##", "#######", "#.##.##", "#..#..#"}},
    {"@eject",   {"..#..", ".###.", "#####", ".....", "#####"}},
};
// clang-format on

const Sign* sign_named(std::string_view name) {
    for (const Sign& s : kSigns)
        if (s.name == name) return &s;
    return nullptr;
}

int sign_width(const Sign& s) {
    return static_cast<int>(std::string_view(s.rows[0]).size());
}

Image key_face(const deck::KeySpec& key, Face face) {
    const int w = key.box.w, h = key.box.h;
    const bool down = face == Face::down;
    Image image(w, h, down ? kDeckKeyPressed : kDeckKey);
    // The bevel: light above and left, dark below and right; the other way round when pressed.
    const Rgb top = down ? kDeckKeyDark : kDeckKeyLight;
    const Rgb bottom = down ? kDeckKeyLight : kDeckKeyDark;
    fill_rect(image, 0, 0, w, 1, top);
    fill_rect(image, 0, 0, 1, h, top);
    fill_rect(image, 0, h - 1, w, 1, bottom);
    fill_rect(image, w - 1, 1, 1, h - 1, bottom);
    if (face == Face::focused) frame_rect(image, 1, 1, w - 2, h - 2, kDeckDimCyan);

    const Rgb ink = face == Face::disabled ? kDeckInkDim : face == Face::up ? kDeckInk : kDeckCyan;
    const int shift = down ? 1 : 0;
    if (const Sign* s = sign_named(key.face)) {
        pattern(image, s->rows, kGlyphHeight, (w - sign_width(*s)) / 2 + shift,
                (h - kGlyphHeight) / 2 + shift, ink);
    } else {
        label_centred(image, key.face, shift, shift, w, h, ink);
    }
    return image;
}

}  // namespace

std::vector<DeckKeyBitmap> deck_key_bitmaps() {
    static constexpr struct {
        Face face;
        char ending;
    } kFaces[] = {{Face::up, 'U'}, {Face::down, 'D'}, {Face::focused, 'F'}, {Face::disabled, 'X'}};
    std::vector<DeckKeyBitmap> out;
    for (const deck::KeySpec& key : deck::kKeys)
        for (const auto& f : kFaces) {
            std::string name;
            for (char c : key.name) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out.push_back({name + f.ending, key_face(key, f.face)});
        }
    return out;
}

}  // namespace orvix::art
