// Where everything sits on the deck's panel, in panel pixels: the bitmap buttons with their bitmap names and
// tooltips, the owner-drawn buttons, the counter's digit boxes and the two bars.
//
// One table serves the program (positions, sizes, tooltips) and the art generator (the bitmaps' names and
// sizes, and the wells painted around the keys on the background), so the picture and the controls cannot
// drift apart. Header only and free of platform types, so the art generator can include it.
#pragma once

#include <array>
#include <string_view>

namespace orvix::deck {

// The panel's size (settings.h keeps the same numbers for the stored corner): kFaceWidth × kFaceHeight.
inline constexpr int kFaceWidth = 480;
inline constexpr int kFaceHeight = 66;

// A control's place: left, top, width, height in panel pixels.
struct PanelBox {
    int x, y, w, h;
};

// A bitmap button: its control id, its bitmap base name ("BPlay" → "BPLAYU", "BPLAYD", "BPLAYF", "BPLAYX"),
// its place (the size is its bitmaps'), the tooltip's string number, and what the art prints on the key.
struct KeySpec {
    int id;
    std::string_view name;
    PanelBox box;
    int tooltip;
    std::string_view face;  // a text, or "@play" … for a drawn sign
};

// The digit keys 1 … 9 then 0: ids 1040 … 1049, the upper row 1 to 5, the lower 6 to 9 and 0.
constexpr PanelBox digit_key_box(int i) {
    return i <= 4 ? PanelBox{393 + 12 * i, 15, 11, 10} : PanelBox{333 + 12 * i, 26, 11, 10};
}

inline constexpr std::array<KeySpec, 25> kKeys{{
    {1002, "BPower", {58, 12, 33, 10}, 32, "POWER"},
    {1003, "BPlayL", {47, 24, 44, 13}, 33, "PLAYLIST"},
    {1004, "BPretrk", {126, 53, 29, 10}, 34, "@prev"},
    {1005, "BPause", {258, 53, 29, 10}, 43, "@pause"},
    {1006, "BSkipB", {93, 53, 29, 10}, 67, "@back"},
    {1007, "BPlay", {225, 53, 29, 10}, 68, "@play"},
    {1008, "BSkipF", {192, 53, 29, 10}, 69, "@forward"},
    {1009, "BStop", {291, 53, 29, 10}, 24, "@stop"},
    {1010, "BNext", {159, 53, 29, 10}, 25, "@next"},
    {1011, "BEject", {324, 53, 29, 10}, 26, "@eject"},
    {1040, "B1", digit_key_box(0), 76, "1"},
    {1041, "B2", digit_key_box(1), 77, "2"},
    {1042, "B3", digit_key_box(2), 78, "3"},
    {1043, "B4", digit_key_box(3), 79, "4"},
    {1044, "B5", digit_key_box(4), 80, "5"},
    {1045, "B6", digit_key_box(5), 81, "6"},
    {1046, "B7", digit_key_box(6), 82, "7"},
    {1047, "B8", digit_key_box(7), 83, "8"},
    {1048, "B9", digit_key_box(8), 84, "9"},
    {1049, "B0", digit_key_box(9), 85, "0"},
    {1060, "BHelp", {28, 11, 29, 13}, 5, "HELP"},
    {1061, "BZoom", {357, 53, 29, 10}, 88, "ZOOM"},
    {1062, "BAbout", {11, 24, 37, 13}, 6, "ABOUT"},
    {1063, "BMinimize", {462, 5, 10, 9}, 87, "_"},
    {1064, "BEnter", {416, 44, 45, 14}, 86, "ENTER"},
}};

// The owner-drawn buttons: play mode and mute (two-frame strips) and the disc kind (a fourteen-frame strip).
struct StripSpec {
    int id;
    int bitmap;
    PanelBox box;
    int tooltip;
};
inline constexpr StripSpec kPlayModeStrip{1012, 203, {113, 10, 33, 9}, 27};
inline constexpr StripSpec kKindStrip{1013, 221, {113, 21, 33, 9}, 31};
inline constexpr StripSpec kMuteStrip{1015, 237, {113, 32, 33, 9}, 30};
inline constexpr int kStripFrameWidth = 33;
inline constexpr int kStripHeight = 9;
inline constexpr int kKindFrames = 14;

// The counter: eight digit boxes 13 × 22 with their tops at 11: the track number's hundreds, tens and units,
// the hours, the minutes' tens and units, the seconds' tens and units.
inline constexpr int kDigitWidth = 13;
inline constexpr int kDigitHeight = 22;
inline constexpr int kDigitTop = 11;
inline constexpr std::array<int, 8> kDigitLefts{159, 174, 189, 230, 254, 269, 294, 309};

// The bars: the position bar (horizontal) and the volume bar (vertical), as left, top, right, bottom.
struct BarSpec {
    int left, top, right, bottom;
    bool vertical;
    int tooltip;
};
inline constexpr BarSpec kPositionBar{166, 38, 319, 42, false, 89};
inline constexpr BarSpec kVolumeBar{342, 11, 367, 41, true, 28};

inline constexpr int kBackgroundBitmap = 183;
inline constexpr int kHandCursor = 204;

}  // namespace orvix::deck
