// What every standard control shares: its font, its talk with the parent, its colours and its drawing
// helpers.
//
// A control keeps the font WM_SETFONT gave it (DEFAULT_GUI_FONT otherwise), tells its parent of events with
// WM_COMMAND (make_wparam(id, code), lParam = the control), and asks the parent for colours with the
// WM_CTLCOLOR* message where the platform does, falling back to the system colours when the parent answers 0.
// Helpers here never keep state of their own: the state lives in each class's map in the Controls object.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/controls/control_codes.h"
#include "platform/core/keyboard.h"
#include "platform/core/system.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

inline int x_of(Lparam lp) {
    return static_cast<int16_t>(lp & 0xFFFF);
}
inline int y_of(Lparam lp) {
    return static_cast<int16_t>((lp >> 16) & 0xFFFF);
}
inline bool contains(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

uint32_t style_of(Hwnd hwnd);
uint32_t ex_style_of(Hwnd hwnd);
// WM_COMMAND to the parent with the control's id and `code`.
void notify_parent(Hwnd control, uint32_t code);

// The fonts WM_SETFONT gave the controls, shared by every class.
class ControlFonts {
  public:
    // Answers WM_SETFONT/WM_GETFONT; false for any other message.
    bool handle(Hwnd hwnd, uint32_t msg, Wparam wp, Lparam lp, Lresult* result);
    Hfont font(Hwnd hwnd) const;  // the font to draw with
    void forget(Hwnd hwnd) { fonts_.erase(hwnd); }

  private:
    std::map<Hwnd, Hfont> fonts_;
};

// Sends `ctlcolor` to the parent with the DC; sets the default text and background colours first and returns
// the parent's brush, or the brush of `background` (a system colour) when the parent gives none.
Hbrush control_colours(Hwnd control, uint32_t ctlcolor, Hdc hdc, int background);
// The text colour for a control's text: grey when disabled.
void set_enabled_text_colour(Hwnd control, Hdc hdc);
// A raised or sunken button face filling `r`.
void draw_button_face(Hdc hdc, const Rect& r, bool pressed, bool default_frame);
// A small box with a glyph in it (a scroll arrow or the combo box's button): `down` draws it pushed in.
enum class Arrow { up, down, left, right };
void draw_arrow_button(Hdc hdc, const Rect& r, Arrow arrow, bool down, bool enabled);

}  // namespace orvix
