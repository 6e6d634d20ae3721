// orvix-art OUTDIR: draws the pictures resource scripts name and writes them as BMP and ICO files into
// OUTDIR. Run at build time; the same build gives the same bytes.
#include <cctype>
#include <cstdio>
#include <string>

#include "data/art/deck_art.h"
#include "data/art/detector_art.h"
#include "data/art/image_files.h"
#include "data/art/launcher_art.h"
#include "data/art/players_art.h"
#include "data/art/settings_art.h"
#include "data/art/test_art.h"

// Takes the output directory as its one argument. It returns 2 on a wrong argument count, 1 on the
// first file that cannot be written and 0 when all are written. Files written before a failure
// stay in the directory.
int main(int argc, char** argv) {
    using namespace orvix::art;
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvix-art OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The icon images need names of their own because IconImage keeps only a pointer to its image.
    // Each must still be alive when ico_file reads it during the building of the table below; the
    // 32-pixel one goes in with 8 bits, the 16-pixel one with 4.
    const Image lamp32 = test_lamp(32), lamp16 = test_lamp(16);
    const Image icon32 = detector_icon(32), icon16 = detector_icon(16);
    const Image play32 = play_icon(32), play16 = play_icon(16);
    const Image stop32 = stop_icon(32), stop16 = stop_icon(16);
    const Image browse32 = browse_icon(32), browse16 = browse_icon(16);
    const Image deck32 = deck_icon(32), deck16 = deck_icon(16);
    const Image hand = deck_hand_cursor();
    // All the pictures in the table are drawn and encoded while it is initialised, so no file is
    // touched until the last of them is ready in memory. A picture passed to bmp_8bit must keep to
    // 256 colours or its assertion stops the run here.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"test_panel.bmp", bmp_8bit(test_panel())},
        {"test_lamp.ico", ico_file({{&lamp32, 8}, {&lamp16, 4}})},
        {"det_strip.bmp", bmp_8bit(status_strip())},
        {"det_shift_on.bmp", bmp_8bit(status_lamp(kLampAmber, true))},
        {"det_shift_off.bmp", bmp_8bit(status_lamp(kLampAmber, false))},
        {"det_mouse_on.bmp", bmp_8bit(status_lamp(kLampBlue, true))},
        {"det_mouse_off.bmp", bmp_8bit(status_lamp(kLampBlue, false))},
        {"det_activity_on.bmp", bmp_8bit(status_lamp(kLampGreen, true))},
        {"det_activity_off.bmp", bmp_8bit(status_lamp(kLampGreen, false))},
        {"det_icon.ico", ico_file({{&icon32, 8}, {&icon16, 4}})},
        {"det_apps_page.bmp", bmp_8bit(launcher_apps_page())},
        {"det_drives_page.bmp", bmp_8bit(launcher_drives_page())},
        {"det_voices.bmp", bmp_8bit(voice_list_images())},
        {"det_play.ico", ico_file({{&play32, 8}, {&play16, 4}})},
        {"det_stop.ico", ico_file({{&stop32, 8}, {&stop16, 4}})},
        {"det_tree_kind.bmp", bmp_8bit(player_tree_image(TreeImage::DiscKind))},
        {"det_tree_player.bmp", bmp_8bit(player_tree_image(TreeImage::Player))},
        {"det_tree_default.bmp", bmp_8bit(player_tree_image(TreeImage::DefaultPlayer))},
        {"det_tree_root.bmp", bmp_8bit(player_tree_image(TreeImage::Root))},
        {"det_browse.ico", ico_file({{&browse32, 8}, {&browse16, 4}})},
        {"deck_icon.ico", ico_file({{&deck32, 8}, {&deck16, 4}})},
        {"deck_face.bmp", bmp_8bit(deck_background())},
        {"deck_mode.bmp", bmp_8bit(deck_play_mode_strip())},
        {"deck_kind.bmp", bmp_8bit(deck_kind_strip())},
        {"deck_mute.bmp", bmp_8bit(deck_mute_strip())},
        // The finger's tip is the hot spot.
        {"deck_hand.cur", cur_file(hand, 4, 0)},
    };
    for (const auto& f : files) {
        if (!write_file(dir + "/" + f.name, f.bytes)) {
            std::fprintf(stderr, "orvix-art: cannot write %s/%s\n", dir.c_str(), f.name);
            return 1;
        }
    }
    // The deck's keys: deck_<name in lower case>.bmp, one file per face.
    for (const DeckKeyBitmap& key : deck_key_bitmaps()) {
        // A key named PLAY, for example, would go to deck_play.bmp. Two names that differ only in
        // case would give the same path, so names must differ by more than that.
        std::string file = "deck_";
        // std::tolower is defined only for unsigned char values and EOF, hence the inner cast for
        // a char that may be negative.
        for (char c : key.name) file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        file += ".bmp";
        if (!write_file(dir + "/" + file, bmp_8bit(key.image))) {
            std::fprintf(stderr, "orvix-art: cannot write %s/%s\n", dir.c_str(), file.c_str());
            return 1;
        }
    }
    return 0;
}
