// The host script of `orvix-desk --host-script`: tests stand in for the person by pushing the same input
// events a person makes, one command a frame.
#include <SDL.h>

#include <sstream>

#include "tools/desk/desk_host.h"

namespace orvix::desk {

// One host-script command: it pushes input as a person makes it, or lets virtual time pass.
std::optional<std::string> DeskHost::host_step() {
    // Running out of lines ends the run without an error, so a script needs no `quit`.
    if (script_next_ >= script_.size()) {
        quit_ = true;
        return std::nullopt;
    }
    const std::string line = script_[script_next_++];
    std::istringstream words(line);
    std::string command;
    words >> command;
    // Events go through SDL's queue, so the next frame's poll passes them to `handle` like real
    // input. `clicks` is fixed at 1: two scripted presses are two single clicks, not a double
    // click.
    auto push_mouse = [](Uint32 type, Point p, int button) {
        SDL_Event e{};
        e.type = type;
        e.button.button = static_cast<Uint8>(button);
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        SDL_PushEvent(&e);
    };
    if (command == "wait") {
        uint64_t ms = 0;
        if (!(words >> ms)) return "host script: wait needs milliseconds: " + line;
        session_.advance(ms);
    } else if (command == "button" || command == "panel") {
        std::string name, how;
        words >> name >> how;
        const PanelItem* item =
            frame_->panel().find(command == "button" ? ItemKind::remote : ItemKind::panel_key, name);
        if (!item || (how != "down" && how != "up")) return "host script: " + line;
        // The middle of the item, so the press hits it: edges 10 and 31 give 20. A `wait` between
        // the down and up lines sets how long it is held.
        const Point centre{(item->rect.left + item->rect.right) / 2,
                           (item->rect.top + item->rect.bottom) / 2};
        push_mouse(how == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, centre, SDL_BUTTON_LEFT);
    } else if (command == "mouse") {
        std::string how, which;
        Point p;
        words >> how >> p.x >> p.y >> which;
        // Leaving out the last word means the left button; any word other than "right" is an
        // error, "left" included.
        if ((how != "down" && how != "up") || (!which.empty() && which != "right"))
            return "host script: " + line;
        push_mouse(how == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, p,
                   which == "right" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    } else if (command == "key") {
        std::string name;
        words >> name;
        // One word is read, so SDL key names containing a space cannot be used.
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN) return "host script: unknown key " + name;
        // Down and up go out together, so no virtual time passes between them.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    } else if (command == "shot") {
        // Only notes the path; `render` writes the picture later in this same frame.
        words >> shot_path_;
        if (shot_path_.empty()) return "host script: shot needs a file";
    } else if (command == "quit") {
        quit_ = true;
    } else {
        return "host script: unknown command: " + line;
    }
    return std::nullopt;
}

}  // namespace orvix::desk
