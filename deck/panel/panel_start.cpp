// The painted panel at the deck's start-up, made before the deck registers with the service and set from
// what the start routines found (the kind, the play mode, the service's mute flag), and the panel's own
// buttons: play mode, mute, about, minimise.
#include "appkit/app.h"
#include "deck/deck_ids.h"
#include "deck/deck_panel.h"

namespace orvix::deck {

namespace {

constexpr int kAboutTemplate = 210;

}  // namespace

void DeckPanel::create_panel_face() {
    const appkit::App* app = appkit::App::current();
    PanelFace::Hooks hooks;
    hooks.seek_to_percent = [this](int percent) { seek_to_percent(percent); };
    hooks.realize_palette = [this] {
        if (mpeg_)
            mpeg_->realize_palette();
        else if (avi_)
            avi_->realize_palette();
    };
    face_.create(app ? app->resources() : 0, std::move(hooks));
}

void DeckPanel::show_panel_state() {
    face_.set_kind(media_kind_);
    face_.set_play_mode_frame(plays_once() || settings_.continuous_play == 0 ? 1 : 0);
    face_.sound().refresh_mute();
}

bool DeckPanel::plays_once() const {
    // A single file other than a CD track plays once; its mode cannot change.
    return start_mode_ == StartMode::SingleFile && !cd_;
}

void DeckPanel::toggle_play_mode() {
    if (plays_once()) return;
    settings_.continuous_play = settings_.continuous_play ? 0 : 1;
    face_.set_play_mode_frame(settings_.continuous_play ? 0 : 1);
}

void DeckPanel::toggle_mute() {
    face_.sound().toggle_mute();
}

void DeckPanel::show_about() {
    appkit::Dialog about(kAboutTemplate);
    about.do_modal(hwnd());
}

void DeckPanel::minimize() {
    sys().windows().send_message(hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

}  // namespace orvix::deck
