// The media deck's pictures: its icon, the panel's face (bitmap 183), the three strips of the owner-drawn
// buttons (203 play mode, 221 disc kind, 237 mute), the bitmap buttons' four faces each, and the hand cursor.
//
// The panel is a dark face with small bevelled keys labelled in a tiny pixel font, a black display window
// for the cyan seven-segment counter, and wells for the bars. Key places come from the deck's own layout
// table, so the wells painted here sit exactly under the controls.
#pragma once

#include <string>
#include <vector>

#include "data/art/image.h"

namespace orvix::art {

inline constexpr Rgb kDeckCyan{0, 255, 255};

// The deck's icon at `size` pixels (transparent outside the disc).
Image deck_icon(int size);
// The panel's face, 480 × 66.
Image deck_background();
// The play-mode strip (continuous, single), the mute strip (sound, muted), both 66 × 9, and the disc-kind
// strip, fourteen frames of 33 × 9.
Image deck_play_mode_strip();
Image deck_mute_strip();
Image deck_kind_strip();
// The hand shown over the bars and state buttons, 32 × 32, transparent around the hand.
Image deck_hand_cursor();

// One bitmap of a key: its resource name ("BPLAYU") and picture.
struct DeckKeyBitmap {
    std::string name;
    Image image;
};
// Every key's four faces: up, down, focused, disabled.
std::vector<DeckKeyBitmap> deck_key_bitmaps();

}  // namespace orvix::art
