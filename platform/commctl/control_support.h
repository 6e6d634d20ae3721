// What every common control shares: talking to its parent, copying texts into callers' buffers, reading
// mouse positions, and painting in the classic look with the control's font.
//
// Controls reach their parent only through messages (WM_NOTIFY with an NMHDR-first struct). Painting goes
// through the drawing layer of the calling process (sys().gdi()); a machine without one paints nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/commctl/commctl_codes.h"
#include "platform/core/system.h"
#include "platform/gdi/gdi_types.h"

namespace orvix {

// Sends WM_NOTIFY to the control's parent after filling in the header; the parent's answer.
Lresult send_wm_notify(Hwnd control, uint32_t code, NMHDR* header);
// Sends WM_NOTIFY with a bare NMHDR.
Lresult send_wm_notify(Hwnd control, uint32_t code);

// Copies `text` into a caller's buffer of `size` characters, cut and terminated; characters copied.
int copy_text(std::string_view text, char* buffer, int size);
std::string text_of(const char* text);

// A mouse message's client point (signed words).
Point point_of(Lparam lp);
bool rect_contains(const Rect& r, Point p);

// The painting of one WM_PAINT (or of a test's own DC): the control's font selected, transparent text.
class Painter {
  public:
    // In WM_PAINT: begin_paint/end_paint around the painter's life.
    Painter(Hwnd hwnd, uintptr_t font);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool ok() const { return hdc_ != 0; }
    uintptr_t hdc() const { return hdc_; }
    void fill(const Rect& r, int sys_colour);
    void fill_colour(const Rect& r, COLORREF colour);
    void edge(Rect r, uint32_t edge, uint32_t flags);
    void text(std::string_view text, Rect r, uint32_t format, int sys_colour);
    void line(int x1, int y1, int x2, int y2, int sys_colour);
    // A small triangle pointing up (0), down (1), left (2) or right (3), centred in r.
    void arrow(const Rect& r, int direction, int sys_colour);
    int text_width(std::string_view text);

  private:
    Hwnd hwnd_;
    PaintStruct paint_;
    uintptr_t hdc_ = 0;
    uintptr_t old_font_ = 0;
};

// The font a control draws with: WM_SETFONT's, or DEFAULT_GUI_FONT.
uintptr_t control_font(uintptr_t set_font);
// Width of a text in the control's font (through a screen-compatible memory DC).
int measure_text(uintptr_t font, std::string_view text);

// The window's GWL_STYLE.
uint32_t window_style(Hwnd hwnd);

// Whether the painting layer is present on this machine (a bare Machine has none).
bool can_paint();

}  // namespace orvix

namespace orvix {

// A control's own vertical scroll bar, drawn inside its client area along the right edge.
inline constexpr int kScrollBarWidth = 16;
void draw_vscroll(Painter& painter, const Rect& bar, int top, int total, int page);
// What a click on the bar asks for: rows to move the top by (-1/+1 the arrows, -page/+page the trough).
int vscroll_delta(const Rect& bar, Point p, int page);

}  // namespace orvix
