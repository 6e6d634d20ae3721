// A push button that shows bitmaps instead of a face: one for up, down (pressed), focused and disabled.
//
// The four bitmaps are loaded by name from a module: the base name with the endings "U", "D", "F" and "X"
// ("PLAYU", "PLAYD", "PLAYF", "PLAYX"). A missing "D", "F" or "X" falls back to "U"; without "U" nothing
// loads. The button is drawn by its owner (BS_OWNERDRAW is set when it is taken over), from WM_DRAWITEM:
// disabled shows X, pressed D, focused F, otherwise U.
#pragma once

#include <array>
#include <string_view>

#include "appkit/control.h"
#include "platform/core/system.h"

namespace orvix::appkit {

class BitmapButton : public Control {
  public:
    enum Face { up, down, focused, disabled };

    BitmapButton() = default;
    ~BitmapButton() override;

    // Takes over the dialog's button `id` and loads its bitmaps from `module` (0: the App's resources).
    bool attach(Dialog& dialog, int id, std::string_view base_name, ModuleHandle module = 0);
    // Loads the four bitmaps; false without the up bitmap.
    bool load_bitmaps(std::string_view base_name, ModuleHandle module = 0);
    // Sizes the button to the up bitmap.
    void size_to_content();

    // The face a draw with these ODS_ states shows.
    static Face face_for(uint32_t item_state);
    uintptr_t bitmap(Face face) const { return bitmaps_[face]; }

    void draw_item(const DRAWITEMSTRUCT& item) override;

  private:
    void free_bitmaps();

    std::array<uintptr_t, 4> bitmaps_{};
};

}  // namespace orvix::appkit
