#include "data/art/deck_art.h"

#include "data/art/deck_palette.h"
#include "data/art/pixel_font.h"
#include "deck/panel/panel_layout.h"

namespace orvix::art {

namespace {

using deck::PanelBox;

// A recess cut into the face: dark above and to the left, a faint light edge below and to the right.
void well(Image& image, int x, int y, int w, int h) {
    fill_rect(image, x, y, w, 1, kDeckFaceDark);
    fill_rect(image, x, y, 1, h, kDeckFaceDark);
    fill_rect(image, x, y + h - 1, w, 1, kDeckFaceLight);
    fill_rect(image, x + w - 1, y, 1, h, kDeckFaceLight);
}

void well_around(Image& image, const PanelBox& b) {
    well(image, b.x - 1, b.y - 1, b.w + 2, b.h + 2);
}

// A strip frame: a small black display with its text centred.
void strip_frame(Image& image, int frame, std::string_view text, Rgb ink) {
    const int x = frame * deck::kStripFrameWidth;
    fill_rect(image, x, 0, deck::kStripFrameWidth, deck::kStripHeight, kBlack);
    frame_rect(image, x, 0, deck::kStripFrameWidth, deck::kStripHeight, kDeckKeyDark);
    label_centred(image, text, x, 0, deck::kStripFrameWidth, deck::kStripHeight, ink);
}

}  // namespace

Image deck_icon(int size) {
    Image image(size, size);
    image.make_transparent();
    const int c = size / 2;
    const int outer = size / 2 - 1;
    disc(image, c, c, outer, kDarkShadow);
    disc(image, c, c, outer - 1, mix(kFace, kWhite, 40));
    disc(image, c, c, outer / 2, kShadow);
    disc(image, c, c, outer / 5 + 1, kBlack);
    // The play mark: a small right-pointing triangle in the lower right quarter, over the disc's edge.
    const int h = size / 4;
    const int x0 = size - h - 1, y0 = size - h - 1;
    for (int row = 0; row < h; ++row) {
        const int reach = row < h / 2 ? row : h - 1 - row;
        for (int col = 0; col <= reach; ++col) image.set(x0 + col, y0 + row, kDeckCyan);
    }
    return image;
}

Image deck_background() {
    Image image(deck::kFaceWidth, deck::kFaceHeight, kDeckFace);
    // A brushed look: every other row a shade lighter; a light top edge and a dark bottom edge.
    for (int y = 1; y < deck::kFaceHeight; y += 2)
        fill_rect(image, 0, y, deck::kFaceWidth, 1, mix(kDeckFace, kWhite, 3));
    fill_rect(image, 0, 0, deck::kFaceWidth, 1, kDeckFaceLight);
    fill_rect(image, 0, deck::kFaceHeight - 1, deck::kFaceWidth, 1, kDeckFaceDark);

    // The display window: the counter above the position bar.
    fill_rect(image, 152, 3, 175, 44, kBlack);
    well(image, 151, 2, 177, 46);
    label_centred(image, "TRACK", 159, 4, 43, 5, kDeckDimCyan);
    label_centred(image, "H", 230, 4, 13, 5, kDeckDimCyan);
    label_centred(image, "MIN", 254, 4, 28, 5, kDeckDimCyan);
    label_centred(image, "SEC", 294, 4, 28, 5, kDeckDimCyan);
    for (int colon_x : {247, 287}) {
        fill_rect(image, colon_x, 16, 2, 2, kDeckCyan);
        fill_rect(image, colon_x, 26, 2, 2, kDeckCyan);
    }
    frame_rect(image, deck::kPositionBar.left - 1, deck::kPositionBar.top - 1,
               deck::kPositionBar.right - deck::kPositionBar.left + 2,
               deck::kPositionBar.bottom - deck::kPositionBar.top + 2, mix(kBlack, kDeckDimCyan, 50));
    label(image, "POS", 154, 38, kDeckDimCyan);

    // The volume bar's well and its scale.
    const auto& v = deck::kVolumeBar;
    fill_rect(image, v.left, v.top, v.right - v.left, v.bottom - v.top, kBlack);
    well(image, v.left - 1, v.top - 1, v.right - v.left + 2, v.bottom - v.top + 2);
    for (int y = v.top; y < v.bottom; y += 5) fill_rect(image, v.right + 2, y, 2, 1, kDeckPrint);
    label_centred(image, "VOL", v.left, v.bottom + 2, v.right - v.left, 5, kDeckPrint);

    // The keys' wells, the state buttons' wells and their names.
    for (const deck::KeySpec& key : deck::kKeys) well_around(image, key.box);
    for (const deck::StripSpec* s : {&deck::kPlayModeStrip, &deck::kKindStrip, &deck::kMuteStrip})
        well_around(image, s->box);
    label(image, "MODE", 94, 12, kDeckPrint);
    label(image, "DISC", 94, 23, kDeckPrint);
    label(image, "MUTE", 94, 34, kDeckPrint);
    label(image, "SELECT", 393, 7, kDeckPrint);

    // A groove above the transport keys, and the maker's mark.
    fill_rect(image, 90, 49, 300, 1, kDeckFaceDark);
    fill_rect(image, 90, 50, 300, 1, kDeckFaceLight);
    label(image, "ORVIX", 11, 41, kDeckInk, 2);
    label(image, "MEDIA DECK", 11, 55, kDeckCyan);
    return image;
}

Image deck_play_mode_strip() {
    Image image(2 * deck::kStripFrameWidth, deck::kStripHeight);
    strip_frame(image, 0, "CONT", kDeckCyan);
    strip_frame(image, 1, "SINGLE", kDeckCyan);
    return image;
}

Image deck_mute_strip() {
    Image image(2 * deck::kStripFrameWidth, deck::kStripHeight);
    strip_frame(image, 0, "SOUND", kDeckDimCyan);
    strip_frame(image, 1, "MUTE", kDeckRed);
    return image;
}

Image deck_kind_strip() {
    // Frame k names media kind k; frame 0 is "nothing yet".
    static constexpr std::string_view kNames[deck::kKindFrames] = {"----", "AVI",   "CD",   "MIDI",  "MIXED",
                                                                   "VMCD", "VCD",   "WAVE", "NONE",  "CD-I",
                                                                   "RMI",  "CDEXT", "CD+",  "PREGAP"};
    Image image(deck::kKindFrames * deck::kStripFrameWidth, deck::kStripHeight);
    for (int k = 0; k < deck::kKindFrames; ++k)
        strip_frame(image, k, kNames[k], k == 8 ? kDeckRed : kDeckCyan);
    return image;
}

Image deck_hand_cursor() {
    // 'X' outline, 'o' palm; everything else shows the screen through.
    static constexpr const char* kRows[] = {
        "....XX..........", "...XooX.........", "...XooX.........", "...XooX.........", "...XooXXX.......",
        "...XooXooXXX....", "...XooXooXooXX..", "XX.XooXooXooXoX.", "XoXXoooooooooX..", ".XoXooooooooooX.",
        "..XoooooooooooX.", "..XoooooooooooX.", "...XooooooooooX.", "...XoooooooooX..", "....XooooooooX..",
        "....XooooooooX..", "....XXXXXXXXXX..",
    };
    Image image(32, 32);
    image.make_transparent();
    for (int y = 0; y < static_cast<int>(std::size(kRows)); ++y)
        for (int x = 0; kRows[y][x] != '\0'; ++x) {
            if (kRows[y][x] == 'X') image.set(x, y, kBlack);
            if (kRows[y][x] == 'o') image.set(x, y, kWhite);
        }
    return image;
}

}  // namespace orvix::art
