// The panel's objects at the deck's start-up: made before the deck registers with the service, then set
// from what the start-up found (the disc's kind, the play mode, the service's mute flag).
#include "appkit/app.h"
#include "deck/deck_ids.h"
#include "deck/deck_panel.h"

namespace orvix::deck {

namespace {

// The media kind of each disc type the deck plays (the service's disc types); 0 for the others.
struct DiscKind {
    int disc_type;
    int media_kind;
};
constexpr DiscKind kDiscKinds[] = {{4, 2}, {5, 4}, {6, 11}, {7, 13}, {8, 9}, {9, 6}, {12, 5}};

int kind_of_disc(int disc_type) {
    for (const DiscKind& d : kDiscKinds)
        if (d.disc_type == disc_type) return d.media_kind;
    return 0;
}

}  // namespace

void DeckPanel::create_panel_face() {
    const appkit::App* app = appkit::App::current();
    PanelFace::Hooks hooks;
    // Until the players exist, a deck that found its disc at start-up counts as having one.
    hooks.has_player = [this] { return media_ready_; };
    hooks.show_message = [this](int id) { show_message(id, MB_OK | MB_ICONWARNING); };
    face_.create(app ? app->resources() : 0, std::move(hooks));
}

void DeckPanel::show_panel_state() {
    media_ready_ = true;
    // The start routines name the kind they opened; before they have, the disc's type tells it.
    if (media_kind_ == 0 && start_mode_ != StartMode::SingleFile)
        media_kind_ = kind_of_disc(service_.disc_type());
    face_.set_kind(media_kind_);
    face_.set_play_mode_frame(plays_once() || settings_.continuous_play == 0 ? 1 : 0);
    face_.enable_zoom_for(media_kind_);
    face_.sound().refresh_mute();
}

bool DeckPanel::plays_once() const {
    // A single file other than a CD track plays once; its mode cannot change.
    return start_mode_ == StartMode::SingleFile && !is_cd_kind(media_kind_);
}

void DeckPanel::toggle_play_mode() {
    if (plays_once()) return;
    settings_.continuous_play = settings_.continuous_play ? 0 : 1;
    face_.set_play_mode_frame(settings_.continuous_play ? 0 : 1);
}

}  // namespace orvix::deck
