// The players page's pictures: four 16-pixel tree images (a disc kind, a player, the default player, the
// root of the tree) and the browse button's icon (an open folder).
#pragma once

#include "data/art/image.h"

namespace orvix::art {

enum class TreeImage { DiscKind, Player, DefaultPlayer, Root };
// 16x16 on the window colour, since the tree draws its images on it.
Image player_tree_image(TreeImage which);
// An open folder at `size` pixels, see-through around it.
Image browse_icon(int size);

}  // namespace orvix::art
