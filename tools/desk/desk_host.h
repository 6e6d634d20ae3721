// DeskHost: the host window of `orvix desk` (SDL2), showing the desk's frame and turning the person's mouse
// and keys into scenario lines for the session.
//
// Virtual time follows the host's clock frame by frame (ten times faster on request; a frame never lets more
// than kMaxFrameMs pass, so a stalled host does not leap). A host script (for tests) replaces the person: its
// commands push the same input events a person makes, and time then passes only by its `wait` lines, so the
// run is the same on every host. Sound plays through the host's audio output when one opens; otherwise the
// desk is silent.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/desk/desk_frame.h"
#include "tools/desk/desk_session.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace orvix {
class SoundRecorder;
}

namespace orvix::desk {

inline constexpr uint64_t kMaxFrameMs = 100;

struct HostOptions {
    bool transcript_stdout = false;
    std::string host_script;    // a file of host commands (tests); empty: a person
    std::string spoken_folder;  // spoken prompts the host hears in place of the PC's voice files
};

class DeskHost {
  public:
    DeskHost(DeskSession& session, HostOptions options);
    ~DeskHost();

    // Opens the window (and the audio output); why not when it cannot.
    std::optional<std::string> open();
    // Runs until the window is closed; the host script's first error, if any.
    std::optional<std::string> run();

  private:
    void handle(const SDL_Event& e);
    void mouse_down(Point p, int button, int clicks);
    void mouse_up(Point p, int button, int clicks);
    void key_down(int sym, int mods, bool repeat);
    void key_up(int sym);
    void act(const std::optional<std::string>& line);
    // A press while a dismissed menu is offered: picks the item under it, or closes the offer.
    bool take_offer(Point p);
    void collect();
    void render();
    void play_sound();
    std::optional<std::string> host_step();
    void update_status();

    DeskSession& session_;
    HostOptions options_;
    std::unique_ptr<DeskFrame> frame_;
    FrameState state_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t audio_ = 0;
    std::shared_ptr<SoundRecorder> recorder_;
    size_t audio_until_ = 0;  // samples already queued
    bool quit_ = false;
    std::string mouse_hold_;              // the panel button held by the mouse
    std::vector<std::string> key_holds_;  // remote buttons held by keys
    std::optional<Point> press_at_;       // a left press on the desktop, not yet released
    Point last_pointer_{-1, -1};
    uint64_t pointer_still_since_ = 0;
    bool hovered_ = true;
    // The host script: its lines, the next one, and a picture asked for after the next frame.
    std::vector<std::string> script_;
    size_t script_next_ = 0;
    std::string shot_path_;
    std::optional<std::string> script_error_;
    // The dismissed menu offered to the person: its command ids and the line that opened it.
    std::vector<uint32_t> offer_ids_;
    std::string offer_opener_;
};

}  // namespace orvix::desk
