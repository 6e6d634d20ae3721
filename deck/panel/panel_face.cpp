/*
 * Joins the panel window's messages, its child controls and the service's sound state.
 * add_handlers() only registers callbacks, and create() later fills in the hooks, resources and
 * controls that they use. Painting runs from the back forward: the face, then the counter, then
 * the controls, which are invalidated to redraw themselves. Clicks on the bars come back as notify
 * messages and go on to the seek hook or to the sound link. The counter value is kept here, so
 * both a paint and a direct update can draw it.
 */
#include "deck/panel/panel_face.h"

#include "appkit/app.h"
#include "deck/deck_ids.h"
#include "deck/panel/panel_background.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/shell.h"

namespace orvix::deck {

namespace {

Rect bar_rect(const BarSpec& bar) {
    return Rect{bar.left, bar.top, bar.right, bar.bottom};
}

}  // namespace

// The sound link keeps references to the mute button and the volume bar; both are declared before
// it, so they exist by the time it is built.
PanelFace::PanelFace(appkit::Dialog& panel, ServiceLink& service)
    : panel_(panel), sound_(service, mute_, volume_bar_) {}

void PanelFace::add_handlers(appkit::MessageTable& messages) {
    messages.add(WM_PAINT, [this](Wparam, Lparam) { return on_paint(); });
    messages.add(WM_ERASEBKGND, [this](Wparam, Lparam) -> appkit::Reply {
        // Minimised there is only the icon to draw; otherwise the face covers everything.
        if (sys().windows().is_iconic(panel_.hwnd())) return 1;
        return std::nullopt;
    });
    messages.add(WM_NCHITTEST, [this](Wparam, Lparam point) { return on_hit_test(point); });
    auto gray = [this](Wparam menu, Lparam) -> appkit::Reply {
        gray_move(menu);
        return std::nullopt;
    };
    messages.add(WM_INITMENU, gray);
    messages.add(WM_INITMENUPOPUP, gray);
    messages.add(WM_QUERYNEWPALETTE, [this](Wparam, Lparam) -> appkit::Reply {
        // The hook is tested at each call because it stays empty until create() runs, and may be
        // left empty after that.
        if (hooks_.realize_palette) hooks_.realize_palette();
        return 1;
    });
    messages.add(WM_PALETTECHANGED, [this](Wparam changer, Lparam) -> appkit::Reply {
        // Painting the face realises a palette, which can itself send this message. Skipping the
        // panel's own changes keeps a repaint from setting off another one without end.
        if (static_cast<Hwnd>(changer) != panel_.hwnd())
            sys().windows().invalidate_rect(panel_.hwnd(), nullptr, false);
        return std::nullopt;
    });
    messages.add(kPositionBarNotify, [this](Wparam, Lparam position) -> appkit::Reply {
        if (hooks_.seek_to_percent) hooks_.seek_to_percent(static_cast<int>(position));
        return 0;
    });
    messages.add(kVolumeBarNotify, [this](Wparam, Lparam position) -> appkit::Reply {
        sound_.set_volume_percent(static_cast<int>(position));
        return 0;
    });
}

// Attaches and places the controls first, then reads mute and volume from the service, because
// those reads set the mute button and the volume bar. The resource handle is kept for later
// paints.
void PanelFace::create(ModuleHandle resources, Hooks hooks) {
    hooks_ = std::move(hooks);
    resources_ = resources;
    const Hwnd panel = panel_.hwnd();
    for (size_t i = 0; i < kKeys.size(); ++i) {
        appkit::BitmapButton& key = keys_[i];
        key.attach(panel_, kKeys[i].id, kKeys[i].name, resources);
        place(key.hwnd(), kKeys[i].box);
    }
    const uintptr_t hand = sys().resources().load_cursor(resources, ResourceId(kHandCursor));
    play_mode_.attach(panel_, kPlayModeStrip.id, kPlayModeStrip.bitmap, resources);
    kind_.attach(panel_, kKindStrip.id, kKindStrip.bitmap, resources);
    mute_.attach(panel_, kMuteStrip.id, kMuteStrip.bitmap, resources);
    for (const StripSpec* s : {&kPlayModeStrip, &kKindStrip, &kMuteStrip}) place(panel_.item(s->id), s->box);

    position_bar_.create(panel, {bar_rect(kPositionBar), false, 0, kPositionBarNotify, hand});
    volume_bar_.create(panel, {bar_rect(kVolumeBar), true, 100, kVolumeBarNotify, hand});

    // If the tooltip window cannot be made, the panel is still completed, just without tips.
    if (tips_.create(panel)) {
        for (const KeySpec& key : kKeys) tips_.add_tool(panel_.item(key.id), key.tooltip, resources);
        for (const StripSpec* s : {&kPlayModeStrip, &kKindStrip, &kMuteStrip})
            tips_.add_tool(panel_.item(s->id), s->tooltip, resources);
        tips_.add_tool(position_bar_.hwnd(), kPositionBar.tooltip, resources);
        tips_.add_tool(volume_bar_.hwnd(), kVolumeBar.tooltip, resources);
        tips_.activate(true);
    }
    // From here on the counter may be drawn; a value set earlier was stored and appears with the
    // next paint.
    created_ = true;
    sound_.refresh_mute();
    sound_.refresh_volume();
}

void PanelFace::place(Hwnd control, const PanelBox& box) {
    if (control) sys().windows().move_window(control, box.x, box.y, box.w, box.h, true);
}

// Both routes, minimised and normal, must reach end_paint, or the window would stay marked as
// needing paint. The face's result is not used, so the counter is drawn even when the bitmap is
// missing.
appkit::Reply PanelFace::on_paint() {
    Windows& win = sys().windows();
    const Hwnd hwnd = panel_.hwnd();
    if (const appkit::App* app = appkit::App::current())
        win.set_window_text(hwnd, app->load_string(kStrTitle));
    PaintStruct ps;
    const Hdc hdc = win.begin_paint(hwnd, &ps);
    if (win.is_iconic(hwnd)) {
        const uintptr_t icon = sys().resources().load_icon(resources_, ResourceId(kPanelIcon), 32);
        const Rect client = win.get_client_rect(hwnd);
        if (icon) {
            // Centres the 32-pixel icon: a client area 48 wide puts it at x = 8.
            sys().gdi().draw_icon(hdc, (client.width() - 32) / 2, (client.height() - 32) / 2, icon);
            sys().gdi().destroy_icon(icon);
        }
        win.end_paint(hwnd, ps);
        return 0;
    }
    draw_panel_background(hdc, resources_);
    if (created_) draw_counter_on(hdc);
    win.end_paint(hwnd, ps);
    // Comes after the face is painted, so that the controls redraw on top of it.
    invalidate_controls();
    return 0;
}

void PanelFace::invalidate_controls() {
    Windows& win = sys().windows();
    // Walks the direct children only, from the first through each next sibling.
    for (Hwnd child = win.get_window(panel_.hwnd(), GW_CHILD); child;
         child = win.get_window(child, GW_HWNDNEXT))
        win.invalidate_rect(child, nullptr, true);
}

appkit::Reply PanelFace::on_hit_test(Lparam point) {
    Windows& win = sys().windows();
    // The point arrives in screen coordinates packed as two signed 16-bit halves. The sign must
    // survive, since a monitor left of or above the main one gives negative values: 0xFFF6 is -10,
    // not 65526.
    Point p{static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>((point >> 16) & 0xFFFF)};
    win.screen_to_client(panel_.hwnd(), &p);
    const Rect client = win.get_client_rect(panel_.hwnd());
    // The face is the handle: a press anywhere on it that is not a control drags the panel.
    if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom)
        return HTCAPTION;
    return std::nullopt;
}

void PanelFace::gray_move(Wparam menu) {
    Shell& shell = sys().shell();
    // Passing false fetches the window's current system menu; true would reset it to the default
    // one.
    const Hmenu system_menu = shell.get_system_menu(panel_.hwnd(), false);
    if (system_menu) shell.enable_menu_item(system_menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    // The menu about to open may be the system menu just handled or a different one; the test
    // avoids doing the same menu twice.
    if (menu && static_cast<Hmenu>(menu) != system_menu)
        shell.enable_menu_item(static_cast<Hmenu>(menu), SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
}

void PanelFace::set_counter(const CounterValue& value) {
    counter_ = value;
    draw_counter();
}

// Draws at once, outside a paint, so it borrows a device context and must release it.
void PanelFace::draw_counter() {
    if (!created_) return;
    const Hdc hdc = sys().gdi().get_dc(panel_.hwnd());
    draw_counter_on(hdc);
    sys().gdi().release_dc(panel_.hwnd(), hdc);
}

void PanelFace::draw_counter_on(Hdc hdc) {
    // The qualifier is needed: a plain draw_counter would find the member function, which takes no
    // arguments.
    deck::draw_counter(hdc, counter_);
}

uint32_t PanelFace::set_kind(int media_kind) {
    // A negative kind turns into a huge unsigned number, far past the strip's fourteen frames.
    return kind_.set_state(static_cast<uint32_t>(media_kind));
}

uint32_t PanelFace::set_play_mode_frame(int frame) {
    return play_mode_.set_state(static_cast<uint32_t>(frame));
}

}  // namespace orvix::deck
